// The tool base: construction through the class's VInit, initialisation and release of the lists.
#include <RoRer/Tools/RoTool.h>
#include <RoRer/Tools/RoFeature.h>
#include <RoRer/Tools/RoMeasurement.h>
#include <RoRer/Config/RoAccessors.h>

kType xxRoTool_type = kNULL;

namespace
{
RoToolVTable* VTable(kType type)
{
    return (RoToolVTable*)xkType_VTableT(type, xxRoTool_type);
}
} // namespace

kStatus xxRoTool_Register(kAssembly assembly, const kChar*)
{
    const xRoMethod methods[] = {
        {RO_SLOT_RELEASE, (kFunction)RoTool_VRelease, "VRelease"},
        {RO_TOOL_SLOT_INIT, (kFunction)RoTool_VInit, "VInit"},
    };
    return xRoClass_Register(assembly, &xxRoTool_type, "RoTool", xxRoTool_Base(), xxRoTool_BaseName(),
                             sizeof(RoToolClass), kNULL, 0, methods, kCountOf(methods));
}

kStatus RoTool_Construct(RoTool* tool, kType type, RoSensor sensor, kAlloc allocator)
{
    return xRoClass_Construct(tool, type, allocator, VTable(type)->VInit, sensor);
}

kStatus RoTool_VInit(RoTool, kType, RoSensor, kAlloc)
{
    return kERROR_UNIMPLEMENTED;
}

kStatus RoTool_Init(RoTool tool, kType type, RoToolType typeId, RoSensor sensor, kAlloc allocator)
{
    RoToolClass* obj = xRoTool_CastRaw(tool);

    kCheck(kObject_Init(tool, type, allocator));
    obj->sensor = sensor;
    obj->index = 0;
    RoRemembered_Clear(&obj->last);
    obj->name[0] = '\0';
    obj->id = -1;
    obj->format = 0;
    obj->featureOutputs = kNULL;
    obj->featureOptions = kNULL;
    obj->featureNodesToMerge = kNULL;
    obj->measurements = kNULL;
    obj->measurementOptions = kNULL;
    obj->measurementNodesToMerge = kNULL;
    obj->typeId = typeId;

    return xRoClass_InitChecked(tool, RoTool_VRelease, [&] {
        kCheck(kArrayList_Construct(&obj->featureNodesToMerge, kTypeOf(kPointer), 0, allocator));
        kCheck(kArrayList_Construct(&obj->measurementNodesToMerge, kTypeOf(kPointer), 0, allocator));
        kCheck(kArrayList_Construct(&obj->measurements, kTypeOf(RoMeasurement), 0, allocator));
        return kArrayList_Construct(&obj->featureOutputs, kTypeOf(RoFeature), 0, allocator);
    });
}

kStatus RoTool_VRelease(RoTool tool)
{
    RoToolClass* obj = xRoTool_CastRaw(tool);

    kCheck(xRoClass_ReleaseOwned({RO_DESTROY(featureNodesToMerge), RO_DESTROY(measurementNodesToMerge),
                                  RO_DISPOSE(measurements), RO_DISPOSE(featureOutputs)}));
    return kObject_VRelease(tool);
}

RoSensor RoTool_Sensor(RoTool tool)
{
    return kCast(RoTool, tool)->sensor;
}

RoToolType RoTool_Type(RoTool tool)
{
    RoToolClass* obj = kCast(RoTool, tool);
    return RoAccess::Get<RoToolType>(obj->sensor, obj->typeId);
}

k32s RoTool_Id(RoTool tool)
{
    RoToolClass* obj = kCast(RoTool, tool);
    return RoAccess::Get<k32s>(obj->sensor, obj->id);
}

kStatus RoTool_SetName(RoTool tool, const kChar* name)
{
    RoToolClass* obj = kCast(RoTool, tool);
    if (!RoSensor_IsConfigurable(obj->sensor))
        return kERROR_STATE;
    kCheck(RoSensor_CacheConfig(obj->sensor));
    // kStrCopy fills the buffer with what fits before it reports a cut; a cut name is still stored.
    kStrCopy(obj->name, sizeof(obj->name), name);
    return RoSensor_SetConfigModified(obj->sensor);
}

kStatus RoTool_Name(RoTool tool, kChar* name, kSize capacity)
{
    RoToolClass* obj = kCast(RoTool, tool);
    RoSensor_SyncConfig(obj->sensor);
    kStrCopy(name, capacity, obj->name);
    return kOK;
}

kStatus RoTool_SetIndex(RoTool tool, kSize index)
{
    kCast(RoTool, tool)->index = index;
    return kOK;
}

kBool RoTool_IsTbxInternal(RoTool tool)
{
    return kCast(RoTool, tool)->format == 2;
}
