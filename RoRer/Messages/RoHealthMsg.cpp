// The health message: its indicators, their lookup, its body and its registration.
#include <RoRer/Messages/RoDataMsg.h>
#include <RoRer/Messages/RoHealthMsg.h>
#include <RoRer/Messages/RoMsgPattern.h>

#include <cstddef>

// Keeps the indicators in one owned array and moves them to and from a stream as 16-byte records
// behind an 8-byte head. Reading goes from RoHealthMsg_ReadV0 through RoHealthMsg_Init, which
// empties the message, to ReadBody, which fills in the source and then the array. Writing asks
// RoHealthMsg_Count first, and so do both lookups, because a null array stands for no indicators.
// The constant own describes the array to the shared helpers that clear, copy, measure and destroy
// it.
kType xxRoHealthMsg_type = kNULL;

namespace
{
constexpr RoMsgPattern::Own own =
    RoMsgPattern::OwnOf<kObjectClass, RoHealthMsgClass>(offsetof(RoHealthMsgClass, indicators));

constexpr k16u messageId = 0;
constexpr kSize indicatorSize = 16;
constexpr kSize reservedBytes = 3;

// An indicator in memory is laid out as a 16-byte record on the wire.
static_assert(sizeof(RoIndicator) == indicatorSize && offsetof(RoIndicator, value) == 8);

// The calls fix the wire order, 4 + 4 + 8 = 16 bytes, and ReadIndicator has to follow the same
// order.
kStatus WriteIndicator(kSerializer serializer, const void* record)
{
    const RoIndicator* indicator = (const RoIndicator*)record;

    kCheck(kSerializer_Write32u(serializer, indicator->id));
    kCheck(kSerializer_Write32u(serializer, indicator->instance));
    return kSerializer_Write64s(serializer, indicator->value);
}

kStatus ReadIndicator(kSerializer serializer, void* record)
{
    RoIndicator* indicator = (RoIndicator*)record;

    kCheck(kSerializer_Read32u(serializer, &indicator->id));
    kCheck(kSerializer_Read32u(serializer, &indicator->instance));
    return kSerializer_Read64s(serializer, &indicator->value);
}

kStatus ReadIndicators(kSerializer serializer, void* items, kSize count, const void*)
{
    return RoMsgPattern::ReadRecords(serializer, items, count, indicatorSize, ReadIndicator);
}

kStatus ReadBody(RoHealthMsg msg, kSerializer serializer, kAlloc alloc)
{
    RoHealthMsgClass* obj = xRoHealthMsg_CastRaw(msg);
    k32u count = 0;
    k8u source = 0;
    k8u reserved[reservedBytes] = {};

    kCheck(kSerializer_Read32u(serializer, &count));
    kCheck(kSerializer_Read8u(serializer, &source));
    // The three bytes are read only to move past them, so that the records start at offset 8. A
    // body with 3 indicators takes 8 + 48 = 56 bytes.
    kCheck(kSerializer_Read8uArray(serializer, reserved, reservedBytes));
    obj->source = source;

    return RoMsgPattern::ReadArray(serializer, &obj->indicators, kTypeOf(RoIndicator), count, indicatorSize, alloc,
                                   ReadIndicators, kNULL);
}
} // namespace

kStatus RoHealthMsg_Construct(RoHealthMsg* msg, kAlloc allocator)
{
    return RoMsgPattern::Construct(msg, kTypeOf(RoHealthMsg), RoHealthMsg_Init, allocator);
}

kStatus RoHealthMsg_Init(RoHealthMsg msg, kType type, kAlloc alloc)
{
    kCheck(kObject_Init(msg, type, alloc));
    RoMsgPattern::Clear(msg, own);
    return kOK;
}

kStatus RoHealthMsg_VInitClone(RoHealthMsg msg, RoHealthMsg source, kAlloc alloc)
{
    // The clone is initialised with the source's own type, whereas a read uses
    // kTypeOf(RoHealthMsg).
    return RoMsgPattern::Build(
        msg, [&] { return RoHealthMsg_Init(msg, kObject_Type(source), alloc); },
        [&] { return RoMsgPattern::CopyFrom(msg, kCast(RoHealthMsg, source), own, alloc); }, RoHealthMsg_VRelease);
}

