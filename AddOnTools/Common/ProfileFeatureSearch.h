// What the profile dimension and position tools share around the element library's feature detector: the
// feature options of their parameters, the points handed to the detector for a region, and the graphics of
// their measurements, made before the search and handed over with each result.
#ifndef RO_PROFILE_FEATURE_SEARCH_H
#define RO_PROFILE_FEATURE_SEARCH_H

#include <Basis/Data/kArrayList.h>
#include <Tbx/TbxApi.h>
#include <TbxElementLib/TelProfileFeature.h>

// The frame status of a missing anchor in the dimension and position tools.
constexpr kStatus FeatureAnchorMissing = 4;

// The geometry of a frame's input as the detector needs it.
struct ProfileFeatureInput
{
    kBool uniform;             // a uniform profile
    TbxRegion3d64f dataRegion; // the extent the input can cover (ProfileDataRegion)
    kPoint64f offset;          // x and z (in y) of the input's offset
    k64f scaleX;
    k64f scaleZ;
    kBool sorted; // a uniform profile, or raw points whose x never decreases
};

// The frame's anchor (x or z missing: FeatureAnchorMissing) and the geometry of the item.
kStatus ReadFeatureInput(TbxToolInput input, TbxInputItem item, kPoint3d64f* anchor, ProfileFeatureInput* geometry);

// Adds the 14 feature types as options, in order: 0 "Max Z" ... 13 "Median".
kStatus AddProfileFeatureOptions(TbxParamInfo param);

// The points for a search in the region. A uniform profile hands over its whole ranges. A raw profile hands
// over its whole points, except for a corner type on points not sorted by x: then only its valid points inside
// the region (converted to raw units by RvUtils_Roi2d32s, edges included) are copied, in profile order, into a
// new list from the tool's message allocator, which is sorted by x and stored in *filtered (the caller
// destroys it). A region holding none gives a count of 0.
kStatus PrepareFeaturePoints(TbxTool tool, TbxInputItem item, const ProfileFeatureInput& geometry, k32s featureType,
                             const TbxProfileRegion64f& region, const void** points, kSize* count,
                             kArrayList* filtered);

// The detector's search of the feature type in the region, with the points prepared for it.
kStatus ApplyFeatureSearch(TelProfileFeature detector, const ProfileFeatureInput& geometry, const void* points,
                           kSize count, k32s featureType, const TbxProfileRegion64f& region, kPoint64f* point);

// The release of the dimension and position tools: the detector is destroyed; a failure to destroy it is
// returned without the base release, as the tool kit expects of these tools; otherwise the base release.
kStatus ReleaseFeatureTool(TbxTool tool, TelProfileFeature* detector);

// A graphic from the tool's own allocator for every enabled measurement below count; the others stay null.
kStatus ConstructMeasurementGraphics(TbxTool tool, TbxGraphic* graphics, kSize count);
// Destroys the graphics the output did not take, leaving null.
void DestroyMeasurementGraphics(TbxGraphic* graphics, kSize count);

// The measurement's result (the value with decision 0 when valid, else the invalid value with decision 2),
// then its graphic as its rendering; the output takes the graphic, which is then forgotten.
kStatus OutputFeatureMeasurement(TbxToolOutput output, kSize index, k64f value, kBool valid, TbxGraphic* graphic);

#endif
