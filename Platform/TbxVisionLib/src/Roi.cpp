/*
 * Pairs a bounding box with a byte mask of the same size, and keeps lists of such regions. Masks
 * are shared by reference, and Set checks a new pair before it changes anything.
 */
#include <TbxVisionLib/Roi.h>

namespace Tvl
{
ROI::ROI(const Rect2d<int>& box, kArray2 mask)
{
    Set(box, mask);
}

void ROI::Set(const Rect2d<int>& newBox, kArray2 newMask)
{
    const bool empty = newBox.width <= 0 || newBox.height <= 0;
    const bool fits = kObject_Is(newMask, kTypeOf(kArray2)) && kArray2_ItemType(newMask) == kTypeOf(k8u) &&
                      !empty && kArray2_Length(newMask, 0) == (kSize)newBox.height &&
                      kArray2_Length(newMask, 1) == (kSize)newBox.width;

    // An empty box is accepted only without a mask, and a non-empty box only with a fitting one.
    if (!fits && !(empty && newMask == kNULL))
        throw Ro::Exception(kERROR_PARAMETER);

    mask.Reset(newMask, true);
    box = newBox;
}

void ROI::Clear()
{
    mask.Reset(kNULL);
    box = {};
}

void ComposedROI::Add(const ROI& roi)
{
    rois.push_back(roi);
}

void ComposedROI::Clear()
{
    rois.clear();
}

const ROI& ComposedROI::GetSubROI(kSize index) const
{
    // A lasting empty region gives out-of-range indexes something to refer to, so the box and mask
    // getters need no check of their own.
    static const ROI none;
    return (index < rois.size()) ? rois[index] : none;
}

Rect2d<int> ComposedROI::GetSubBoundingBox(kSize index) const
{
    return GetSubROI(index).GetBoundingBox();
}

Ro::Object<kObject> ComposedROI::GetSubMask(kSize index) const
{
    Ro::Object<kObject> holder;
    holder.Reset(GetSubROI(index).GetMask(), true);
    return holder;
}
} // namespace Tvl
