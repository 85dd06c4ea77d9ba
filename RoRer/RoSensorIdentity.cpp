// What the sensor is: its id, firmware, part and model texts from discovery or its information, its user and
// alignment state, and its family.
#include <RoRer/RoSensor.h>

#include <stdlib.h>

namespace
{
RoSensorClass* SensorOf(RoSensor sensor)
{
    return kCast(RoSensor, sensor);
}

// The family of a part number's first "-" piece: its number after two letters, in thousands.
RoFamily FamilyOfPartNumber(kArrayList tokens)
{
    // A list with no piece gives the same family as a number outside the two known thousands, so
    // an unreadable part number ends at RO_FAMILY_B.
    if (kArrayList_Count(tokens) == 0)
        return RO_FAMILY_B;

    const kChar* first = kString_Chars(*(kString*)kArrayList_At(tokens, 0));
    // The length test keeps first + 2 inside the text. atoi stops at the first non-digit and gives
    // 0 when no digit follows, which falls to the default case below.
    int number = kStrLength(first) < 2 ? 0 : atoi(first + 2);
    // Integer division keeps only the thousands: "XX1320" gives 1320 / 1000 = 1 and RO_FAMILY_A,
    // "XX3210" gives 3 and RO_FAMILY_C, while "XX13200" gives 13 and so RO_FAMILY_B.
    switch (number / 1000)
    {
    case 1:
        return RO_FAMILY_A;
    case 3:
        return RO_FAMILY_C;
    default:
        return RO_FAMILY_B;
    }
}
} // namespace

kVersion RoSensor_FirmwareVersion(RoSensor sensor)
{
    return SensorOf(sensor)->discoveryInfo.firmwareVersion;
}

kStatus RoSensor_PartNumber(RoSensor sensor, kChar* text, kSize capacity)
{
    RoSensorClass* obj = SensorOf(sensor);

    // The discovery text wins over the information record. When neither is there, the caller gets
    // an empty text and the copy's status, not an error for the lacking information.
    if (obj->discoveryInfo.partNumber[0])
        return kStrCopy(text, capacity, obj->discoveryInfo.partNumber);
    if (!RoSensor_InfoValid(sensor))
        return kStrCopy(text, capacity, "");
    return RoSensorInfo_PartNumber(obj->localSensorInfo, text, capacity);
}

kStatus RoSensor_Model(RoSensor sensor, kChar* text, kSize capacity)
{
    return RoSensor_PartNumber(sensor, text, capacity);
}

// Unlike the part number, this text and the display name come from discovery alone, with no
// fallback to the information record.
kStatus RoSensor_ModelNumber(RoSensor sensor, kChar* text, kSize capacity)
{
    return kStrCopy(text, capacity, SensorOf(sensor)->discoveryInfo.modelNumber);
}

kStatus RoSensor_ModelDisplayName(RoSensor sensor, kChar* text, kSize capacity)
{
    return kStrCopy(text, capacity, SensorOf(sensor)->discoveryInfo.modelDisplayName);
}

RoUser RoSensor_User(RoSensor sensor)
{
    // A failed refresh is reported as no user, so the caller cannot tell it from a sensor nobody
    // is logged in to.
    return kSuccess(RoSensor_CacheInfo(sensor)) ? SensorOf(sensor)->user : RO_USER_NONE;
}

RoAlignmentState RoSensor_AlignmentState(RoSensor sensor)
{
    return kSuccess(RoSensor_CacheInfo(sensor)) ? SensorOf(sensor)->alignmentState : RO_ALIGNMENT_STATE_NOT_ALIGNED;
}

RoFamily RoSensor_Family(RoSensor sensor)
{
    const kChar* family = SensorOf(sensor)->discoveryInfo.family;
    const struct
    {
        const kChar* name;
        RoFamily family;
    } names[] = {{"FamA", RO_FAMILY_A}, {"FamB", RO_FAMILY_B}, {"FamC", RO_FAMILY_C}};

    // Only an empty discovery family leads to the part number; a name that is present but not in
    // the table goes to the warning and RO_FAMILY_B below.
    if (!family[0])
        return RoSensor_FillFamily(sensor);
    for (const auto& name : names)
    {
        if (kStrCompareLower(family, name.name) == 0)
            return name.family;
    }
    kLogf("%s: Warning: could not determine family of '%s'. Falling back to FamB.", "RoSensor_Family", family);
    return RO_FAMILY_B;
}

RoFamily RoSensor_FillFamily(RoSensor sensor)
{
    kText32 partNumber = "";
    kString text = kNULL;
    kArrayList tokens = kNULL;

    // The result carries errors as well as families: -1 without valid information, or the failing
    // status of a step below. RoSensor_Family hands it on unchanged.
    if (!RoSensor_InfoValid(sensor))
        return -1;
    kCheck(RoSensorInfo_PartNumber(SensorOf(sensor)->localSensorInfo, partNumber, sizeof(partNumber)));
    kCheck(kString_Construct(&text, partNumber, kObject_Alloc(sensor)));

    kStatus status = kString_Split(text, "-", &tokens, kObject_Alloc(sensor));
    RoFamily family = kSuccess(status) ? FamilyOfPartNumber(tokens) : (RoFamily)status;
    // The family must be worked out before this release, because it is read from the characters of
    // the tokens.
    kObject_Dispose(tokens);
    kObject_Destroy(text);
    return family;
}

kBool RoSensor_UseDiscoveryServerAddr(RoSensor sensor)
{
    // The virtual mode is tested first, so a virtual sensor gets kFALSE even when its address is a
    // loopback one.
    if (RoSensor_AccelOpMode(sensor) == RO_DISCOVERY_OP_MODE_VIRTUAL)
        return kFALSE;
    return kIpAddress_IsLoopback(SensorOf(sensor)->address.address);
}
