// The Ethernet output: glue, the read and write tables, the kinds' lists and the accessors.
#include <RoRer/Outputs/RoEthernet.h>

#include <RoRer/Config/RoConfigRows.h>
#include <RoRer/Outputs/RoOutputList.h>

#include <cstring>

// Holds the Ethernet output's configuration: protocol settings plus, for each source kind, a list
// of offered items and a list of selected ones. The X-macro RO_ETHERNET_SOURCE_KINDS ties a kind
// to its element name and its two lists, and the name map, list lookup, construction and release
// all expand from it. A read remembers the element, runs the row table and parses the kinds' lists
// from the remembered element; a write formats the selections and then merges that element in.
// Section kinds store pairs of id and data source, the others 32-bit numbers, so each group has
// its own accessors and editing calls.
kType xxRoEthernet_type = kNULL;

// The loops that read, write and clear the lists walk this map, so its order is also the order in
// which the elements are written. RO_ETHERNET_SOURCE_KIND_COUNT must equal the number of rows:
// with a larger count the array would end in zero-filled entries with a null name, and a smaller
// one does not compile.
const RoValueNamePair g_EthernetOutputSourceTypeMap[RO_ETHERNET_SOURCE_KIND_COUNT] = {
#define xPAIR(KIND, ELEMENT, OPTIONS, SOURCES) {KIND, ELEMENT},
    RO_ETHERNET_SOURCE_KINDS(xPAIR)
#undef xPAIR
};

