// Extended discovery information: the reply reader, the property look-ups and the registration.
#include <RoRer/Internal/RoDiscoveryWire.h>
#include <RoRer/Messages/RoDiscoveryExtInfo.h>
#include <RoRer/Messages/RoMsgPattern.h>
#include <RoRer/RoDefExpand.h>

#include <Basis/Io/kNetwork.h>
#include <Basis/Utils/kParse.h>

#include <cstddef>
#include <cstring>
#include <initializer_list>

// Parses a discovery reply into an object and answers questions about it, chiefly by looking up
// named text properties. A read empties the object, opens the sized section, checks the reply's
// id, status, signature and format in that order, and then stores the fixed fields and the
// property list. The operation mode and accelerated-sensor address come from the properties, or
// from a trailing block when those give no address. The model and family texts aren't stored
// separately: each is searched for in the property list when asked for. Initialisation has to come
// before the first read, and the same object can then be read into repeatedly.
kType xxRoDiscoveryProperty_type = kNULL;
kType xxRoDiscoveryExtInfo_type = kNULL;

namespace
{
// A reply carries the request's id plus a fixed offset.
constexpr k64u replyId = RoDiscoveryWire::getExtendedInfo + RoDiscoveryWire::replyOffset;
constexpr k16u formatVersion = 65;
constexpr kSize addressBytes = 16;
constexpr k32s ipVersion4 = 4;
constexpr kSize nameCapacity = sizeof(kText256);

// The empty state: every field zero, no property list, the accelerated-sensor address 0.0.0.0.
kStatus Clear(RoDiscoveryExtInfoClass* obj)
{
    // Has to precede the zeroing, which would overwrite the pointer and leak the list.
    kCheck(kDestroyRef(&obj->properties));
    // Starts behind the object header, so the type and allocator survive.
    kMemZero((kByte*)obj + sizeof(kObjectClass), sizeof(RoDiscoveryExtInfoClass) - sizeof(kObjectClass));
    obj->accelSensorIpAddress = kIpAddress_AnyV4();
    return kOK;
}

// The 32-bit mask whose top `prefix` bits are one, as an IPv4 address (most significant byte first).
kIpAddress MaskFromPrefix(k32u prefix)
{
    // Prefix 24 shifts by 8 and gives 0xFFFFFF00, or 255.255.255.0. Prefix 0 is a case of its own
    // because shifting a 32-bit value by 32 is undefined, and anything above 32 is treated as 32
    // so that the subtraction can't wrap.
    k32u bits = (prefix >= 32) ? 0xFFFFFFFFu : (prefix == 0) ? 0u : (0xFFFFFFFFu << (32 - prefix));
    kIpAddress mask = {};

    mask.version = ipVersion4;
    // The first four bytes hold the address, with shifts of 24, 16, 8 and 0; the rest stay zero
    // from the initialiser.
    for (kSize i = 0; i < 4; ++i)
        mask.address[i] = (kByte)(bits >> (24 - 8 * i));
    return mask;
}

// An address field of the reply: its IP version byte and 16 address bytes.
kStatus ReadWideAddress(kSerializer serializer, kIpAddress* address)
{
    k8u version = 0;

    kCheck(kSerializer_Read8u(serializer, &version));
    address->version = version;
    // All 16 bytes are on the wire whatever the version says, so an IPv4 address takes 17 bytes
    // with its version byte too.
    return kSerializer_ReadByteArray(serializer, address->address, addressBytes);
}

// A length byte and that many characters, terminated (at most 255 characters, so it always fits).
kStatus ReadShortText(kSerializer serializer, kChar* text)
{
    k8u length = 0;

    kCheck(kSerializer_Read8u(serializer, &length));
    kCheck(kSerializer_ReadCharArray(serializer, text, length));
    text[length] = 0;
    return kOK;
}

kStatus ReadProperties(RoDiscoveryExtInfoClass* obj, kSerializer serializer, k8u count)
{
    // Overwrites the pointer, so the list must be null on entry, as Clear leaves it. If a later
    // item fails, the partly filled list stays in the object until the next Clear or release
    // destroys it.
    kCheck(kArrayList_Construct(&obj->properties, kTypeOf(RoDiscoveryProperty), count, kObject_Alloc(obj)));

    for (k8u i = 0; i < count; ++i)
    {
        RoDiscoveryProperty property = {};

        kCheck(ReadShortText(serializer, property.name));
        kCheck(ReadShortText(serializer, property.value));
        kCheck(kArrayList_Add(obj->properties, &property));
    }
    return kOK;
}

kStatus ParseByte(const kChar* text, k8u* value)
{
    k32u parsed = 0;

    // Parsed as 32 bits so that "256" is refused with kERROR_FORMAT instead of being cut to 0. On
    // failure the caller's value is unchanged.
    kCheck(k32u_Parse(&parsed, text));
    if (parsed > 0xFF)
        return kERROR_FORMAT;
    *value = (k8u)parsed;
    return kOK;
}

// Walks the properties in order: "OpMode" sets the mode, "AccelSensorIpVersion" the IP version that an
// "AccelSensorIp" after it needs (4) to be taken. Tells whether the address was found.
kStatus ApplyProperties(RoDiscoveryExtInfoClass* obj, kBool* addressFound)
{
    kSize count = obj->properties ? kArrayList_Count(obj->properties) : 0;
    // Starts at 0, so an "AccelSensorIp" that comes before its version property, or after a
    // version of 6, is passed over and the address counts as not found.
    k8u accelIpVersion = 0;

    *addressFound = kFALSE;
    for (kSize i = 0; i < count; ++i)
    {
        // Every match is applied, so the last of several "OpMode" entries wins, whereas
        // RoDiscoveryExtInfo_FindProperty returns the first of equal names. A value that can't be
        // parsed fails the whole read.
        const RoDiscoveryProperty* property = (const RoDiscoveryProperty*)kArrayList_At(obj->properties, i);

        if (strcmp(property->name, "OpMode") == 0)
        {
            k8u mode = 0;
            kCheck(ParseByte(property->value, &mode));
            obj->opMode = mode;
        }
        else if (strcmp(property->name, "AccelSensorIpVersion") == 0)
        {
            kCheck(ParseByte(property->value, &accelIpVersion));
        }
        else if (strcmp(property->name, "AccelSensorIp") == 0 && accelIpVersion == ipVersion4)
        {
            kCheck(kIpAddress_Parse(&obj->accelSensorIpAddress, property->value));
            *addressFound = kTRUE;
        }
    }
    return kOK;
}

// Everything after the size field, inside the reply's read section.
kStatus ReadBody(RoDiscoveryExtInfoClass* obj, kSerializer serializer)
{
    k64u id = 0, readSignature = 0;
    k64s status = 0;
    k16u format = 0;
    k8u dhcp = 0, propertyCount = 0;
    k32u prefix = 0;
    kBool addressFound = kFALSE;

    kCheck(kSerializer_Read64u(serializer, &id));
    // Tested before anything else, so a reply to another command gives kERROR_COMMAND whatever its
    // status.
    if (id != replyId)
        return kERROR_COMMAND;
    kCheck(kSerializer_Read64s(serializer, &status));
    // A failing reply ends here with its own error, before its signature and format are looked at.
    if (status != kOK)
        return RoDiscoveryWire::FailingStatus(status);
    kCheck(kSerializer_Read64u(serializer, &readSignature));
    if (readSignature != RoDiscoveryWire::signature)
        return kERROR;
    kCheck(kSerializer_Read16u(serializer, &format));
    if (format != formatVersion)
        return kERROR;

    // From here values go straight into the object. A failure further on leaves the earlier ones
    // set, and the next read clears them.
    kCheck(kSerializer_Read32u(serializer, &obj->id));
    kCheck(kSerializer_Read32u(serializer, &obj->version));
    kCheck(kSerializer_Read64u(serializer, &obj->uptime));
    kCheck(kSerializer_Read8u(serializer, &dhcp));
    obj->address.useDhcp = dhcp;
    kCheck(ReadWideAddress(serializer, &obj->address.address));
    kCheck(kSerializer_Read32u(serializer, &prefix));
    // The reply carries a prefix length instead of a mask, so 16 becomes 255.255.0.0.
    obj->address.mask = MaskFromPrefix(prefix);
    kCheck(ReadWideAddress(serializer, &obj->address.gateway));

    RoPortInfo& ports = obj->ports;
    // The order of this list is the order of the ports on the wire; it mustn't be rearranged to
    // suit the structure.
    for (k16u* port : {&ports.controlPort, &ports.upgradePort, &ports.healthPort, &ports.dataPort, &ports.webPort})
        kCheck(kSerializer_Read16u(serializer, port));

    kCheck(kSerializer_Read8u(serializer, &propertyCount));
    // With no properties the list stays null, which the count and look-ups treat as empty.
    if (propertyCount != 0)
        kCheck(ReadProperties(obj, serializer, propertyCount));

    kCheck(ApplyProperties(obj, &addressFound));
    // Bytes left in the section stay unread in this case, and the mode is the one from "OpMode",
    // or 0 from Clear when there was none.
    if (addressFound)
        return kOK;

    // No usable address among the properties: the trailing block, when the reply has one, says.
    if (kSerializer_SectionRemaining(serializer) == 0)
    {
        // Without an address property, the mode set here or read from the trailing block replaces
        // one that "OpMode" may have given.
        obj->opMode = RO_DISCOVERY_OP_MODE_NOT_AVAILABLE;
        obj->accelSensorIpAddress.version = ipVersion4;
        return kOK;
    }
    // The block is 18 bytes: the mode, an IP version and 16 address bytes.
    kCheck(kSerializer_Read8u(serializer, &obj->opMode));
    return ReadWideAddress(serializer, &obj->accelSensorIpAddress);
}

const RoDiscoveryProperty* FindByName(RoDiscoveryExtInfo info, const kChar* name)
{
    kSize index = RoDiscoveryExtInfo_FindProperty(info, name);

    // The pointer is borrowed from the object's list and is good until the next read or release.
    return (index == RO_DISCOVERY_EXT_INFO_NO_PROPERTY) ? kNULL : RoDiscoveryExtInfo_PropertyAt(info, index);
}

// The value of the first of the names that has a property, or an empty text.
kStatus CopyFirstValue(RoDiscoveryExtInfo info, kChar* buffer, kSize capacity,
                       std::initializer_list<const kChar*> names)
{
    // The order of the names is their priority, not the order in the reply: with {"ModelNumber",
    // "Model"}, a "ModelNumber" at the end of the list beats a "Model" at its start. A property
    // with an empty value still ends the search.
    for (const kChar* name : names)
    {
        if (const RoDiscoveryProperty* property = FindByName(info, name))
            return kStrCopy(buffer, capacity, property->value);
    }
    // A missing property isn't an error; the caller gets an empty text and the status of the copy.
    return kStrCopy(buffer, capacity, "");
}
} // namespace

