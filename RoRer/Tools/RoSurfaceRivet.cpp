// The rivet tool: its descriptor, accessors and the measurements its client adds.
#include <RoRer/Tools/RoSurfaceRivet.h>

#include <RoRer/Tools/RoMeasurementClasses.h>

namespace
{
const RoToolSetting rivetSettings[] = {
    RO_TOOL_VALUE(RoSurfaceRivetClass, Number, nominalHeight, "NominalHeight", 0, Required),
    RO_TOOL_VALUE(RoSurfaceRivetClass, Number, nominalRadius, "NominalRadius", 10, Required),
    RO_TOOL_VALUE(RoSurfaceRivetClass, Number, radiusTolerance, "RadiusTolerance", 1, Required),
    RO_TOOL_VALUE(RoSurfaceRivetClass, Flag, partialDetectionEnabled, "PartialDetectionEnabled", kFALSE, Required),
    RO_TOOL_VALUE(RoSurfaceRivetClass, Flag, regionEnabled, "RegionEnabled", kTRUE, Required),
    RO_TOOL_OBJECT(RoSurfaceRivetClass, region, "Region", RoRegion3d, Required),
    RO_TOOL_VALUE(RoSurfaceRivetClass, Flag, refRegionsEnabled, "RefRegionsEnabled", kFALSE, Required),
    RO_TOOL_VALUE(RoSurfaceRivetClass, Count, refRegionCount, "RefRegionCount", 0, Required),
    RO_TOOL_OBJECTS(RoSurfaceRivetClass, refRegions, "RefRegions", "RefRegion", RoSurfaceRegion2d),
    RO_TOOL_VALUE(RoSurfaceRivetClass, Number, tiltXAngle, "TiltXAngle", 0, Required),
    RO_TOOL_VALUE(RoSurfaceRivetClass, Number, tiltYAngle, "TiltYAngle", 0, Required),
    RO_TOOL_VALUE(RoSurfaceRivetClass, Flag, autoTiltEnabled, "AutoTiltEnabled", kTRUE, Required),
    RO_TOOL_VALUE(RoSurfaceRivetClass, Enumeration, type, "Type", RO_SURFACE_RIVET_TYPE_FLUSH, Required),
    RO_TOOL_VALUE(RoSurfaceRivetClass, Number, edgeSensitivity, "EdgeSensitivity", 0, Required),
    RO_TOOL_VALUE(RoSurfaceRivetClass, Number, innerPadding, "InnerPadding", 0, Required),
};
// The element follows this order, not that of rivetSettings: AutoTiltEnabled comes before the two
// tilt angles here and after them there.
const kChar* const rivetSteps[] = {
    "NominalHeight",  "NominalRadius",  "RadiusTolerance", "PartialDetectionEnabled", "RegionEnabled", "Region",
    "RefRegionsEnabled", "RefRegionCount", "RefRegions", "AutoTiltEnabled", "TiltXAngle", "TiltYAngle", "Type",
    "EdgeSensitivity", "InnerPadding", RO_TOOL_BASE};
// Null stands where the other descriptors give an element name, and the first RO_TOOL_NONE where
// they list their measurements, hence a rivet that starts with an empty list.
const RoToolDescriptor rivetDescriptor = {
    "RoSurfaceRivet",  &RoSurfaceToolFamily,   RO_TOOL_SURFACE_RIVET,  kNULL,       RoToolRelease::IgnoreDestroy,
    RO_TOOL_LIST(rivetSettings), RO_TOOL_LIST(rivetSteps), RO_TOOL_LIST(rivetSteps), RO_TOOL_NONE, RO_TOOL_NONE};

struct Accepted
{
    k32s type;
    // Address of the type variable, followed only when a measurement is counted or added, so
    // filling the table does not read the type itself.
    kType* measurementClass;
    kSize maximum;
};

// A row such as X(88, RoSurfaceRivetX, 1) becomes Accepted{88, &xxRoSurfaceRivetX_type, 1}, so the
// table grows with the header's list.
#define xACCEPTED(TYPE, CLASS, MAXIMUM) Accepted{TYPE, &xx##CLASS##_type, MAXIMUM},
const Accepted accepted[] = {RO_SURFACE_RIVET_MEASUREMENTS(xACCEPTED)};
#undef xACCEPTED

// Null means the type is not accepted; otherwise the result points into the constant table and is
// not to be released.
const Accepted* AcceptedOf(RoMeasurementType type)
{
    for (const Accepted& row : accepted)
        if (row.type == (k32s)type)
            return &row;
    return kNULL;
}

// The list's position of the measurement, read without a synchronisation; the count when it is not there.
kSize PositionOf(RoToolClass* obj, RoMeasurement measurement)
{
    const kSize count = kArrayList_Count(obj->measurements);
    for (kSize i = 0; i < count; ++i)
        if (*kArrayList_AtT(obj->measurements, i, RoMeasurement) == measurement)
            return i;
    return count;
}

kSize CountOfClass(RoToolClass* obj, kType measurementClass)
{
    kSize count = 0;
    for (kSize i = 0; i < kArrayList_Count(obj->measurements); ++i)
        if (kObject_Type(*kArrayList_AtT(obj->measurements, i, RoMeasurement)) == measurementClass)
            ++count;
    return count;
}

// Takes out the measurement just added after its synchronisation failed: by identity, since that
// synchronisation may have read the list again; the removal's failure comes first.
kStatus TakeBack(RoSurfaceRivet tool, RoToolClass* obj, RoMeasurement added, kStatus failure)
{
    const kSize position = PositionOf(obj, added);
    // The count is the not-found answer of PositionOf, so a measurement that is already gone skips
    // the removal and the first failure is passed on.
    if (position < kArrayList_Count(obj->measurements))
        kCheck(RoTool_RemoveMeasurement(tool, position));
    return failure;
}
} // namespace

