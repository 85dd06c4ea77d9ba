// The sensor information record: both reply layouts, the run-state mapping and the model number derived
// from the part number.
#include <RoRer/Messages/RoMsgPattern.h>
#include <RoRer/RoSensorInfo.h>
#include <RoRer/RoState.h>

#include <Basis/Data/kArrayList.h>
#include <Basis/Data/kString.h>
#include <Basis/Utils/kParse.h>

// Null until xxRoSensorInfo_Register fills it, so registration has to come before the first
// construction.
kType xxRoSensorInfo_type = kNULL;

namespace
{
// Id 4, address 4, part number 32, firmware 4, run state 4 and role 4 make 52; the remote layout
// adds two 4-byte fields. These sums must follow any change to ReadHead or ReadV2, which works out
// the optional texts from what is left over.
constexpr k16u localFixedSize = 52;
constexpr k16u remoteFixedSize = 60;
constexpr kSize textSize = sizeof(kText32);
constexpr kSize numberStart = 2; // the part number's first two characters are not the model's

// A 32-byte text field, kept terminated whatever the sensor put into it.
kStatus ReadText(kSerializer serializer, kText32 text)
{
    kCheck(kSerializer_ReadCharArray(serializer, text, textSize));
    // The full field is consumed first, so the next read starts at the right place; a text filling
    // all 32 bytes loses its last character here.
    text[textSize - 1] = 0;
    return kOK;
}

// The fields both layouts begin with: id, address, part number, firmware, run state, role.
kStatus ReadHead(RoSensorInfoClass* obj, kSerializer serializer)
{
    kByte version[4];
    k32s runState = 0;

    kCheck(kSerializer_Read32u(serializer, &obj->id));
    kCheck(kSerializer_ReadByteArray(serializer, obj->address.address, 4));
    // The record carries four address bytes but the field is longer, so the rest is cleared.
    // Whatever else the address holds stays as RoSensorInfo_Init set it.
    kMemSet(obj->address.address + 4, 0, sizeof(obj->address.address) - 4);
    kCheck(ReadText(serializer, obj->partNumber));
    kCheck(kSerializer_ReadByteArray(serializer, version, sizeof(version)));
    obj->firmwareVersion = kVersion_Create(version[0], version[1], version[2], version[3]);
    kCheck(kSerializer_Read32s(serializer, &runState));
    // Only the mapped state is kept, not the raw number; the role after it is stored as it
    // arrives.
    obj->state = RoSensorInfo_StateOf(runState);
    return kSerializer_Read32s(serializer, &obj->role);
}

// The model number of the part number's first piece, or the fallback when there is no piece.
kStatus DeriveModelNumber(kArrayList pieces, kChar* destination, kSize capacity)
{
    k32s number = 0;

    if (kArrayList_Count(pieces) == 0)
        return kStrCopy(destination, capacity, RO_SENSOR_INFO_FALLBACK_MODEL_NUMBER);

    kString first = kArrayList_AsT(pieces, 0, kString);
    // This also keeps the pointer below inside the text: a piece such as "AB" has nothing behind
    // its first two characters and fails instead of taking the fallback.
    if (kString_Length(first) <= numberStart)
        return kERROR_FORMAT;
    // For "AB1320-2M" the first piece is "AB1320", the parse starts at "1320", and the text
    // written back is "1320".
    kCheck(k32s_Parse(&number, kString_Chars(first) + numberStart));
    return k32s_Format(number, destination, capacity);
}
} // namespace

kStatus xxRoSensorInfo_Register(kAssembly assembly, const kChar* name)
{
    return xRoClass_Register(assembly, &xxRoSensorInfo_type, name, xxRoSensorInfo_Base(), xxRoSensorInfo_BaseName(),
                             sizeof(RoSensorInfoClass), kNULL, 0, kNULL, 0);
}

kStatus RoSensorInfo_Construct(RoSensorInfo* info, kAlloc allocator)
{
    return RoMsgPattern::Construct(info, kTypeOf(RoSensorInfo), RoSensorInfo_Init, allocator);
}

