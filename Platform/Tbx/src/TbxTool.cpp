// The tool base class: registration with the default implementation of every slot, the base
// initialisation and release, the base accessors, and the construction of instances for the host.
#include "TbxToolBase.h"

#include <BasisTest/kTestAlloc.h>

#include <vector>

using namespace TbxKit;

namespace
{
// Configuration and sensor information that the host attaches to the instance it is constructing;
// TbxTool_VInit, called from the class's VInit, picks them up.
struct PendingInstance
{
    // Tells a VInit run by ConstructTool from one called in another way, which must leave the
    // configuration and sensor information null.
    bool active = false;
    TbxToolCfg config = kNULL;
    TbxSensorInfo sensor = kNULL;
};
// One per thread, so tools constructed at the same time on different threads cannot pick up each
// other's configuration. It works because ConstructTool calls VInit on its own thread.
thread_local PendingInstance pending;

// The instance record of a tool handle: null for a null handle, quietly, as for every handle of the kit,
// and for an object of another class, reported through the cast-failure handler.
TbxToolClass* ToolOf(TbxTool tool)
{
    return tool ? kCast(TbxTool, tool) : nullptr;
}

// Goes by the object's actual type, so calls through this table reach the overrides of the tool's
// class.
TbxToolVTable* VTableOf(TbxTool tool)
{
    return (TbxToolVTable*)kType_VTable(kObject_Type(tool));
}

// The cast result is used without a test, so the handle must be a valid tool. The sensor
// information is lent to the environment, with no reference taken.
TbxToolEnv EnvOf(TbxTool tool)
{
    TbxToolEnv env = {kCast(TbxTool, tool)->sensorInfo};
    return env;
}

// Allocators of released tools that still had blocks out: kept, so that freeing those blocks later
// stays safe.
void Retire(kAlloc alloc)
{
    // Allocated once and never deleted, so the list is not torn down by static destruction at
    // exit.
    static std::vector<kAlloc>* retired = new std::vector<kAlloc>;
    retired->push_back(alloc);
}

// Accepts null, so that StateOf(ToolOf(tool)) needs no test in between.
ToolStateModel* StateOf(TbxToolClass* obj)
{
    return obj ? TBX_MODEL(ToolStateModel, obj->toolBlock) : nullptr;
}

// Default implementations: a tool overrides what it needs. The instanced operations run the class
// operations with the instance's environment and configuration.
const kChar* BaseVName()
{
    return "TbxTool";
}

kStatus BaseVDescribe(TbxToolInfo)
{
    return kOK;
}

// This and the following configuration defaults report success and change nothing, so a tool
// without an override keeps what it was handed.
kStatus BaseVNewToolConfig(const TbxToolEnv*, TbxToolCfg)
{
    return kOK;
}

kStatus BaseVNewMeasurementConfig(const TbxToolEnv*, TbxToolCfg, TbxMeasurementCfg)
{
    return kOK;
}

kStatus BaseVNewFeatureConfig(const TbxToolEnv*, TbxToolCfg, TbxFeatureCfg)
{
    return kOK;
}

kStatus BaseVNewToolDataOutputConfig(const TbxToolEnv*, TbxToolCfg, TbxToolDataOutputCfg)
{
    return kOK;
}

kStatus BaseVUpdateConfig(const TbxToolEnv*, TbxToolCfg)
{
    return kOK;
}

// Leaves the region as the caller filled it, so the caller should set a usable value before the
// call.
kStatus BaseVCalcDataOutputRegion(const TbxToolEnv*, TbxToolCfg, TbxToolDataOutputCfg, TbxRegion3d64f*)
{
    return kOK;
}

// Ignores the environment: a tool that depends on certain sensor data must override this to hide
// itself.
kBool BaseVIsVisible(const TbxToolEnv*)
{
    return kTRUE;
}

kStatus BaseVStart(TbxTool)
{
    return kOK;
}

kStatus BaseVStop(TbxTool)
{
    return kOK;
}

kStatus BaseVProcess(TbxTool, TbxToolInput, TbxToolOutput)
{
    return kOK;
}

// Calls through the table and not BaseVNewToolConfig directly, so a class that overrides only the
// class operation gets it for its instances too.
kStatus BaseVNewToolConfigInstanced(TbxTool tool, TbxToolCfg config)
{
    TbxToolEnv env = EnvOf(tool);
    return VTableOf(tool)->VNewToolConfig(&env, config);
}

// The class operation also needs the configuration that the measurement belongs to, which is taken
// from the instance.
kStatus BaseVNewMeasurementConfigInstanced(TbxTool tool, TbxMeasurementCfg measurement)
{
    TbxToolEnv env = EnvOf(tool);
    return VTableOf(tool)->VNewMeasurementConfig(&env, TbxTool_Config(tool), measurement);
}

kStatus BaseVNewFeatureConfigInstanced(TbxTool tool, TbxFeatureCfg feature)
{
    TbxToolEnv env = EnvOf(tool);
    return VTableOf(tool)->VNewFeatureConfig(&env, TbxTool_Config(tool), feature);
}

kStatus BaseVNewToolDataOutputConfigInstanced(TbxTool tool, TbxToolDataOutputCfg output)
{
    TbxToolEnv env = EnvOf(tool);
    return VTableOf(tool)->VNewToolDataOutputConfig(&env, TbxTool_Config(tool), output);
}

// Uses the configuration passed in, which need not be the one the instance holds.
kStatus BaseVUpdateConfigInstanced(TbxTool tool, TbxToolCfg config)
{
    TbxToolEnv env = EnvOf(tool);
    return VTableOf(tool)->VUpdateConfig(&env, config);
}

// The region pointer is passed straight on, so the class operation writes into the caller's
// region.
kStatus BaseVCalcDataOutputRegionInstanced(TbxTool tool, TbxToolDataOutputCfg output, TbxRegion3d64f* region)
{
    TbxToolEnv env = EnvOf(tool);
    return VTableOf(tool)->VCalcDataOutputRegion(&env, TbxTool_Config(tool), output, region);
}

// X(NAME, FUNCTION): the defaults bound to the tool slots (slots 1 to 8 keep the object defaults).
#define xTBX_TOOL_DEFAULTS(X)                                                                     \
    X(VRelease, TbxTool_VRelease)                                                                 \
    X(VName, BaseVName)                                                                           \
    X(VDescribe, BaseVDescribe)                                                                   \
    X(VInit, TbxTool_VInit)                                                                       \
    X(VNewToolConfig, BaseVNewToolConfig)                                                         \
    X(VNewMeasurementConfig, BaseVNewMeasurementConfig)                                           \
    X(VNewFeatureConfig, BaseVNewFeatureConfig)                                                   \
    X(VNewToolDataOutputConfig, BaseVNewToolDataOutputConfig)                                     \
    X(VUpdateConfig, BaseVUpdateConfig)                                                           \
    X(VCalcDataOutputRegion, BaseVCalcDataOutputRegion)                                           \
    X(VIsVisible, BaseVIsVisible)                                                                 \
    X(VStart, BaseVStart)                                                                         \
    X(VStop, BaseVStop)                                                                           \
    X(VProcess, BaseVProcess)                                                                     \
    X(VNewToolConfigInstanced, BaseVNewToolConfigInstanced)                                       \
    X(VNewMeasurementConfigInstanced, BaseVNewMeasurementConfigInstanced)                         \
    X(VNewFeatureConfigInstanced, BaseVNewFeatureConfigInstanced)                                 \
    X(VNewToolDataOutputConfigInstanced, BaseVNewToolDataOutputConfigInstanced)                   \
    X(VUpdateConfigInstanced, BaseVUpdateConfigInstanced)                                         \
    X(VCalcDataOutputRegionInstanced, BaseVCalcDataOutputRegionInstanced)
} // namespace