kStatus RoDiscoveryExtInfo_Construct(RoDiscoveryExtInfo* info, kAlloc allocator)
{
    return RoMsgPattern::Construct(info, kTypeOf(RoDiscoveryExtInfo), RoDiscoveryExtInfo_Init, allocator);
}

kStatus RoDiscoveryExtInfo_Init(RoDiscoveryExtInfo info, kType type, kAlloc alloc)
{
    kCheck(kObject_Init(info, type, alloc));
    // Clear destroys whatever list the pointer names, and in fresh memory that would be an
    // arbitrary address.
    xRoDiscoveryExtInfo_CastRaw(info)->properties = kNULL;
    return Clear(xRoDiscoveryExtInfo_CastRaw(info));
}

// A whole copy: the fields, the operation mode and accelerated-sensor address included, and a deep
// copy of the properties.
kStatus RoDiscoveryExtInfo_VInitClone(RoDiscoveryExtInfo info, RoDiscoveryExtInfo source, kAlloc alloc)
{
    kCheck(RoDiscoveryExtInfo_Init(info, kObject_Type(source), alloc));

    RoDiscoveryExtInfoClass* obj = xRoDiscoveryExtInfo_CastRaw(info);
    const RoDiscoveryExtInfoClass* from = kCast(RoDiscoveryExtInfo, source);

    // Leaves out the object header, so the clone keeps the allocator it was initialised with.
    kMemCopy((kByte*)obj + sizeof(kObjectClass), (const kByte*)from + sizeof(kObjectClass),
             sizeof(RoDiscoveryExtInfoClass) - sizeof(kObjectClass));
    // The byte copy brought the source's list pointer along. It must be dropped before the clone
    // is tried, or the release on failure would destroy the source's list.
    obj->properties = kNULL;

    kStatus status = kObject_Clone(&obj->properties, from->properties, alloc);
    if (!kSuccess(status))
        RoDiscoveryExtInfo_VRelease(info);
    return status;
}

