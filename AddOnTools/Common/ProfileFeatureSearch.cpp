/*
 * Prepares a frame's profile for the feature detector, runs the search and writes the results with
 * their graphics. The geometry read from the input goes into both the point preparation and the
 * search, so the two agree on offset, scale and profile type. Graphics are made beforehand and set
 * to null as the output takes them, so a closing destroy pass finds just those left over.
 */
#include "ProfileFeatureSearch.h"

#include "ProfilePoints.h"

#include <TbxHelperLib/ThlGeometry.h>
#include <ZuZazevo/RvUtils.h>

#include <algorithm>
#include <cfloat>
#include <iterator>

namespace
{
// A label's position is its option value, so reordering the table would give existing values
// another label.
constexpr const kChar* FeatureLabels[] = {
    "Max Z",       "Min Z",        "Max X",        "Min X",          "Corner",       "Average",     "Rising Edge",
    "Falling Edge", "Any Edge",    "Top Corner",   "Bottom Corner",  "Left Corner",  "Right Corner", "Median",
};

// The valid raw points inside the rectangle (edges included), written in place into a list of room for all
// of them, then sorted by x.
kStatus FilterRawPoints(TbxTool tool, const kPoint16s* raw, kSize count, const kRect32s& rect, kArrayList* filtered)
{
    // Room for all the points is reserved up front because the loop writes through a bare pointer,
    // which does not grow the list.
    kCheck(kArrayList_Construct(filtered, kTypeOf(kPoint16s), count, TbxTool_MessageAlloc(tool)));
    kPoint16s* kept = kArrayList_DataT(*filtered, kPoint16s);
    kSize n = 0;

    for (kSize i = 0; i < count; ++i)
    {
        const kPoint16s& p = raw[i];
        // The y field of a raw point holds z. Both edges count: x = 10 with width 5 keeps 10 to
        // 15.
        if (p.x != TBX_INVALID_RANGE && p.y != TBX_INVALID_RANGE && rect.x <= p.x && p.x <= rect.x + rect.width &&
            rect.y <= p.y && p.y <= rect.y + rect.height)
            kept[n++] = p;
    }
    // The points are already in the storage; this raises the list's count to cover them.
    kCheck(kArrayList_AddCount(*filtered, n));
    // std::sort is not stable, so points with equal x may change their order.
    std::sort(kept, kept + n, [](const kPoint16s& a, const kPoint16s& b) { return a.x < b.x; });
    return kOK;
}
} // namespace

kStatus ReadFeatureInput(TbxToolInput input, TbxInputItem item, kPoint3d64f* anchor, ProfileFeatureInput* geometry)
{
    *anchor = TbxToolInput_AnchorPosition(input);
    // -DBL_MAX marks a missing coordinate; y is not tested.
    if (anchor->x == -DBL_MAX || anchor->z == -DBL_MAX)
        return FeatureAnchorMissing;

    TbxDataInfo info = TbxInputItem_Info(item);
    const kPoint3d64f offset = TbxInputItem_Offset(item);
    const kPoint3d64f scale = TbxDataInfo_Scale(info);

    geometry->uniform = (TbxDataInfo_Type(info) == TBX_DATA_TYPE_UNIFORM_PROFILE);
    geometry->dataRegion = ProfileDataRegion(item);
    geometry->offset = {offset.x, offset.z};
    geometry->scaleX = scale.x;
    geometry->scaleZ = scale.z;
    // The order of the operands matters: the raw accessors are called only when the item is not a
    // uniform profile.
    geometry->sorted = geometry->uniform ||
                       ThlIsSortedPoints(TbxRawProfileInput_Ranges(item), TbxRawProfileInput_Count(item), kFALSE);
    return kOK;
}

kStatus AddProfileFeatureOptions(TbxParamInfo param)
{
    for (k32s type = 0; type < (k32s)std::size(FeatureLabels); ++type)
        kCheck(TbxParamInfo_AddOptionInt(param, type, FeatureLabels[type]));
    return kOK;
}

