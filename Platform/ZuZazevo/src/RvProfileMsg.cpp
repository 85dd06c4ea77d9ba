// Profile message: one kArray1 of points per profile, optional intensity arrays of the same width, a
// start table, offset and scale. The per-profile arrays are held in lists of object items, so that
// disposing or cloning a list does the same to the arrays.
#include <ZuZazevo/RvProfileMsg.h>

#include <Basis/Data/kArrayList.h>
#include <BasisTest/kFaultInjection.h>

#include "RvDataMsg.x.h"
#include "ZuZazevoTypes.h"

#include <algorithm>

namespace
{
// base comes first so that a pointer to this record is also a pointer to its RvDataMsg part. The
// object owns both lists and the start table, and VRelease gives them back.
struct RvProfileMsgClass
{
    RvDataMsgClass base;
    kType pointType;
    // Items in each points and intensity array; the methods here also keep the start table entries
    // at or below it.
    kSize width;
    kArrayList points;    // kArray1 per profile
    kArrayList intensity; // kArray1 per profile, or null
    kArray1 startTable;   // k32u, or null
    kPoint3d64f offset;
    kPoint3d64f scale;
};
} // namespace

kType xxRvProfileMsg_type = kNULL;
kDeclareCastFx(RvProfileMsg, RvProfileMsgClass, "Platform/ZuZazevo/include/ZuZazevo/RvProfileMsg.h")

namespace
{
// The list stores array handles, so an element's address is read as a kArray1*. The handle
// returned still belongs to the list. A null list or an index past the end gives null, which lets
// callers ask for intensity that is absent.
kArray1 ProfileAt(kArrayList list, kSize index)
{
    return (list && index < kArrayList_Count(list)) ? *(kArray1*)kArrayList_At(list, index) : kNULL;
}

// A list of count new arrays of the item type and width; values of points hold no data, intensities are 0.
kStatus ConstructProfiles(kArrayList* list, kType itemType, kSize count, kSize width, bool noData, kAlloc alloc)
{
    kArrayList built = kNULL;

    kCheck(kArrayList_Construct(&built, kTypeOf(kArray1), count, alloc));
    for (kSize i = 0; i < count; ++i)
    {
        kArray1 profile = kNULL;
        kStatus status = kArray1_Construct(&profile, itemType, width, alloc);

        if (kSuccess(status))
        {
            if (noData)
                ZuZazevo::FillNoData(kArray1_Data(profile), kArray1_DataSize(profile));
            else
                kArray1_Zero(profile);
            status = kArrayList_Add(built, &profile);
        }
        if (!kSuccess(status))
        {
            // A profile that could not be constructed or added is not in the list, so it is
            // destroyed on its own; disposing the list takes the ones added before it.
            kObject_Destroy(profile);
            kObject_Dispose(built);
            return status;
        }
    }
    // The old list goes only after the new one is complete, so a failure above leaves *list as it
    // was.
    kObject_Dispose(*list);
    *list = built;
    return kOK;
}

kStatus VRelease(RvProfileMsg msg)
{
    kObj(RvProfileMsg, msg);

    // Dispose takes the arrays along with the list; destroying the list alone would leave them
    // behind.
    kObject_Dispose(obj->points);
    kObject_Dispose(obj->intensity);
    kObject_Destroy(obj->startTable);
    return kObject_VRelease(msg);
}

kStatus VInitClone(RvProfileMsg msg, RvProfileMsg source, kAlloc allocator)
{
    RvProfileMsgClass* obj = kCast(RvProfileMsg, msg);
    RvProfileMsgClass* src = kCast(RvProfileMsg, source);

    ZuZazevo::CopyDataMsg(msg, source);
    obj->pointType = src->pointType;
    obj->width = src->width;
    obj->offset = src->offset;
    obj->scale = src->scale;

    // Each clone runs only if the one before it worked, so status keeps the first failure.
    kStatus status = kObject_Clone(&obj->points, src->points, allocator);
    if (kSuccess(status))
        status = kObject_Clone(&obj->intensity, src->intensity, allocator);
    if (kSuccess(status))
        status = kObject_Clone(&obj->startTable, src->startTable, allocator);
    // A failed clone ends with all three fields null, so releasing the half-made object later
    // cannot free them a second time.
    if (!kSuccess(status))
    {
        kObject_Dispose(obj->points);
        kObject_Dispose(obj->intensity);
        obj->points = obj->intensity = kNULL;
        kDestroyRef(&obj->startTable);
    }
    return status;
}
} // namespace