namespace
{
typedef RoEthernetClass Record;

const kSize listCapacity = RO_OUTPUT_LIST_CAPACITY;
// Answer of the composite getters when there is no pair to return, so a caller can tell it by the
// id -1.
const RoOutputCompositeSource noCompositeSource = {-1, RO_DATA_SOURCE_NONE};

// Named arrays because these names are passed as template arguments to RoRows_ReadIfChild, and C++
// does not accept a string literal there.
constexpr kChar timeoutEnabledName[] = "TimeoutEnabled";
constexpr kChar asciiName[] = "Ascii";
constexpr kChar eipName[] = "EIP";
constexpr kChar modbusName[] = "Modbus";

// "Timeout" is required once "TimeoutEnabled" is there; without it the three fields keep their values.
const RoRow timeoutRows[] = {
    RO_ROW(Bool, "TimeoutEnabled", Record, timeoutEnabled),
    RO_ROW_ATTR_DEFAULT(Bool, "TimeoutEnabled", "used", Record, timeoutEnabledAvail, 1),
    RO_ROW(F64, "Timeout", Record, timeout),
};

// The operation is read as an unsigned number and written as a signed one.
#define xRO_ASCII_ROWS(OPERATION_KIND)                                                                           \
    RO_ROW(OPERATION_KIND, "Ascii/Operation", Record, ascii.operation),                                          \
        RO_ROW(I32u, "Ascii/ControlPort", Record, ascii.controlPort),                                            \
        RO_ROW(I32u, "Ascii/DataPort", Record, ascii.dataPort),                                                  \
        RO_ROW(I32u, "Ascii/HealthPort", Record, ascii.healthPort), RO_ASCII_TEXT_ROWS(Record)

// Both tables come from one macro, so a setting added to it is read and written alike.
const RoRow asciiReadRows[] = {xRO_ASCII_ROWS(I32u)};
const RoRow asciiWriteRows[] = {xRO_ASCII_ROWS(I32s)};

// Read and written in the same order.
const RoRow eipRows[] = {
    RO_ROW(Bool, "EIP/BufferEnabled", Record, eip.bufferEnabled),
    RO_ROW_DEFAULT(I32s, "EIP/EndianOutputType", Record, eip.endianOutputType, 0),
    RO_ROW_DEFAULT(Bool, "EIP/ImplicitOutputEnabled", Record, eip.implicitOutputEnabled, 0),
    RO_ROW_DEFAULT(I32s, "EIP/ImplicitTriggerOverride", Record, eip.implicitTriggerOverride, 0),
};

// Wrapped in a table of one row because RoRows_ReadIfChild and RoRows_WriteBlock take tables.
const RoRow modbusRows[] = {RO_ROW(Bool, "Modbus/BufferEnabled", Record, modbus.bufferEnabled)};

// Has the signature of a row hook but ignores the element it is given:
// RoEthernet_ReadAllOutputConfig works on the remembered one. In a read started by RoEthernet_Read
// both are the same element.
kStatus ReadKinds(kObject object, kXml, kXmlItem)
{
    return RoEthernet_ReadAllOutputConfig(object);
}

// The first hook has a second pair of parentheses because the comma between its template arguments
// would otherwise split the macro's argument. ReadKinds depends on RoEthernet_Read having set the
// remembered element before this table runs.
const RoRow readRows[] = {
    RO_ROW_HOOK((RoRows_ReadIfChild<timeoutEnabledName, timeoutRows>)),
    RO_ROW_ATTR_DEFAULT(Bool, kNULL, "used", Record, outputUsed, 1),
    RO_ROW(I32s, "Protocol", Record, protocol),
    RO_ROW_HOOK(RoEthernet_ReadAscii),
    RO_ROW_HOOK(RoEthernet_ReadEip),
    RO_ROW_HOOK(RoEthernet_ReadModbus),
    RO_ROW_HOOK(RoEthernet_ReadProfinet),
    RO_ROW_HOOK(RoEthernet_ReadPtp),
    RO_ROW_HOOK(ReadKinds),
};

// The timeout is written without a condition, although it is read only when "TimeoutEnabled" is
// present. "Profinet" and "Ptp" have no row, so a change to the profinet fields would not reach
// the output through this table.
const RoRow writeRows[] = {
    RO_ROW(I32s, "Protocol", Record, protocol),
    RO_ROW(Bool, "TimeoutEnabled", Record, timeoutEnabled),
    RO_ROW(F64, "Timeout", Record, timeout),
    RO_ROW_HOOK(RoEthernet_WriteAscii),
    RO_ROW_HOOK(RoEthernet_WriteEip),
    RO_ROW_HOOK(RoEthernet_WriteModbus),
    RO_ROW_HOOK(RoEthernet_WriteAllOutputConfig),
};

// Decides how a list's items are laid out. Construction, parsing, formatting and the accessors all
// ask here, so a further kind made of pairs has to be added to this test before its lists are
// built.
bool IsComposite(RoOutputSource type)
{
    return type == RO_OUTPUT_SOURCE_SECTION || type == RO_OUTPUT_SOURCE_SECTION_INTENSITY;
}

// Each row of the kinds' macro becomes one case, so a kind listed twice does not compile. A kind
// without a row gives null, which the callers turn into an error status or a count of 0. The
// handle is returned without a sync.
kArrayList OptionsOf(Record* obj, RoOutputSource type)
{
    switch (type)
    {
#define xOPTIONS(KIND, ELEMENT, OPTIONS, SOURCES)                                                                \
    case KIND:                                                                                                   \
        return obj->OPTIONS;
        RO_ETHERNET_SOURCE_KINDS(xOPTIONS)
#undef xOPTIONS
    default:
        return kNULL;
    }
}

kArrayList SourcesOf(Record* obj, RoOutputSource type)
{
    switch (type)
    {
#define xSOURCES(KIND, ELEMENT, OPTIONS, SOURCES)                                                                \
    case KIND:                                                                                                   \
        return obj->SOURCES;
        RO_ETHERNET_SOURCE_KINDS(xSOURCES)
#undef xSOURCES
    default:
        return kNULL;
    }
}

// A 32-bit kind's list count and item (synchronised); 0 for a kind without lists.
kSize PlainCount(Record* obj, kArrayList list)
{
    // The status is ignored: if the sync fails, the count is that of the settings already held.
    RoSensor_SyncConfig(obj->sensor);
    return list ? kArrayList_Count(list) : 0;
}

k32u PlainAt(Record* obj, RoOutputSource type, kArrayList list, kSize index)
{
    RoSensor_SyncConfig(obj->sensor);
    // Section kinds give 0 because their items are pairs, not single 32-bit numbers. Events are
    // stored signed but returned unsigned here, so an event of -1 comes out as 4294967295.
    return (list && !IsComposite(type)) ? RoAccess::ItemAt<k32u>(list, index) : 0;
}

kSize CompositeCount(Record* obj, RoOutputSource type, kArrayList list)
{
    RoSensor_SyncConfig(obj->sensor);
    // A kind of single numbers counts as 0 here even when its list is filled. The list is not
    // tested for null, so both section kinds need their rows in RO_ETHERNET_SOURCE_KINDS.
    return IsComposite(type) ? kArrayList_Count(list) : 0;
}

RoOutputCompositeSource CompositeAt(Record* obj, RoOutputSource type, kArrayList list, kSize index)
{
    RoSensor_SyncConfig(obj->sensor);
    // A wrong kind gives the same pair that ItemAt receives as its fallback value.
    return IsComposite(type) ? RoAccess::ItemAt<RoOutputCompositeSource>(list, index, noCompositeSource)
                             : noCompositeSource;
}

// Takes the status of an edit that has already been made, since the argument is evaluated before
// the call. A failed edit returns its own error and leaves the configuration unmarked; if the
// marking fails, the list keeps the edit.
kStatus Mark(Record* obj, kStatus status)
{
    kCheck(status);
    return RoSensor_SetConfigModified(obj->sensor);
}

// A list into text of listCapacity characters: pairs "%u-%u" for the section kinds, "%d" for the events (read
// as signed, so that an event of -1 reads back), "%u" for every other.
kStatus FormatList(RoOutputSource type, kArrayList list, kChar* text)
{
    const kSize count = kArrayList_Count(list);

    if (IsComposite(type))
        return RoOptionList_FormatOutputCompositeSource(kArrayList_DataT(list, RoOutputCompositeSource), count,
                                                        text, listCapacity);
    if (type == RO_OUTPUT_SOURCE_EVENT)
        return RoOptionList_Format32s(kArrayList_DataT(list, k32s), count, text, listCapacity);
    return RoOptionList_Format32u(kArrayList_DataT(list, k32u), count, text, listCapacity);
}

kStatus ReadKindLists(RoEthernet ethernet, kXml xml, kXmlItem item, kChar* buffer)
{
    for (const RoValueNamePair& kind : g_EthernetOutputSourceTypeMap)
    {
        kXmlItem child = kXml_Child(xml, item, kind.name);
        // A kind whose element is missing keeps both of its lists as they were.
        if (!child)
            continue;
        // One buffer serves both texts, so the options must be parsed before the element's own
        // text overwrites them. An error ends the loop: kinds earlier in the map then hold new
        // lists, later ones their old lists.
        kCheck(kXml_AttrText(xml, child, "options", buffer, listCapacity));
        kCheck(RoEthernet_ParseOutputOptionList(ethernet, kind.value, buffer));
        kCheck(kXml_ItemText(xml, child, buffer, listCapacity));
        kCheck(RoEthernet_ParseOutputSourceList(ethernet, kind.value, buffer));
    }
    return kOK;
}

kStatus WriteKindLists(Record* obj, kXml xml, kXmlItem item, kChar* buffer)
{
    for (const RoValueNamePair& kind : g_EthernetOutputSourceTypeMap)
    {
        kArrayList list = SourcesOf(obj, kind.value);
        // The map and the lookup expand from the same macro, so a kind taken from the map normally
        // has a list.
        if (!list)
            return kERROR_STATE;
        kCheck(FormatList(kind.value, list, buffer));
        // Runs for empty selections too, so clearing a kind also replaces its old text. The
        // offered items are not written.
        kCheck(kXml_SetChildText(xml, item, kind.name, buffer));
    }
    return kOK;
}

// Runs fx with a zero-filled buffer of listCapacity characters from the object's allocator.
template <class Fx>
kStatus WithListBuffer(kObject object, Fx fx)
{
    // The buffer is freed whether fx succeeds or not, and only then is the status returned. For
    // that reason fx must not keep the pointer or anything that points into the buffer.
    kChar* buffer = kNULL;

    kCheck(kObject_GetMemZero(object, listCapacity, &buffer));
    kStatus status = fx(buffer);
    kObject_FreeMem(object, buffer);
    return status;
}

// The text argument is scratch space for the three addresses, while the device name is read
// straight into its own field.
kStatus ReadProfinetValues(Record* obj, kXml xml, kXmlItem profinet, kString text)
{
    const struct
    {
        const kChar* name;
        kIpAddress* address;
    } addresses[] = {{"IpAddress", &obj->profinet.ipAddress},
                     {"SubnetMask", &obj->profinet.subnetMask},
                     {"Gateway", &obj->profinet.gateway}};

    for (const auto& entry : addresses)
    {
        // Parsing into a local keeps a bad text from damaging the stored address. The read as a
        // whole can still end halfway: if "SubnetMask" does not parse, "IpAddress" is already
        // replaced while mask, gateway and device name keep their old values.
        kIpAddress parsed;
        kCheck(kXml_ChildString(xml, profinet, entry.name, text));
        kCheck(kIpAddress_Parse(&parsed, kString_Chars(text)));
        *entry.address = parsed;
    }
    return kXml_ChildString(xml, profinet, "DeviceName", obj->profinet.deviceName);
}
} // namespace

