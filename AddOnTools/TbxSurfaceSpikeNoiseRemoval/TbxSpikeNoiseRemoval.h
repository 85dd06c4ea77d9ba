/*
 * The spike noise removal tool: smooths a surface's heights over a kernel given in millimetres and makes every
 * point that stands more than a threshold above the smoothed surface invalid. The smoothed surface, the
 * difference to it and the filtered surface go out as data outputs, with the processing time.
 */
#ifndef TBX_SPIKE_NOISE_REMOVAL_H
#define TBX_SPIKE_NOISE_REMOVAL_H

#include <RoApi/Object.h>
#include <RoPlugin/ToolClass.h>

typedef struct TbxSpikeNoiseRemovalClass
{
    TbxToolClass base;
    k32s source;            /* the configured data source */
    k64f smoothX;           /* "SmoothX": kernel width, mm */
    k64f smoothY;           /* "SmoothY": kernel length, mm */
    k64f heightThresh;      /* "HeightThresh": spike threshold, mm */
    kSize smoothedIndex;    /* output index of "SmoothedSurface" */
    kSize differenceIndex;  /* output index of "DifferenceSurface" */
    kSize filteredIndex;    /* output index of "FilteredSurface" */
} TbxSpikeNoiseRemovalClass;

RoDeclareToolClass(TbxSpikeNoiseRemoval)

kBeginHeader()

const kChar* TbxSpikeNoiseRemoval_VName(void);
kStatus TbxSpikeNoiseRemoval_VDescribe(TbxToolInfo info);
kStatus TbxSpikeNoiseRemoval_VInit(TbxTool tool, kType type, kAlloc alloc);
kStatus TbxSpikeNoiseRemoval_VRelease(TbxTool tool);
kStatus TbxSpikeNoiseRemoval_VNewToolConfigInstanced(TbxTool tool, TbxToolCfg config);
kStatus TbxSpikeNoiseRemoval_VUpdateConfigInstanced(TbxTool tool, TbxToolCfg config);
kStatus TbxSpikeNoiseRemoval_VStart(TbxTool tool);
kStatus TbxSpikeNoiseRemoval_VStop(TbxTool tool);
kStatus TbxSpikeNoiseRemoval_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output);

kEndHeader()

/*
 * The filter: the heights (rows x columns, row after row) smoothed with a kernel of kernelWidth x kernelLength
 * pixels into `mean`; `difference` gets each valid height less its smoothed height, held within -32767 ..
 * 32767 so that it never reads as a point without data; the returned array holds the heights with every point
 * more than `threshold` counts above the smoothed surface made invalid (-32768). Arrays come from the
 * allocator. Raises Ro::Exception on failure.
 */
Ro::Object<kObject> TbxSpikeNoiseRemoval_SpikeNoiseFiltering(const k16s* heights, kSize rows, kSize columns,
                                                             kSize kernelWidth, kSize kernelLength, k32s threshold,
                                                             Ro::Object<kObject>& mean,
                                                             Ro::Object<kObject>& difference, kAlloc allocator);

#endif
