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

// The measurement and feature output lists share their operations: T is the list's item class.
template <class T>
T ItemAt(RoToolClass* obj, kArrayList list, kSize index)
{
    RoSensor_SyncConfig(obj->sensor);
    xkCheckIn(__FILE__, index < kArrayList_Count(list));
    return index < kArrayList_Count(list) ? *(T*)kArrayList_At(list, index) : kNULL;
}

// Appends a constructed object; a failed append destroys it.
kStatus Append(kArrayList list, kObject created, kObject* handle)
{
    kStatus status = kArrayList_Add(list, &created);
    if (!kSuccess(status))
    {
        kObject_Destroy(created);
        return status;
    }
    if (handle)
        *handle = created;
    return kOK;
}

kStatus RemoveAt(RoToolClass* obj, kArrayList list, kSize index)
{
    kObject removed = kNULL;
    if (!RoSensor_IsConfigurable(obj->sensor))
        return kERROR_STATE;
    kCheck(RoSensor_CacheConfig(obj->sensor));
    kCheck(kArrayList_Remove(list, index, &removed));
    kCheck(kObject_Destroy(removed));
    return RoSensor_SetConfigModified(obj->sensor);
}

kStatus Clear(RoToolClass* obj, kArrayList list)
{
    if (!RoSensor_IsConfigurable(obj->sensor))
        return kERROR_STATE;
    kCheck(RoSensor_CacheConfig(obj->sensor));
    kCheck(kArrayList_Purge(list));
    return RoSensor_SetConfigModified(obj->sensor);
}

template <class T, class TypeOf>
kObject FindByType(RoToolClass* obj, kArrayList list, T type, TypeOf typeOf)
{
    RoSensor_SyncConfig(obj->sensor);
    for (kSize i = 0; i < kArrayList_Count(list); ++i)
    {
        kObject item = *(kObject*)kArrayList_At(list, i);
        if (typeOf(item) == type)
            return item;
    }
    return kNULL;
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

kSize RoTool_MeasurementCount(RoTool tool)
{
    RoToolClass* obj = kCast(RoTool, tool);
    RoSensor_SyncConfig(obj->sensor);
    return kArrayList_Count(obj->measurements);
}

RoMeasurement RoTool_MeasurementAt(RoTool tool, kSize index)
{
    RoToolClass* obj = kCast(RoTool, tool);
    return ItemAt<RoMeasurement>(obj, obj->measurements, index);
}

kStatus RoTool_AddMeasurement(RoTool tool, kType type, kBool isFilterable, RoMeasurement* measurement)
{
    RoToolClass* obj = kCast(RoTool, tool);
    RoMeasurement created = kNULL;
    kCheck(RoMeasurement_Construct(&created, type, obj->sensor, tool, isFilterable, kObject_Alloc(tool)));
    return Append(obj->measurements, created, measurement);
}

kStatus RoTool_RemoveMeasurement(RoTool tool, kSize index)
{
    RoToolClass* obj = kCast(RoTool, tool);
    return RemoveAt(obj, obj->measurements, index);
}

kStatus RoTool_ClearMeasurements(RoTool tool)
{
    RoToolClass* obj = kCast(RoTool, tool);
    return Clear(obj, obj->measurements);
}

RoMeasurement RoTool_FindMeasurementByType(RoTool tool, RoMeasurementType type)
{
    RoToolClass* obj = kCast(RoTool, tool);
    return FindByType(obj, obj->measurements, type, RoMeasurement_Type);
}

kSize RoTool_FeatureOutputCount(RoTool tool)
{
    RoToolClass* obj = kCast(RoTool, tool);
    RoSensor_SyncConfig(obj->sensor);
    return kArrayList_Count(obj->featureOutputs);
}

RoFeature RoTool_FeatureOutputAt(RoTool tool, kSize index)
{
    RoToolClass* obj = kCast(RoTool, tool);
    return ItemAt<RoFeature>(obj, obj->featureOutputs, index);
}

kStatus RoTool_AddFeatureOutput(RoTool tool, kType type, RoFeature* feature)
{
    RoToolClass* obj = kCast(RoTool, tool);
    RoFeature created = kNULL;
    kCheck(RoFeature_Construct(&created, type, obj->sensor, tool, kObject_Alloc(tool)));
    return Append(obj->featureOutputs, created, feature);
}

kStatus RoTool_RemoveFeatureOutput(RoTool tool, kSize index)
{
    RoToolClass* obj = kCast(RoTool, tool);
    return RemoveAt(obj, obj->featureOutputs, index);
}

kStatus RoTool_ClearFeatureOutputs(RoTool tool)
{
    RoToolClass* obj = kCast(RoTool, tool);
    return Clear(obj, obj->featureOutputs);
}

RoFeature RoTool_FindFeatureOutputByType(RoTool tool, RoFeatureType type)
{
    RoToolClass* obj = kCast(RoTool, tool);
    return FindByType(obj, obj->featureOutputs, type, RoFeature_TypeId);
}
