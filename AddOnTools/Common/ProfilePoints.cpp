/*
 * Turns the profile data of one frame into a list of points in real units. CollectFramePoints
 * drives the rest: it resolves the source to its items, stops on a missing item or anchor before
 * it creates the list, then moves the regions once and has each item appended in turn.
 * CollectProfilePoints scales and filters an item through a PointWriter, which reserves room for
 * the item's full count and commits the number kept.
 */
#include "ProfilePoints.h"

#include <algorithm>
#include <cfloat>

bool ProfileSourceItems::Complete() const
{
    // Looks at the first count entries, so the null second slot of a single-item source does not
    // make it incomplete.
    return std::all_of(items, items + count, [](TbxInputItem item) { return item != kNULL; });
}

ProfileSourceItems ProfileSourceItemsOf(TbxToolInput input, k32s source)
{
    switch (source)
    {
    case 4:
        return {{TbxToolInput_Find(input, 0), TbxToolInput_Find(input, 1)}, 2};
    case 5:
        return {{TbxToolInput_Find(input, 2), TbxToolInput_Find(input, 3)}, 2};
    default:
        return {{TbxToolInput_Find(input, source), kNULL}, 1};
    }
}

ProfileRegions::ProfileRegions(const TbxProfileRegion64f* regions, kSize regionCount, const kPoint3d64f& anchor)
    : count(std::min(regionCount, ProfileRegionsMax))
{
    for (kSize i = 0; i < count; ++i)
    {
        // Works on copies, so the caller's regions stay as configured. A region at x 1 with width
        // 2 and an anchor at x 10 covers 11 to 13.
        moved[i] = regions[i];
        moved[i].x += anchor.x;
        moved[i].z += anchor.z;
    }
}

bool ProfileRegions::Contain(k64f x, k64f z) const
{
    // Without this case the loop would find no match and drop every point.
    if (count == 0)
        return true;
    for (kSize i = 0; i < count; ++i)
    {
        const TbxProfileRegion64f& r = moved[i];
        if (r.x <= x && x <= r.x + r.width && r.z <= z && z <= r.z + r.height)
            return true;
    }
    return false;
}

namespace
{
// Room for count more points at the end of the list, written in place; Commit then adds the ones written.
class PointWriter
{
public:
    kStatus Open(kArrayList list, kSize count)
    {
        points = list;
        // Reserving can move the list's buffer, so the write position is taken after it. AddIn
        // does not check for room and relies on count being the most points it is called with.
        kCheck(kArrayList_Reserve(points, kArrayList_Count(points) + count));
        next = kArrayList_DataT(points, kPoint64f) + kArrayList_Count(points);
        return kOK;
    }

    void AddIn(const ProfileRegions& regions, k64f x, k64f z)
    {
        if (regions.Contain(x, z))
            next[written++] = {x, z};
    }

    // The list does not count the points written by AddIn until this call.
    kStatus Commit() { return kArrayList_AddCount(points, written); }

private:
    kArrayList points = kNULL;
    kPoint64f* next = kNULL;
    kSize written = 0;
};
} // namespace

kStatus CollectProfilePoints(TbxInputItem item, TbxDataType type, const ProfileRegions& regions, kArrayList points)
{
    TbxDataInfo info = TbxInputItem_Info(item);
    kPoint3d64f offset = TbxInputItem_Offset(item);
    kPoint3d64f scale = TbxDataInfo_Scale(info);
    PointWriter writer;

    if (TbxDataInfo_Type(info) != type)
        return kERROR_PARAMETER;
    switch (type)
    {
    case TBX_DATA_TYPE_UNIFORM_PROFILE: {
        const k16s* ranges = TbxProfileInput_Ranges(item);
        kSize count = TbxProfileInput_Count(item);

        // A null pointer with a count of zero passes as an empty profile and appends nothing.
        if (!ranges && count > 0)
            return kERROR_PARAMETER;
        kCheck(writer.Open(points, count));
        for (kSize j = 0; j < count; ++j)
        {
            // The index advances over invalid ranges too, so they leave gaps: with scale x 0.5 and
            // offset x 10, index 3 lies at 11.5 whatever came before it.
            if (ranges[j] != TBX_INVALID_RANGE)
                writer.AddIn(regions, (k64f)j * scale.x + offset.x, ranges[j] * scale.z + offset.z);
        }
        return writer.Commit();
    }
    case TBX_DATA_TYPE_RAW_PROFILE: {
        const kPoint16s* raw = TbxRawProfileInput_Ranges(item);
        kSize count = TbxRawProfileInput_Count(item);

        if (!raw && count > 0)
            return kERROR_PARAMETER;
        kCheck(writer.Open(points, count));
        for (kSize j = 0; j < count; ++j)
        {
            // The raw y field carries the height, so it takes the z scale and offset.
            if (raw[j].y != TBX_INVALID_RANGE)
                writer.AddIn(regions, raw[j].x * scale.x + offset.x, raw[j].y * scale.z + offset.z);
        }
        return writer.Commit();
    }
    default:
        return kERROR_PARAMETER;
    }
}

kStatus CollectSourcePoints(const ProfileSourceItems& source, const ProfileRegions& regions, kArrayList points)
{
    // Reads the first item before the loop, so the source must be complete when it gets here.
    TbxDataType type = TbxDataInfo_Type(TbxInputItem_Info(source.items[0]));

    // When the second item fails, the points of the first stay in the list.
    for (kSize i = 0; i < source.count; ++i)
        kCheck(CollectProfilePoints(source.items[i], type, regions, points));
    return kOK;
}

kStatus CollectFramePoints(TbxToolInput input, k32s source, const TbxProfileRegion64f* regions, kSize regionCount,
                           kStatus anchorMissing, kAlloc alloc, kArrayList* points, TbxRegion3d64f* dataRegion)
{
    ProfileSourceItems items = ProfileSourceItemsOf(input, source);
    kPoint3d64f anchor = TbxToolInput_AnchorPosition(input);

    if (!items.Complete())
        return kERROR_PARAMETER;
    // A coordinate of -DBL_MAX marks a missing anchor; added to the regions, it would move them
    // away from all data.
    if (anchor.x == -DBL_MAX || anchor.z == -DBL_MAX)
        return anchorMissing;

    *dataRegion = ProfileDataRegion(items.items[0]);
    kCheck(kArrayList_Construct(points, kTypeOf(kPoint64f), 0, alloc));
    return CollectSourcePoints(items, ProfileRegions(regions, regionCount, anchor), *points);
}

TbxRegion3d64f ProfileDataRegion(TbxInputItem item)
{
    TbxDataInfo info = TbxInputItem_Info(item);
    kPoint3d64f offset = TbxInputItem_Offset(item);
    kPoint3d64f scale = TbxDataInfo_Scale(info);
    TbxRegion3d64f region = {};

    if (TbxDataInfo_Type(info) == TBX_DATA_TYPE_UNIFORM_PROFILE)
    {
        region.x = offset.x;
        region.width = (k64f)TbxProfileInput_Count(item) * scale.x;
    }
    else
    {
        // Raw x spans -32768 to 32767, which is 65535 steps: scale 0.01 and offset 0 give a start
        // of -327.68 and a width of 655.35.
        region.x = offset.x - 32768.0 * scale.x;
        region.width = 65535.0 * scale.x;
    }
    region.z = offset.z - 32768.0 * scale.z;
    region.height = 65535.0 * scale.z;
    return region;
}