kStatus RoDiscoveryExtInfo_VRelease(RoDiscoveryExtInfo info)
{
    kCheck(kDestroyRef(&kCast(RoDiscoveryExtInfo, info)->properties));
    return kObject_VRelease(info);
}

kSize RoDiscoveryExtInfo_VSize(RoDiscoveryExtInfo info)
{
    kObj(RoDiscoveryExtInfo, info);

    return sizeof(RoDiscoveryExtInfoClass) + (obj->properties ? kObject_Size(obj->properties) : 0);
}

kStatus RoDiscoveryExtInfo_Read(RoDiscoveryExtInfo info, kSerializer serializer, kAlloc)
{
    kObj(RoDiscoveryExtInfo, info);

    // Drops the previous reply's fields and list, which is what allows reading into the same
    // object again.
    kCheck(Clear(obj));
    // The size is a 64-bit field that counts itself, unlike the 16-bit one of the data set's
    // header.
    kCheck(kSerializer_BeginRead(serializer, kTypeOf(k64u), kTRUE));

    kStatus status = ReadBody(obj, serializer);
    // The section is closed even when the body failed; the body's error then takes precedence over
    // the one from closing.
    kStatus closed = kSerializer_EndRead(serializer);

    return kSuccess(status) ? closed : status;
}