namespace TbxKit
{
// Adds the class first, as that fills the type handle the slots are bound to. The 20 entries of
// the table, with the 8 slots left to the object defaults, make up the 28 slots.
kStatus RegisterTbxTool(kAssembly assembly, const kChar*)
{
    kCheck(xkAssembly_AddClass(assembly, &xxTbxTool_type, "TbxTool", kNULL, "kObject", sizeof(TbxToolClass)));

// The cast removes the signature, so the compiler cannot notice a default that does not fit its
// slot; each entry must match the method it is called as. The name also forms the slot constant.
#define xTBX_BIND_DEFAULT(NAME, FUNCTION)                                                                       \
    kCheck(xkType_AddVMethod(xxTbxTool_type, TBX_TOOL_SLOT_##NAME, (kFunction)FUNCTION, #NAME));
    xTBX_TOOL_DEFAULTS(xTBX_BIND_DEFAULT)
#undef xTBX_BIND_DEFAULT
    return kOK;
}

// A tool without a configuration passes a null handle on, which yields a null model.
ToolCfgModel* ConfigOf(TbxTool tool)
{
    return TBX_MODEL(ToolCfgModel, TbxTool_Config(tool));
}

// Allocates and clears the instance, runs the class's VInit with the configuration and sensor
// information pending, and then checks that the base was really initialised. The caller's handle
// is written only on success.
kStatus ConstructTool(TbxTool* tool, kType type, TbxToolCfg config, TbxSensorInfo sensor, kAlloc alloc)
{
    kAlloc allocator = kAlloc_Fallback(alloc);
    TbxTool created = kNULL;

    // The memory is used as a TbxToolClass below, so the type must derive from TbxTool and be at
    // least as large.
    if (!tool || !type || !kType_Is(type, xxTbxTool_type) || kType_InnerSize(type) < sizeof(TbxToolClass))
        return kERROR_PARAMETER;

    kCheck(kAlloc_GetObject(allocator, type, &created));
    // Cleared memory carries no object tag, which is how the check after VInit can tell that
    // TbxTool_VInit was not reached.
    kMemSet(created, 0, kType_InnerSize(type));

    // Set just before VInit and cleared straight after it, whatever the status, so that a later
    // VInit on this thread cannot pick up stale handles.
    pending = {true, config, sensor};
    kStatus status = ((TbxToolVTable*)kType_VTable(type))->VInit(created, type, allocator);
    pending = {};

    TbxToolClass* obj = (TbxToolClass*)created;
    // Both parts are needed: the tag shows that an object was initialised, and the type that it
    // was initialised as the class requested.
    bool initialised = xkObject_RawVerifyTag(created) && obj->base.type == type;

    // A VInit that reports success but skipped the base would hand out an unusable tool, so it is
    // turned into a failure.
    if (kSuccess(status) && !initialised)
    {
        kLogf("Tbx: %s_VInit did not initialise the instance (TbxTool_VInit missing)", kType_Name(type));
        status = kERROR_STATE;
    }
    if (!kSuccess(status))
    {
        // Only the base release runs, not the class's own VRelease. A VInit that fails after
        // initialising the base must therefore give back itself whatever its class acquired.
        if (initialised)
            TbxTool_VRelease(created);
        // Releasing only ends the object; its memory is returned separately, and to the allocator
        // it came from.
        kAlloc_Free(allocator, created);
        return status;
    }
    *tool = created;
    return kOK;
}

// The input is borrowed: no reference is taken here and none is given back in TbxTool_VRelease.
// Whoever sets it must keep it alive until it is replaced.
kStatus SetCurrentInput(TbxTool tool, TbxToolInput input)
{
    TbxToolClass* obj = ToolOf(tool);

    if (!obj)
        return kERROR_PARAMETER;
    obj->currentInput = input;
    return kOK;
}

kStatus SetDiagnosticsRouted(TbxTool tool, kBool routed)
{
    TbxToolClass* obj = ToolOf(tool);

    if (!obj)
        return kERROR_PARAMETER;
    obj->diagnosticsRouted = routed;
    return kOK;
}

// 0 means that nothing is outstanding, while -1 means that there is no tool, state or allocator to
// ask.
k64s MessageAllocLive(TbxTool tool)
{
    ToolStateModel* state = StateOf(ToolOf(tool));

    return (state && state->messageAlloc) ? BasisTest_LiveAllocations(state->messageAlloc) : -1;
}
} // namespace TbxKit

// Everything that can fail comes before kObject_Init. After an error the instance has no tag yet,
// and ConstructTool only has to free its memory.
kStatus TbxTool_VInit(TbxTool tool, kType type, kAlloc alloc)
{
    TbxToolClass* obj = (TbxToolClass*)tool;
    kObject state = kNULL;

    if (!tool || !type)
        return kERROR_PARAMETER;

    kCheck(Create<ToolStateModel>(&state, kNULL));

    // The per-frame allocator counts what the tool holds, so that the host can report leaks of
    // per-frame objects; tests can also make it fail.
    kStatus status = kTestAlloc_Construct(&ModelOf<ToolStateModel>(state).messageAlloc, 0);
    if (!kSuccess(status))
    {
        // The instance does not refer to the state yet, so nothing else would destroy it.
        kObject_Destroy(state);
        return status;
    }

    kObject_Init(tool, type, kAlloc_Fallback(alloc));
    // Each base field is set explicitly, so this does not depend on the caller having cleared the
    // memory.
    obj->config = kNULL;
    obj->sensorInfo = kNULL;
    obj->inputDataNameToIndexMap = kNULL;
    obj->id = 0;
    obj->diagnosticsRouted = kFALSE;
    obj->currentInput = kNULL;
    obj->toolBlock = state;

    // Share takes a new reference and Release passes it to the field without dropping it. The host
    // keeps its own references, and TbxTool_VRelease gives these back.
    if (pending.active)
    {
        obj->config = Ref::Share(pending.config).Release();
        obj->sensorInfo = Ref::Share(pending.sensor).Release();
    }
    return kOK;
}

// A class's VRelease calls this last, since afterwards the configuration, sensor information and
// per-frame allocator are no longer available.
kStatus TbxTool_VRelease(TbxTool tool)
{
    TbxToolClass* obj = ToolOf(tool);

    if (!obj)
        return kERROR_PARAMETER;

    if (ToolStateModel* state = StateOf(obj))
    {
        // Counted before the state is destroyed, because the allocator handle is stored in it.
        k64s live = BasisTest_LiveAllocations(state->messageAlloc);

        if (live > 0)
        {
            TbxLogf("%s: %lld per-frame block(s) still held when the tool was released", kType_Name(obj->base.type),
                    (long long)live);
            // If the list cannot grow, the failure is ignored and the allocator is still not
            // destroyed, so the outstanding blocks can be freed either way.
            Guard([&] {
                Retire(state->messageAlloc);
                return kOK;
            });
        }
        else
        {
            // With no block out, nothing can refer to the allocator any more and it can go.
            kObject_Destroy(state->messageAlloc);
        }
        kObject_Destroy(obj->toolBlock);
    }
    kObject_Destroy(obj->config);
    kObject_Destroy(obj->sensorInfo);
    obj->config = kNULL;
    obj->sensorInfo = kNULL;
    obj->toolBlock = kNULL;
    obj->currentInput = kNULL;
    // The object base goes last, as the steps above still use the tool's type.
    return kObject_VRelease(tool);
}

// Returns a borrowed handle, valid as long as the tool; a caller that keeps it longer must take
// its own reference.
TbxToolCfg TbxTool_Config(TbxTool tool)
{
    TbxToolClass* obj = ToolOf(tool);
    return obj ? obj->config : kNULL;
}

TbxSensorInfo TbxTool_SensorInfo(TbxTool tool)
{
    TbxToolClass* obj = ToolOf(tool);
    return obj ? obj->sensorInfo : kNULL;
}

// For objects that live for a frame. The tool's state owns the allocator, and blocks not freed by
// the time of release are reported in the log.
kAlloc TbxTool_MessageAlloc(TbxTool tool)
{
    ToolStateModel* state = StateOf(ToolOf(tool));
    return state ? state->messageAlloc : kNULL;
}

kBool TbxTool_DiagnosticsRouted(TbxTool tool)
{
    TbxToolClass* obj = ToolOf(tool);
    return obj ? obj->diagnosticsRouted : kFALSE;
}

namespace
{
// Compares text and returns the first match, so of two items of one type only the earlier is
// found. A null name skips the loop and gives -1.
template <class ItemModel>
k64s IndexOfType(const std::vector<Ref>& items, const kChar* typeName)
{
    for (kSize i = 0; typeName && i < items.size(); ++i)
    {
        if (ModelOf<ItemModel>(items[i].Get()).type == typeName)
            return (k64s)i;
    }
    return -1;
}
} // namespace

k64s TbxTool_DataOutputIndexByType(TbxTool tool, const kChar* typeName)
{
    ToolCfgModel* config = ConfigOf(tool);

    if (!config)
        return -1;

    k64s index = IndexOfType<DataOutputCfgModel>(config->dataOutputs, typeName);
    // Data outputs come after the measurements and features. With 2 measurements and 1 feature,
    // the second data output has list index 1 and output index 2 + 1 + 1 = 4.
    return index < 0 ? -1 : (k64s)LayoutOf(*config).FirstDataOutput() + index;
}

// Measurements come first in the output index space, so the list index needs no offset.
k64s TbxTool_MeasurementIndexByType(TbxTool tool, const kChar* typeName)
{
    ToolCfgModel* config = ConfigOf(tool);
    return config ? IndexOfType<MeasurementCfgModel>(config->measurements, typeName) : -1;
}

// Gives the position in the feature list, with no offset for the measurements before it.
k64s TbxTool_FeatureIndexByType(TbxTool tool, const kChar* typeName)
{
    ToolCfgModel* config = ConfigOf(tool);
    return config ? IndexOfType<FeatureCfgModel>(config->features, typeName) : -1;
}

// Shifts a region by the anchor of the current frame. The plain copy is made first, so when there
// is no input or no valid anchor the caller gets an error and still has the unshifted region.
kStatus TbxTool_AnchorSurfaceRegion(TbxTool tool, const TbxRegion3d64f* region, TbxRegion3d64f* anchored)
{
    TbxToolClass* obj = ToolOf(tool);

    if (!obj || !region || !anchored)
        return kERROR_PARAMETER;

    *anchored = *region;

    // There is an input only after SetCurrentInput has been given one.
    ToolInputModel* input = InputOf(obj->currentInput);
    if (!input)
        return kERROR_STATE;

    // All components are tested before the first is added, so the region is never shifted in part.
    for (k64f component : input->anchor)
    {
        if (component == TBX_INVALID_VALUE)
            return kERROR_STATE;
    }
    // A region at x = 10 with an anchor of 2.5 ends at 12.5. Only the position and the angle about
    // z move; the other fields keep the copied values.
    anchored->x += input->anchor[TBX_ANCHOR_X];
    anchored->y += input->anchor[TBX_ANCHOR_Y];
    anchored->z += input->anchor[TBX_ANCHOR_Z];
    anchored->zAngle += input->anchor[TBX_ANCHOR_Z_ANGLE];
    return kOK;
}