kStatus xxRoEthernet_Register(kAssembly assembly, const kChar* name)
{
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RoEthernet_VRelease, "VRelease"}};

    return xRoClass_Register(assembly, &xxRoEthernet_type, name, xxRoEthernet_Base(), xxRoEthernet_BaseName(),
                             sizeof(RoEthernetClass), kNULL, 0, methods, kCountOf(methods));
}

kStatus RoEthernet_Construct(RoEthernet* ethernet, kObject sensor, kAlloc allocator)
{
    return xRoClass_Construct(ethernet, kTypeOf(RoEthernet), allocator, RoEthernet_Init, sensor);
}

kStatus RoEthernet_Init(RoEthernet ethernet, kType type, kObject sensor, kAlloc alloc)
{
    RoEthernetClass* obj = xRoEthernet_CastRaw(ethernet);

    kCheck(kObject_Init(ethernet, type, alloc));
    // Clears everything behind the base part before the defaults are set; in the other order the
    // defaults would be lost. It also leaves null handles in the lists and texts not yet built,
    // should one of the constructions below fail and the object be released.
    kMemZero((kByte*)obj + sizeof(kObjectClass), sizeof(RoEthernetClass) - sizeof(kObjectClass));
    obj->sensor = sensor;
    // These defaults last until a read finds "TimeoutEnabled" or "Protocol", so an element without
    // a timeout leaves it enabled at 10.
    obj->timeoutEnabledAvail = kTRUE;
    obj->timeoutEnabled = kTRUE;
    obj->timeout = 10.0;
    obj->protocol = RO_ETHERNET_PROTOCOL_SENTREL;

    return xRoClass_InitChecked(ethernet, RoEthernet_VRelease, [&]() -> kStatus {
// Each kind gets two empty lists with the same item type. Pairs need their own type because they
// are wider than the 32-bit item used for all other kinds.
#define xLISTS(KIND, ELEMENT, OPTIONS, SOURCES)                                                                  \
    {                                                                                                            \
        const kType itemType = IsComposite(KIND) ? kTypeOf(RoOutputCompositeSource) : kTypeOf(k32s);            \
        kCheck(kArrayList_Construct(&obj->OPTIONS, itemType, 0, alloc));                                         \
        kCheck(kArrayList_Construct(&obj->SOURCES, itemType, 0, alloc));                                         \
    }
        RO_ETHERNET_SOURCE_KINDS(xLISTS)
#undef xLISTS
        RO_ASCII_CONSTRUCT_TEXTS(obj->ascii, alloc);
        return kString_Construct(&obj->profinet.deviceName, "", alloc);
    });
}