namespace ZuZazevo
{
kStatus RegisterProfileMsg(kAssembly assembly)
{
    kCheck(xkAssembly_AddClass(assembly, &xxRvProfileMsg_type, "RvProfileMsg", kNULL, "RvDataMsg",
                               sizeof(RvProfileMsgClass)));
    kCheck(xkType_AddVMethod(xxRvProfileMsg_type, 0, (kFunction)VRelease, "VRelease"));
    return xkType_AddVMethod(xxRvProfileMsg_type, 2, (kFunction)VInitClone, "VInitClone");
}
} // namespace ZuZazevo

kStatus RvProfileMsg_Construct(RvProfileMsg* msg, kType pointType, kSize count, kSize width, kAlloc allocator)
{
    RvProfileMsgClass* obj = kNULL;

    kCheck(xBasisTest_FaultCheck("RvProfileMsg_Construct"));
    // At least one profile is required, because RvProfileMsg_SetPointsArray and
    // RvProfileMsg_CopyIntensityArray use index 0 without checking that it exists.
    if (!msg || count == 0 || (pointType != kTypeOf(k16s) && pointType != kTypeOf(kPoint16s)))
        return kERROR_PARAMETER;

    kCheck(ZuZazevo::ConstructMsg(kTypeOf(RvProfileMsg), allocator, &obj));
    obj->pointType = pointType;
    obj->width = width;
    obj->scale = {1, 1, 1};

    kStatus status = ConstructProfiles(&obj->points, pointType, count, width, true, kObject_Alloc(obj));
    if (!kSuccess(status))
    {
        kObject_Destroy(obj);
        return status;
    }
    *msg = obj;
    return kOK;
}

kType RvProfileMsg_PointType(RvProfileMsg msg)
{
    RvProfileMsgClass* obj = kCast(RvProfileMsg, msg);
    return obj ? obj->pointType : kNULL;
}

kSize RvProfileMsg_Count(RvProfileMsg msg)
{
    RvProfileMsgClass* obj = kCast(RvProfileMsg, msg);
    return obj ? kArrayList_Count(obj->points) : 0;
}

kSize RvProfileMsg_PointCount(RvProfileMsg msg)
{
    RvProfileMsgClass* obj = kCast(RvProfileMsg, msg);
    return obj ? obj->width : 0;
}

// The array stays owned by the message. RvProfileMsg_SetPointsArray destroys the one at index 0,
// so a handle taken earlier must not be used after that call.
kArray1 RvProfileMsg_PointsArray(RvProfileMsg msg, kSize index)
{
    RvProfileMsgClass* obj = kCast(RvProfileMsg, msg);
    return obj ? ProfileAt(obj->points, index) : kNULL;
}

// Replaces the points of profile 0 with a copy. The steps that can fail, the copy and the new
// intensity arrays, come first, so points and width change only once both are ready.
kStatus RvProfileMsg_SetPointsArray(RvProfileMsg msg, kArray1 points)
{
    RvProfileMsgClass* obj = kCast(RvProfileMsg, msg);
    kArray1 copy = kNULL;

    if (!obj || !kObject_Is(points, kTypeOf(kArray1)) || kArray1_ItemType(points) != obj->pointType)
        return kERROR_PARAMETER;

    const kSize width = kArray1_Length(points);
    // Several profiles share one width, so the new array has to match it; a lone profile may
    // change it.
    if (kArrayList_Count(obj->points) > 1 && width != obj->width)
        return kERROR_PARAMETER;

    // The copy is taken before the old array is destroyed, so passing the message's own array
    // works.
    kCheck(kObject_Clone(&copy, points, kObject_Alloc(msg)));

    // Intensity must stay as wide as the points, so a new width brings fresh zeroed arrays and the
    // old intensity values are lost.
    if (obj->intensity && width != obj->width)
    {
        kStatus status = ConstructProfiles(&obj->intensity, kTypeOf(k8u), kArrayList_Count(obj->points), width,
                                           false, kObject_Alloc(msg));
        if (!kSuccess(status))
        {
            kObject_Destroy(copy);
            return status;
        }
    }
    kObject_Destroy(ProfileAt(obj->points, 0));
    kArrayList_SetItem(obj->points, 0, &copy);
    obj->width = width;

    k32u* entries = obj->startTable ? (k32u*)kArray1_Data(obj->startTable) : kNULL;
    // Entries may not pass the new width: at width 60, the entries 10, 80, 100 become 10, 60, 60,
    // still in ascending order. Without a table, entries is null and the loop does not run.
    for (kSize i = 0; entries && i < kArray1_Length(obj->startTable); ++i)
        entries[i] = std::min(entries[i], (k32u)width);
    return kOK;
}

kBool RvProfileMsg_HasIntensity(RvProfileMsg msg)
{
    RvProfileMsgClass* obj = kCast(RvProfileMsg, msg);
    return (obj && obj->intensity) ? kTRUE : kFALSE;
}