k32u RoDiscoveryExtInfo_Id(RoDiscoveryExtInfo info)
{
    return xRoDiscoveryExtInfo_CastRaw(info)->id;
}

RoAddressInfo RoDiscoveryExtInfo_Address(RoDiscoveryExtInfo info)
{
    return xRoDiscoveryExtInfo_CastRaw(info)->address;
}

RoPortInfo RoDiscoveryExtInfo_Ports(RoDiscoveryExtInfo info)
{
    return xRoDiscoveryExtInfo_CastRaw(info)->ports;
}

kVersion RoDiscoveryExtInfo_Version(RoDiscoveryExtInfo info)
{
    return xRoDiscoveryExtInfo_CastRaw(info)->version;
}

k64u RoDiscoveryExtInfo_UpTime(RoDiscoveryExtInfo info)
{
    return xRoDiscoveryExtInfo_CastRaw(info)->uptime;
}

RoDiscoveryOpMode RoDiscoveryExtInfo_OpMode(RoDiscoveryExtInfo info)
{
    return xRoDiscoveryExtInfo_CastRaw(info)->opMode;
}

kIpAddress RoDiscoveryExtInfo_AccelSensorIpAddress(RoDiscoveryExtInfo info)
{
    return xRoDiscoveryExtInfo_CastRaw(info)->accelSensorIpAddress;
}