kStatus RoEthernet_VRelease(RoEthernet ethernet)
{
    RoEthernetClass* obj = xRoEthernet_CastRaw(ethernet);

// The macro ends in a comma so that its rows run on into the texts in the same initializer list. A
// list added through RO_ETHERNET_SOURCE_KINDS is thereby released without further change here.
#define xOWNED(KIND, ELEMENT, OPTIONS, SOURCES) RO_DISPOSE(OPTIONS), RO_DISPOSE(SOURCES),
    kCheck(xRoClass_ReleaseOwned({RO_ETHERNET_SOURCE_KINDS(xOWNED) RO_ASCII_DESTROY_TEXTS(ascii),
                                  RO_DESTROY(profinet.deviceName)}));
#undef xOWNED
    return kObject_VRelease(ethernet);
}

kStatus RoEthernet_Read(RoEthernet ethernet, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoEthernet, ethernet, kERROR_PARAMETER);

    // Must come before the rows, because the last hook takes the element from here and not from
    // its arguments.
    RoRemembered_Set(&obj->remembered, obj->sensor, xml, item);
    return RoRows_Read(ethernet, xml, item, readRows);
}

kStatus RoEthernet_Write(RoEthernet ethernet, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoEthernet, ethernet, kERROR_PARAMETER);

    kCheck(RoRows_Write(ethernet, xml, item, writeRows));
    // Reached only when all rows were written without error.
    return RoRemembered_Merge(&obj->remembered, obj->sensor, xml, item);
}

