// The setup: glue, read and write tables with their hooks, the device nodes and the polygon corners.
#include <RoRer/Config/RoSetup.h>

#include <RoRer/Config/RoConfigRows.h>

#include <cstddef>
#include <string>

// Moves a sensor's settings between an XML element and one setup record by running two tables of
// rows, readRows from RoSetup_ReadConfig and writeRows from RoSetup_WriteConfig. Plain values are
// rows of path and field; conditions, lists and owned objects go through hooks that get the same
// setup, xml and item. Reading remembers its element, and writing merges that element in after the
// setup's own values. Device nodes sit in one list shared by the reader, the writer and the
// lookups, keyed by index or, when that is negative, by role. Init zeroes the record before it
// builds the owned objects, so that VRelease can also take back a half-built setup; the sensor is
// borrowed and never released here.
kType xxRoSetup_type = kNULL;

namespace
{
// Short name for the record in the offsetof expressions of the rows and hooks. A field renamed in
// RoSetupClass therefore breaks the build here instead of shifting an offset unnoticed.
typedef RoSetupClass Record;

// Option texts: read through 128 characters, written through 256 (terminators included).
const kSize readOptionCapacity = 128;
const kSize writeOptionCapacity = 256;
// A polygon corner's device list as read, terminator included.
const kSize cornerDevicesCapacity = 32;

// Hooks share one signature and receive a plain kObject. The cast is raw, without a type check, so
// a hook may only be run on a RoSetup, as the two tables here are.
RoSetupClass* SetupOf(kObject setup)
{
    return xRoSetup_CastRaw(setup);
}

// ---- Reading ------------------------------------------------------------------------------------------------

// A filter by its path below "Setup"; the optional ones are skipped when absent.
template <const kChar* PATH, kSize OFFSET, bool REQUIRED>
kStatus ReadFilter(kObject setup, kXml xml, kXmlItem item)
{
    // The existence test comes first because RoSetup_ReadFilterConfig answers a missing element
    // with kERROR_PARAMETER, which would fail the whole read. A skipped filter keeps the values it
    // had before.
    if (!REQUIRED && !kXml_ChildExists(xml, item, PATH))
        return kOK;
    // OFFSET counts bytes from the start of the record, hence the kByte cast before the addition.
    // One template thus serves every filter field, with the offset fixed at compile time by
    // xRO_FILTER_READ.
    return RoSetup_ReadFilterConfig(xml, item, PATH, (RoFilter*)((kByte*)SetupOf(setup) + OFFSET));
}

// Makes one named array per filter, so XSlope gives XSlopePath holding "Filters/XSlope". The names
// are needed because a string literal cannot be a template argument, while an array with static
// storage can.
#define xRO_FILTER_PATH(NAME, FIELD) constexpr kChar NAME##Path[] = "Filters/" #NAME;
// This list drives both the paths and the rows of xRO_FILTER_WRITE, but readRows names its filters
// one by one. A filter added to RO_SETUP_FILTERS is written at once and is read only after it also
// gets an xRO_FILTER_READ row, which decides whether it is required.
RO_SETUP_FILTERS(xRO_FILTER_PATH)
#undef xRO_FILTER_PATH

#define xRO_FILTER_READ(NAME, FIELD, REQUIRED)                                                                   \
    RO_ROW_HOOK((ReadFilter<NAME##Path, offsetof(Record, filters.FIELD), REQUIRED>))

// Without "FrameDataRate" the frame rate is the frame data rate.
kStatus ReadFrameDataRate(kObject setup, kXml xml, kXmlItem item)
{
    // A reference into the record, so the assignments below change the setup itself.
    RoTriggerClass& trigger = SetupOf(setup)->trigger;
    kXmlItem rate = kXml_Child(xml, item, "Trigger/FrameDataRate");

    if (!rate)
    {
        // Copies the value the frame rate row has just stored, so this hook has to stay behind
        // that row in readRows. With a frame rate of 250 and no "FrameDataRate", the data rate
        // becomes 250; run earlier, it would take the rate of the previous read.
        trigger.frameDataRate = trigger.frameRate.value;
        return kOK;
    }
    return kXml_Item64f(xml, rate, &trigger.frameDataRate);
}

// A burst setting is read only when its element has "used", its value only when that is true.
template <bool COUNT>
kStatus ReadBurst(kObject setup, kXml xml, kXmlItem item)
{
    RoTriggerClass& trigger = SetupOf(setup)->trigger;
    // COUNT picks the element, the flag and the value together: false is "BurstEnabled" with a
    // signed value, true is "BurstCount" with an unsigned one. The table runs both, in that order.
    kXmlItem element = kXml_Child(xml, item, COUNT ? "Trigger/BurstCount" : "Trigger/BurstEnabled");
    kBool* used = COUNT ? &trigger.burstCountUsed : &trigger.burstEnabledUsed;

    // Without the element or its "used" attribute neither the flag nor the value changes, so both
    // keep what an earlier read or the zeroing in RoSetup_Init left.
    if (!element || !kXml_AttrExists(xml, element, "used"))
        return kOK;
    kCheck(kXml_AttrBool(xml, element, "used", used));
    // The flag is already stored as false here, while the value stays as it was. A burst count of
    // 5 from an earlier read is still 5 after a setup that says the count is not used.
    if (!*used)
        return kOK;
    return COUNT ? kXml_Item32u(xml, element, &trigger.burstCount) : kXml_Item32s(xml, element, &trigger.burstEnabled);
}

kStatus ReadLayout(kObject setup, kXml xml, kXmlItem item)
{
    kXmlItem layout = kXml_Child(xml, item, "Layout");

    // Unlike the sub-elements of ReadChildObject, the layout is required: a setup without "Layout"
    // fails with kERROR_PARAMETER. The RoLayout object itself is kept and re-read in place.
    return layout ? RoLayout_Read(SetupOf(setup)->layout, xml, layout) : kERROR_PARAMETER;
}

// Kept apart from readRows because these rows apply only under the condition that ReadBarHoleCount
// tests. Value and flag are marked Required, the options Optional.
const RoRow barHoleCountRows[] = {
    RO_ROW_ATTR(Size, "Alignment/Bar/HoleCount", "value", Required, Record, alignment.barHoleCountValue),
    RO_ROW_ATTR(Bool, "Alignment/Bar/HoleCount", "used", Required, Record, alignment.barHoleCountUsed),
    RO_ROW_OPTIONS(Options32u, "Alignment/Bar/HoleCount", Optional, Record, alignment.barHoleCountOptions),
};

// The hole count's text; its value, flag and options only when it has "used".
kStatus ReadBarHoleCount(kObject setup, kXml xml, kXmlItem item)
{
    kXmlItem count = kXml_Child(xml, item, "Alignment/Bar/HoleCount");

    if (!count)
        return kOK;
    // Fills barHoleCount, the element's text. The "value" attribute goes to barHoleCountValue, a
    // separate field, so the two can differ after a read.
    kCheck(kXml_ItemSize(xml, count, &SetupOf(setup)->alignment.barHoleCount));
    // The rows get item and not count, since their paths start at "Setup". Without "used" the
    // value, flag and options keep their earlier contents, which on a fresh setup are 1, true and
    // the list 0, 1, 2.
    return kXml_AttrExists(xml, count, "used") ? RoRows_Read(setup, xml, item, barHoleCountRows) : kOK;
}

// A corner's "Devices" text into a new list of the setup's allocator.
kStatus ReadCornerDevices(kObject setup, kXml xml, kXmlItem devices, kArrayList* list)
{
    kChar text[cornerDevicesCapacity];

    // Whatever stops the text from being fetched into the 32 characters is reported as
    // kERROR_INCOMPLETE, in place of the original status. This runs before the list exists, so
    // nothing has to be undone.
    if (!kSuccess(kXml_ItemText(xml, devices, text, sizeof(text))))
        return kERROR_INCOMPLETE;
    // On success the caller owns this list and has to hand it to a corner or destroy it.
    kCheck(kArrayList_Construct(list, kTypeOf(k32u), 0, kObject_Alloc(setup)));

    kStatus status = RoOptionList_ParseList32u(text, *list);
    // A list that failed to parse is destroyed and the caller's reference nulled, so the caller
    // can return the error without any cleanup of its own.
    if (!kSuccess(status))
        kDestroyRef(list);
    return status;
}

// The corners from "Alignment/Polygon", or from "Setup/Polygon" when "Alignment" holds none. A corner is kept
// only with its "Devices".
kStatus ReadPolygonCorners(kObject setup, kXml xml, kXmlItem item)
{
    kXmlItem polygon = kXml_Child(xml, item, "Alignment/Polygon");
    // The fallback depends on "Alignment/Polygon" being absent, not on it being empty. When that
    // element exists but has no "Corners", the other place is not looked at and the setup keeps
    // its present corners.
    kXmlItem corners = kXml_Child(xml, polygon ? polygon : kXml_Child(xml, item, "Polygon"), "Corners");
    kSize minCount = 0;

    if (!corners)
        return kOK;
    // The attribute has to be readable, yet its value is not compared with the number of corners.
    // It is read before the clearing, so a failure here leaves the old corners in place.
    kCheck(kXml_AttrSize(xml, corners, "minCount", &minCount));
    // The old corners go only once a "Corners" element was found, and then completely: corners are
    // replaced, never matched to earlier ones. The call also marks the sensor's configuration as
    // modified.
    kCheck(RoSetup_ClearPolygonCorners(setup));
    for (kXmlItem corner = kXml_FirstChild(xml, corners); corner; corner = kXml_NextSibling(xml, corner))
    {
        // Value-initialised for each corner, so deviceIdxs starts as null and no list of the
        // previous corner is carried over.
        RoPolygonCornerParameters parameters{};
        kXmlItem devices = kXml_Child(xml, corner, "Devices");

        kCheck(kXml_Child64f(xml, corner, "X", &parameters.point.x));
        // The corner's "Z" is held in the y member of the point; WritePolygonCorners reverses
        // this. Both coordinates are read before the "Devices" test, so even a corner that is then
        // skipped must have a readable X and Z.
        kCheck(kXml_Child64f(xml, corner, "Z", &parameters.point.y));
        if (!devices)
            continue;
        kCheck(ReadCornerDevices(setup, xml, devices, &parameters.deviceIdxs));

        // Once added, the record in the list is the owner of deviceIdxs, and
        // RoSetup_ClearPolygonCorners destroys it later.
        kStatus status = kArrayList_AddT(SetupOf(setup)->alignment.polygonCorners, &parameters);
        if (!kSuccess(status))
        {
            // The corner did not get into the list, so nobody else would release its device list.
            // Corners added before it stay in the setup.
            kObject_Destroy(parameters.deviceIdxs);
            return status;
        }
    }
    return kOK;
}

// Every child of "Devices", in order, into the node of its key ("index", else the role), made when missing.
kStatus ReadDevices(kObject setup, kXml xml, kXmlItem item)
{
    RoSetupClass* obj = SetupOf(setup);
    kXmlItem devices = kXml_Child(xml, item, "Devices");

    // Every node is cleared first, so one that the new document no longer mentions does not keep
    // its old settings. The nodes themselves stay in the list, since nothing in this hook removes
    // them.
    for (kSize i = 0; i < kArrayList_Count(obj->nodes); ++i)
        kCheck(RoSetupNode_ClearConfig(*kArrayList_AtT(obj->nodes, i, RoSetupNode)));
    // A missing "Devices" is an error, and it is reported after the clearing, so the nodes are
    // left with their configuration cleared.
    if (!devices)
        return kERROR;

    for (kXmlItem device = kXml_FirstChild(xml, devices); device; device = kXml_NextSibling(xml, device))
    {
        k32u roleValue = 0;
        k32u key = 0;

        kCheck(kXml_Attr32u(xml, device, "role", &roleValue));
        // Only 0 means the main role; every other number counts as buddy. Devices with "role" 1
        // and 4 both become RO_ROLE_BUDDY and are told apart by their "index".
        const RoRole role = (roleValue == 0) ? RO_ROLE_MAIN : RO_ROLE_BUDDY;
        // An "index" that exists but cannot be read is treated like a missing one. Role 1 without
        // an index gives the key RO_ROLE_BUDDY, while role 1 with index 3 gives the key 3.
        if (!kXml_AttrExists(xml, device, "index") || !kSuccess(kXml_Attr32u(xml, device, "index", &key)))
            key = (k32u)role;

        // The key may be an index carried in an RoRole, so it need not be one of the enumerators.
        // RoSetup_FindNode compares it as a number, with a node's index when that is not negative
        // and otherwise with its role.
        RoSetupNode node = RoSetup_FindNode(setup, (RoRole)key);
        if (!node)
        {
            // The node is built with the role, not with the key.
            kCheck(RoSetupNode_Construct(&node, setup, role, obj->sensor, kObject_Alloc(setup)));

            // The node joins the list before its configuration is read. From here the list owns
            // it, and it stays there even when RoSetupNode_ReadConfig fails.
            kStatus status = kArrayList_AddT(obj->nodes, &node);
            if (!kSuccess(status))
            {
                // Not in the list, so it has to be destroyed here.
                kObject_Destroy(node);
                return status;
            }
        }
        kCheck(RoSetupNode_ReadConfig(node, xml, device));
    }
    return kOK;
}

// An owned sub-element read by its own reader when "Setup" has it.
template <const kChar* NAME, kStatus (*READ)(kObject, kXml, kXmlItem), kSize OFFSET>
kStatus ReadChildObject(kObject setup, kXml xml, kXmlItem item)
{
    kXmlItem child = kXml_Child(xml, item, NAME);

    // The field at OFFSET holds an object handle, so it is dereferenced before READ gets it. An
    // absent element leaves the object as it was, without resetting it.
    return child ? READ(*(kObject*)((kByte*)SetupOf(setup) + OFFSET), xml, child) : kOK;
}

// Element names for the owned objects, used by the read hooks and the write hooks alike, so both
// sides agree on the spelling. They are named arrays because they serve as template arguments.
constexpr kChar profileGenerationName[] = "ProfileGeneration";
constexpr kChar surfaceGenerationName[] = "SurfaceGeneration";
constexpr kChar partDetectionName[] = "PartDetection";
constexpr kChar partMatchingName[] = "PartMatching";
constexpr kChar sectionsName[] = "SurfaceSections";

// NAME is pasted to find the constant: sections gives sectionsName, which holds "SurfaceSections".
// READ fits the template because these object types are kObject handles, as the typedef of
// RoSections shows.
#define xRO_CHILD_OBJECT(NAME, READ, FIELD) RO_ROW_HOOK((ReadChildObject<NAME##Name, READ, offsetof(Record, FIELD)>))

// Optional elements whose listed attributes and children are required once they are there.
#define xRO_IF_CHILD(NAME, PATH, ...)                                                                           \
    constexpr kChar NAME##Name[] = PATH;                                                                         \
    const RoRow NAME##Rows[] = {__VA_ARGS__};
#define xRO_READ_IF_CHILD(NAME) RO_ROW_HOOK((RoRows_ReadIfChild<NAME##Name, NAME##Rows>))

// The paths inside each group are written in full from "Setup", not relative to the element
// tested. The first argument names both arrays, so xRO_READ_IF_CHILD(frameRate) picks up
// frameRateName and frameRateRows.
xRO_IF_CHILD(backgroundSuppression, "BackgroundSuppression",
             RO_ROW(Bool, "BackgroundSuppression/Enabled", Record, backgroundSuppression.enabled),
             RO_ROW(I64u, "BackgroundSuppression/FrameRatio", Record, backgroundSuppression.ratio))
xRO_IF_CHILD(frameRate, "Trigger/FrameRate",
             RO_ROW_ATTR(I32s, "Trigger/FrameRate", "maxSource", Required, Record, trigger.frameRateMaxSource),
             RO_ROW(Range64f, "Trigger/FrameRate", Record, trigger.frameRate))
xRO_IF_CHILD(encoderSpacing, "Trigger/EncoderSpacing",
             RO_ROW(Range64f, "Trigger/EncoderSpacing", Record, trigger.encoderSpacing),
             RO_ROW_ATTR(I32s, "Trigger/EncoderSpacing", "minSource", Required, Record, trigger.encoderSpacingMinSource))
xRO_IF_CHILD(laserSleep, "Trigger/LaserSleepMode",
             RO_ROW_ATTR(Bool, "Trigger/LaserSleepMode", "used", Optional, Record, trigger.laserSleepUsed),
             RO_ROW(Bool, "Trigger/LaserSleepMode/Enabled", Record, trigger.laserSleepEnabled),
             RO_ROW(I64u, "Trigger/LaserSleepMode/IdleTime", Record, trigger.laserSleepIdleTime),
             RO_ROW(I64u, "Trigger/LaserSleepMode/WakeupEncoderTravel", Record, trigger.laserSleepWakeupEncoderTravel))

#define xRO_OPTIONAL_TEXT(KIND, PATH, FIELD) RO_ROW_OPTIONAL(KIND, PATH, Record, FIELD)
#define xRO_USED(PATH, FIELD) RO_ROW_ATTR(Bool, PATH, "used", IfPresent, Record, FIELD)
#define xRO_OPTIONS(KIND, PATH, FIELD) RO_ROW_OPTIONS_BOUNDED(KIND, PATH, IfPresent, Record, FIELD, readOptionCapacity)

// The read table of "Setup", in the order its settings are read.
const RoRow readRows[] = {
    RO_ROW(Bool, "TemperatureSafetyEnabled", Record, temperatureSafetyEnabled),
    RO_ROW_ATTR(Bool, "TemperatureSafetyEnabled", "used", Required, Record, temperatureSafetyUsed),
    xRO_OPTIONS(Options32u, "ScanMode", scanModeOptions),
    xRO_OPTIONAL_TEXT(I32u, "ScanMode", scanMode),
    xRO_OPTIONAL_TEXT(Bool, "UniformSpacingEnabled", uniformSpacingEnabled),
    xRO_USED("UniformSpacingEnabled", uniformSpacingAvail),
    RO_ROW_ATTR(Bool, "UniformSpacingEnabled", "value", IfPresent, Record, uniformSpacingEnabledSystemValue),
    xRO_OPTIONAL_TEXT(Bool, "IntensityEnabled", intensityEnabled),
    RO_ROW_ATTR_OR(Bool, "IntensityEnabled", "used", Record, intensityAvail, kFALSE),
    RO_ROW_ATTR_OR(Bool, "IntensityEnabled", "value", Record, intensityEnabledSystemValue, kFALSE),
    xRO_READ_IF_CHILD(backgroundSuppression),
    xRO_OPTIONAL_TEXT(Bool, "PreferMasterTimeEncoderEnabled", preferMasterTimeEncoderEnabled),
    xRO_OPTIONAL_TEXT(Bool, "ExternalInputZPulseEnabled", externalInputZPulseEnabled),
    xRO_OPTIONAL_TEXT(I32u, "ExternalInputZPulseIndex", externalInputZPulseIndex),
    xRO_USED("ExternalInputZPulseIndex", externalInputZPulseIndexAvail),
    xRO_OPTIONAL_TEXT(I32u, "TransmitLimit", transmitLimit),
    RO_ROW_ATTR(I32u, "TransmitLimit", "min", IfPresent, Record, transmitLimitMin),
    RO_ROW_ATTR(I32u, "TransmitLimit", "max", IfPresent, Record, transmitLimitMax),
    xRO_OPTIONAL_TEXT(Bool, "FlickerFreeModeEnabled", flickerFreeModeEnabled),
    xRO_USED("FlickerFreeModeEnabled", flickerFreeModeAvail),
    xRO_OPTIONAL_TEXT(Bool, "OcclusionReductionEnabled", occlusionReductionEnabled),
    RO_ROW_ATTR(Bool, "OcclusionReductionEnabled", "used", Optional, Record, occlusionReductionEnabledUsed),
    RO_ROW_ATTR(Bool, "OcclusionReductionEnabled", "value", Optional, Record, occlusionReductionEnabledSystemValue),
    xRO_OPTIONAL_TEXT(I32s, "OcclusionReductionAlg", occlusionReductionAlg),
    xRO_USED("OcclusionReductionAlg", occlusionReductionAlgUsed),
    xRO_FILTER_READ(XGapFilling, xGapFilling, true),
    xRO_FILTER_READ(YGapFilling, yGapFilling, true),
    xRO_FILTER_READ(XMedian, xMedian, true),
    xRO_FILTER_READ(YMedian, yMedian, true),
    xRO_FILTER_READ(XSmoothing, xSmoothing, true),
    xRO_FILTER_READ(YSmoothing, ySmoothing, true),
    xRO_FILTER_READ(XDecimation, xDecimation, true),
    xRO_FILTER_READ(YDecimation, yDecimation, true),
    xRO_FILTER_READ(XSlope, xSlope, false),
    xRO_FILTER_READ(YSlope, ySlope, false),
    xRO_OPTIONAL_TEXT(I32s, "Trigger/Source", trigger.source),
    xRO_OPTIONS(Options32s, "Trigger/Source", trigger.sourceOptions),
    xRO_OPTIONAL_TEXT(I32s, "Trigger/ExternalInputIndex", trigger.externalInputIndex),
    xRO_USED("Trigger/ExternalInputIndex", trigger.externalInputIndexUsed),
    xRO_OPTIONS(Options32s, "Trigger/ExternalInputIndex", trigger.externalInputIndexOptions),
    RO_ROW(I32s, "Trigger/Units", Record, trigger.unit),
    xRO_READ_IF_CHILD(frameRate),
    RO_ROW(Bool, "Trigger/MaxFrameRateEnabled", Record, trigger.maxFrameRateEnabled),
    RO_ROW_DEFAULT(F64, "Trigger/TracheidRate", Record, trigger.tracheidRate, 0),
    RO_ROW_HOOK(ReadFrameDataRate),
    xRO_READ_IF_CHILD(encoderSpacing),
    RO_ROW(I32s, "Trigger/EncoderTriggerMode", Record, trigger.encoderTriggerMode),
    RO_ROW_OPTIONAL(Range64f, "Trigger/Delay", Record, trigger.delay),
    xRO_OPTIONAL_TEXT(I32s, "Trigger/GateEnabled", trigger.gateEnabled),
    RO_ROW_ATTR(I32s, "Trigger/GateEnabled", "used", IfPresent, Record, trigger.gateEnabledUsed),
    RO_ROW_ATTR(I32s, "Trigger/GateEnabled", "value", IfPresent, Record, trigger.gateEnabledSystemValue),
    RO_ROW_HOOK(ReadBurst<false>),
    RO_ROW_HOOK(ReadBurst<true>),
    xRO_OPTIONAL_TEXT(Bool, "Trigger/ReversalDistanceAutoEnabled", trigger.reversalDistanceAutoEnabled),
    xRO_USED("Trigger/ReversalDistanceAutoEnabled", trigger.reversalDistanceAutoEnabledUsed),
    xRO_OPTIONAL_TEXT(F64, "Trigger/ReversalDistance", trigger.reversalDistanceThreshold),
    xRO_USED("Trigger/ReversalDistance", trigger.reversalDistanceThresholdUsed),
    RO_ROW_ATTR(F64, "Trigger/ReversalDistance", "value", IfPresent, Record, trigger.reversalDistanceThresholdActual),
    xRO_READ_IF_CHILD(laserSleep),
    RO_ROW_HOOK(ReadLayout),
    RO_ROW_ATTR(Bool, "Alignment", "used", Optional, Record, alignment.used),
    xRO_OPTIONAL_TEXT(Bool, "Alignment/InputTriggerEnabled", alignment.inputTriggerEnabled),
    RO_ROW_ATTR_OR(Bool, "Alignment/InputTriggerEnabled", "used", Record, alignment.inputTriggerEnabledUsed, kFALSE),
    RO_ROW_ATTR_OR(Bool, "Alignment/InputTriggerEnabled", "value", Record, alignment.inputTriggerEnabledSystemValue,
                   kFALSE),
    xRO_OPTIONAL_TEXT(I32s, "Alignment/Type", alignment.type),
    xRO_OPTIONS(Options32u, "Alignment/Type", alignment.typeOptions),
    xRO_OPTIONAL_TEXT(I32s, "Alignment/StationaryTarget", alignment.stationaryTarget),
    xRO_OPTIONS(Options32u, "Alignment/StationaryTarget", alignment.stationaryTargetOptions),
    xRO_OPTIONAL_TEXT(I32s, "Alignment/MovingTarget", alignment.movingTarget),
    xRO_OPTIONS(Options32u, "Alignment/MovingTarget", alignment.movingTargetOptions),
    RO_ROW(Bool, "Alignment/EncoderCalibrateEnabled", Record, alignment.encoderCalibrateEnabled),
    RO_ROW(F64, "Alignment/Disk/Diameter", Record, alignment.diskDiameter),
    RO_ROW(F64, "Alignment/Disk/Height", Record, alignment.diskHeight),
    RO_ROW(F64, "Alignment/Bar/Width", Record, alignment.barWidth),
    RO_ROW(F64, "Alignment/Bar/Height", Record, alignment.barHeight),
    RO_ROW_HOOK(ReadBarHoleCount),
    xRO_OPTIONAL_TEXT(F64, "Alignment/Bar/HoleDistance", alignment.barHoleDistance),
    RO_ROW_ATTR(Bool, "Alignment/Bar/HoleDistance", "used", Optional, Record, alignment.barHoleDistanceUsed),
    xRO_OPTIONAL_TEXT(F64, "Alignment/Bar/HoleDiameter", alignment.barHoleDiameter),
    RO_ROW_ATTR(Bool, "Alignment/Bar/HoleDiameter", "used", Optional, Record, alignment.barHoleDiameterUsed),
    xRO_OPTIONAL_TEXT(I32s, "Alignment/Bar/DegreesOfFreedom", alignment.barDegreesOfFreedom),
    xRO_USED("Alignment/Bar/DegreesOfFreedom", alignment.barDegreesOfFreedomUsed),
    xRO_OPTIONS(Options32u, "Alignment/Bar/DegreesOfFreedom", alignment.barDegreesOfFreedomOptions),
    RO_ROW(F64, "Alignment/Plate/Height", Record, alignment.plateHeight),
    RO_ROW(Size, "Alignment/Plate/HoleCount", Record, alignment.plateHoleCount),
    RO_ROW(F64, "Alignment/Plate/RefHoleDiameter", Record, alignment.plateRefHoleDiameter),
    RO_ROW(F64, "Alignment/Plate/SecHoleDiameter", Record, alignment.plateSecHoleDiameter),
    RO_ROW_HOOK(ReadPolygonCorners),
    RO_ROW_HOOK(ReadDevices),
    xRO_CHILD_OBJECT(profileGeneration, RoProfileGeneration_Read, profileGeneration),
    xRO_CHILD_OBJECT(surfaceGeneration, RoSurfaceGeneration_Read, surfaceGeneration),
    xRO_CHILD_OBJECT(partDetection, RoPartDetection_Read, partDetection),
    xRO_CHILD_OBJECT(partMatching, RoPartMatching_Read, partMatching),
    xRO_CHILD_OBJECT(sections, RoSections_Read, sections),
};

// ---- Writing ------------------------------------------------------------------------------------------------

// The list as the element's "options", through 256 characters.
template <const kChar* PATH, kSize OFFSET, bool SIGNED>
kStatus WriteOptions(kObject setup, kXml xml, kXmlItem item)
{
    // Reads the list handle out of the record; the list stays owned by the setup.
    kArrayList list = *(kArrayList*)((kByte*)SetupOf(setup) + OFFSET);
    // The string is 256 zero characters long and is formatted in place. Passing c_str() below ends
    // the text at the first terminator, so the unused rest does not reach the document.
    std::string text(writeOptionCapacity, '\0');
    kXmlItem element = kNULL;

    if (SIGNED)
        kCheck(RoOptionList_Format32s(kArrayList_DataT(list, k32s), kArrayList_Count(list), text.data(),
                                      writeOptionCapacity));
    else
        kCheck(RoOptionList_Format32u(kArrayList_DataT(list, k32u), kArrayList_Count(list), text.data(),
                                      writeOptionCapacity));
    // Comes after the formatting, so a list that cannot be formatted is reported without this hook
    // touching the document.
    kCheck(RoRows_Element(xml, item, PATH, &element));
    return kXml_SetAttrText(xml, element, "options", text.c_str());
}

// Each path has to equal the path of the text row beside its hook in writeRows. Otherwise the
// options and the value would end up on two different elements.
constexpr kChar sourcePath[] = "Trigger/Source";
constexpr kChar inputIndexPath[] = "Trigger/ExternalInputIndex";
constexpr kChar typePath[] = "Alignment/Type";
constexpr kChar stationaryPath[] = "Alignment/StationaryTarget";
constexpr kChar movingPath[] = "Alignment/MovingTarget";
constexpr kChar holeCountPath[] = "Alignment/Bar/HoleCount";
constexpr kChar freedomPath[] = "Alignment/Bar/DegreesOfFreedom";

#define xRO_WRITE_OPTIONS(PATH, FIELD, SIGNED) RO_ROW_HOOK((WriteOptions<PATH, offsetof(Record, FIELD), SIGNED>))

kStatus WriteLayout(kObject setup, kXml xml, kXmlItem item)
{
    kXmlItem layout = kNULL;

    // Added whatever the layout holds, because ReadLayout refuses a setup without this element.
    kCheck(kXml_AddItem(xml, item, "Layout", &layout));
    return RoLayout_Write(SetupOf(setup)->layout, xml, layout);
}

// "Polygon/Corners" (minCount 3) with one "Corner" per corner: "X", "Z" and the device indexes.
kStatus WritePolygonCorners(kObject setup, kXml xml, kXmlItem item)
{
    kArrayList list = SetupOf(setup)->alignment.polygonCorners;
    kXmlItem corners = kNULL;

    // Written even when there are no corners. Reading such a document back finds "Corners" and
    // clears the list, whereas leaving the element out would keep the old corners.
    kCheck(RoRows_Element(xml, item, "Alignment/Polygon/Corners", &corners));
    // ReadPolygonCorners fails without this attribute. It is the fixed number 3 and does not
    // depend on how many corners follow.
    kCheck(kXml_SetAttrSize(xml, corners, "minCount", 3));
    for (kSize i = 0; i < kArrayList_Count(list); ++i)
    {
        const RoPolygonCornerParameters* corner = kArrayList_AtT(list, i, RoPolygonCornerParameters);
        std::string devices(writeOptionCapacity, '\0');
        kXmlItem element = kNULL;
        kXmlItem child = kNULL;

        // Formatted before the "Corner" element is added, so a failure here leaves no half-filled
        // corner behind.
        kCheck(RoOptionList_Format32u(kArrayList_DataT(corner->deviceIdxs, k32u), kArrayList_Count(corner->deviceIdxs),
                                      devices.data(), writeOptionCapacity));
        kCheck(kXml_AddItem(xml, corners, "Corner", &element));
        kCheck(kXml_AddItem(xml, element, "X", &child));
        kCheck(kXml_SetItem64f(xml, child, corner->point.x));
        kCheck(kXml_AddItem(xml, element, "Z", &child));
        // The y member goes out as "Z", the counterpart of the read.
        kCheck(kXml_SetItem64f(xml, child, corner->point.y));
        kCheck(kXml_AddItem(xml, element, "Devices", &child));
        kCheck(kXml_SetItemText(xml, child, devices.c_str()));
    }
    return kOK;
}

// One "Device" per node, in list order: the index it was read with, else its position.
kStatus WriteDevices(kObject setup, kXml xml, kXmlItem item)
{
    kArrayList nodes = SetupOf(setup)->nodes;
    kXmlItem devices = kNULL;

    kCheck(kXml_AddItem(xml, item, "Devices", &devices));
    for (kSize i = 0; i < kArrayList_Count(nodes); ++i)
    {
        RoSetupNode node = *kArrayList_AtT(nodes, i, RoSetupNode);
        // A negative index means that the node has none, the same test that RoSetup_FindNode uses.
        const k32s index = xRoSetupNode_CastRaw(node)->index;
        kXmlItem device = kNULL;

        kCheck(kXml_AddItem(xml, devices, "Device", &device));
        // A third node with index -1 is written as 2, its position, while one with index 5 keeps 5
        // wherever it stands. On the next read this number is the key that ReadDevices looks up.
        kCheck(kXml_SetAttr32s(xml, device, "index", (index >= 0) ? index : (k32s)i));
        kCheck(RoSetupNode_WriteConfig(node, xml, device));
    }
    return kOK;
}

// An owned sub-element written into a new child.
template <const kChar* NAME, kStatus (*WRITE)(kObject, kXml, kXmlItem), kSize OFFSET>
kStatus WriteChildObject(kObject setup, kXml xml, kXmlItem item)
{
    kXmlItem child = kNULL;

    // Optional when read but always written: the child is added even if the setup that was read
    // had no such element.
    kCheck(kXml_AddItem(xml, item, NAME, &child));
    return WRITE(*(kObject*)((kByte*)SetupOf(setup) + OFFSET), xml, child);
}

// Pastes the same NAME##Name constants as xRO_CHILD_OBJECT, so the name in the table has to be one
// of those declared for reading.
#define xRO_WRITE_CHILD_OBJECT(NAME, WRITE, FIELD)                                                               \
    RO_ROW_HOOK((WriteChildObject<NAME##Name, WRITE, offsetof(Record, FIELD)>))

// Gives two rows and ends with a comma, which is why writeRows has none after RO_SETUP_FILTERS.
// "Enabled" and "Window" are the children that RoSetup_ReadFilterConfig reads; the "used" flag it
// also reads gets no row.
#define xRO_FILTER_WRITE(NAME, FIELD)                                                                            \
    RO_ROW(I32s, "Filters/" #NAME "/Enabled", Record, filters.FIELD.value.enabled),                             \
        RO_ROW(F64, "Filters/" #NAME "/Window", Record, filters.FIELD.value.value),

// The write table of "Setup", in the order its children are written.
const RoRow writeRows[] = {
    RO_ROW(Bool, "TemperatureSafetyEnabled", Record, temperatureSafetyEnabled),
    RO_ROW(I32u, "ScanMode", Record, scanMode),
    RO_ROW(Bool, "UniformSpacingEnabled", Record, uniformSpacingEnabled),
    RO_ROW(Bool, "IntensityEnabled", Record, intensityEnabled),
    RO_ROW(Bool, "FlickerFreeModeEnabled", Record, flickerFreeModeEnabled),
    RO_ROW(Bool, "OcclusionReductionEnabled", Record, occlusionReductionEnabled),
    RO_ROW(Bool, "OcclusionReductionAlg", Record, occlusionReductionAlg),
    RO_ROW(I32u, "TransmitLimit", Record, transmitLimit),
    RO_ROW(Bool, "ExternalInputZPulseEnabled", Record, externalInputZPulseEnabled),
    RO_ROW(I32u, "ExternalInputZPulseIndex", Record, externalInputZPulseIndex),
    RO_ROW(Bool, "PreferMasterTimeEncoderEnabled", Record, preferMasterTimeEncoderEnabled),
    RO_ROW(Bool, "BackgroundSuppression/Enabled", Record, backgroundSuppression.enabled),
    RO_ROW(I64u, "BackgroundSuppression/FrameRatio", Record, backgroundSuppression.ratio),
    RO_SETUP_FILTERS(xRO_FILTER_WRITE)
    xRO_WRITE_OPTIONS(sourcePath, trigger.sourceOptions, true),
    RO_ROW(I32s, "Trigger/Source", Record, trigger.source),
    xRO_WRITE_OPTIONS(inputIndexPath, trigger.externalInputIndexOptions, true),
    RO_ROW(I32s, "Trigger/ExternalInputIndex", Record, trigger.externalInputIndex),
    RO_ROW_ATTR(Bool, "Trigger/ExternalInputIndex", "used", Required, Record, trigger.externalInputIndexUsed),
    RO_ROW(I32u, "Trigger/Units", Record, trigger.unit),
    RO_ROW(F64, "Trigger/FrameRate", Record, trigger.frameRate.value),
    RO_ROW(Bool, "Trigger/MaxFrameRateEnabled", Record, trigger.maxFrameRateEnabled),
    RO_ROW(F64, "Trigger/EncoderSpacing", Record, trigger.encoderSpacing.value),
    RO_ROW(I32s, "Trigger/EncoderTriggerMode", Record, trigger.encoderTriggerMode),
    RO_ROW(F64, "Trigger/Delay", Record, trigger.delay.value),
    RO_ROW(Bool, "Trigger/GateEnabled", Record, trigger.gateEnabled),
    RO_ROW_ATTR(Bool, "Trigger/BurstEnabled", "used", Required, Record, trigger.burstEnabledUsed),
    RO_ROW(Bool, "Trigger/BurstEnabled", Record, trigger.burstEnabled),
    RO_ROW(I32u, "Trigger/BurstCount", Record, trigger.burstCount),
    RO_ROW(Bool, "Trigger/ReversalDistanceAutoEnabled", Record, trigger.reversalDistanceAutoEnabled),
    RO_ROW(F64, "Trigger/ReversalDistance", Record, trigger.reversalDistanceThreshold),
    RO_ROW(Bool, "Trigger/LaserSleepMode/Enabled", Record, trigger.laserSleepEnabled),
    RO_ROW(I64u, "Trigger/LaserSleepMode/IdleTime", Record, trigger.laserSleepIdleTime),
    RO_ROW(I64u, "Trigger/LaserSleepMode/WakeupEncoderTravel", Record, trigger.laserSleepWakeupEncoderTravel),
    RO_ROW_HOOK(WriteLayout),
    RO_ROW(Bool, "Alignment/InputTriggerEnabled", Record, alignment.inputTriggerEnabled),
    xRO_WRITE_OPTIONS(typePath, alignment.typeOptions, false),
    RO_ROW(I32s, "Alignment/Type", Record, alignment.type),
    xRO_WRITE_OPTIONS(stationaryPath, alignment.stationaryTargetOptions, false),
    RO_ROW(I32s, "Alignment/StationaryTarget", Record, alignment.stationaryTarget),
    xRO_WRITE_OPTIONS(movingPath, alignment.movingTargetOptions, false),
    RO_ROW(I32s, "Alignment/MovingTarget", Record, alignment.movingTarget),
    RO_ROW(Bool, "Alignment/EncoderCalibrateEnabled", Record, alignment.encoderCalibrateEnabled),
    RO_ROW(F64, "Alignment/Disk/Diameter", Record, alignment.diskDiameter),
    RO_ROW(F64, "Alignment/Disk/Height", Record, alignment.diskHeight),
    RO_ROW(F64, "Alignment/Bar/Width", Record, alignment.barWidth),
    RO_ROW(F64, "Alignment/Bar/Height", Record, alignment.barHeight),
    RO_ROW(Size, "Alignment/Bar/HoleCount", Record, alignment.barHoleCount),
    RO_ROW_ATTR(Size, "Alignment/Bar/HoleCount", "value", Required, Record, alignment.barHoleCountValue),
    RO_ROW_ATTR(Bool, "Alignment/Bar/HoleCount", "used", Required, Record, alignment.barHoleCountUsed),
    xRO_WRITE_OPTIONS(holeCountPath, alignment.barHoleCountOptions, false),
    RO_ROW(F64, "Alignment/Bar/HoleDistance", Record, alignment.barHoleDistance),
    RO_ROW_ATTR(Bool, "Alignment/Bar/HoleDistance", "used", Required, Record, alignment.barHoleDistanceUsed),
    RO_ROW(F64, "Alignment/Bar/HoleDiameter", Record, alignment.barHoleDiameter),
    RO_ROW_ATTR(Bool, "Alignment/Bar/HoleDiameter", "used", Required, Record, alignment.barHoleDiameterUsed),
    RO_ROW(I32s, "Alignment/Bar/DegreesOfFreedom", Record, alignment.barDegreesOfFreedom),
    RO_ROW_ATTR(Bool, "Alignment/Bar/DegreesOfFreedom", "used", Required, Record, alignment.barDegreesOfFreedomUsed),
    xRO_WRITE_OPTIONS(freedomPath, alignment.barDegreesOfFreedomOptions, false),
    RO_ROW(F64, "Alignment/Plate/Height", Record, alignment.plateHeight),
    RO_ROW(Size, "Alignment/Plate/HoleCount", Record, alignment.plateHoleCount),
    RO_ROW(F64, "Alignment/Plate/RefHoleDiameter", Record, alignment.plateRefHoleDiameter),
    RO_ROW(F64, "Alignment/Plate/SecHoleDiameter", Record, alignment.plateSecHoleDiameter),
    RO_ROW_HOOK(WritePolygonCorners),
    RO_ROW_HOOK(WriteDevices),
    xRO_WRITE_CHILD_OBJECT(profileGeneration, RoProfileGeneration_Write, profileGeneration),
    xRO_WRITE_CHILD_OBJECT(surfaceGeneration, RoSurfaceGeneration_Write, surfaceGeneration),
    xRO_WRITE_CHILD_OBJECT(partDetection, RoPartDetection_Write, partDetection),
    xRO_WRITE_CHILD_OBJECT(partMatching, RoPartMatching_Write, partMatching),
    xRO_WRITE_CHILD_OBJECT(sections, RoSections_Write, sections),
};
} // namespace

// Passes the address of the type variable, null until then, so registration has to come before the
// first RoSetup is constructed. Release is the only method replaced; the rest comes from the base.
kStatus xxRoSetup_Register(kAssembly assembly, const kChar* name)
{
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RoSetup_VRelease, "VRelease"}};

    return xRoClass_Register(assembly, &xxRoSetup_type, name, xxRoSetup_Base(), xxRoSetup_BaseName(),
                             sizeof(RoSetupClass), kNULL, 0, methods, kCountOf(methods));
}

kStatus RoSetup_Construct(RoSetup* setup, kObject sensor, kAlloc allocator)
{
    // The sensor is passed through to RoSetup_Init, which does the actual setting up.
    return xRoClass_Construct(setup, kTypeOf(RoSetup), allocator, RoSetup_Init, sensor);
}

kStatus RoSetup_Init(RoSetup setup, kType type, kObject sensor, kAlloc alloc)
{
    // A raw cast, because the object gets its type only from kObject_Init below; RoSetup_VRelease
    // can use the checked kCast.
    RoSetupClass* obj = xRoSetup_CastRaw(setup);

    kCheck(kObject_Init(setup, type, alloc));
    // Starts behind the base part, which kObject_Init has just filled and which must survive. Null
    // handles in the rest tell the release which members were not built yet.
    kMemZero((kByte*)obj + sizeof(kObjectClass), sizeof(RoSetupClass) - sizeof(kObjectClass));
    // Only a handle is kept. RoSetup_VRelease does not list it among the owned members, and the
    // clearing of corners still uses it during release.
    obj->sensor = sensor;
    // From here on, defaults that differ from zero. They count until a read replaces them, and
    // many rows are optional, so a setup lacking those elements keeps these values.
    obj->scanMode = RO_MODE_UNKNOWN;
    obj->occlusionReductionAlg = RO_OCCLUSION_REDUCTION_NORMAL;
    obj->trigger.source = RO_TRIGGER_SOURCE_TIME;
    obj->trigger.unit = RO_TRIGGER_UNIT_TIME;
    obj->trigger.encoderTriggerMode = RO_ENCODER_TRIGGER_MODE_TRACK_REVERSE;
    obj->alignment.type = RO_ALIGNMENT_TYPE_STATIONARY;
    obj->alignment.stationaryTarget = RO_ALIGNMENT_TARGET_NONE;
    obj->alignment.movingTarget = RO_ALIGNMENT_TARGET_DISK;
    // Starting values for the "value" and "used" attributes; barHoleCount, the text of the same
    // element, stays 0.
    obj->alignment.barHoleCountValue = 1;
    obj->alignment.barHoleCountUsed = kTRUE;
    obj->alignment.barHoleDistanceUsed = kTRUE;
    obj->alignment.barHoleDiameterUsed = kTRUE;
    obj->alignment.barDegreesOfFreedom = RO_ALIGNMENT_3DOF_XZ_Y;
    // The limit starts at the top of its range, 1 to 100. A document without "TransmitLimit"
    // leaves all three numbers as they are.
    obj->transmitLimit = 100;
    obj->transmitLimitMin = 1;
    obj->transmitLimitMax = 100;

    // Everything that can fail is inside the lambda, with the release function given alongside for
    // a failure. If the layout cannot be constructed, for instance, the lists already exist while
    // the sections and the other later objects are still null.
    return xRoClass_InitChecked(setup, RoSetup_VRelease, [&] {
        kCheck(kArrayList_Construct(&obj->nodes, kTypeOf(RoSetupNode), 0, alloc));
        for (kArrayList* list : {&obj->scanModeOptions, &obj->trigger.sourceOptions,
                                 &obj->trigger.externalInputIndexOptions, &obj->alignment.stationaryTargetOptions,
                                 &obj->alignment.movingTargetOptions, &obj->alignment.typeOptions,
                                 &obj->alignment.barDegreesOfFreedomOptions})
            kCheck(kArrayList_Construct(list, kTypeOf(k32s), 0, alloc));
        // The items are plain records, so the list knows nothing of the device lists they point
        // to. RoSetup_ClearPolygonCorners has to release those.
        kCheck(kArrayList_Construct(&obj->alignment.polygonCorners, kTypeOf(RoPolygonCornerParameters), 0, alloc));
        kCheck(RoLayout_Construct(&obj->layout, sensor, alloc));
        kCheck(RoProfileGeneration_Construct(&obj->profileGeneration, sensor, alloc));
        kCheck(RoSurfaceGeneration_Construct(&obj->surfaceGeneration, sensor, alloc));
        kCheck(RoPartDetection_Construct(&obj->partDetection, sensor, alloc));
        kCheck(RoPartMatching_Construct(&obj->partMatching, sensor, alloc));
        kCheck(RoSections_Construct(&obj->sections, sensor, alloc));
        kCheck(kArrayList_Construct(&obj->alignment.barHoleCountOptions, kTypeOf(k32s), 0, alloc));
        // The only option list that starts filled. A setup written before any read therefore gives
        // the hole count the options 0, 1 and 2.
        for (k32s option : {0, 1, 2})
            kCheck(kArrayList_AddT(obj->alignment.barHoleCountOptions, &option));
        return kOK;
    });
}

kStatus RoSetup_VRelease(RoSetup setup)
{
    RoSetupClass* obj = kCast(RoSetup, setup);

    kCheck(xRoClass_ReleaseOwned(
        {RO_DISPOSE(alignment.barHoleCountOptions), RO_DESTROY(sections), RO_DESTROY(partMatching),
         RO_DESTROY(partDetection), RO_DESTROY(profileGeneration), RO_DESTROY(surfaceGeneration), RO_DESTROY(layout),
         RO_DISPOSE(trigger.sourceOptions), RO_DISPOSE(trigger.externalInputIndexOptions),
         RO_DISPOSE(alignment.stationaryTargetOptions), RO_DISPOSE(alignment.movingTargetOptions),
         RO_DISPOSE(alignment.typeOptions), RO_DISPOSE(alignment.barDegreesOfFreedomOptions),
         RO_DISPOSE(scanModeOptions), RO_DISPOSE(nodes)}));
    // Has to come before the list itself is released: each corner points to its own device list,
    // and those could no longer be reached afterwards.
    kCheck(RoSetup_ClearPolygonCorners(setup));
    kCheck(xRoClass_ReleaseOwned({RO_DISPOSE(alignment.polygonCorners)}));
    // The base goes last, once no owned member is left.
    return kObject_VRelease(setup);
}

kStatus RoSetup_ReadFilterConfig(kXml xml, kXmlItem item, const kChar* filterPath, RoFilter* filter)
{
    kXmlItem element = kXml_Child(xml, item, filterPath);

    // A missing filter is an error at this level; callers with optional filters test for the
    // element first, as ReadFilter does.
    if (!element)
        return kERROR_PARAMETER;
    // An absent "used" or "Enabled" is not an error and resets the flag to false, so a flag from
    // an earlier read does not linger.
    kCheck(RoConfig_ReadAttrBoolOptional(xml, element, "used", kFALSE, &filter->used));
    kCheck(RoConfig_ReadBoolOptional(xml, element, "Enabled", kFALSE, &filter->value.enabled));
    return RoConfig_ReadRangeElement64f(xml, element, "Window", &filter->value);
}

kStatus RoSetup_ReadConfig(RoSetup setup, kXml xml, kXmlItem item)
{
    // Declares obj, the record behind setup, or leaves the function with the given result when
    // there is none. The other public functions below start the same way.
    RO_OBJ_OR(RoSetup, setup, kERROR_PARAMETER);

    // Remembered before the rows run, so it is set even when one of them fails.
    // RoSetup_WriteConfig later merges from it.
    RoRemembered_Set(&obj->config, obj->sensor, xml, item);
    return RoRows_Read(setup, xml, item, readRows);
}

kStatus RoSetup_WriteConfig(RoSetup setup, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoSetup, setup, kERROR_PARAMETER);

    // The setup's own values go in first. The merge follows only when all of them were written,
    // and it works on an element that already holds them.
    kCheck(RoRows_Write(setup, xml, item, writeRows));
    return RoRemembered_Merge(&obj->config, obj->sensor, xml, item);
}

RoSetupNode RoSetup_FindNode(RoSetup setup, RoRole role)
{
    RO_OBJ_OR(RoSetup, setup, kNULL);

    // A linear search in which the first match wins; ReadDevices relies on the null result to know
    // that a node has to be made.
    for (kSize i = 0; i < kArrayList_Count(obj->nodes); ++i)
    {
        RoSetupNode node = *kArrayList_AtT(obj->nodes, i, RoSetupNode);
        const RoSetupNodeClass* record = xRoSetupNode_CastRaw(node);

        // A node with an index answers to that index alone: a buddy with index 3 is found by 3 and
        // not by RO_ROLE_BUDDY. With index -1 the same node is found by its role.
        if ((record->index < 0 ? (k32s)record->role : record->index) == (k32s)role)
            return node;
    }
    return kNULL;
}

// The pointer leads into a node that the setup owns, so the caller must not release it. Null means
// that no node has this key.
RoSetupNodeClass* xRoSetup_NodeRecord(RoSetup setup, RoRole role)
{
    RoSetupNode node = RoSetup_FindNode(setup, role);

    return node ? xRoSetupNode_CastRaw(node) : kNULL;
}

RoSetupNodeClass* xRoSetup_SyncedNodeRecord(RoSetup setup, RoRole role)
{
    RO_OBJ_OR(RoSetup, setup, kNULL);

    // The lookup follows the synchronisation so that it sees the list as that left it. Its status
    // is not passed on: a record returned here does not prove that it succeeded.
    RoSensor_SyncConfig(obj->sensor);
    return xRoSetup_NodeRecord(setup, role);
}

RoSetupNodeClass* xRoSetup_CachedNodeRecord(RoSetup setup, RoRole role)
{
    RoSetupNodeClass* node = xRoSetup_NodeRecord(setup, role);

    // A node already in the list is returned without asking the sensor. When caching fails, node
    // is null here, so the same return reports that nothing was found.
    if (node || !kSuccess(RoSensor_CacheConfig(SetupOf(setup)->sensor)))
        return node;
    // Looked up a second time because reading the configuration can add nodes to the list.
    return xRoSetup_NodeRecord(setup, role);
}

kStatus RoSetup_ClearPolygonCorners(RoSetup setup)
{
    RO_OBJ_OR(RoSetup, setup, kERROR_PARAMETER);
    kArrayList corners = obj->alignment.polygonCorners;

    // The list may be null when a failed RoSetup_Init is being released, hence the test in the
    // loop condition. Each device list is destroyed through its reference, so the record does not
    // keep a stale handle if a later step fails.
    for (kSize i = 0; corners && i < kArrayList_Count(corners); ++i)
        kCheck(kDestroyRef(&kArrayList_AtT(corners, i, RoPolygonCornerParameters)->deviceIdxs));
    // Clearing drops only the corner records, so it has to follow the loop that released what they
    // own.
    if (corners)
        kCheck(kArrayList_Clear(corners));
    // Reached for an empty or null list too. Reading corners and releasing the setup go through
    // here as well, so they also mark the configuration as modified.
    return RoSensor_SetConfigModified(obj->sensor);
}

