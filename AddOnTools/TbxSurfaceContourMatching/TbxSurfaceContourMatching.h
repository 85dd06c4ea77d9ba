/*
 * The contour-matching tool: the outline of the part in a surface frame (the outer contour of largest area of
 * the valid heights), its centroid as X and Y and a point feature, and the part's turn about Z ("Z Angle")
 * against a taught master: the polar signature of an outline (mean radius per angle bin), kept in a master
 * file and found again as the best cyclic shift within the angle range.
 */
#ifndef TBX_SURFACE_CONTOUR_MATCHING_H
#define TBX_SURFACE_CONTOUR_MATCHING_H

#include <Basis/Data/kArrayList.h>
#include <RoPlugin/ToolClass.h>

/* Master operations ("MasterOperation"; pendingOperation). */
#define TBX_CONTOUR_OPERATION_NONE 0
#define TBX_CONTOUR_OPERATION_SAVE 1
#define TBX_CONTOUR_OPERATION_DELETE 2

typedef struct TbxSurfaceContourMatchingClass
{
    TbxToolClass base;
    k32s source;                /* data source of the configuration, copied by VStart */
    k32s columnCount;           /* of the current frame's surface */
    k32s rowCount;
    kPoint3d64f offset;
    kPoint3d64f scale;
    TbxSurfaceInput surfaceItem; /* the current frame's item (not owned) */
    k64f angleRange;            /* "AngleRange", degrees */
    k64f angleResolution;       /* "AngleRecision", degrees */
    k32s pendingOperation;      /* filed by the last update, carried out by the next frame with a signature */
    kArrayList master;          /* k32f: the loaded master signature; null or empty when none is loaded */
    kArrayList masterFiles;     /* kString: the master files listed for "MasterFile" (the helper's listing) */
    k32s loadedIndex;           /* index in masterFiles of the file master came from */
    k32s selectedIndex;         /* "MasterFile", copied by VStart */
    k64f x;                     /* results of the current frame */
    k64f y;
    k64f angle;
    k32s smoothHalfWindow;      /* "SmoothHlfWnd" */
    kBool displayContour;       /* "DisplayDebug" */
    TbxGraphic graphics[3];     /* of measurements 0, 1 and 2 in the current frame */
} TbxSurfaceContourMatchingClass;

RoDeclareToolClass(TbxSurfaceContourMatching)

kBeginHeader()

const kChar* TbxSurfaceContourMatching_VName(void);
kStatus TbxSurfaceContourMatching_VDescribe(TbxToolInfo info);
kStatus TbxSurfaceContourMatching_VInit(TbxTool tool, kType type, kAlloc alloc);
kStatus TbxSurfaceContourMatching_VRelease(TbxTool tool);
kStatus TbxSurfaceContourMatching_VNewToolConfigInstanced(TbxTool tool, TbxToolCfg config);
kStatus TbxSurfaceContourMatching_VNewMeasurementConfigInstanced(TbxTool tool, TbxMeasurementCfg measurement);
kStatus TbxSurfaceContourMatching_VUpdateConfigInstanced(TbxTool tool, TbxToolCfg config);
kStatus TbxSurfaceContourMatching_VStart(TbxTool tool);
kStatus TbxSurfaceContourMatching_VStop(TbxTool tool);
kStatus TbxSurfaceContourMatching_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output);

/* Master files (ContourMasterFiles.cpp). Load never fails; save reports a failed write by its log line. */
kStatus TbxSurfaceContourMatching_LoadMaster(TbxSurfaceContourMatchingClass* obj);
kStatus TbxSurfaceContourMatching_SaveMaster(TbxSurfaceContourMatchingClass* obj, kArrayList signature);
kStatus TbxSurfaceContourMatching_ClearMaster(TbxSurfaceContourMatchingClass* obj);

/* The signature (ContourSignature.cpp): the bin count of a resolution (0 when it gives no usable count), the mean
   radius per bin with gaps filled, and the moving average that keeps the first and last halfWindow samples. */
kSize TbxSurfaceContourMatching_BinCount(k64f resolution);
kStatus TbxSurfaceContourMatching_BuildSignature(TbxSurfaceContourMatchingClass* obj, const k64f* radii,
                                                 const k64f* angles, kSize count, k64f resolution,
                                                 kArrayList signature);
void TbxSurfaceContourMatching_SmoothSignature(k32f* values, kSize count, k32s halfWindow);

kEndHeader()

#endif