// Calling it again replaces existing intensity with zeros; a failed call keeps the old arrays.
kStatus RvProfileMsg_AllocateIntensity(RvProfileMsg msg, kType itemType)
{
    RvProfileMsgClass* obj = kCast(RvProfileMsg, msg);

    if (!obj || itemType != kTypeOf(k8u))
        return kERROR_PARAMETER;

    return ConstructProfiles(&obj->intensity, itemType, kArrayList_Count(obj->points), obj->width, false,
                             kObject_Alloc(msg));
}

kArray1 RvProfileMsg_IntensityArray(RvProfileMsg msg, kSize index)
{
    RvProfileMsgClass* obj = kCast(RvProfileMsg, msg);
    return obj ? ProfileAt(obj->intensity, index) : kNULL;
}

kStatus RvProfileMsg_CopyIntensityArray(RvProfileMsg msg, kArray1 intensity)
{
    RvProfileMsgClass* obj = kCast(RvProfileMsg, msg);

    if (!obj || !kObject_Is(intensity, kTypeOf(kArray1)) || kArray1_ItemType(intensity) != kTypeOf(k8u) ||
        kArray1_Length(intensity) != obj->width)
        return kERROR_PARAMETER;

    // The first copy creates zeroed arrays for all profiles, of which only profile 0 is then
    // filled.
    if (!obj->intensity)
        kCheck(RvProfileMsg_AllocateIntensity(msg, kTypeOf(k8u)));

    // A k8u item is one byte, so the width is also the byte count.
    return kMemCopy(kArray1_Data(ProfileAt(obj->intensity, 0)), kArray1_Data(intensity), obj->width);
}

const kPoint3d64f* RvProfileMsg_Offset(RvProfileMsg msg)
{
    RvProfileMsgClass* obj = kCast(RvProfileMsg, msg);
    return obj ? &obj->offset : kNULL;
}

const kPoint3d64f* RvProfileMsg_Scale(RvProfileMsg msg)
{
    RvProfileMsgClass* obj = kCast(RvProfileMsg, msg);
    return obj ? &obj->scale : kNULL;
}

kStatus RvProfileMsg_SetOffset(RvProfileMsg msg, const kPoint3d64f* offset)
{
    RvProfileMsgClass* obj = kCast(RvProfileMsg, msg);

    if (!obj || !offset)
        return kERROR_PARAMETER;

    obj->offset = *offset;
    return kOK;
}

kStatus RvProfileMsg_SetScale(RvProfileMsg msg, const kPoint3d64f* scale)
{
    RvProfileMsgClass* obj = kCast(RvProfileMsg, msg);

    if (!obj || !scale)
        return kERROR_PARAMETER;

    obj->scale = *scale;
    return kOK;
}

kArray1 RvProfileMsg_StartTable(RvProfileMsg msg)
{
    RvProfileMsgClass* obj = kCast(RvProfileMsg, msg);
    return obj ? obj->startTable : kNULL;
}

kStatus RvProfileMsg_ConstructStartTable(RvProfileMsg msg, kSize count, k32s reserved)
{
    RvProfileMsgClass* obj = kCast(RvProfileMsg, msg);
    kArray1 table = kNULL;

    if (!obj || reserved != 0)
        return kERROR_PARAMETER;

    kCheck(kArray1_Construct(&table, kTypeOf(k32u), count, kObject_Alloc(msg)));
    // Zeros already satisfy the ascending order that RvProfileMsg_AddIndexToStartTable keeps.
    kArray1_Zero(table);
    // The old table is destroyed only after the new one exists, so a failed construction keeps it.
    kDestroyRef(&obj->startTable);
    obj->startTable = table;
    return kOK;
}

// Keeps the table ascending and within the width by raising later entries where needed. With width
// 100 and entries 0, 0, 0, setting entry 1 to 40 gives 0, 40, 40; setting entry 0 to 60 then lifts
// all three to 60.
kStatus RvProfileMsg_AddIndexToStartTable(RvProfileMsg msg, kSize entry, k32u index)
{
    RvProfileMsgClass* obj = kCast(RvProfileMsg, msg);

    if (!obj || !obj->startTable || entry >= kArray1_Length(obj->startTable))
        return kERROR_PARAMETER;

    k32u* entries = (k32u*)kArray1_Data(obj->startTable);
    const kSize count = kArray1_Length(obj->startTable);
    const k32u low = (entry > 0) ? entries[entry - 1] : 0;
    const k32u value = std::clamp<k32u>(index, low, (k32u)obj->width);

    entries[entry] = value;
    for (kSize later = entry + 1; later < count; ++later)
        entries[later] = std::max(entries[later], value);

    // A clamped index is reported as an error, yet the clamped value stays in the table: with
    // entries 60, 60, 60, setting entry 2 to 20 stores 60 and returns kERROR_PARAMETER.
    return (value == index) ? kOK : kERROR_PARAMETER;
}
