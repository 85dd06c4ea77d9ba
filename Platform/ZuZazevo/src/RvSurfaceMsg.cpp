// Surface message: a points array (uniform or unresampled), an optional intensity array of the same size,
// offsets and scale.
#include <ZuZazevo/RvSurfaceMsg.h>

#include <BasisTest/kFaultInjection.h>

#include "RvDataMsg.x.h"
#include "ZuZazevoTypes.h"

namespace
{
// points and intensity are owned by the message and have length rows of width items each. ranges
// is only a view over points, refilled by RvSurfaceMsg_Ranges, and owns nothing.
struct RvSurfaceMsgClass
{
    RvDataMsgClass base;
    kSize width;
    kSize length;
    kArray2 points;
    kArray2 intensity;
    kPoint3d64f offset;
    kPoint3d64f scale;
    kPoint3d64f offsetWithRef;
    // Tells whether offsetWithRef has been set; until then RvSurfaceMsg_OffsetWithRef answers with
    // offset instead.
    kBool hasOffsetWithRef;
    RvSurfaceRanges ranges;
};
} // namespace

kType xxRvSurfaceMsg_type = kNULL;
kDeclareCastFx(RvSurfaceMsg, RvSurfaceMsgClass, "Platform/ZuZazevo/include/ZuZazevo/RvSurfaceMsg.h")

namespace
{
kStatus VRelease(RvSurfaceMsg msg)
{
    kObj(RvSurfaceMsg, msg);

    // Both arrays are given up even if the first one fails, and the first failing status of the
    // two is returned.
    kStatus status = kDestroyRef(&obj->points);
    kStatus intensity = kDestroyRef(&obj->intensity);
    kObject_VRelease(msg);
    return kSuccess(status) ? intensity : status;
}

kStatus VInitClone(RvSurfaceMsg msg, RvSurfaceMsg source, kAlloc allocator)
{
    RvSurfaceMsgClass* obj = kCast(RvSurfaceMsg, msg);
    RvSurfaceMsgClass* src = kCast(RvSurfaceMsg, source);

    // ranges is not copied, as it may point into the source's points; the clone fills its own when
    // asked.
    ZuZazevo::CopyDataMsg(msg, source);
    obj->width = src->width;
    obj->length = src->length;
    obj->offset = src->offset;
    obj->scale = src->scale;
    obj->offsetWithRef = src->offsetWithRef;
    obj->hasOffsetWithRef = src->hasOffsetWithRef;

    kStatus status = kObject_Clone(&obj->points, src->points, allocator);
    if (kSuccess(status))
        status = kObject_Clone(&obj->intensity, src->intensity, allocator);
    // A failed clone keeps neither array, even where points had already been cloned.
    if (!kSuccess(status))
    {
        kDestroyRef(&obj->points);
        kDestroyRef(&obj->intensity);
    }
    return status;
}

// Shared by both public constructors, which differ only in the item type they pass. *msg is
// written last, so a failed call leaves it untouched.
kStatus Construct(RvSurfaceMsg* msg, kType pointType, kSize width, kSize length, kAlloc allocator)
{
    RvSurfaceMsgClass* obj = kNULL;

    if (!msg)
        return kERROR_PARAMETER;

    kCheck(ZuZazevo::ConstructMsg(kTypeOf(RvSurfaceMsg), allocator, &obj));
    obj->width = width;
    obj->length = length;
    obj->scale = {1, 1, 1};

    // The row count comes first in kArray2, so length precedes width and the items of one row lie
    // side by side.
    kStatus status = kArray2_Construct(&obj->points, pointType, length, width, kObject_Alloc(obj));
    if (!kSuccess(status))
    {
        kObject_Destroy(obj);
        return status;
    }
    // Cells that are not written later read as no data rather than as a height of 0.
    ZuZazevo::FillNoData(kArray2_Data(obj->points), kArray2_DataSize(obj->points));
    *msg = obj;
    return kOK;
}
} // namespace

namespace ZuZazevo
{
kStatus RegisterSurfaceMsg(kAssembly assembly)
{
    kCheck(xkAssembly_AddClass(assembly, &xxRvSurfaceMsg_type, "RvSurfaceMsg", kNULL, "RvDataMsg",
                               sizeof(RvSurfaceMsgClass)));
    kCheck(xkType_AddVMethod(xxRvSurfaceMsg_type, 0, (kFunction)VRelease, "VRelease"));
    return xkType_AddVMethod(xxRvSurfaceMsg_type, 2, (kFunction)VInitClone, "VInitClone");
}
} // namespace ZuZazevo

// Stores one k16s per cell, the only form for which RvSurfaceMsg_Ranges returns a view.
kStatus RvSurfaceMsg_ConstructSimple(RvSurfaceMsg* msg, kSize width, kSize length, kAlloc allocator)
{
    kCheck(xBasisTest_FaultCheck("RvSurfaceMsg_ConstructSimple"));
    return Construct(msg, kTypeOf(k16s), width, length, allocator);
}

// Each cell is a kPoint3d16s instead of a single height, so RvSurfaceMsg_Ranges returns null for
// such a message.
kStatus RvSurfaceMsg_ConstructUnresampledSimple(RvSurfaceMsg* msg, kSize width, kSize length, kAlloc allocator)
{
    kCheck(xBasisTest_FaultCheck("RvSurfaceMsg_ConstructUnresampledSimple"));
    return Construct(msg, kTypeOf(kPoint3d16s), width, length, allocator);
}

