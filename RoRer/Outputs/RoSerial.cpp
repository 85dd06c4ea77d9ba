// The serial output: glue, read and write tables, accessors.
#include <RoRer/Outputs/RoSerial.h>

#include <RoRer/Config/RoConfigRows.h>
#include <RoRer/Outputs/RoOutputList.h>

// Keeps a sensor's serial output settings in a record and moves them to and from an XML element
// through row tables. Construction sets defaults and empty lists, a read fills them from the
// element and remembers that element, and a write sends the settings back before merging with what
// was remembered. Reading and writing have separate tables because reading also collects the
// offered options and accepts absent parts. Source edits go through the list operations the
// outputs share.
kType xxRoSerial_type = kNULL;

namespace
{
typedef RoSerialClass Record;

const kSize capacity = RO_OUTPUT_LIST_CAPACITY;

constexpr kChar selcomName[] = "Selcom";
constexpr kChar asciiName[] = "Ascii";

// Reached only through the hook row in readRows, so the two scales, which are not optional rows,
// are asked for only when the element has a Selcom child.
const RoRow selcomRows[] = {
    RO_ROW(F64, "Selcom/DataScaleMin", Record, selcom.dataScaleMin),
    RO_ROW(F64, "Selcom/DataScaleMax", Record, selcom.dataScaleMax),
    RO_ROW_OPTIONAL(I64u, "Selcom/Delay", Record, selcom.delay),
};

// The write table expands the same macro, so a row changed there changes both directions.
const RoRow asciiRows[] = {RO_ASCII_TEXT_ROWS(Record)};

// Protocol, rate, format and measurements each take two rows on one path: one for the selection,
// one for the options offered.
const RoRow readRows[] = {
    RO_ROW_ATTR_DEFAULT(Bool, kNULL, "used", Record, outputUsed, 1),
    RO_ROW_OPTIONAL(I32s, "Protocol", Record, protocol),
    RO_ROW_OPTIONS_BOUNDED(Options32u, "Protocol", IfPresent, Record, protocolOptions, capacity),
    RO_ROW_OPTIONS_BOUNDED(Options32u, "Measurements", IfPresent, Record, measurementOptions, capacity),
    RO_ROW_SELECTION("Measurements", Optional, Record, measurementSources, capacity),
    RO_ROW_OPTIONAL(I32u, "Selcom/Rate", Record, selcom.rate),
    RO_ROW_OPTIONS_BOUNDED(Options32u, "Selcom/Rate", IfPresent, Record, selcom.rateOptions, capacity),
    RO_ROW_OPTIONAL(I32s, "Selcom/Format", Record, selcom.format),
    RO_ROW_OPTIONS_BOUNDED(Options32u, "Selcom/Format", IfPresent, Record, selcom.formatOptions, capacity),
    RO_ROW_HOOK((RoRows_ReadIfChild<selcomName, selcomRows>)),
    RO_ROW_HOOK((RoRows_ReadIfChild<asciiName, asciiRows>)),
};

// The option lists and outputUsed have no row here: they come in by reading and are not sent back.
// The Selcom and ASCII rows are listed whatever the protocol is.
const RoRow writeRows[] = {
    RO_ROW(I32s, "Protocol", Record, protocol),
    RO_ROW_SELECTION("Measurements", Required, Record, measurementSources, capacity),
    RO_ROW(I32u, "Selcom/Rate", Record, selcom.rate),
    RO_ROW(I32s, "Selcom/Format", Record, selcom.format),
    RO_ROW(F64, "Selcom/DataScaleMin", Record, selcom.dataScaleMin),
    RO_ROW(F64, "Selcom/DataScaleMax", Record, selcom.dataScaleMax),
    RO_ROW(I64u, "Selcom/Delay", Record, selcom.delay),
    RO_ASCII_TEXT_ROWS(Record),
};
} // namespace

kStatus xxRoSerial_Register(kAssembly assembly, const kChar* name)
{
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RoSerial_VRelease, "VRelease"}};

    return xRoClass_Register(assembly, &xxRoSerial_type, name, xxRoSerial_Base(), xxRoSerial_BaseName(),
                             sizeof(RoSerialClass), kNULL, 0, methods, kCountOf(methods));
}

