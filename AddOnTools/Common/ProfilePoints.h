// The points of a profile tool's input in real units: the items of its data source, the regions that
// follow the anchor, the valid points inside them, and the space the input can cover.
#ifndef RO_PROFILE_POINTS_H
#define RO_PROFILE_POINTS_H

#include <Basis/Data/kArrayList.h>
#include <Tbx/TbxApi.h>

// The most regions a profile tool offers.
constexpr kSize ProfileRegionsMax = 16;

// The items of a data source: one (sources 0 to 3), or the two of a sensor pair (4: items 0 and 1, 5: items
// 2 and 3), the first item first. A missing item is null.
struct ProfileSourceItems
{
    TbxInputItem items[2] = {kNULL, kNULL};
    kSize count = 0;

    // True when the frame holds every item of the source.
    bool Complete() const;
};

ProfileSourceItems ProfileSourceItemsOf(TbxToolInput input, k32s source);

// Regions moved by the anchor (x and z added to each region's corner). A point is inside when it lies in at
// least one of them, edges included; without regions every point is inside.
class ProfileRegions
{
public:
    // The first `count` regions (at most ProfileRegionsMax).
    ProfileRegions(const TbxProfileRegion64f* regions, kSize count, const kPoint3d64f& anchor);

    bool Contain(k64f x, k64f z) const;

private:
    TbxProfileRegion64f moved[ProfileRegionsMax];
    kSize count;
};

// Appends to the list (kPoint64f: x, then z) the valid points of the item that lie in the regions, in profile
// order, the item read as the given data type: a uniform profile's point j at (j scale x + offset x,
// range scale z + offset z), a raw profile's (x, z) scaled the same way; a range or raw z of -32768 is no
// point, whatever its x. kERROR_PARAMETER when the item is of another data type, or of neither profile type,
// or lacks its points.
kStatus CollectProfilePoints(TbxInputItem item, TbxDataType type, const ProfileRegions& regions, kArrayList points);

// Appends the kept points of the source's items, the first item's first, each item with its own offset, scale
// and point count but read as the data type of the first item (CollectProfilePoints): an item of the other
// type fails with kERROR_PARAMETER.
kStatus CollectSourcePoints(const ProfileSourceItems& source, const ProfileRegions& regions, kArrayList points);

// The points of a frame as the box and ellipse tools gather them: the items of the source (a missing one, also
// the second of a pair, fails with kERROR_PARAMETER), then the anchor (x or z missing: anchorMissing), the
// data region of the first item, and the kept points of CollectSourcePoints in the regions moved by the anchor,
// in a new list of kPoint64f from the allocator that the caller destroys (also on failure).
kStatus CollectFramePoints(TbxToolInput input, k32s source, const TbxProfileRegion64f* regions, kSize regionCount,
                           kStatus anchorMissing, kAlloc alloc, kArrayList* points, TbxRegion3d64f* dataRegion);

// A list or array of one frame, destroyed with it.
struct FrameList
{
    kObject list = kNULL;

    FrameList() = default;
    FrameList(const FrameList&) = delete;
    FrameList& operator=(const FrameList&) = delete;
    ~FrameList() { kObject_Destroy(list); }
};

// The space the item's data can cover, as the profile tools draw it: x = offset x and width = count
// scale x for a uniform profile, x = offset x - 32768 scale x and width = 65535 scale x otherwise;
// z = offset z - 32768 scale z and height = 65535 scale z; y, length and Z angle 0.
TbxRegion3d64f ProfileDataRegion(TbxInputItem item);

#endif
