// Regions of interest of a surface: a bounding box in surface columns and rows, and a byte mask with one row
// per row of the box and one byte per column of the box (non-zero: the pixel belongs to the region).
#ifndef TBX_VISION_LIB_ROI_H
#define TBX_VISION_LIB_ROI_H

#include <TbxVisionLib/Rect2d.h>
#include <TbxVisionLib/TvlDef.h>

#include <Basis/Data/kArray2.h>
#include <RoApi/Object.h>

#include <vector>

namespace Tvl
{
class TvlExport ROI
{
public:
    ROI() = default;
    // See Set.
    ROI(const Rect2d<int>& box, kArray2 mask);

    // Holds the box and shares the mask. The mask must be a kArray2 of k8u of box.height x box.width; a null
    // mask is allowed with an empty box only. Otherwise Ro::Exception (kERROR_PARAMETER), nothing changed.
    void Set(const Rect2d<int>& box, kArray2 mask);
    void Clear();

    const Rect2d<int>& GetBoundingBox() const
    {
        return box;
    }
    // The mask (the region keeps it), or null for an empty region.
    kArray2 GetMask() const
    {
        return mask.Get();
    }
    bool IsEmpty() const
    {
        return box.width <= 0 || box.height <= 0;
    }

private:
    Rect2d<int> box;
    Ro::Object<kObject> mask;
};

// Several regions of one surface, in the order they were added.
class TvlExport ComposedROI
{
public:
    void Add(const ROI& roi);
    void Clear();
    kSize Count() const
    {
        return rois.size();
    }
    // The region at index; an empty region past the end.
    const ROI& GetSubROI(kSize index) const;
    Rect2d<int> GetSubBoundingBox(kSize index) const;
    // A holder of its own share of the region's mask (empty past the end, or for an empty region).
    Ro::Object<kObject> GetSubMask(kSize index) const;

private:
    std::vector<ROI> rois;
};
} // namespace Tvl

#endif
