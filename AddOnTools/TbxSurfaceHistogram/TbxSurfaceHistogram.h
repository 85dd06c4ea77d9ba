/*
 * The height histogram tool: the histogram of the heights inside one flexible region of a surface, its
 * peak, lowest and highest height as measurements with a drawing of the histogram, the histogram as a
 * profile, and the surface filtered to the band of heights around the populated bins.
 */
#ifndef TBX_SURFACE_HISTOGRAM_H
#define TBX_SURFACE_HISTOGRAM_H

#include <RoPlugin/ToolClass.h>
#include <TbxHelperLib/ThlFlexibleRegion.h>

typedef struct TbxSurfaceHistogramClass
{
    TbxToolClass base;
    k32s source;                                      /* data source, read at start */
    ThlFlexibleRegionUniformSurfaceInOut regionInOut; /* the region helper's state of this instance */
    kPoint3d64f offset;                               /* of the last processed surface */
    kPoint3d64f scale;                                /* of the last processed surface */
    kSize numBins;                                    /* read at start; 0 becomes 1 at the first frame */
    k16s minRaw;                                      /* lowest height in the region, raw */
    k16s maxRaw;                                      /* highest height in the region, raw */
    k64f minZ;
    k64f maxZ;
    k64s lowBin;  /* the bin below the kept band (-1 when the band starts at bin 0) */
    k64s highBin; /* the bin after the kept band (the bin count when it ends at the last bin) */
    k64f lowZ;    /* lower height limit of the filtered surface */
    k64f highZ;   /* upper height limit of the filtered surface */
    k64f binWidth; /* raw units */
    kSize peakBin;
    k32u peakCount;
    k64f peakZ; /* the peak bin's lower edge, rounded to raw units, then scaled */
    kBool filterEnabled;
    k64f peakPercentile;
    /* Working buffers kept between frames, from the tool's own allocator: grown when a frame needs more,
       never shrunk, released with the tool. */
    kArrayList heights;     /* the region's valid heights */
    kArray1 rawCounts;      /* the count of each raw height, four tables */
    kArray1 counts;         /* the histogram, numBins bins */
    kArray1 filteredItems;  /* memory of the filtered surface */
    kArray2 filtered;       /* the frame's filtered surface, on filteredItems */
    kArray1 intensityItems; /* memory of the box's intensities */
    kArray2 intensity;      /* the frame's intensities, on intensityItems */
} TbxSurfaceHistogramClass;

RoDeclareToolClass(TbxSurfaceHistogram)

kBeginHeader()

const kChar* TbxSurfaceHistogram_VName(void);
kStatus TbxSurfaceHistogram_VDescribe(TbxToolInfo info);
kStatus TbxSurfaceHistogram_VInit(TbxTool tool, kType type, kAlloc alloc);
kStatus TbxSurfaceHistogram_VRelease(TbxTool tool);
kStatus TbxSurfaceHistogram_VNewToolConfigInstanced(TbxTool tool, TbxToolCfg config);
kStatus TbxSurfaceHistogram_VUpdateConfigInstanced(TbxTool tool, TbxToolCfg config);
kStatus TbxSurfaceHistogram_VStart(TbxTool tool);
kStatus TbxSurfaceHistogram_VStop(TbxTool tool);
kStatus TbxSurfaceHistogram_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output);
kStatus TbxSurfaceHistogram_VCalcDataOutputRegionInstanced(TbxTool tool, TbxToolDataOutputCfg output,
                                                           TbxRegion3d64f* region);

kEndHeader()

#endif