kStatus RoEthernet_ReadAscii(RoEthernet ethernet, kXml xml, kXmlItem item)
{
    return RoRows_ReadIfChild<asciiName, asciiReadRows>(ethernet, xml, item);
}

// The default of 0 for the last three settings applies inside a present "EIP" element. When the
// whole element is missing, the fields keep their values instead.
kStatus RoEthernet_ReadEip(RoEthernet ethernet, kXml xml, kXmlItem item)
{
    return RoRows_ReadIfChild<eipName, eipRows>(ethernet, xml, item);
}

kStatus RoEthernet_ReadModbus(RoEthernet ethernet, kXml xml, kXmlItem item)
{
    return RoRows_ReadIfChild<modbusName, modbusRows>(ethernet, xml, item);
}

kStatus RoEthernet_ReadProfinet(RoEthernet ethernet, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoEthernet, ethernet, kERROR_PARAMETER);
    kXmlItem profinet = kXml_Child(xml, item, "Profinet");
    kString text = kNULL;

    // A missing element is not an error and leaves the stored addresses and device name unchanged.
    if (!profinet)
        return kOK;
    kStatus status = kString_Construct(&text, kNULL, kObject_Alloc(ethernet));
    if (kSuccess(status))
        status = ReadProfinetValues(obj, xml, profinet, text);
    kObject_Destroy(text);
    // The failure is logged and still returned, so the hook reports it to the row reader.
    if (!kSuccess(status))
        kLogf("%s: error %d reading Profinet configuration", "RoEthernet_ReadProfinet", (int)status);
    return status;
}

// Nothing of "Ptp" is modelled: the element comes back through the merge.
kStatus RoEthernet_ReadPtp(RoEthernet ethernet, kXml xml, kXmlItem item)
{
    kString text = kNULL;

    if (!kXml_ChildExists(xml, item, "Ptp"))
        return kOK;
    kStatus status = kString_Construct(&text, kNULL, kObject_Alloc(ethernet));
    kObject_Destroy(text);
    if (!kSuccess(status))
        kLogf("%s: error %d reading Ptp configuration", "RoEthernet_ReadPtp", (int)status);
    return status;
}

kStatus RoEthernet_ReadAllOutputConfig(RoEthernet ethernet)
{
    RO_OBJ_OR(RoEthernet, ethernet, kERROR_PARAMETER);
    const RoRemembered& read = obj->remembered;

    // An object that has not read an element yet has nothing to parse, which counts as success and
    // leaves the lists alone.
    if (!read.xml || !read.xmlItem)
        return kOK;
    return WithListBuffer(ethernet,
                          [&](kChar* buffer) { return ReadKindLists(ethernet, read.xml, read.xmlItem, buffer); });
}

kStatus RoEthernet_WriteAscii(RoEthernet ethernet, kXml xml, kXmlItem item)
{
    return RoRows_WriteBlock<asciiWriteRows>(ethernet, xml, item);
}

kStatus RoEthernet_WriteEip(RoEthernet ethernet, kXml xml, kXmlItem item)
{
    return RoRows_WriteBlock<eipRows>(ethernet, xml, item);
}

kStatus RoEthernet_WriteModbus(RoEthernet ethernet, kXml xml, kXmlItem item)
{
    return RoRows_WriteBlock<modbusRows>(ethernet, xml, item);
}

kStatus RoEthernet_WriteAllOutputConfig(RoEthernet ethernet, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoEthernet, ethernet, kERROR_PARAMETER);

    return WithListBuffer(ethernet, [&](kChar* buffer) { return WriteKindLists(obj, xml, item, buffer); });
}

// Hands out the object's own list, not a copy, and does not sync. The parse functions below fill
// the lists through this handle, so a caller that changes the list changes the configuration
// without marking it.
kArrayList RoEthernet_OptionList(RoEthernet ethernet, RoOutputSource type)
{
    RO_OBJ_OR(RoEthernet, ethernet, kNULL);
    return OptionsOf(obj, type);
}