kStatus RoHealthMsg_Allocate(RoHealthMsg msg, kSize count)
{
    return RoMsgPattern::AllocateArray(msg, &kCast(RoHealthMsg, msg)->indicators, kTypeOf(RoIndicator), count);
}

kStatus RoHealthMsg_VRelease(RoHealthMsg msg)
{
    // The array goes while the base is still intact; if that fails, the base is not released.
    kCheck(RoMsgPattern::DestroyContainers(kCast(RoHealthMsg, msg), own));
    return kObject_VRelease(msg);
}

kSize RoHealthMsg_VSize(RoHealthMsg msg)
{
    return RoMsgPattern::Size(kCast(RoHealthMsg, msg), own);
}

kStatus RoHealthMsg_WriteV0(RoHealthMsg msg, kSerializer serializer)
{
    kObj(RoHealthMsg, msg);
    const k8u reserved[reservedBytes] = {};
    kSize count = RoHealthMsg_Count(msg);

    // The count is stored as a u32, so a larger one is refused here, before a byte has been
    // written.
    if (count > UINT32_MAX)
        return kERROR_PARAMETER;

    kCheck(kSerializer_Write32u(serializer, (k32u)count));
    kCheck(kSerializer_Write8u(serializer, (k8u)obj->source));
    kCheck(kSerializer_Write8uArray(serializer, reserved, reservedBytes));

    // An empty message ends after its 8-byte head. The array may be null here, so its data must
    // not be asked for.
    if (count == 0)
        return kOK;

    return RoMsgPattern::WriteRecords(serializer, kArray1_Data(obj->indicators), count, indicatorSize, WriteIndicator);
}

kStatus RoHealthMsg_ReadV0(RoHealthMsg msg, kSerializer serializer, kAlloc alloc)
{
    return RoMsgPattern::Build(
        msg, [&] { return RoHealthMsg_Init(msg, kTypeOf(RoHealthMsg), alloc); },
        [&] { return ReadBody(msg, serializer, alloc); }, RoHealthMsg_VRelease);
}

RoDataSource RoHealthMsg_Source(RoHealthMsg msg)
{
    return kCast(RoHealthMsg, msg)->source;
}

kSize RoHealthMsg_Count(RoHealthMsg msg)
{
    kObj(RoHealthMsg, msg);
    return obj->indicators ? kArray1_Count(obj->indicators) : 0;
}

RoIndicator* RoHealthMsg_At(RoHealthMsg msg, kSize index)
{
    kObj(RoHealthMsg, msg);

    // Because the count is 0 for a null array, this test also guards the access below: index 0 of
    // an empty message fails as 0 >= 0.
    if (index >= RoHealthMsg_Count(msg))
    {
        xkBasisCheckFailed(__FILE__, __LINE__);
        return kNULL;
    }
    return (RoIndicator*)kArray1_Data(obj->indicators) + index;
}

RoIndicator* RoHealthMsg_Find(RoHealthMsg msg, k32u id, k32u instance)
{
    kObj(RoHealthMsg, msg);
    kSize count = RoHealthMsg_Count(msg);

    // A linear scan, which does not run at all for a null array since the count is then 0. The
    // result points into the message's array, so it must not be used once RoHealthMsg_Allocate has
    // replaced the array or the message has been released.
    for (kSize i = 0; i < count; ++i)
    {
        RoIndicator* indicator = (RoIndicator*)kArray1_Data(obj->indicators) + i;

        if (indicator->id == id && indicator->instance == instance)
            return indicator;
    }
    return kNULL;
}

kStatus xxRoHealthMsg_Register(kAssembly assembly, const kChar*)
{
    const xRoMsgVersion ids[] = {{messageId, (kFunction)RoHealthMsg_WriteV0, (kFunction)RoHealthMsg_ReadV0}};
    const xRoMethod methods[] = {RO_OBJECT_METHODS(RoHealthMsg)};

    return xRoDataMsg_RegisterClass(assembly, &xxRoHealthMsg_type, "RoHealthMsg", xxRoHealthMsg_Base(),
                                    xxRoHealthMsg_BaseName(), sizeof(RoHealthMsgClass), ids, kCountOf(ids), methods,
                                    kCountOf(methods));
}