kSize RoDiscoveryExtInfo_PropertyCount(RoDiscoveryExtInfo info)
{
    kObj(RoDiscoveryExtInfo, info);

    return obj->properties ? kArrayList_Count(obj->properties) : 0;
}

const RoDiscoveryProperty* RoDiscoveryExtInfo_PropertyAt(RoDiscoveryExtInfo info, kSize index)
{
    kObj(RoDiscoveryExtInfo, info);

    // The count is 0 for a null list, so every index is turned away before the list is touched.
    // Unlike RoDataSet_At, this gives null without calling the assertion hook.
    if (index >= RoDiscoveryExtInfo_PropertyCount(info))
        return kNULL;
    return (const RoDiscoveryProperty*)kArrayList_At(obj->properties, index);
}

kSize RoDiscoveryExtInfo_FindProperty(RoDiscoveryExtInfo info, const kChar* name)
{
    kSize count = RoDiscoveryExtInfo_PropertyCount(info);

    for (kSize i = 0; i < count; ++i)
    {
        // Names are compared whole and by case: "Model" doesn't match "ModelNumber".
        if (strncmp(RoDiscoveryExtInfo_PropertyAt(info, i)->name, name, nameCapacity) == 0)
            return i;
    }
    return RO_DISCOVERY_EXT_INFO_NO_PROPERTY;
}

kStatus RoDiscoveryExtInfo_PartNumber(RoDiscoveryExtInfo info, kChar* buffer, kSize capacity)
{
    return CopyFirstValue(info, buffer, capacity, {"FullModel", "PartNumber"});
}

kStatus RoDiscoveryExtInfo_CompleteModel(RoDiscoveryExtInfo info, kChar* buffer, kSize capacity)
{
    return RoDiscoveryExtInfo_PartNumber(info, buffer, capacity);
}

kStatus RoDiscoveryExtInfo_ModelNumber(RoDiscoveryExtInfo info, kChar* buffer, kSize capacity)
{
    return CopyFirstValue(info, buffer, capacity, {"ModelNumber", "Model"});
}

kStatus RoDiscoveryExtInfo_ModelDisplayName(RoDiscoveryExtInfo info, kChar* buffer, kSize capacity)
{
    // Falls back from the display name to the same two names that RoDiscoveryExtInfo_ModelNumber
    // tries.
    return CopyFirstValue(info, buffer, capacity, {"ModelDisplayName", "ModelNumber", "Model"});
}

kStatus RoDiscoveryExtInfo_Family(RoDiscoveryExtInfo info, kChar* buffer, kSize capacity)
{
    return CopyFirstValue(info, buffer, capacity, {"Family"});
}

kStatus xxRoDiscoveryProperty_Register(kAssembly assembly, const kChar*)
{
    // Tells the type system where each text lies in the structure; a new member needs its own
    // entry here.
    const xRoFieldEntry fields[] = {
        {&xxkText256_type, "kText256", sizeof(kText256), offsetof(RoDiscoveryProperty, name), "name"},
        {&xxkText256_type, "kText256", sizeof(kText256), offsetof(RoDiscoveryProperty, value), "value"}};

    return xRoDef_RegisterStructure(assembly, &xxRoDiscoveryProperty_type, "RoDiscoveryProperty",
                                    sizeof(RoDiscoveryProperty), fields, kCountOf(fields), kNULL);
}

kStatus xxRoDiscoveryExtInfo_Register(kAssembly assembly, const kChar*)
{
    const xRoMethod methods[] = {RO_OBJECT_METHODS(RoDiscoveryExtInfo)};

    // Registered without versions: the reply is parsed by calling RoDiscoveryExtInfo_Read directly
    // on an initialised object.
    return xRoClass_Register(assembly, &xxRoDiscoveryExtInfo_type, "RoDiscoveryExtInfo", xxRoDiscoveryExtInfo_Base(),
                             xxRoDiscoveryExtInfo_BaseName(), sizeof(RoDiscoveryExtInfoClass), kNULL, 0, methods,
                             kCountOf(methods));
}
