// Measurement message.
#include "RvDataMsg.x.h"

#include "ZuZazevoTypes.h"

using ZuZazevo::invalidValue;

// Implements the measurement message: a value, a status and two positions on top of the stamped
// base. A new message starts with invalidValue in its numbers and status 2, and the getters answer
// with the same defaults for a handle that fails the cast. The setters report such a handle as
// kERROR_PARAMETER instead.
kType xxRvMeasureMsg_type = kNULL;

namespace
{
// Copies field by field, so a field added to RvMeasureMsgClass must be added here too or clones
// lose it.
kStatus VInitClone(RvMeasureMsg msg, RvMeasureMsg source, kAlloc)
{
    RvMeasureMsgClass* obj = kCast(RvMeasureMsg, msg);
    RvMeasureMsgClass* src = kCast(RvMeasureMsg, source);

    ZuZazevo::CopyDataMsg(msg, source);
    obj->value = src->value;
    obj->status = src->status;
    obj->resultPosition = src->resultPosition;
    obj->labelPosition = src->labelPosition;
    return kOK;
}
} // namespace

namespace ZuZazevo
{
kStatus RegisterMeasureMsg(kAssembly assembly)
{
    kCheck(xkAssembly_AddClass(assembly, &xxRvMeasureMsg_type, "RvMeasureMsg", kNULL, "RvDataMsg",
                               sizeof(RvMeasureMsgClass)));
    // Only the clone slot is overridden: the fields are plain values, so nothing beyond the base
    // release is needed.
    return xkType_AddVMethod(xxRvMeasureMsg_type, 2, (kFunction)VInitClone, "VInitClone");
}
} // namespace ZuZazevo

kStatus RvMeasureMsg_Construct(RvMeasureMsg* msg, kAlloc allocator)
{
    RvMeasureMsgClass* obj = kNULL;

    kCheck(ZuZazevo::ConstructMsg(kTypeOf(RvMeasureMsg), allocator, &obj));
    // Zero would pass for a real measurement, so the cleared fields are overwritten before the
    // handle is handed out.
    obj->value = invalidValue;
    obj->status = 2;
    obj->resultPosition = {invalidValue, invalidValue, invalidValue};
    obj->labelPosition = obj->resultPosition;
    *msg = obj;
    return kOK;
}

// Leaves the status alone; a caller that changes the validity of the result sets both.
kStatus RvMeasureMsg_SetValue(RvMeasureMsg msg, k64f value)
{
    RvMeasureMsgClass* obj = kCast(RvMeasureMsg, msg);

    if (!obj)
        return kERROR_PARAMETER;

    obj->value = value;
    return kOK;
}

k64f RvMeasureMsg_Value(RvMeasureMsg msg)
{
    RvMeasureMsgClass* obj = kCast(RvMeasureMsg, msg);
    return obj ? obj->value : invalidValue;
}

kStatus RvMeasureMsg_SetStatus(RvMeasureMsg msg, k8u status)
{
    RvMeasureMsgClass* obj = kCast(RvMeasureMsg, msg);

    if (!obj)
        return kERROR_PARAMETER;

    obj->status = status;
    return kOK;
}

// A result of 2 can therefore mean a fresh message or a bad handle.
k8u RvMeasureMsg_Status(RvMeasureMsg msg)
{
    RvMeasureMsgClass* obj = kCast(RvMeasureMsg, msg);
    return obj ? obj->status : 2;
}

// A null position is refused and the stored one stays as it was.
kStatus RvMeasureMsg_SetResultPosition(RvMeasureMsg msg, const kPoint3d64f* position)
{
    RvMeasureMsgClass* obj = kCast(RvMeasureMsg, msg);

    if (!obj || !position)
        return kERROR_PARAMETER;

    obj->resultPosition = *position;
    return kOK;
}

kPoint3d64f RvMeasureMsg_ResultPosition(RvMeasureMsg msg)
{
    RvMeasureMsgClass* obj = kCast(RvMeasureMsg, msg);
    return obj ? obj->resultPosition : kPoint3d64f{invalidValue, invalidValue, invalidValue};
}

// Takes the coordinates by value, so only the handle can be at fault.
kStatus RvMeasureMsg_SetLabelPosition(RvMeasureMsg msg, k64f x, k64f y, k64f z)
{
    RvMeasureMsgClass* obj = kCast(RvMeasureMsg, msg);

    if (!obj)
        return kERROR_PARAMETER;

    obj->labelPosition = {x, y, z};
    return kOK;
}

kPoint3d64f RvMeasureMsg_LabelPosition(RvMeasureMsg msg)
{
    RvMeasureMsgClass* obj = kCast(RvMeasureMsg, msg);
    return obj ? obj->labelPosition : kPoint3d64f{invalidValue, invalidValue, invalidValue};
}
