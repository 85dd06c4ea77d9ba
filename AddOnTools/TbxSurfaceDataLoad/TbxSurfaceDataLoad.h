/*
 * The surface data load tool: surfaces replayed from a folder of surface files (".srf", ".srf.user") and
 * Digital Surf files (".sur"), one chosen file again and again ("By Name") or every file in turn
 * ("Continuously"), with "Status", the point feature "Sync" (the number in the file's name) and the data
 * output "Surface".
 */
#ifndef TBX_SURFACE_DATA_LOAD_H
#define TBX_SURFACE_DATA_LOAD_H

#include <RoPlugin/ToolClass.h>
#include <RoSurface.h>

/* mode */
#define TBX_SURFACE_DATA_LOAD_BY_NAME 0
#define TBX_SURFACE_DATA_LOAD_CONTINUOUSLY 1

#define TBX_SURFACE_DATA_LOAD_PATH_CAPACITY 256

typedef struct TbxSurfaceDataLoadClass
{
    TbxToolClass base;
    k32s source; /* read at start */
    /* The configured folder, copied at start (the configuration's own text may go with its configuration),
       and the status of that copy. */
    kChar folderPath[TBX_SURFACE_DATA_LOAD_PATH_CAPACITY];
    kStatus folderStatus;
    k32s fileIndex;        /* the chosen file (by name), the next file (continuously) */
    k32s mode;
    TbxRegion3d64f region; /* of the last surface output */
    RoSurface surface;     /* the kept surface, constructed in VInit and destroyed in VRelease */
} TbxSurfaceDataLoadClass;

RoDeclareToolClass(TbxSurfaceDataLoad)

kBeginHeader()

const kChar* TbxSurfaceDataLoad_VName(void);
kStatus TbxSurfaceDataLoad_VDescribe(TbxToolInfo info);
kStatus TbxSurfaceDataLoad_VInit(TbxTool tool, kType type, kAlloc alloc);
kStatus TbxSurfaceDataLoad_VRelease(TbxTool tool);
kStatus TbxSurfaceDataLoad_VUpdateConfigInstanced(TbxTool tool, TbxToolCfg config);
kStatus TbxSurfaceDataLoad_VStart(TbxTool tool);
kStatus TbxSurfaceDataLoad_VStop(TbxTool tool);
kStatus TbxSurfaceDataLoad_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output);
kStatus TbxSurfaceDataLoad_VCalcDataOutputRegionInstanced(TbxTool tool, TbxToolDataOutputCfg output,
                                                          TbxRegion3d64f* region);

/* The path (folder "/" name) of the index-th file of the folder's list, an empty name when there is none;
   `sync`, when given, receives the number of the name's first run of digits when the name has one that a
   non-digit ends and that fits 32 bits, and keeps its value otherwise. */
kStatus TbxSurfaceDataLoad_SelectFile(TbxTool tool, k32s index, k64f* sync, kChar* path, kSize capacity);

/* Writes the surface (its buffers attached, not copied) to the data output at index 2. */
kStatus TbxSurfaceDataLoad_OutputSurface(TbxInputItem item, const RoSurface* surface, TbxToolOutput output);

kEndHeader()

#endif