kStatus RoSensorInfo_Init(RoSensorInfo info, kType type, kAlloc allocator)
{
    RoSensorInfoClass* obj = xRoSensorInfo_CastRaw(info);

    kCheck(kObject_Init(info, type, allocator));
    // The clearing starts behind the base part, which kObject_Init has just filled, and must come
    // before the two defaults below, which it would otherwise wipe.
    kMemSet((kByte*)obj + sizeof(kObjectClass), 0, sizeof(RoSensorInfoClass) - sizeof(kObjectClass));
    obj->state = RO_STATE_OFFLINE;
    obj->address = kIpAddress_AnyV4();
    return kOK;
}

kStatus RoSensorInfo_Read(RoSensorInfo info, kSerializer serializer)
{
    kObj(RoSensorInfo, info);

    kCheck(ReadHead(obj, serializer));
    // Only this layout carries a buddy id. ReadV2 leaves the field alone, so RoSensorInfo_HasBuddy
    // then still answers from the earlier value, 0 after construction.
    kCheck(kSerializer_Read32s(serializer, &obj->buddyId));
    kCheck(RoSensorInfo_FillModelNumber(info, obj->partNumber, obj->modelNumber, textSize));
    return RoSensorInfo_FillModelDisplayName(info, obj->partNumber, obj->modelDisplayName, textSize);
}

kStatus RoSensorInfo_ReadV2(RoSensorInfo info, kSerializer serializer, k16u sensorInfoSize, kBool isLocalInfo)
{
    kObj(RoSensorInfo, info);
    kSize consumed = isLocalInfo ? localFixedSize : remoteFixedSize;

    // A record smaller than its fixed part cannot be read without passing its end.
    if (sensorInfoSize < consumed)
        return kERROR_FORMAT;

    kCheck(ReadHead(obj, serializer));
    // A local record leaves the main id and the buddyable status as they were.
    if (!isLocalInfo)
    {
        kCheck(kSerializer_Read32u(serializer, &obj->mainId));
        kCheck(kSerializer_Read32s(serializer, &obj->buddyableStatus));
    }

    // The size test above keeps this unsigned subtraction from wrapping. A local record of 84
    // bytes leaves 32, one text; 116 leaves 64, both texts; 72 leaves 20, which is neither read
    // nor replaced by a derived text, only skipped.
    kSize remaining = sensorInfoSize - consumed;
    // A failed derivation returns from here, before the rest of the record is skipped, so the
    // serializer then stands inside the record.
    if (remaining == 0 || remaining == textSize)
        kCheck(RoSensorInfo_FillModelNumber(info, obj->partNumber, obj->modelNumber, textSize));
    if (remaining == 0)
        kCheck(RoSensorInfo_FillModelDisplayName(info, obj->partNumber, obj->modelDisplayName, textSize));
    // With two texts the model number comes first. A single text is the display name, which is why
    // this read needs room for both.
    if (remaining >= 2 * textSize)
    {
        kCheck(ReadText(serializer, obj->modelNumber));
        consumed += textSize;
    }
    if (remaining == textSize || remaining >= 2 * textSize)
    {
        kCheck(ReadText(serializer, obj->modelDisplayName));
        consumed += textSize;
    }
    // Skipping by the declared size leaves the serializer at the next record even when this one is
    // longer than the known fields: a remote record of 140 bytes has consumed 60 + 64 = 124 here,
    // and 16 are skipped.
    return kSerializer_AdvanceRead(serializer, sensorInfoSize - consumed);
}

