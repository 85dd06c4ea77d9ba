// The stamp message: its stamps, its body and its registration.
#include <RoRer/Messages/RoMsgPattern.h>
#include <RoRer/Messages/RoStampMsg.h>

#include <cstddef>

namespace
{
constexpr RoMsgPattern::Own own =
    RoMsgPattern::OwnOf<RoDataMsgClass, RoStampMsgClass>(offsetof(RoStampMsgClass, stamps));

constexpr k16u messageId = 1;
// The record that a writer declares, and the part that every record holds (all fields but the PTP time).
constexpr k16u stampSize = 64;
constexpr k16u stampSizeWithoutPtp = 56;

// A stamp in memory is laid out as a 64-byte record on the wire.
static_assert(sizeof(RoStamp) == stampSize && offsetof(RoStamp, ptpTime) == stampSizeWithoutPtp);

kStatus WriteStamp(kSerializer serializer, const void* record)
{
    const RoStamp* stamp = (const RoStamp*)record;

    kCheck(kSerializer_Write64u(serializer, stamp->frameIndex));
    kCheck(kSerializer_Write64u(serializer, stamp->timestamp));
    kCheck(kSerializer_Write64s(serializer, stamp->encoder));
    kCheck(kSerializer_Write64s(serializer, stamp->encoderAtZ));
    kCheck(kSerializer_Write64u(serializer, stamp->status));
    kCheck(kSerializer_Write32u(serializer, stamp->id));
    kCheck(kSerializer_Write32u(serializer, stamp->reserved32u));
    kCheck(kSerializer_Write64u(serializer, stamp->reserved64u));
    return kSerializer_Write64u(serializer, stamp->ptpTime);
}

// One record of `size` bytes (at least the 56 bytes without the PTP time).
kStatus ReadStamp(kSerializer serializer, RoStamp* stamp, k16u size)
{
    kCheck(kSerializer_Read64u(serializer, &stamp->frameIndex));
    kCheck(kSerializer_Read64u(serializer, &stamp->timestamp));
    kCheck(kSerializer_Read64s(serializer, &stamp->encoder));
    kCheck(kSerializer_Read64s(serializer, &stamp->encoderAtZ));
    kCheck(kSerializer_Read64u(serializer, &stamp->status));
    kCheck(kSerializer_Read32u(serializer, &stamp->id));
    kCheck(kSerializer_Read32u(serializer, &stamp->reserved32u));
    kCheck(kSerializer_Read64u(serializer, &stamp->reserved64u));

    if (size < stampSize)
    {
        stamp->ptpTime = 0;
        return kSerializer_AdvanceRead(serializer, size - stampSizeWithoutPtp);
    }

    kCheck(kSerializer_Read64u(serializer, &stamp->ptpTime));
    return kSerializer_AdvanceRead(serializer, size - stampSize);
}

kStatus ReadFullStamp(kSerializer serializer, void* record)
{
    return ReadStamp(serializer, (RoStamp*)record, stampSize);
}

// Records of the stamp size given as context: whole blocks when they are laid out as in memory.
kStatus ReadStamps(kSerializer serializer, void* items, kSize count, const void* context)
{
    k16u size = *(const k16u*)context;
    RoStamp* stamps = (RoStamp*)items;

    if (size == stampSize)
        return RoMsgPattern::ReadRecords(serializer, stamps, count, stampSize, ReadFullStamp);

    for (kSize i = 0; i < count; ++i)
        kCheck(ReadStamp(serializer, &stamps[i], size));

    return kOK;
}

kStatus ReadBody(RoStampMsg msg, kSerializer serializer, kAlloc alloc)
{
    RoStampMsgClass* obj = xRoStampMsg_CastRaw(msg);
    k32u count = 0;
    k16u size = 0;
    k8u source = 0;
    k8u reserved = 0;

    kCheck(kSerializer_Read32u(serializer, &count));
    kCheck(kSerializer_Read16u(serializer, &size));
    kCheck(kSerializer_Read8u(serializer, &source));
    kCheck(kSerializer_Read8u(serializer, &reserved));
    obj->source = source;

    // Records shorter than their fixed part cannot be read in step; without records the size is not used
    // (a failed set would end the receiver of the stream).
    if (count > 0 && size < stampSizeWithoutPtp)
        return kERROR_FORMAT;

    return RoMsgPattern::ReadArray(serializer, &obj->stamps, kTypeOf(RoStamp), count, size, alloc, ReadStamps, &size);
}
} // namespace

RO_OWNING_MSG_OPERATIONS(RoStampMsg, RO_DATA_MESSAGE_TYPE_STAMP, own)

kStatus RoStampMsg_Allocate(RoStampMsg msg, kSize count)
{
    return RoMsgPattern::AllocateArray(msg, &kCast(RoStampMsg, msg)->stamps, kTypeOf(RoStamp), count);
}

kStatus RoStampMsg_WriteV1(RoStampMsg msg, kSerializer serializer)
{
    kObj(RoStampMsg, msg);
    kSize count = RoStampMsg_Count(msg);

    if (count > UINT32_MAX)
        return kERROR_PARAMETER;

    kCheck(kSerializer_Write32u(serializer, (k32u)count));
    kCheck(kSerializer_Write16u(serializer, stampSize));
    kCheck(kSerializer_Write8u(serializer, (k8u)obj->source));
    kCheck(kSerializer_Write8u(serializer, 0));

    if (count == 0)
        return kOK;

    return RoMsgPattern::WriteRecords(serializer, kArray1_Data(obj->stamps), count, stampSize, WriteStamp);
}

kStatus RoStampMsg_ReadV1(RoStampMsg msg, kSerializer serializer, kAlloc alloc)
{
    return RoMsgPattern::Build(
        msg, [&] { return RoStampMsg_VInit(msg, kTypeOf(RoStampMsg), alloc); },
        [&] { return ReadBody(msg, serializer, alloc); }, RoStampMsg_VRelease);
}

RoDataSource RoStampMsg_Source(RoStampMsg msg)
{
    return kCast(RoStampMsg, msg)->source;
}

kSize RoStampMsg_Count(RoStampMsg msg)
{
    kObj(RoStampMsg, msg);
    return obj->stamps ? kArray1_Count(obj->stamps) : 0;
}

RoStamp* RoStampMsg_At(RoStampMsg msg, kSize index)
{
    kObj(RoStampMsg, msg);

    if (index >= RoStampMsg_Count(msg))
    {
        xkBasisCheckFailed(__FILE__, __LINE__);
        return kNULL;
    }
    return (RoStamp*)kArray1_Data(obj->stamps) + index;
}

RO_DATA_MSG_REGISTER(RoStampMsg, messageId, V1)
