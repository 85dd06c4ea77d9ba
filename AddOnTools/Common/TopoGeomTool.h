/*
 * A geometry-engine tool: a thin tool class whose whole computation is done by the engine. One source
 * serves the nine plug-ins; each compiles it with its row (TopoGeomRow.h: class, type name, tree, define
 * order, hidden items, flags). The instance holds its own engine object, a copy of the class template that
 * the describe step builds once per class and keeps in the class's static data.
 */
#ifndef TOPOGEOM_TOOL_H
#define TOPOGEOM_TOOL_H

#include <TopoGeomRow.h>

#include <RoPlugin/ToolClass.h>
#include <TbxTopoGeomIO/TbxTopoGeomIO.h>
#include <TbxTopoGeomLib/TbxElementSurf.h>

#define xTopoGeomPaste(A, B) A##B
#define xTopoGeomJoin(A, B) xTopoGeomPaste(A, B)
/* The row's class record, its operations (CLASS_VName ...) and its type handle. */
#define TopoGeomRecord xTopoGeomJoin(TOPOGEOM_CLASS, Class)
#define TopoGeomFx(NAME) xTopoGeomJoin(TOPOGEOM_CLASS, _##NAME)
#define TopoGeomType xTopoGeomJoin(xx, xTopoGeomJoin(TOPOGEOM_CLASS, _type))
#define xTopoGeomDeclare(CLASS) RoDeclareToolClass(CLASS)
#define xTopoGeomCast(CLASS, TOOL) kCast(CLASS, TOOL)
#define TopoGeomCast(TOOL) xTopoGeomCast(TOPOGEOM_CLASS, TOOL)

typedef struct TopoGeomRecord
{
    TbxToolClass base;
    TbxTopoGeomIO io; /* the instance's engine object, a copy of the class template; null until VInit */
} TopoGeomRecord;

xTopoGeomDeclare(TOPOGEOM_CLASS)

kBeginHeader()

/* Registers the class static ioTemplate (run by the registration before the overrides are bound). */
kStatus TopoGeomFx(SetupClass)(kType type);

const kChar* TopoGeomFx(VName)(void);
kStatus TopoGeomFx(VDescribe)(TbxToolInfo info);
kStatus TopoGeomFx(VInit)(TbxTool tool, kType type, kAlloc alloc);
kStatus TopoGeomFx(VRelease)(TbxTool tool);
kStatus TopoGeomFx(VNewToolConfigInstanced)(TbxTool tool, TbxToolCfg config);
kStatus TopoGeomFx(VNewMeasurementConfig)(const TbxToolEnv* env, TbxToolCfg config, TbxMeasurementCfg measurement);
kStatus TopoGeomFx(VUpdateConfigInstanced)(TbxTool tool, TbxToolCfg config);
kBool TopoGeomFx(VIsVisible)(const TbxToolEnv* env);
kStatus TopoGeomFx(VStart)(TbxTool tool);
kStatus TopoGeomFx(VStop)(TbxTool tool);
kStatus TopoGeomFx(VProcess)(TbxTool tool, TbxToolInput input, TbxToolOutput output);
kStatus TopoGeomFx(VCalcDataOutputRegionInstanced)(TbxTool tool, TbxToolDataOutputCfg output, TbxRegion3d64f* region);

kEndHeader()

namespace TopoGeomTool
{
/* The instance's record; null for a null tool (quietly). */
TopoGeomRecord* RecordOf(TbxTool tool);
/* Logs the engine's error message, when it left one, as text. */
kStatus LogEngineMessage(TbxTopoGeomIO io);
} // namespace TopoGeomTool

#endif
