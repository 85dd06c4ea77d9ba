// Walks the pixels of a region: the box pixels whose mask byte is set and that lie inside the surface.
#ifndef TBX_VISION_LIB_REGION_PIXELS_H
#define TBX_VISION_LIB_REGION_PIXELS_H

#include <TbxVisionLib/Rect2d.h>
#include <TbxVisionLib/Surface.h>

namespace Tvl
{
// The heights (plane 0, k16s) and the mask (k8u, box.height x box.width) of a region, when both are usable.
struct RegionData
{
    const k16s* heights = nullptr;
    kSize width = 0, length = 0;
    k8u* mask = nullptr;
};

inline bool GetRegionData(const Surface& surface, const Rect2d<int>& box, kArray2 mask, RegionData* data)
{
    kArray2 heights = surface.Plane(0);

    if (!heights || kArray2_ItemType(heights) != kTypeOf(k16s) || box.width < 0 || box.height < 0 ||
        !kObject_Is(mask, kTypeOf(kArray2)) || kArray2_ItemType(mask) != kTypeOf(k8u) ||
        kArray2_Length(mask, 0) != (kSize)box.height || kArray2_Length(mask, 1) != (kSize)box.width)
        return false;

    *data = {(const k16s*)kArray2_Data(heights), surface.Width(), surface.Length(), (k8u*)kArray2_Data(mask)};
    return true;
}

// Calls visit(maskByte, height, column, row) for every set mask byte of the box; height is null for a pixel
// outside the surface.
template <typename Visit>
void ForEachRegionPixel(const RegionData& data, const Rect2d<int>& box, Visit&& visit)
{
    for (int r = 0; r < box.height; ++r)
    {
        for (int c = 0; c < box.width; ++c)
        {
            k8u& maskByte = data.mask[(kSize)r * (kSize)box.width + (kSize)c];
            if (!maskByte)
                continue;

            const long column = (long)box.x + c, row = (long)box.y + r;
            const bool inside = column >= 0 && row >= 0 && (kSize)column < data.width && (kSize)row < data.length;
            visit(maskByte, inside ? &data.heights[(kSize)row * data.width + (kSize)column] : nullptr, column, row);
        }
    }
}
} // namespace Tvl

#endif