kStatus RoSerial_Construct(RoSerial* serial, kObject sensor, kAlloc allocator)
{
    return xRoClass_Construct(serial, kTypeOf(RoSerial), allocator, RoSerial_Init, sensor);
}

kStatus RoSerial_Init(RoSerial serial, kType type, kObject sensor, kAlloc alloc)
{
    RoSerialClass* obj = xRoSerial_CastRaw(serial);

    kCheck(kObject_Init(serial, type, alloc));
    // Starts behind the base part, which kObject_Init has just filled. The lists must be null
    // before the first construction, so that a release after a partial failure can tell what was
    // built.
    kMemZero((kByte*)obj + sizeof(kObjectClass), sizeof(RoSerialClass) - sizeof(kObjectClass));
    obj->sensor = sensor;
    // Has to follow the zeroing, which would wipe these defaults.
    obj->protocol = RO_SERIAL_PROTOCOL_SENTREL;
    obj->selcom.delay = 3000;

    return xRoClass_InitChecked(serial, RoSerial_VRelease, [&]() -> kStatus {
        kCheck(kArrayList_Construct(&obj->protocolOptions, kTypeOf(k32u), 0, alloc));
        kCheck(kArrayList_Construct(&obj->measurementOptions, kTypeOf(k32u), 0, alloc));
        kCheck(kArrayList_Construct(&obj->measurementSources, kTypeOf(k32u), 0, alloc));
        kCheck(kArrayList_Construct(&obj->selcom.formatOptions, kTypeOf(k32s), 0, alloc));
        kCheck(kArrayList_Construct(&obj->selcom.rateOptions, kTypeOf(k32s), 0, alloc));
        RO_ASCII_CONSTRUCT_TEXTS(obj->ascii, alloc);
        return kOK;
    });
}

kStatus RoSerial_VRelease(RoSerial serial)
{
    RoSerialClass* obj = xRoSerial_CastRaw(serial);

    // The sensor is left out because Init stored it without taking a reference. The base release
    // comes last, once the members are gone.
    kCheck(xRoClass_ReleaseOwned({RO_DESTROY(protocolOptions), RO_DESTROY(measurementOptions),
                                  RO_DESTROY(measurementSources), RO_DISPOSE(selcom.formatOptions),
                                  RO_DISPOSE(selcom.rateOptions), RO_ASCII_DESTROY_TEXTS(ascii)}));
    return kObject_VRelease(serial);
}

kStatus RoSerial_Read(RoSerial serial, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoSerial, serial, kERROR_PARAMETER);

    // Set before the rows run, so the new element is remembered even when a row then fails.
    RoRemembered_Set(&obj->remembered, obj->sensor, xml, item);
    return RoRows_Read(serial, xml, item, readRows);
}

kStatus RoSerial_Write(RoSerial serial, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoSerial, serial, kERROR_PARAMETER);

    // A failing row returns here, and the merge is not attempted.
    kCheck(RoRows_Write(serial, xml, item, writeRows));
    return RoRemembered_Merge(&obj->remembered, obj->sensor, xml, item);
}

kStatus RoSerial_AddSource(RoSerial serial, k32u sourceId)
{
    RO_OBJ_OR(RoSerial, serial, kERROR_PARAMETER);
    return RoOutputList::Add(obj->sensor, obj->measurementOptions, obj->measurementSources, sourceId);
}

kStatus RoSerial_RemoveSource(RoSerial serial, kSize index)
{
    RO_OBJ_OR(RoSerial, serial, kERROR_PARAMETER);
    return RoOutputList::Remove(obj->sensor, obj->measurementSources, index);
}

kStatus RoSerial_ClearSources(RoSerial serial)
{
    RO_OBJ_OR(RoSerial, serial, kERROR_PARAMETER);
    return RoOutputList::Clear(obj->sensor, obj->measurementSources);
}

RO_SERIAL_ACCESSORS(RO_ACCESSOR_DEFINE)
