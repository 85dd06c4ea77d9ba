/*
 * The topology and geometry engine's tool I/O library: its assembly and the engine object TbxTopoGeomIO.
 * An engine object loads one of the engine's built-in definition trees, adapts its define items for
 * display, describes the tree's tool to the tool kit, follows the tool's configuration, and computes on
 * the frames it is handed, writing results into the frame output handed over last. Operations that return
 * a status test it at once; every operation but the two error-message queries replaces the object's error
 * message with its own (none when it leaves none).
 */
#ifndef TBX_TOPO_GEOM_IO_TBX_TOPO_GEOM_IO_H
#define TBX_TOPO_GEOM_IO_TBX_TOPO_GEOM_IO_H

#include <Tbx/TbxDef.h>

kBeginHeader()

typedef kObject TbxTopoGeomIO;

extern kExportData(kType) xxTbxTopoGeomIO_type;

/* Parts a tool asks OutputMeasurements to write (a mask): the tree's measurements, its features (no
   built-in tree has any) and its surface output. */
#define TBX_TOPO_GEOM_IO_OUTPUT_MEASUREMENTS 0x1
#define TBX_TOPO_GEOM_IO_OUTPUT_FEATURES 0x2
#define TBX_TOPO_GEOM_IO_OUTPUT_SURFACE 0x4
#define TBX_TOPO_GEOM_IO_OUTPUT_ALL 0x7

/* Display modes of a define item. */
#define TBX_TOPO_GEOM_IO_DISPLAY_HIDDEN 0
#define TBX_TOPO_GEOM_IO_DISPLAY_SHOWN 1

/* The library's assembly "TbxTopoGeomIO" (built when the library is loaded); shares it. */
kExportFx(kStatus) TgIoLib_Construct(kAssembly* assembly);

/* An engine object without a tree (allocator null: the application allocator); destroy it with
   kObject_Destroy. */
kExportFx(kStatus) TbxTopoGeomIO_Construct(TbxTopoGeomIO* io, kAlloc allocator);

/* Loads the built-in tree of that number: its define items at their defaults in the tree's order, all
   shown, none exported, the tree's tool names, and a sequence at its start. kERROR_NOT_FOUND for a
   number the engine does not know. */
kExportFx(kStatus) TbxTopoGeomIO_CreateBuildInTree(TbxTopoGeomIO io, k32s tree);
kExportFx(kStatus) TbxTopoGeomIO_RenameApp(TbxTopoGeomIO io, const kChar* typeName, const kChar* label);
/* Entry k names the define item shown at place k. The entries must be a permutation of the tree's item
   indices (kERROR_PARAMETER otherwise, the order unchanged). */
kExportFx(kStatus) TbxTopoGeomIO_ReplaceDefineTableOrder(TbxTopoGeomIO io, const k16u* order, kSize count);
/* Exported define items are the tool's parameters. */
kExportFx(kStatus) TbxTopoGeomIO_ExportDefineItems(TbxTopoGeomIO io, kBool exportItems);
/* Hides (0) or shows (1) the named define item; kERROR_NOT_FOUND for a name the tree does not hold. */
kExportFx(kStatus) TbxTopoGeomIO_ChangeDefineDisplayMode(TbxTopoGeomIO io, const kChar* name, k32s mode);
/* Describes the tree's tool: label and type name, surface sources 0 to 3, the exported define items as
   parameters in the display order, the measurements and the surface output "Surface". */
kExportFx(kStatus) TbxTopoGeomIO_WriteToolInfo(TbxTopoGeomIO io, TbxToolInfo info);
/* Makes the object a copy of the template's tree, define items, display and sensor field of view; the
   object's own sequence starts afresh. */
kExportFx(kStatus) TbxTopoGeomIO_Assign(TbxTopoGeomIO io, TbxTopoGeomIO source);
/* Fills a new configuration with the define items' values (instanced 0) or takes a changed one's values
   into the define items (instanced 1); either way the hidden items' parameters are hidden and the others
   shown. */
kExportFx(kStatus) TbxTopoGeomIO_UpdateConfig(TbxTopoGeomIO io, TbxToolCfg config, kBool instanced);
kExportFx(kBool) TbxTopoGeomIO_HasErrorMessage(TbxTopoGeomIO io);
/* The error message left by the last operation; empty when there is none. */
kExportFx(const kChar*) TbxTopoGeomIO_ErrorMessage(TbxTopoGeomIO io);
/* Takes the region of the environment's data source 0 as the sensor's field of view. */
kExportFx(kStatus) TbxTopoGeomIO_SetSensorFov(TbxTopoGeomIO io, const TbxToolEnv* env);
/* True while the object holds a tree. */
kExportFx(kBool) TbxTopoGeomIO_AnchorEnabled(TbxTopoGeomIO io);

kExportFx(kStatus) TbxTopoGeomIO_StartProcessing(TbxTopoGeomIO io);
kExportFx(kStatus) TbxTopoGeomIO_StopProcessing(TbxTopoGeomIO io);
/* Takes the frame's configuration and output (kept until others are handed over) and the surface of the
   configured source: one frame replaces the last, or, in a multi-frame tree, is added to the sequence's
   frames (at most the frame count). */
kExportFx(kStatus) TbxTopoGeomIO_CheckInputData(TbxTopoGeomIO io, TbxToolCfg config, TbxToolInput input,
                                                TbxToolOutput output);
/* Takes the configuration and output without the frame's data. */
kExportFx(kStatus) TbxTopoGeomIO_SetToolConfigInfo(TbxTopoGeomIO io, TbxToolCfg config, TbxToolInput input,
                                                   TbxToolOutput output);
/* Computes the tree's results from the frames taken. */
kExportFx(kStatus) TbxTopoGeomIO_Apply(TbxTopoGeomIO io);
/* Writes the parts of the mask (TBX_TOPO_GEOM_IO_OUTPUT_*) into the output handed over last: the enabled
   measurements (invalid without a result) and the surface output (empty without a result). */
kExportFx(kStatus) TbxTopoGeomIO_OutputMeasurements(TbxTopoGeomIO io, k32s parts);
/* Writes an empty surface into the output handed over last. */
kExportFx(kStatus) TbxTopoGeomIO_OutputEmptySurface(TbxTopoGeomIO io);

/* Multi-frame sequences. */
kExportFx(kBool) TbxTopoGeomIO_MulitFramsUsed(TbxTopoGeomIO io);
kExportFx(k32s) TbxTopoGeomIO_FrameCount(TbxTopoGeomIO io);
/* -1 at the start of a sequence, else the number of frames collected when the index was last stepped. */
kExportFx(k32s) TbxTopoGeomIO_FrameIndex(TbxTopoGeomIO io);
/* Sets the index; -1 returns the sequence to its start, dropping the frames collected. */
kExportFx(kStatus) TbxTopoGeomIO_SetFrameIndex(TbxTopoGeomIO io, k32s index);
/* Moves the index to the number of frames collected. */
kExportFx(kStatus) TbxTopoGeomIO_StepFrameIndex(TbxTopoGeomIO io);
/* True while the object holds a tree. */
kExportFx(kBool) TbxTopoGeomIO_StartEenabled(TbxTopoGeomIO io);
kExportFx(kBool) TbxTopoGeomIO_IsComplate(TbxTopoGeomIO io);
kExportFx(kStatus) TbxTopoGeomIO_SetIsComplate(TbxTopoGeomIO io, kBool complete);

kEndHeader()

#endif
