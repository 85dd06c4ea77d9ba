// Measurements a built-in tool adds on demand.
#include <RoRer/Tools/RoOnDemandMeasurements.h>

namespace
{
// Whether the tool's list, as it stands (no synchronisation), holds the measurement, and where.
kBool Lists(RoTool tool, RoMeasurement measurement, kSize* index)
{
    kArrayList list = xRoTool_CastRaw(tool)->measurements;

    for (*index = 0; *index < kArrayList_Count(list); ++*index)
        if (*kArrayList_AtT(list, *index, RoMeasurement) == measurement)
            return kTRUE;
    return kFALSE;
}

// Removes the measurement when the tool still lists it. The configuration is cached before the position is
// taken, so that the removal's own caching reads nothing that could move it.
void RemoveAppended(RoTool tool, RoMeasurement appended)
{
    RoSensor sensor = RoTool_Sensor(tool);

    if (!RoSensor_IsConfigurable(sensor) || !kSuccess(RoSensor_CacheConfig(sensor)))
        return;
    kSize index = 0;
    if (Lists(tool, appended, &index))
        RoTool_RemoveMeasurement(tool, index);
}
} // namespace

namespace RoOnDemand
{
kType ClassOf(const Choice* choices, kSize count, k32s type)
{
    for (kSize i = 0; i < count; ++i)
        if (choices[i].type == type)
            return *choices[i].measurementClass;
    return kNULL;
}

kStatus Add(RoTool tool, kType measurementClass, RoMeasurement* measurement)
{
    RoSensor sensor = RoTool_Sensor(tool);
    RoMeasurement appended = kNULL;

    if (measurement)
        *measurement = kNULL;
    if (!measurementClass)
        return kERROR_PARAMETER;
    if (!RoSensor_IsConfigurable(sensor))
        return kERROR_STATE;
    kCheck(RoSensor_CacheConfig(sensor));
    kCheck(RoTool_AddMeasurement(tool, measurementClass, kTRUE, &appended));

    // A reference of our own keeps the object, and so its identity, through a re-read that drops it.
    kObject_Share(appended);
    kStatus status = RoSensor_SetConfigModified(sensor);
    if (kSuccess(status))
        status = RoSensor_SyncConfig(sensor);

    kSize index = 0;
    if (!kSuccess(status))
        RemoveAppended(tool, appended);
    else if (measurement && Lists(tool, appended, &index))
        *measurement = appended;
    kObject_Destroy(appended);
    return status;
}
} // namespace RoOnDemand