kArrayList RoEthernet_SourceList(RoEthernet ethernet, RoOutputSource type)
{
    RO_OBJ_OR(RoEthernet, ethernet, kNULL);
    return SourcesOf(obj, type);
}

// Serves offered and selected lists alike, so both sides of a kind are read with the same item
// type and can be compared.
kStatus RoEthernet_ParseOutputList(RoOutputSource type, const kChar* text, kArrayList list)
{
    if (IsComposite(type))
        return RoEthernet_ParseCompositeOptionList(text, list);
    if (type == RO_OUTPUT_SOURCE_EVENT)
        return RoOptionList_ParseList32s(text, list);
    return RoOptionList_ParseList32u(text, list);
}

// A kind without lists gives kERROR_STATE here, whereas the editing calls answer kERROR_PARAMETER.
kStatus RoEthernet_ParseOutputOptionList(RoEthernet ethernet, RoOutputSource type, const kChar* text)
{
    kArrayList list = RoEthernet_OptionList(ethernet, type);

    return list ? RoEthernet_ParseOutputList(type, text, list) : kERROR_STATE;
}

kStatus RoEthernet_ParseOutputSourceList(RoEthernet ethernet, RoOutputSource type, const kChar* text)
{
    kArrayList list = RoEthernet_SourceList(ethernet, type);

    return list ? RoEthernet_ParseOutputList(type, text, list) : kERROR_STATE;
}

// Replaces the list's contents with the pairs in the text. A piece that is not a pair is skipped
// without an error: "3-1,7,4-2" gives {3,1} and {4,2}. An empty text is one piece of length 0,
// which is skipped too, so the list ends up empty.
kStatus RoEthernet_ParseCompositeOptionList(const kChar* text, kArrayList list)
{
    const kChar* piece = text;

    kCheck(kArrayList_Allocate(list, kTypeOf(RoOutputCompositeSource), 0));
    for (;;)
    {
        const kChar* comma = strchr(piece, ',');
        // The last piece has no comma after it and runs to the end of the text.
        const kSize length = comma ? (kSize)(comma - piece) : strlen(piece);
        RoOutputCompositeSource pair;

        if (kSuccess(RoEthernet_ParseHelperComposite(piece, length, &pair)))
            kCheck(kArrayList_AddT(list, &pair));
        if (!comma)
            return kOK;
        piece = comma + 1;
    }
}

// Writes the result only when both numbers parse, so a failure leaves the caller's pair untouched.
kStatus RoEthernet_ParseHelperComposite(const kChar* text, kSize length, RoOutputCompositeSource* value)
{
    if (length == 0)
        return kERROR_PARAMETER;

    // The search stops at the piece's length because the text goes on behind it: in "7,4-2" an
    // unbounded search for the piece "7" would find the dash of the next pair. The first dash
    // separates, so in "3--1" the data source is parsed from "-1".
    const kChar* dash = (const kChar*)memchr(text, '-', length);
    if (!dash)
        return kERROR_MALFORMED;

    // For "12-3", with length 4, the dash is at 2: the id takes 2 characters and the data source 4
    // - 2 - 1 = 1.
    const kSize idLength = (kSize)(dash - text);
    RoOutputCompositeSource pair;
    if (!kSuccess(RoOptionList_ParseHelper32s(text, idLength, &pair.id)) ||
        !kSuccess(RoOptionList_ParseHelper32s(dash + 1, length - idLength - 1, &pair.dataSource)))
        return kERROR_MALFORMED;
    *value = pair;
    return kOK;
}

kBool RoEthernet_CheckCompositeSource(const RoOutputCompositeSource* optionList, kSize count,
                                      RoOutputCompositeSource value)
{
    for (kSize i = 0; i < count; ++i)
    {
        // Both parts must match: an offered {3,1} does not admit {3,2}. With a count of 0 nothing
        // is offered and the answer is kFALSE.
        if (optionList[i].id == value.id && optionList[i].dataSource == value.dataSource)
            return kTRUE;
    }
    return kFALSE;
}

kSize RoEthernet_OptionCount(RoEthernet ethernet, RoOutputSource type)
{
    RO_OBJ_OR(RoEthernet, ethernet, 0);
    return PlainCount(obj, OptionsOf(obj, type));
}

