/*
 * The surface data save tool: the surface of each frame, or a sensor pair's two surfaces, written to a
 * folder as a surface file (".srf") or a Digital Surf file (".sur"), once on request or on every frame
 * whose surface is large enough. Its one output is the measurement "Status".
 */
#ifndef TBX_SURFACE_DATA_SAVE_H
#define TBX_SURFACE_DATA_SAVE_H

#include <RoPlugin/ToolClass.h>
#include <RoSurface.h>
#include <TbxHelperLib/ThlGeometry.h>

/* state */
#define TBX_SURFACE_DATA_SAVE_IDLE 0
#define TBX_SURFACE_DATA_SAVE_ONCE 1          /* one save pending */
#define TBX_SURFACE_DATA_SAVE_CONDITIONALLY 2 /* every large enough frame */

#define TBX_SURFACE_DATA_SAVE_PATH_CAPACITY 256

typedef struct TbxSurfaceDataSaveClass
{
    TbxToolClass base;
    ThlInputData inputData; /* the input being saved */
    k32s source;            /* read at start */
    k32s state;
    kChar fileName[TBX_SURFACE_DATA_SAVE_PATH_CAPACITY]; /* the last file named */
    k32s format;                                         /* 0 surface file, 1 Digital Surf file */
    /* The configured folder, copied at start (the configuration's own text may go with its
       configuration), and the status of that copy: a text that does not fit fails every saving frame. */
    kChar folderPath[TBX_SURFACE_DATA_SAVE_PATH_CAPACITY];
    kStatus folderStatus;
    k32u minWidth;  /* read at start while saving conditionally */
    k32u minLength;
} TbxSurfaceDataSaveClass;

RoDeclareToolClass(TbxSurfaceDataSave)

kBeginHeader()

const kChar* TbxSurfaceDataSave_VName(void);
kStatus TbxSurfaceDataSave_VDescribe(TbxToolInfo info);
kStatus TbxSurfaceDataSave_VInit(TbxTool tool, kType type, kAlloc alloc);
kStatus TbxSurfaceDataSave_VRelease(TbxTool tool);
kStatus TbxSurfaceDataSave_VUpdateConfigInstanced(TbxTool tool, TbxToolCfg config);
kStatus TbxSurfaceDataSave_VStart(TbxTool tool);
kStatus TbxSurfaceDataSave_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output);

/* Copies the surface the record describes (heights row by row, and the intensity its message holds) into
   the surface record, which must be empty. */
kStatus TbxSurfaceDataSave_CopyInput(const ThlInputData* inputData, RoSurface* surface);

kEndHeader()

#endif