kStatus PrepareFeaturePoints(TbxTool tool, TbxInputItem item, const ProfileFeatureInput& geometry, k32s featureType,
                             const TbxProfileRegion64f& region, const void** points, kSize* count,
                             kArrayList* filtered)
{
    *filtered = kNULL;
    // Here and at the next success return *filtered stays null: the points belong to the input,
    // and the caller has no list to destroy.
    if (geometry.uniform)
    {
        *count = TbxProfileInput_Count(item);
        *points = TbxProfileInput_Ranges(item);
        return kOK;
    }

    const kPoint16s* raw = TbxRawProfileInput_Ranges(item);
    *count = TbxRawProfileInput_Count(item);
    *points = raw;
    if (!TelProfileFeature_IsCornerType(featureType) || geometry.sorted)
        return kOK;

    // The region is in real units and the points are raw, so the region is converted once rather
    // than each point.
    const kRect64f real = {region.x, region.z, region.width, region.height};
    kRect32s rect = {0, 0, 0, 0};
    kCheck(RvUtils_Roi2d32s(&real, &geometry.offset, geometry.scaleX, geometry.scaleZ, &rect));
    // The count passed in is still that of the whole profile and is replaced afterwards. The
    // points handed back lie inside *filtered, so that list has to outlive the search.
    kCheck(FilterRawPoints(tool, raw, *count, rect, filtered));
    *count = kArrayList_Count(*filtered);
    *points = kArrayList_Data(*filtered);
    return kOK;
}

kStatus ApplyFeatureSearch(TelProfileFeature detector, const ProfileFeatureInput& geometry, const void* points,
                           kSize count, k32s featureType, const TbxProfileRegion64f& region, kPoint64f* point)
{
    const kRect64f search = {region.x, region.z, region.width, region.height};

    // The points are untyped, and the uniform flag tells the detector how to read them, so points
    // and geometry must come from the same item.
    return TelProfileFeature_Apply(detector, points, 0, count, &geometry.offset, geometry.scaleX, geometry.scaleZ,
                                   geometry.uniform, featureType, &search, point);
}

kStatus ReleaseFeatureTool(TbxTool tool, TelProfileFeature* detector)
{
    kCheck(kDestroyRef(detector));
    return TbxTool_VRelease(tool);
}

kStatus ConstructMeasurementGraphics(TbxTool tool, TbxGraphic* graphics, kSize count)
{
    TbxToolCfg config = TbxTool_Config(tool);

    // Slots of disabled measurements are not written, so the array must hold nulls on entry. After
    // a failure the graphics made so far remain for the caller to destroy.
    for (kSize i = 0; i < count && i < TbxToolCfg_MeasurementCount(config); ++i)
    {
        if (TbxMeasurementCfg_Enabled(TbxToolCfg_MeasurementAt(config, i)))
            kCheck(TbxGraphic_Construct(&graphics[i], kObject_Alloc(tool)));
    }
    return kOK;
}

void DestroyMeasurementGraphics(TbxGraphic* graphics, kSize count)
{
    // The status is dropped, so one failure does not keep the remaining graphics from being
    // destroyed.
    for (kSize i = 0; i < count; ++i)
        kDestroyRef(&graphics[i]);
}

kStatus OutputFeatureMeasurement(TbxToolOutput output, kSize index, k64f value, kBool valid, TbxGraphic* graphic)
{
    if (valid)
        kCheck(TbxToolOutput_SetResult(output, index, value, TBX_DECISION_VALID));
    else
        kCheck(TbxToolOutput_SetResult(output, index, -DBL_MAX, TBX_DECISION_INVALID_VALUE));
    // The pointer is cleared only after the output has accepted the graphic. If a call fails it
    // stays set, and the destroy pass can still release it.
    kCheck(TbxToolOutput_SetRendering(output, index, *graphic));
    *graphic = kNULL;
    return kOK;
}
