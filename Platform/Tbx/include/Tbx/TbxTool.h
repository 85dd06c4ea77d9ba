/*
 * The tool base class TbxTool: its instance record, its virtual table of 28 slots, the base
 * operations that every tool calls, and the kit's library object.
 */
#ifndef TBX_TOOL_H
#define TBX_TOOL_H

#include <Tbx/TbxDef.h>

kBeginHeader()

/* Instance record of every tool; a tool class appends its own fields. */
typedef struct TbxToolClass
{
    kObjectClass base;
    TbxToolCfg config;
    TbxSensorInfo sensorInfo;
    kMap inputDataNameToIndexMap;
    k32s id;
    kBool diagnosticsRouted;
    TbxToolInput currentInput;
    kPxBlock toolBlock;
} TbxToolClass;

/* X(SLOT, NAME): the virtual operations of TbxTool in slot order: the object slots (members of
   kObjectVTable), then the tool's own (members of TbxToolVTable). */
#define TBX_TOOL_OBJECT_SLOTS(X)                                                                  \
    X(0, VRelease)                                                                                \
    X(1, VDisposeItems)                                                                           \
    X(2, VInitClone)                                                                              \
    X(3, VClone)                                                                                  \
    X(4, VHasShared)                                                                              \
    X(5, VHashCode)                                                                               \
    X(6, VEquals)                                                                                 \
    X(7, VSize)                                                                                   \
    X(8, VAllocTraits)

#define TBX_TOOL_OWN_SLOTS(X)                                                                     \
    X(9, VName)                                                                                   \
    X(10, VDescribe)                                                                              \
    X(11, VInit)                                                                                  \
    X(12, VNewToolConfig)                                                                         \
    X(13, VNewMeasurementConfig)                                                                  \
    X(14, VNewFeatureConfig)                                                                      \
    X(15, VNewToolDataOutputConfig)                                                               \
    X(16, VUpdateConfig)                                                                          \
    X(17, VCalcDataOutputRegion)                                                                  \
    X(18, VIsVisible)                                                                             \
    X(19, VStart)                                                                                 \
    X(20, VStop)                                                                                  \
    X(21, VProcess)                                                                               \
    X(22, VNewToolConfigInstanced)                                                                \
    X(23, VNewMeasurementConfigInstanced)                                                         \
    X(24, VNewFeatureConfigInstanced)                                                             \
    X(25, VNewToolDataOutputConfigInstanced)                                                      \
    X(26, VUpdateConfigInstanced)                                                                 \
    X(27, VCalcDataOutputRegionInstanced)

#define TBX_TOOL_SLOTS(X) TBX_TOOL_OBJECT_SLOTS(X) TBX_TOOL_OWN_SLOTS(X)

/* TBX_TOOL_SLOT_VName ... : slot numbers by operation name. */
#define xTBX_TOOL_SLOT_ENUM(SLOT, NAME) TBX_TOOL_SLOT_##NAME = SLOT,
enum
{
    TBX_TOOL_SLOTS(xTBX_TOOL_SLOT_ENUM) TBX_TOOL_SLOT_COUNT = 28
};
#undef xTBX_TOOL_SLOT_ENUM

typedef struct TbxToolVTable
{
    kObjectVTable base;
    const kChar* (*VName)(void);
    kStatus (*VDescribe)(TbxToolInfo info);
    kStatus (*VInit)(TbxTool tool, kType type, kAlloc alloc);
    kStatus (*VNewToolConfig)(const TbxToolEnv* env, TbxToolCfg config);
    kStatus (*VNewMeasurementConfig)(const TbxToolEnv* env, TbxToolCfg config, TbxMeasurementCfg measurement);
    kStatus (*VNewFeatureConfig)(const TbxToolEnv* env, TbxToolCfg config, TbxFeatureCfg feature);
    kStatus (*VNewToolDataOutputConfig)(const TbxToolEnv* env, TbxToolCfg config, TbxToolDataOutputCfg output);
    kStatus (*VUpdateConfig)(const TbxToolEnv* env, TbxToolCfg config);
    kStatus (*VCalcDataOutputRegion)(const TbxToolEnv* env, TbxToolCfg config, TbxToolDataOutputCfg output,
                                     TbxRegion3d64f* region);
    kBool (*VIsVisible)(const TbxToolEnv* env);
    kStatus (*VStart)(TbxTool tool);
    kStatus (*VStop)(TbxTool tool);
    kStatus (*VProcess)(TbxTool tool, TbxToolInput input, TbxToolOutput output);
    kStatus (*VNewToolConfigInstanced)(TbxTool tool, TbxToolCfg config);
    kStatus (*VNewMeasurementConfigInstanced)(TbxTool tool, TbxMeasurementCfg measurement);
    kStatus (*VNewFeatureConfigInstanced)(TbxTool tool, TbxFeatureCfg feature);
    kStatus (*VNewToolDataOutputConfigInstanced)(TbxTool tool, TbxToolDataOutputCfg output);
    kStatus (*VUpdateConfigInstanced)(TbxTool tool, TbxToolCfg config);
    kStatus (*VCalcDataOutputRegionInstanced)(TbxTool tool, TbxToolDataOutputCfg output, TbxRegion3d64f* region);
} TbxToolVTable;

/* Type handle of TbxTool (null until the kit's assembly exists, which it does once the library is loaded). */
extern kExportData(kType) xxTbxTool_type;

/* Verifying cast to the base record: kCast(TbxTool, tool). */
kDeclareCastFx(TbxTool, TbxToolClass, "Tbx/TbxTool.h")

/* The kit's library object: shares the kit's assembly. Tool plug-ins add it as an assembly dependency. */
kExportFx(kStatus) TbxLib_Construct(kAssembly* assembly);

/* Base initialisation: first in every VInit. Writes the object header and the base fields. */
kExportFx(kStatus) TbxTool_VInit(TbxTool tool, kType type, kAlloc alloc);
/* Base release: last in every VRelease. */
kExportFx(kStatus) TbxTool_VRelease(TbxTool tool);

kExportFx(TbxToolCfg) TbxTool_Config(TbxTool tool);
kExportFx(TbxSensorInfo) TbxTool_SensorInfo(TbxTool tool);
/* The allocator of per-frame objects (messages, graphics, working arrays). */
kExportFx(kAlloc) TbxTool_MessageAlloc(TbxTool tool);
kExportFx(kBool) TbxTool_DiagnosticsRouted(TbxTool tool);
/* Output index of the first data output of the configuration with that type name; -1 when none. */
kExportFx(k64s) TbxTool_DataOutputIndexByType(TbxTool tool, const kChar* typeName);
/* Index of the first measurement of the configuration with that type name; -1 when none. */
kExportFx(k64s) TbxTool_MeasurementIndexByType(TbxTool tool, const kChar* typeName);
/* Feature index (as TbxToolOutput_FeatureAt takes it) of the first feature with that type name; -1 when none. */
kExportFx(k64s) TbxTool_FeatureIndexByType(TbxTool tool, const kChar* typeName);
/* The region moved by the current frame's anchor (x, y, z) and turned by its Z angle. A missing
   anchor component gives kERROR_STATE with the region copied unmoved. */
kExportFx(kStatus) TbxTool_AnchorSurfaceRegion(TbxTool tool, const TbxRegion3d64f* region,
                                               TbxRegion3d64f* anchored);

kEndHeader()

#endif