k32u RoEthernet_OptionAt(RoEthernet ethernet, RoOutputSource type, kSize index)
{
    RO_OBJ_OR(RoEthernet, ethernet, 0);
    return PlainAt(obj, type, OptionsOf(obj, type), index);
}

kSize RoEthernet_SourceCount(RoEthernet ethernet, RoOutputSource type)
{
    RO_OBJ_OR(RoEthernet, ethernet, 0);
    return PlainCount(obj, SourcesOf(obj, type));
}

k32u RoEthernet_SourceAt(RoEthernet ethernet, RoOutputSource type, kSize index)
{
    RO_OBJ_OR(RoEthernet, ethernet, 0);
    return PlainAt(obj, type, SourcesOf(obj, type), index);
}

// Neither marks nor caches: the caller writes the configuration (or marks it) when it wants the change sent.
kStatus RoEthernet_AddSource(RoEthernet ethernet, RoOutputSource type, k32s sourceId)
{
    RO_OBJ_OR(RoEthernet, ethernet, kERROR_PARAMETER);
    kArrayList options = OptionsOf(obj, type);

    // Syncing before the check compares the id with the options as they are now. Unlike in the
    // getters, a failed sync ends the call.
    kCheck(RoSensor_SyncConfig(obj->sensor));
    if (!options || IsComposite(type))
        return kERROR_PARAMETER;
    kCheck(RoCheck::OptionA(options, sourceId));
    return kArrayList_AddT(SourcesOf(obj, type), &sourceId);
}

kStatus RoEthernet_RemoveSource(RoEthernet ethernet, RoOutputSource type, kSize index)
{
    RO_OBJ_OR(RoEthernet, ethernet, kERROR_PARAMETER);
    kArrayList sources = SourcesOf(obj, type);

    kCheck(RoSensor_SyncConfig(obj->sensor));
    // Pairs and events are refused because they have their own calls,
    // RoEthernet_RemoveCompositeSource and RoEthernet_RemoveEvent.
    if (!sources || IsComposite(type) || type == RO_OUTPUT_SOURCE_EVENT)
        return kERROR_PARAMETER;
    // The index is a position. Later items move down by one, so several removals are best made
    // from the highest index to the lowest.
    return Mark(obj, kArrayList_Discard(sources, index));
}

// Accepts every kind that has lists, section kinds and events included, and does not sync first.
kStatus RoEthernet_ClearSources(RoEthernet ethernet, RoOutputSource type)
{
    RO_OBJ_OR(RoEthernet, ethernet, kERROR_PARAMETER);
    kArrayList sources = SourcesOf(obj, type);

    if (!sources)
        return kERROR_PARAMETER;
    return Mark(obj, kArrayList_Clear(sources));
}

kStatus RoEthernet_ClearAllSources(RoEthernet ethernet)
{
    RO_OBJ_OR(RoEthernet, ethernet, kERROR_PARAMETER);

    // One sync ahead of the loop, since RoEthernet_ClearSources does none itself. If a kind fails,
    // those before it in the map stay cleared and marked.
    kCheck(RoSensor_SyncConfig(obj->sensor));
    for (const RoValueNamePair& kind : g_EthernetOutputSourceTypeMap)
        kCheck(RoEthernet_ClearSources(ethernet, kind.value));
    return kOK;
}

kSize RoEthernet_CompositeOptionCount(RoEthernet ethernet, RoOutputSource type)
{
    RO_OBJ_OR(RoEthernet, ethernet, 0);
    return CompositeCount(obj, type, OptionsOf(obj, type));
}

RoOutputCompositeSource RoEthernet_CompositeOptionAt(RoEthernet ethernet, RoOutputSource type, kSize index)
{
    RO_OBJ_OR(RoEthernet, ethernet, noCompositeSource);
    return CompositeAt(obj, type, OptionsOf(obj, type), index);
}

kSize RoEthernet_CompositeSourceCount(RoEthernet ethernet, RoOutputSource type)
{
    RO_OBJ_OR(RoEthernet, ethernet, 0);
    return CompositeCount(obj, type, SourcesOf(obj, type));
}

RoOutputCompositeSource RoEthernet_CompositeSourceAt(RoEthernet ethernet, RoOutputSource type, kSize index)
{
    RO_OBJ_OR(RoEthernet, ethernet, noCompositeSource);
    return CompositeAt(obj, type, SourcesOf(obj, type), index);
}

