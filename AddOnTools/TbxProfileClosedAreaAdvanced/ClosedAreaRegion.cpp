// The measurement region of a closed-area frame, shared by both methods.
#include "TbxProfileClosedAreaAdvanced.h"

#include <algorithm>

namespace
{
// Widens one axis of the box [low, low + size] to hold [otherLow, otherLow + otherSize] too.
void Widen(k64f& low, k64f& size, k64f otherLow, k64f otherSize)
{
    // The upper end must be computed before low is overwritten. Low 0, size 10 widened by low 8,
    // size 7 gives high 15, low 0, size 15.
    const k64f high = std::max(low + size, otherLow + otherSize);
    low = std::min(low, otherLow);
    size = high - low;
}
} // namespace

kStatus TbxProfileClosedArea_SelectRegion(TbxToolInput input, kBool useRegion, const TbxProfileRegion64f* configured,
                                          TbxRegion3d64f* dataRegion, TbxProfileRegion64f* measurementRegion,
                                          k32s* decisionCode)
{
    // The widening comes before the test of useRegion because callers get the joint data region
    // back in either case.
    if (TbxInputItem second = TbxToolInput_SelectedSec(input))
    {
        const TbxRegion3d64f other = TbxDataInfo_Region(TbxInputItem_Info(second));
        Widen(dataRegion->x, dataRegion->width, other.x, other.width);
        Widen(dataRegion->y, dataRegion->length, other.y, other.length);
        Widen(dataRegion->z, dataRegion->height, other.z, other.height);
    }

    if (!useRegion)
    {
        *measurementRegion = {dataRegion->x, dataRegion->z, dataRegion->width, dataRegion->height};
        return kOK;
    }

    const kPoint3d64f anchor = TbxToolInput_AnchorPosition(input);
    // An invalid anchor is reported through the decision code, not the status. The measurement
    // region then keeps what the caller put there, so callers fill it beforehand.
    if (anchor.x == TBX_INVALID_VALUE || anchor.z == TBX_INVALID_VALUE)
    {
        *decisionCode = TBX_DECISION_INVALID_ANCHOR;
        return kOK;
    }
    *measurementRegion = {configured->x + anchor.x, configured->z + anchor.z, configured->width, configured->height};
    return kOK;
}