RO_BUILTIN_TOOL_DEFINE(RoSurfaceRivet, rivetDescriptor)
RO_SURFACE_RIVET_ACCESSORS(RO_ACCESSOR_DEFINE)

kStatus RoSurfaceRivet_AddMeasurement(RoSurfaceRivet tool, RoMeasurementType type, RoMeasurement* measurement)
{
    RO_OBJ_OR(RoSurfaceRivet, tool, kERROR_PARAMETER);
    RoToolClass* base = &obj->base.base;
    RoMeasurement added = kNULL;

    const Accepted* row = AcceptedOf(type);
    if (!row)
        return kERROR_PARAMETER;
    // The limit is tested as if the new one were already in: for type 98, 99 held gives 100 > 100
    // and passes, while 100 held gives 101 > 100 and is refused. Each class is counted on its own.
    if (CountOfClass(base, *row->measurementClass) + 1 > row->maximum)
        return kERROR;
    if (!RoSensor_IsConfigurable(base->sensor))
        return kERROR_STATE;
    // A failure of the caching or of the add may return directly, since there is no added
    // measurement to take out and the caller's handle has not been written yet.
    kCheck(RoSensor_CacheConfig(base->sensor));
    kCheck(RoTool_AddMeasurement(tool, *row->measurementClass, kTRUE, &added));
    if (measurement)
        *measurement = added;

    // From here a failure must not return through kCheck, because the measurement is already in
    // the list. The status is carried to the undo below, and a failed mark skips the
    // synchronisation.
    kStatus status = RoSensor_SetConfigModified(base->sensor);
    if (kSuccess(status))
        status = RoSensor_SyncConfig(base->sensor);
    if (kSuccess(status))
        return kOK;
    // Cleared before the removal, so the caller is left with null even when TakeBack itself fails.
    if (measurement)
        *measurement = kNULL;
    return TakeBack(tool, base, added, status);
}

kStatus RoSurfaceRivet_RemoveMeasurement(RoSurfaceRivet tool, kSize index)
{
    if (!kCast(RoSurfaceRivet, tool))
        return kERROR_PARAMETER;
    if (index >= RoSurfaceRivet_MeasurementCount(tool))
        return kERROR_PARAMETER;
    return RoTool_RemoveMeasurement(tool, index);
}

kSize RoSurfaceRivet_MeasurementCount(RoSurfaceRivet tool)
{
    return kCast(RoSurfaceRivet, tool) ? RoTool_MeasurementCount(tool) : 0;
}

RoMeasurement RoSurfaceRivet_MeasurementAt(RoSurfaceRivet tool, kSize index)
{
    return kCast(RoSurfaceRivet, tool) ? RoTool_MeasurementAt(tool, index) : kNULL;
}

// Reads the same table as RoSurfaceRivet_AddMeasurement, so the limit reported is the one enforced
// there: 100 for type 98, 1 for type 88.
kSize RoSurfaceRivet_MeasurementMax(RoSurfaceRivet, RoMeasurementType type)
{
    const Accepted* row = AcceptedOf(type);
    return row ? row->maximum : 0;
}