kSize RvSurfaceMsg_Width(RvSurfaceMsg msg)
{
    RvSurfaceMsgClass* obj = kCast(RvSurfaceMsg, msg);
    return obj ? obj->width : 0;
}

kSize RvSurfaceMsg_Length(RvSurfaceMsg msg)
{
    RvSurfaceMsgClass* obj = kCast(RvSurfaceMsg, msg);
    return obj ? obj->length : 0;
}

// Read from the array itself, so it tells a uniform message from an unresampled one.
kType RvSurfaceMsg_PointType(RvSurfaceMsg msg)
{
    RvSurfaceMsgClass* obj = kCast(RvSurfaceMsg, msg);
    return obj ? kArray2_ItemType(obj->points) : kNULL;
}

// There is a single points array, so any index but 0 gives null. The array stays owned by the
// message.
kArray2 RvSurfaceMsg_PointsArray(RvSurfaceMsg msg, kSize index)
{
    RvSurfaceMsgClass* obj = kCast(RvSurfaceMsg, msg);
    return (obj && index == 0) ? obj->points : kNULL;
}

kBool RvSurfaceMsg_HasIntensity(RvSurfaceMsg msg)
{
    RvSurfaceMsgClass* obj = kCast(RvSurfaceMsg, msg);
    return (obj && obj->intensity) ? kTRUE : kFALSE;
}

kStatus RvSurfaceMsg_AllocateIntensity(RvSurfaceMsg msg, kType itemType)
{
    RvSurfaceMsgClass* obj = kCast(RvSurfaceMsg, msg);
    kArray2 intensity = kNULL;

    // Accepting only k8u is what lets RvSurfaceMsg_Intensity cast the data to k8u.
    if (!obj || itemType != kTypeOf(k8u))
        return kERROR_PARAMETER;

    kCheck(kArray2_Construct(&intensity, itemType, obj->length, obj->width, kObject_Alloc(msg)));
    kArray2_Zero(intensity);
    // The new array exists before the old one goes, so a failed call keeps the old intensity.
    kDestroyRef(&obj->intensity);
    obj->intensity = intensity;
    return kOK;
}

kArray2 RvSurfaceMsg_IntensityArray(RvSurfaceMsg msg, kSize index)
{
    RvSurfaceMsgClass* obj = kCast(RvSurfaceMsg, msg);
    return (obj && index == 0) ? obj->intensity : kNULL;
}

const k8u* RvSurfaceMsg_Intensity(RvSurfaceMsg msg)
{
    RvSurfaceMsgClass* obj = kCast(RvSurfaceMsg, msg);
    return (obj && obj->intensity) ? (const k8u*)kArray2_Data(obj->intensity) : kNULL;
}

const kPoint3d64f* RvSurfaceMsg_Offset(RvSurfaceMsg msg)
{
    RvSurfaceMsgClass* obj = kCast(RvSurfaceMsg, msg);
    return obj ? &obj->offset : kNULL;
}

const kPoint3d64f* RvSurfaceMsg_Scale(RvSurfaceMsg msg)
{
    RvSurfaceMsgClass* obj = kCast(RvSurfaceMsg, msg);
    return obj ? &obj->scale : kNULL;
}

// Follows the plain offset, including its later changes, until RvSurfaceMsg_SetOffsetWithRef has
// been called; from then on RvSurfaceMsg_SetOffset no longer affects the result.
const kPoint3d64f* RvSurfaceMsg_OffsetWithRef(RvSurfaceMsg msg)
{
    RvSurfaceMsgClass* obj = kCast(RvSurfaceMsg, msg);
    return obj ? (obj->hasOffsetWithRef ? &obj->offsetWithRef : &obj->offset) : kNULL;
}

kStatus RvSurfaceMsg_SetOffset(RvSurfaceMsg msg, const kPoint3d64f* offset)
{
    RvSurfaceMsgClass* obj = kCast(RvSurfaceMsg, msg);

    if (!obj || !offset)
        return kERROR_PARAMETER;

    obj->offset = *offset;
    return kOK;
}

kStatus RvSurfaceMsg_SetScale(RvSurfaceMsg msg, const kPoint3d64f* scale)
{
    RvSurfaceMsgClass* obj = kCast(RvSurfaceMsg, msg);

    if (!obj || !scale)
        return kERROR_PARAMETER;

    obj->scale = *scale;
    return kOK;
}

kStatus RvSurfaceMsg_SetOffsetWithRef(RvSurfaceMsg msg, const kPoint3d64f* offset)
{
    RvSurfaceMsgClass* obj = kCast(RvSurfaceMsg, msg);

    if (!obj || !offset)
        return kERROR_PARAMETER;

    obj->offsetWithRef = *offset;
    obj->hasOffsetWithRef = kTRUE;
    return kOK;
}

// Returns a view kept inside the message, so nothing is allocated and the caller has nothing to
// free. Its heights point into points, each call rewrites the same record, and it must not be used
// after the message is destroyed.
const RvSurfaceRanges* RvSurfaceMsg_Ranges(RvSurfaceMsg msg, kAlloc)
{
    RvSurfaceMsgClass* obj = kCast(RvSurfaceMsg, msg);

    if (!obj || kArray2_ItemType(obj->points) != kTypeOf(k16s))
        return kNULL;

    // Rows are packed, so the stride equals the width: at width 640, the height at column 5 of row
    // 2 is item 2 * 640 + 5 = 1285.
    obj->ranges = {obj->width, obj->length, (kSSize)obj->width, (const k16s*)kArray2_Data(obj->points)};
    return &obj->ranges;
}