kStatus RoSensorInfo_FillModelNumber(RoSensorInfo info, const kChar* partNumber, kChar* fallBackModelNumber,
                                     kSize capacity)
{
    kAlloc alloc = kObject_Alloc(info);
    kString text = kNULL;
    kArrayList pieces = kNULL;

    kStatus status = kString_Construct(&text, partNumber, alloc);
    // The steps are chained through the status instead of returning early, so that each failure
    // reaches the log line and both objects are released on every path.
    if (kSuccess(status))
        status = kString_Split(text, "-", &pieces, alloc);
    if (kSuccess(status))
        status = DeriveModelNumber(pieces, fallBackModelNumber, capacity);
    if (!kSuccess(status))
        kLogf("%s: cannot fill model number into capacity[%u] from '%s'", "RoSensorInfo_FillModelNumber",
              (k32u)capacity, partNumber ? partNumber : "");

    kObject_Destroy(text);
    kObject_Dispose(pieces);
    return status;
}

kStatus RoSensorInfo_FillModelDisplayName(RoSensorInfo info, const kChar* partNumber,
                                          kChar* fallBackModelDisplayName, kSize capacity)
{
    // The derived display name is therefore the same bare number as the model number, and a
    // failure here is logged under the name RoSensorInfo_FillModelNumber.
    return RoSensorInfo_FillModelNumber(info, partNumber, fallBackModelDisplayName, capacity);
}

k32u RoSensorInfo_Id(RoSensorInfo info)
{
    return kCast(RoSensorInfo, info)->id;
}

kVersion RoSensorInfo_Firmware(RoSensorInfo info)
{
    return kCast(RoSensorInfo, info)->firmwareVersion;
}

kStatus RoSensorInfo_PartNumber(RoSensorInfo info, kChar* text, kSize capacity)
{
    return kStrCopy(text, capacity, kCast(RoSensorInfo, info)->partNumber);
}

kStatus RoSensorInfo_Model(RoSensorInfo info, kChar* text, kSize capacity)
{
    return RoSensorInfo_PartNumber(info, text, capacity);
}

kStatus RoSensorInfo_ModelNumber(RoSensorInfo info, kChar* text, kSize capacity)
{
    return kStrCopy(text, capacity, kCast(RoSensorInfo, info)->modelNumber);
}

kStatus RoSensorInfo_ModelDisplayName(RoSensorInfo info, kChar* text, kSize capacity)
{
    return kStrCopy(text, capacity, kCast(RoSensorInfo, info)->modelDisplayName);
}

RoRole RoSensorInfo_Role(RoSensorInfo info)
{
    return kCast(RoSensorInfo, info)->role;
}

kBool RoSensorInfo_HasBuddy(RoSensorInfo info)
{
    return kCast(RoSensorInfo, info)->buddyId != 0 ? kTRUE : kFALSE;
}

k32u RoSensorInfo_BuddyId(RoSensorInfo info)
{
    // The id is stored signed, so a negative one comes out as a large number: -1 gives 4294967295.
    // RoSensorInfo_HasBuddy counts it as a buddy too.
    return (k32u)kCast(RoSensorInfo, info)->buddyId;
}

// The 64-bit parameter takes wider values than a record's 32-bit one without cutting them:
// 4294967296 cut to 32 bits would be 0 and pass for RO_STATE_READY.
RoState RoSensorInfo_StateOf(k64s runState)
{
    switch (runState)
    {
    case 0:
        return RO_STATE_READY;
    case 1:
        return RO_STATE_RUNNING;
    case -1:
        return RO_STATE_INCOMPLETE;
    default:
        return RO_STATE_CONNECTED_UNKNOWN;
    }
}

RoState RoSensorInfo_State(RoSensorInfo info)
{
    // This is the state at the last record read, or RO_STATE_OFFLINE before the first; nothing is
    // asked of the sensor here.
    return kCast(RoSensorInfo, info)->state;
}

RoBuddyState RoSensorInfo_BuddyableStatus(RoSensorInfo info)
{
    return kCast(RoSensorInfo, info)->buddyableStatus;
}

k32s RoSensorInfo_buddyableStatus(RoSensorInfo info)
{
    return (k32s)RoSensorInfo_BuddyableStatus(info);
}

k32u RoSensorInfo_MainId(RoSensorInfo info)
{
    // Filled only by a remote version 2 record, like the buddyable status; otherwise it keeps its
    // earlier value, 0 after construction.
    return kCast(RoSensorInfo, info)->mainId;
}