kStatus RoEthernet_AddCompositeSource(RoEthernet ethernet, RoOutputSource type, RoOutputCompositeSource option)
{
    RO_OBJ_OR(RoEthernet, ethernet, kERROR_PARAMETER);
    kArrayList options = OptionsOf(obj, type);

    kCheck(RoSensor_SyncConfig(obj->sensor));
    if (!IsComposite(type))
        return kERROR_PARAMETER;
    // The kind was tested just above, so the items can be read as pairs here. A pair that is not
    // offered gives kERROR, a wrong kind kERROR_PARAMETER.
    if (!RoEthernet_CheckCompositeSource(kArrayList_DataT(options, RoOutputCompositeSource),
                                         kArrayList_Count(options), option))
        return kERROR;
    return Mark(obj, kArrayList_AddT(SourcesOf(obj, type), &option));
}

kStatus RoEthernet_RemoveCompositeSource(RoEthernet ethernet, RoOutputSource type, kSize index)
{
    RO_OBJ_OR(RoEthernet, ethernet, kERROR_PARAMETER);

    kCheck(RoSensor_SyncConfig(obj->sensor));
    if (!IsComposite(type))
        return kERROR_PARAMETER;
    return Mark(obj, kArrayList_Discard(SourcesOf(obj, type), index));
}

// The event getters do not sync, unlike RoEthernet_OptionCount and RoEthernet_SourceCount, so they
// answer from the settings last read.
kSize RoEthernet_EventOptionCount(RoEthernet ethernet)
{
    RO_OBJ_OR(RoEthernet, ethernet, 0);
    return kArrayList_Count(obj->eventOptions);
}

RoEventType RoEthernet_EventOptionAt(RoEthernet ethernet, kSize index)
{
    RO_OBJ_OR(RoEthernet, ethernet, 0);
    return RoAccess::ItemAt<RoEventType>(obj->eventOptions, index);
}

kSize RoEthernet_EventCount(RoEthernet ethernet)
{
    RO_OBJ_OR(RoEthernet, ethernet, 0);
    return kArrayList_Count(obj->events);
}

RoEventType RoEthernet_EventAt(RoEthernet ethernet, kSize index)
{
    RO_OBJ_OR(RoEthernet, ethernet, 0);
    return RoAccess::ItemAt<RoEventType>(obj->events, index);
}

// Appends without a sync and without comparing with the offered events; an event that is already
// selected is stored again.
kStatus RoEthernet_AddEvent(RoEthernet ethernet, RoEventType type)
{
    RO_OBJ_OR(RoEthernet, ethernet, kERROR_PARAMETER);
    return Mark(obj, kArrayList_AddT(obj->events, &type));
}

kStatus RoEthernet_RemoveEvent(RoEthernet ethernet, kSize index)
{
    RO_OBJ_OR(RoEthernet, ethernet, kERROR_PARAMETER);
    return Mark(obj, kArrayList_Discard(obj->events, index));
}

// Empties only the selection; the offered events stay.
kStatus RoEthernet_ClearEvents(RoEthernet ethernet)
{
    RO_OBJ_OR(RoEthernet, ethernet, kERROR_PARAMETER);
    return Mark(obj, kArrayList_Clear(obj->events));
}

// The pointer leads into the object itself: it is valid only as long as the object is, and a later
// read can change the address behind it. Copy the value to keep it.
const kIpAddress* RoEthernet_ProfinetIpAddress(RoEthernet ethernet)
{
    RO_OBJ_OR(RoEthernet, ethernet, kNULL);
    RoSensor_SyncConfig(obj->sensor);
    return &obj->profinet.ipAddress;
}

const kIpAddress* RoEthernet_ProfinetSubnetMask(RoEthernet ethernet)
{
    RO_OBJ_OR(RoEthernet, ethernet, kNULL);
    RoSensor_SyncConfig(obj->sensor);
    return &obj->profinet.subnetMask;
}

const kIpAddress* RoEthernet_ProfinetGateway(RoEthernet ethernet)
{
    RO_OBJ_OR(RoEthernet, ethernet, kNULL);
    RoSensor_SyncConfig(obj->sensor);
    return &obj->profinet.gateway;
}

RO_ETHERNET_ACCESSORS(RO_ACCESSOR_DEFINE)
