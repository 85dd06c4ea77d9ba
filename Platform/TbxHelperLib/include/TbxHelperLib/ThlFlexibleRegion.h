/*
 * The flexible-region helper: regions a user draws on the surface (rectangles, circles and annuli,
 * ellipses and elliptic rings, polygons), each with a Z window and an optional intensity band, described,
 * configured and placed on every frame for the tool. A tool calls the steps from its matching virtual
 * operations, each with the same customisation callback:
 *
 *   VDescribe            ThlFlexibleRegionUniformSurfaceHelper_Describe
 *   VNewToolConfig...    ThlFlexibleRegionUniformSurfaceHelper_NewToolConfig
 *   VUpdateConfig...     ThlFlexibleRegionUniformSurfaceHelper_UpdateConfigInstanced
 *   VStart               ThlFlexibleRegionUniformSurfaceHelper_Start
 *   VProcess             ThlFlexibleRegionUniformSurfaceHelper_Process, then the state's regions of
 *                        interest, and ThlFlexibleRegionUniformSurfaceHelper_AddGraphic for the drawing
 *   VRelease             ThlFlexibleRegionUniformSurfaceHelper_Release
 *
 * Every step returns a status and lets no exception out.
 */
#ifndef TBX_HELPER_LIB_THL_FLEXIBLE_REGION_H
#define TBX_HELPER_LIB_THL_FLEXIBLE_REGION_H

#include <TbxHelperLib/ThlDef.h>
#include <TbxHelperLib/ThlFlexibleRegionParams.h>

#include <Tbx/TbxApi.h>
#include <TbxVisionLib/Roi.h>

#include <type_traits>
#include <vector>

/* The general parameters of one region: as configured after Start, as placed on the frame (moved by the
   anchor) after Process. */
struct ThlFlexibleRegionUniformSurfaceParamInfo
{
    kBool useRegion = kFALSE; /* off: the region is the whole surface */
    k32s regionType = THL_REGION_TYPE_RECTANGLE;
    TbxRegion3d64f region{}; /* the shape's region: box x, y, width, length, Z angle; Z window z, height */
    k64f innerDiameter = 0;
    k64f innerMajorAxis = 0;
    k64f innerMinorAxis = 0;
    k64f sectorStartAngle = 0;
    k64f sectorAngleRange = 360;
    std::vector<kPoint64f> vertices; /* polygon: offsets from the box centre in the box's frame */
    k32s maskSource = THL_MASK_SOURCE_HEIGHT;
    k32s lowThreshold = 0;
    k32s highThreshold = 255;
    k64f zLow = THL_INVALID_VALUE;  /* the Z window; invalid for the whole surface */
    k64f zHigh = THL_INVALID_VALUE;
};

/*
 * The state of one tool instance's flexible regions, owned by the tool (a field of its instance record) and
 * filled by the helper. All-zero memory is a valid empty state, so the record may be zeroed in VInit. It
 * holds memory from Start until Release and must not be copied.
 */
class ThlExport ThlFlexibleRegionUniformSurfaceInOut
{
public:
    ThlFlexibleRegionUniformSurfaceInOut() = default;
    ThlFlexibleRegionUniformSurfaceInOut(const ThlFlexibleRegionUniformSurfaceInOut&) = delete;
    ThlFlexibleRegionUniformSurfaceInOut& operator=(const ThlFlexibleRegionUniformSurfaceInOut&) = delete;

    /* The number of regions in use (0 before Start). */
    kSize GetRegionCount() const;
    /* Region index's general parameters; past the regions, a record with invalid Z window. */
    const ThlFlexibleRegionUniformSurfaceParamInfo& GetGeneralParam(kSize index) const;

    /* The tool's own per-region parameters, numbered as the callback added them. */
    kSize GetSpecificParamCount() const;
    /* Writes GetRegionCount() values of the tool's parameter index, region 0 first: k32s for a boolean or
       drop-down parameter, k64f for a float one. Another type than the parameter's, or an index past the
       parameters, writes nothing and gives kERROR_PARAMETER. */
    kStatus GetSpecificParam(kSize index, k32s* values) const;
    kStatus GetSpecificParam(kSize index, k64f* values) const;
    template <typename E, typename = std::enable_if_t<std::is_enum_v<E> && sizeof(E) == sizeof(k32s)>>
    kStatus GetSpecificParam(kSize index, E* values) const
    {
        return GetSpecificParam(index, reinterpret_cast<k32s*>(values));
    }

    /* The frame's regions of interest after Process (empty before it, and after a failed Process): region by
       region, and all regions together (for one region, that region). */
    const Tvl::ComposedROI& GetComposedROI() const;
    const Tvl::ROI& GetROI() const;

private:
    friend struct ThlFlexibleRegionAccess;
    struct State;
    State* state = nullptr;
};

/* Adds the region parameters to the description. */
ThlExport kStatus ThlFlexibleRegionUniformSurfaceHelper_Describe(TbxToolInfo info, ThlFlexibleRegionCallback callback);

/* Places the regions of a new configuration on the sensor's first data source (ThlDefaultRegionInit) and
   shows the parameters in use. */
ThlExport kStatus ThlFlexibleRegionUniformSurfaceHelper_NewToolConfig(TbxTool tool, TbxToolCfg config,
                                                                      ThlFlexibleRegionCallback callback);

/* Shows the parameters in use and hides the others: the count while the switch is on; for each region
   below the count its type, the parameters of its shape while the switch is on, its mask source, the
   thresholds of an intensity mask and the tool's own parameters. reserved: 0. */
ThlExport kStatus ThlFlexibleRegionUniformSurfaceHelper_UpdateConfigInstanced(TbxTool tool, TbxToolCfg config,
                                                                              ThlFlexibleRegionCallback callback,
                                                                              k32s reserved);

/* Reads the tool's configuration into the state: the region count (kept within 1 and the maximum), the
   general parameters and the tool's own parameters of each region. */
ThlExport kStatus ThlFlexibleRegionUniformSurfaceHelper_Start(TbxTool tool, ThlFlexibleRegionUniformSurfaceInOut* state,
                                                              ThlFlexibleRegionCallback callback);

/*
 * Places the regions on the frame's surface of the data source: with anchored non-zero each region moves
 * by the frame's anchor (a missing anchor component: kERROR_STATE), and gets a bounding box and a mask
 * (allocated with the tool's own allocator) of the pixels inside its shape whose height is valid and lies
 * in its Z window and, for an intensity mask, whose intensity lies in its band. messageIndex: 0.
 * kERROR_STATE before Start, kERROR_NOT_FOUND without the source's item, kERROR_UNSUPPORTED for an item
 * that is no uniform surface.
 */
ThlExport kStatus ThlFlexibleRegionUniformSurfaceHelper_Process(TbxTool tool, TbxToolInput input,
                                                                ThlFlexibleRegionUniformSurfaceInOut& state,
                                                                kBool anchored, k32s source, kSize messageIndex);

/* Adds the outlines of the regions placed by the last Process to *graphic, creating it (with the tool's
   message allocator) when *graphic is null; a graphic the helper created and could not fill is destroyed
   and *graphic stays null. */
ThlExport kStatus ThlFlexibleRegionUniformSurfaceHelper_AddGraphic(TbxTool tool, TbxToolInput input,
                                                                   ThlFlexibleRegionUniformSurfaceInOut& state,
                                                                   TbxGraphic* graphic);

/* Gives back everything the state holds; the state is empty again. */
ThlExport kStatus ThlFlexibleRegionUniformSurfaceHelper_Release(TbxTool tool,
                                                                ThlFlexibleRegionUniformSurfaceInOut& state);

#endif
