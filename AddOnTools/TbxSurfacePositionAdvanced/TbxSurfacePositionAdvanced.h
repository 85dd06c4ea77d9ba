/*
 * The surface position tool: where a chosen feature of the surface lies inside each of its flexible regions.
 * Each region reduces to one 3-D point by its feature type (average, median, centroid, or the extreme pixel
 * along X, Y or Z), reported as X, Y and Z, as its step above an optional reference plane, and as a point
 * feature. The regions are the flexible-region helper's; the tool adds four parameters to each.
 */
#ifndef TBX_SURFACE_POSITION_ADVANCED_H
#define TBX_SURFACE_POSITION_ADVANCED_H

#include <RegionFeature.h>
#include <RoPlugin/ToolClass.h>
#include <TbxHelperLib/ThlFlexibleRegion.h>

#include <vector>

/* The feature type of a region ("FeatureType"): the region feature methods 0 ("Average") to 8 ("Min Z"). */
typedef RegionFeature::Method TBX_SURFACE_POSITION_FEATURE_TYPE;

typedef struct TbxSurfacePositionClass
{
    TbxToolClass base;
    k32s source;                                  /* data source of the configuration, read at start */
    ThlFlexibleRegionUniformSurfaceInOut regions; /* the region helper's state of this instance */
    /* Per region, as read at the last start (all of the region count's length): */
    std::vector<k32s> percentileFilter; /* "PercentileFilter": non-zero narrows the region to the band */
    std::vector<k64f> percentileHigh;   /* "PercentileHigh", percent */
    std::vector<k64f> percentileLow;    /* "PercentileLow", percent */
    std::vector<TBX_SURFACE_POSITION_FEATURE_TYPE> featureType; /* "FeatureType" */
} TbxSurfacePositionClass;

RoDeclareToolClass(TbxSurfacePosition)

kBeginHeader()

const kChar* TbxSurfacePosition_VName(void);
kStatus TbxSurfacePosition_VDescribe(TbxToolInfo info);
kStatus TbxSurfacePosition_VInit(TbxTool tool, kType type, kAlloc alloc);
kStatus TbxSurfacePosition_VRelease(TbxTool tool);
kStatus TbxSurfacePosition_VNewToolConfigInstanced(TbxTool tool, TbxToolCfg config);
kStatus TbxSurfacePosition_VUpdateConfigInstanced(TbxTool tool, TbxToolCfg config);
kStatus TbxSurfacePosition_VStart(TbxTool tool);
kStatus TbxSurfacePosition_VStop(TbxTool tool);
kStatus TbxSurfacePosition_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output);

kEndHeader()

#endif
