// The setup's accessors through the fake sensor and its simulator: every setter with its getter, the limits,
// the options, the forms' state tests, and the rules of their own.
#include "RoSetupFixture.h"

#include <cmath>
#include <functional>

namespace
{
// One accessor pair, its form as the setup's interface states it: C checked (ready state, cache), U unchecked,
// V per device (no state test). The value is one the full document offers.
struct Row
{
    const char* name;
    char form;
    std::function<kStatus(RoSetup)> set;
    // Flags, enumerations, 32-bit integers and floating point values all pass through double,
    // which holds every 32-bit integer exactly, so one equality check serves the whole table.
    std::function<double(RoSetup)> get;
    double value;
};

// The value is written into the lambda itself, so the setter receives it in its own type; the cast
// to double is used for the comparison alone. The setter's name becomes the row's label in failure
// messages.
#define C_ROW(SET, GET, VALUE)                                                                                   \
    Row{#SET, 'C', [](RoSetup s) { return SET(s, VALUE); }, [](RoSetup s) { return (double)GET(s); }, (double)(VALUE)}
// Expands to the same calls as C_ROW. Only the letter differs, and it selects which behaviour the
// test expects from a sensor that is not ready, so a setter filed under the wrong macro fails
// there.
#define U_ROW(SET, GET, VALUE)                                                                                   \
    Row{#SET, 'U', [](RoSetup s) { return SET(s, VALUE); }, [](RoSetup s) { return (double)GET(s); }, (double)(VALUE)}
// Setter and getter both take the device key 0, the one called main in later tests.
#define V_ROW(SET, GET, VALUE)                                                                                   \
    Row{#SET, 'V', [](RoSetup s) { return SET(s, (RoRole)0, VALUE); },                                           \
        [](RoSetup s) { return (double)GET(s, (RoRole)0); }, (double)(VALUE)}

const std::vector<Row>& Rows()
{
    // Built once, on the first call, and shared by reference afterwards. A new row needs a value
    // that the full document offers or allows and that differs from the one it already holds; the
    // test stops at a row whose value is the same. Each row starts from a freshly cached document,
    // so the order of rows carries no meaning and no row may count on a value set by another.
    static const std::vector<Row> rows = {
        C_ROW(RoSetup_EnableTemperatureSafety, RoSetup_TemperatureSafetyEnabled, kFALSE),
        C_ROW(RoSetup_SetScanMode, RoSetup_ScanMode, RO_MODE_RANGE),
        C_ROW(RoSetup_EnableUniformSpacing, RoSetup_UniformSpacingEnabled, kTRUE),
        C_ROW(RoSetup_EnableOcclusionReduction, RoSetup_OcclusionReductionEnabled, kFALSE),
        C_ROW(RoSetup_SetOcclusionReductionAlg, RoSetup_OcclusionReductionAlg, RO_OCCLUSION_REDUCTION_NORMAL),
        C_ROW(RoSetup_EnableIntensity, RoSetup_IntensityEnabled, kFALSE),
        U_ROW(RoSetup_EnableExternalInputZPulse, RoSetup_ExternalInputZPulseEnabled, kFALSE),
        U_ROW(RoSetup_SetExternalInputZPulseIndex, RoSetup_ExternalInputZPulseIndex, 3u),
        U_ROW(RoSetup_EnablePreferMasterTimeEncoderEnabled, RoSetup_PreferMasterTimeEncoderEnabled, kFALSE),
        C_ROW(RoSetup_SetTransmitLimit, RoSetup_TransmitLimit, 75u),
        U_ROW(RoSetup_EnableBackgroundSuppression, RoSetup_BackgroundSuppressionEnabled, kFALSE),
        U_ROW(RoSetup_SetBackgroundSuppressionRatio, RoSetup_BackgroundSuppressionRatio, 4u),
        C_ROW(RoSetup_SetTriggerUnit, RoSetup_TriggerUnit, RO_TRIGGER_UNIT_TIME),
        C_ROW(RoSetup_SetTriggerSource, RoSetup_TriggerSource, RO_TRIGGER_SOURCE_ENCODER),
        C_ROW(RoSetup_SetTriggerExternalInputIndex, RoSetup_TriggerExternalInputIndex, 0),
        C_ROW(RoSetup_SetTriggerDelay, RoSetup_TriggerDelay, 300.0),
        C_ROW(RoSetup_EnableTriggerGate, RoSetup_TriggerGateEnabled, kFALSE),
        C_ROW(RoSetup_EnableMaxFrameRate, RoSetup_MaxFrameRateEnabled, kFALSE),
        C_ROW(RoSetup_SetFrameRate, RoSetup_FrameRate, 300.0),
        C_ROW(RoSetup_SetEncoderTriggerMode, RoSetup_EncoderTriggerMode, RO_ENCODER_TRIGGER_MODE_BIDIRECTIONAL),
        C_ROW(RoSetup_SetEncoderSpacing, RoSetup_EncoderSpacing, 1.5),
        C_ROW(RoSetup_SetReversalDistanceAutoEnabled, RoSetup_ReversalDistanceAutoEnabled, kTRUE),
        C_ROW(RoSetup_SetReversalDistance, RoSetup_ReversalDistance, 3.5),
        C_ROW(RoSetup_SetTriggerBurstEnabled, RoSetup_TriggerBurstEnabled, kFALSE),
        C_ROW(RoSetup_SetTriggerBurstCount, RoSetup_TriggerBurstCount, 7u),
        C_ROW(RoSetup_SetLaserSleepModeEnabled, RoSetup_LaserSleepModeEnabled, kFALSE),
        C_ROW(RoSetup_SetLaserIdleTime, RoSetup_LaserIdleTime, 123u),
        C_ROW(RoSetup_SetLaserWakeupEncoderTravel, RoSetup_LaserWakeupEncoderTravel, 456u),
        C_ROW(RoSetup_EnableXGapFilling, RoSetup_XGapFillingEnabled, kFALSE),
        C_ROW(RoSetup_SetXGapFillingWindow, RoSetup_XGapFillingWindow, 5.0),
        C_ROW(RoSetup_EnableYGapFilling, RoSetup_YGapFillingEnabled, kTRUE),
        C_ROW(RoSetup_SetYGapFillingWindow, RoSetup_YGapFillingWindow, 4.0),
        C_ROW(RoSetup_EnableXMedian, RoSetup_XMedianEnabled, kFALSE),
        C_ROW(RoSetup_SetXMedianWindow, RoSetup_XMedianWindow, 5.0),
        C_ROW(RoSetup_EnableYMedian, RoSetup_YMedianEnabled, kTRUE),
        C_ROW(RoSetup_SetYMedianWindow, RoSetup_YMedianWindow, 3.0),
        C_ROW(RoSetup_EnableXSmoothing, RoSetup_XSmoothingEnabled, kFALSE),
        C_ROW(RoSetup_SetXSmoothingWindow, RoSetup_XSmoothingWindow, 10.0),
        C_ROW(RoSetup_EnableYSmoothing, RoSetup_YSmoothingEnabled, kFALSE),
        C_ROW(RoSetup_SetYSmoothingWindow, RoSetup_YSmoothingWindow, 12.0),
        C_ROW(RoSetup_EnableXDecimation, RoSetup_XDecimationEnabled, kTRUE),
        C_ROW(RoSetup_SetXDecimationWindow, RoSetup_XDecimationWindow, 4.0),
        C_ROW(RoSetup_EnableYDecimation, RoSetup_YDecimationEnabled, kFALSE),
        C_ROW(RoSetup_SetYDecimationWindow, RoSetup_YDecimationWindow, 16.0),
        C_ROW(RoSetup_EnableXSlope, RoSetup_XSlopeEnabled, kFALSE),
        C_ROW(RoSetup_SetXSlopeWindow, RoSetup_XSlopeWindow, 2.5),
        C_ROW(RoSetup_EnableYSlope, RoSetup_YSlopeEnabled, kTRUE),
        C_ROW(RoSetup_SetYSlopeWindow, RoSetup_YSlopeWindow, 1.0),
        C_ROW(RoSetup_SetAlignmentType, RoSetup_AlignmentType, RO_ALIGNMENT_TYPE_STATIONARY),
        C_ROW(RoSetup_SetAlignmentStationaryTarget, RoSetup_AlignmentStationaryTarget, RO_ALIGNMENT_TARGET_DISK),
        C_ROW(RoSetup_SetAlignmentMovingTarget, RoSetup_AlignmentMovingTarget, RO_ALIGNMENT_TARGET_BAR),
        C_ROW(RoSetup_EnableAlignmentEncoderCalibrate, RoSetup_AlignmentEncoderCalibrateEnabled, kFALSE),
        C_ROW(RoSetup_EnableInputTrigger, RoSetup_InputTriggerEnabled, kFALSE),
        C_ROW(RoSetup_SetDiskDiameter, RoSetup_DiskDiameter, 61.0),
        C_ROW(RoSetup_SetDiskHeight, RoSetup_DiskHeight, 13.0),
        C_ROW(RoSetup_SetBarWidth, RoSetup_BarWidth, 101.0),
        C_ROW(RoSetup_SetBarHeight, RoSetup_BarHeight, 16.0),
        C_ROW(RoSetup_SetBarHoleCount, RoSetup_BarHoleCount, 4u),
        C_ROW(RoSetup_SetBarHoleDistance, RoSetup_BarHoleDistance, 21.0),
        C_ROW(RoSetup_SetBarHoleDiameter, RoSetup_BarHoleDiameter, 6.0),
        C_ROW(RoSetup_SetBarDegreesOfFreedom, RoSetup_BarDegreesOfFreedom, 3),
        C_ROW(RoSetup_SetPlateHeight, RoSetup_PlateHeight, 9.0),
        C_ROW(RoSetup_SetPlateHoleCount, RoSetup_PlateHoleCount, 5u),
        C_ROW(RoSetup_SetPlateRefHoleDiameter, RoSetup_PlateRefHoleDiameter, 7.0),
        C_ROW(RoSetup_SetPlateSecHoleDiameter, RoSetup_PlateSecHoleDiameter, 5.0),
        V_ROW(RoSetup_SetLayoutGridDirection, RoSetup_LayoutGridDirection, kFALSE),
        V_ROW(RoSetup_SetLayoutGridColumn, RoSetup_LayoutGridColumn, 3),
        V_ROW(RoSetup_SetLayoutGridRow, RoSetup_LayoutGridRow, 2),
        V_ROW(RoSetup_SetLayoutMultiplexingBank, RoSetup_LayoutMultiplexingBank, 3u),
        V_ROW(RoSetup_SetExposure, RoSetup_Exposure, 500.0),
        V_ROW(RoSetup_SetExposureMode, RoSetup_ExposureMode, RO_EXPOSURE_MODE_MULTIPLE),
        V_ROW(RoSetup_SetDynamicExposureMin, RoSetup_DynamicExposureMin, 30.0),
        V_ROW(RoSetup_SetDynamicExposureMax, RoSetup_DynamicExposureMax, 8000.0),
        V_ROW(RoSetup_SetIntensityStepIndex, RoSetup_IntensityStepIndex, 2u),
        V_ROW(RoSetup_SetIntensitySource, RoSetup_IntensitySource, RO_INTENSITY_SOURCE_BOTH),
        V_ROW(RoSetup_SetIntensityMode, RoSetup_IntensityMode, RO_INTENSITY_MODE_PRESERVE_ORIGINAL),
        V_ROW(RoSetup_SetPatternSequenceType, RoSetup_PatternSequenceType, 2),
        V_ROW(RoSetup_SetPatternSequenceIndex, RoSetup_PatternSequenceIndex, 5u),
        V_ROW(RoSetup_SetActiveAreaX, RoSetup_ActiveAreaX, 10.0),
        V_ROW(RoSetup_SetActiveAreaY, RoSetup_ActiveAreaY, -20.0),
        V_ROW(RoSetup_SetActiveAreaZ, RoSetup_ActiveAreaZ, 120.0),
        V_ROW(RoSetup_SetActiveAreaWidth, RoSetup_ActiveAreaWidth, 50.0),
        V_ROW(RoSetup_SetActiveAreaLength, RoSetup_ActiveAreaLength, 30.0),
        V_ROW(RoSetup_SetActiveAreaHeight, RoSetup_ActiveAreaHeight, 40.0),
        V_ROW(RoSetup_SetXSubsampling, RoSetup_XSubsampling, 1u),
        V_ROW(RoSetup_SetXSubsamplingDefaultEnabled, RoSetup_XSubsamplingDefaultEnabled, kTRUE),
        V_ROW(RoSetup_SetZSubsampling, RoSetup_ZSubsampling, 1u),
        V_ROW(RoSetup_SetZSubsamplingDefaultEnabled, RoSetup_ZSubsamplingDefaultEnabled, kFALSE),
        V_ROW(RoSetup_SetSpacingInterval, RoSetup_SpacingInterval, 0.5),
        V_ROW(RoSetup_SetSpacingIntervalType, RoSetup_SpacingIntervalType, RO_SPACING_INTERVAL_TYPE_MAX_SPEED),
        V_ROW(RoSetup_EnableTracking, RoSetup_TrackingEnabled, kFALSE),
        V_ROW(RoSetup_SetTrackingAreaHeight, RoSetup_TrackingAreaHeight, 20.0),
        V_ROW(RoSetup_SetTrackingSearchThreshold, RoSetup_TrackingSearchThreshold, 50.0),
        V_ROW(RoSetup_EnableIndependentExposures, RoSetup_IndependentExposuresEnabled, kFALSE),
        V_ROW(RoSetup_SetFrontCameraExposure, RoSetup_FrontCameraExposure, 200.0),
        V_ROW(RoSetup_SetBackCameraExposure, RoSetup_BackCameraExposure, 300.0),
        V_ROW(RoSetup_EnableEnhancedSurfaceFlatnessFilter, RoSetup_EnhancedSurfaceFlatnessFilterEnabled, kFALSE),
    };
    return rows;
}

// A range setter with the limits the full document gives it.
struct RangeRow
{
    const char* name;
    // Takes the value as an argument, unlike Row, because one row is tried with both limits and
    // with three values outside them.
    std::function<kStatus(RoSetup, k64f)> set;
    std::function<k64f(RoSetup)> get;
    k64f min;
    k64f max;
};

// The limits are those of the full document and must be changed together with it. The accessors
// already have the needed signature and are stored as they are; the per-device form below needs
// lambdas to fix the key to 0.
#define C_RANGE(SET, GET, MIN, MAX) RangeRow{#SET, SET, GET, MIN, MAX}
#define V_RANGE(SET, GET, MIN, MAX)                                                                              \
    RangeRow{#SET, [](RoSetup s, k64f v) { return SET(s, (RoRole)0, v); },                                       \
             [](RoSetup s) { return (k64f)GET(s, (RoRole)0); }, MIN, MAX}
} // namespace

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class RoSetupAccessors : public RoSetupFixture
{
};

// Set, then get through the sensor: the value comes back. Checked setters refuse a sensor that is not ready
// (nothing changed, nothing marked); unchecked and per-device setters store and mark also then.
TEST_F(RoSetupAccessors, EverySetterGivesItsValueBackThroughTheSensor)
{
    for (const Row& row : Rows())
    {
        SCOPED_TRACE(row.name);
        // Loading the document anew undoes what the previous row set, including options that could
        // make a later value unavailable.
        ASSERT_EQ(Cache(full), kOK);
        const double before = row.get(setup);
        // If the document already held the value, a setter that did nothing would pass. The
        // assertion ends the whole test, not just this row.
        ASSERT_NE(before, row.value) << "the value must differ from the document's";

        sensor.SetState(RO_STATE_BUSY);
        // Cleared by hand so that the mark seen below can only come from the one call made while
        // the sensor is busy.
        sensor.configModified = kFALSE;
        const kStatus notReady = row.set(setup);
        // The sensor is ready again before any getter runs, because the getters go through the
        // sensor and have to be able to send what is pending.
        sensor.SetState(RO_STATE_READY);
        if (row.form == 'C')
        {
            // A checked setter is called twice: the busy call must leave no trace, neither a mark
            // nor a changed value, and the second call on the ready sensor then stores the value.
            EXPECT_EQ(notReady, kERROR_STATE);
            EXPECT_FALSE(sensor.configModified);
            EXPECT_EQ(row.get(setup), before);
            EXPECT_EQ(row.set(setup), kOK);
        }
        else
        {
            // These setters are not called again. The value stored during the busy state waits
            // under the modified mark until the getter below sends it.
            EXPECT_EQ(notReady, kOK);
            EXPECT_TRUE(sensor.configModified);
        }
        // This getter carries the round trip: it sends the pending change, the simulator stores it
        // as text, and the value is read from there. A setter and a writer that disagree about an
        // element show up here.
        EXPECT_EQ(row.get(setup), row.value);
        EXPECT_FALSE(sensor.configModified) << "written to the sensor and read back";
    }
}

// Both limits are taken, one step outside and a NaN refused with nothing changed.
TEST_F(RoSetupAccessors, RangeSettersHoldToTheirLimits)
{
    // Each row holds limits of the full document, inclusive at both ends.
    const RangeRow rows[] = {
        C_RANGE(RoSetup_SetTriggerDelay, RoSetup_TriggerDelay, 0, 1000000),
        C_RANGE(RoSetup_SetFrameRate, RoSetup_FrameRate, 10, 5000),
        C_RANGE(RoSetup_SetEncoderSpacing, RoSetup_EncoderSpacing, 0.001, 10),
        C_RANGE(RoSetup_SetXGapFillingWindow, RoSetup_XGapFillingWindow, 0, 10),
        C_RANGE(RoSetup_SetYSlopeWindow, RoSetup_YSlopeWindow, 0, 5),
        V_RANGE(RoSetup_SetExposure, RoSetup_Exposure, 15, 30000),
        V_RANGE(RoSetup_SetDynamicExposureMin, RoSetup_DynamicExposureMin, 15, 30000),
        V_RANGE(RoSetup_SetDynamicExposureMax, RoSetup_DynamicExposureMax, 15, 30000),
        V_RANGE(RoSetup_SetActiveAreaX, RoSetup_ActiveAreaX, -60, 60),
        V_RANGE(RoSetup_SetActiveAreaLength, RoSetup_ActiveAreaLength, 1, 200),
        V_RANGE(RoSetup_SetSpacingInterval, RoSetup_SpacingInterval, 0.05, 2),
        V_RANGE(RoSetup_SetTrackingAreaHeight, RoSetup_TrackingAreaHeight, 1, 50),
        V_RANGE(RoSetup_SetTrackingSearchThreshold, RoSetup_TrackingSearchThreshold, 0, 100),
        V_RANGE(RoSetup_SetFrontCameraExposure, RoSetup_FrontCameraExposure, 15, 30000),
        V_RANGE(RoSetup_SetBackCameraExposure, RoSetup_BackCameraExposure, 15, 30000),
    };
    // Cached once for all rows, unlike the test above, so values left by earlier rows stay in
    // place. A row must therefore not depend on a neighbour's starting value.
    ASSERT_EQ(Cache(full), kOK);
    for (const RangeRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The order matters: the maximum is set last, and it is the value expected to survive the
        // refusals. For the exposure, 15 and 30000 are taken, then 30000.5, 14.5 and NaN are
        // refused, and the getter still gives 30000.
        EXPECT_EQ(row.set(setup, row.min), kOK);
        EXPECT_EQ(row.set(setup, row.max), kOK);
        for (k64f refused : {row.max + 0.5, row.min - 0.5, (k64f)NAN})
        {
            // The accepted values have marked the configuration, so the mark is cleared before
            // each refusal.
            sensor.configModified = kFALSE;
            EXPECT_EQ(row.set(setup, refused), kERROR_PARAMETER) << refused;
            EXPECT_FALSE(sensor.configModified);
        }
        EXPECT_EQ(row.get(setup), row.max);
    }
    // The transmit limit is a whole number and cannot carry the half steps and the NaN of the
    // loop, so its bounds are tried here with 100, 101 and 0.
    EXPECT_EQ(RoSetup_SetTransmitLimit(setup, 100), kOK);
    EXPECT_EQ(RoSetup_SetTransmitLimit(setup, 101), kERROR_PARAMETER);
    EXPECT_EQ(RoSetup_SetTransmitLimit(setup, 0), kERROR_PARAMETER);
}

// Form A refuses what is not offered with kERROR_PARAMETER, form B with kERROR; the sensor's lists as read.
TEST_F(RoSetupAccessors, OptionSettersTakeOnlyWhatIsOffered)
{
    ASSERT_EQ(Cache(full), kOK);
    // What is offered can differ between devices, which is why some cases use key 1. Device 0 has
    // four exposure modes, for instance, while device 1 refuses the dynamic one.
    const struct
    {
        const char* name;
        std::function<kStatus(RoSetup)> set;
        kStatus expected;
    } cases[] = {
        {"scan mode", [](RoSetup s) { return RoSetup_SetScanMode(s, RO_MODE_PROFILE); }, kERROR_PARAMETER},
        {"alignment type", [](RoSetup s) { return RoSetup_SetAlignmentType(s, (RoAlignmentType)5); }, kERROR},
        {"stationary target", [](RoSetup s) { return RoSetup_SetAlignmentStationaryTarget(s, RO_ALIGNMENT_TARGET_PLATE); }, kERROR},
        {"moving target", [](RoSetup s) { return RoSetup_SetAlignmentMovingTarget(s, RO_ALIGNMENT_TARGET_POLYGON); }, kERROR},
        {"degrees of freedom", [](RoSetup s) { return RoSetup_SetBarDegreesOfFreedom(s, RO_ALIGNMENT_3DOF_XZ_Y); }, kERROR},
        {"exposure mode", [](RoSetup s) { return RoSetup_SetExposureMode(s, (RoRole)1, RO_EXPOSURE_MODE_DYNAMIC); }, kERROR},
        {"intensity source", [](RoSetup s) { return RoSetup_SetIntensitySource(s, (RoRole)0, RO_INTENSITY_SOURCE_BACK); }, kERROR},
        {"pattern type", [](RoSetup s) { return RoSetup_SetPatternSequenceType(s, (RoRole)0, 3); }, kERROR},
        {"x subsampling", [](RoSetup s) { return RoSetup_SetXSubsampling(s, (RoRole)0, 8); }, kERROR},
        {"z subsampling", [](RoSetup s) { return RoSetup_SetZSubsampling(s, (RoRole)1, 2); }, kERROR},
        {"pattern index above its maximum", [](RoSetup s) { return RoSetup_SetPatternSequenceIndex(s, (RoRole)0, 8); },
         kERROR_PARAMETER},
    };
    for (const auto& c : cases)
    {
        // Cleared for each case, so that a failure names the setter that left the mark.
        sensor.configModified = kFALSE;
        EXPECT_EQ(c.set(setup), c.expected) << c.name;
        EXPECT_FALSE(sensor.configModified) << c.name;
    }
    // The count and the entries come from the lists in the document, in its order; index 2 is the
    // last of the three scan modes.
    EXPECT_EQ(RoSetup_ScanModeOptionCount(setup), 3u);
    EXPECT_EQ(RoSetup_ScanModeOptionAt(setup, 2), RO_MODE_SURFACE);
    EXPECT_EQ(RoSetup_TriggerSourceOptionAt(setup, 3), RO_TRIGGER_SOURCE_SOFTWARE);
    EXPECT_EQ(RoSetup_ExposureModeOptionCount(setup, (RoRole)0), 4u);
    EXPECT_EQ(RoSetup_ExposureModeOptionAt(setup, (RoRole)0, 3), 3);
    // One past the last option. The getter has no status to return and gives 0, so callers have to
    // stay below the count, as 0 alone does not tell them the index was wrong.
    EXPECT_EQ(RoSetup_ScanModeOptionAt(setup, 3), 0);
    RoTest::TakeCheckFailures();
}

// A device key no device has: getters 0, setters kERROR_PARAMETER, nothing marked.
TEST_F(RoSetupAccessors, PerDeviceAccessorsWithoutADeviceGiveZeroOrRefuse)
{
    ASSERT_EQ(Cache(full), kOK);
    sensor.configModified = kFALSE;
    // The full document has devices with the keys 0 and 1; no device answers to 4.
    const RoRole none = (RoRole)4;

    EXPECT_EQ(RoSetup_Exposure(setup, none), 0);
    EXPECT_EQ(RoSetup_ExposureModeOptionCount(setup, none), 0u);
    EXPECT_EQ(RoSetup_Advanced(setup, none), kNULL);
    EXPECT_EQ(RoSetup_EnhancedSurfaceFlatnessFilterCoefficients(setup, none), nullptr);
    EXPECT_EQ(RoSetup_EnhancedSurfaceFlatnessFilterCoefficientsExpectedSum(setup, none), 0);
    EXPECT_EQ(RoSetup_SetExposure(setup, none, 100), kERROR_PARAMETER);
    EXPECT_EQ(RoSetup_AddExposureStep(setup, none, 100), kERROR_PARAMETER);
    EXPECT_EQ(RoSetup_SelectCustomEnhancedSurfaceFlatnessFilterMode(setup, none), kERROR_PARAMETER);
    // One check covers the three setters above, since nothing in between would clear a mark.
    EXPECT_FALSE(sensor.configModified);
    // For an existing device the material and the advanced accessor return the same object, so a
    // change made through one is seen through the other. The next two lines likewise expect the
    // very objects the setup holds, not copies.
    EXPECT_EQ(RoSetup_Material(setup, (RoRole)1), RoSetup_Advanced(setup, (RoRole)1));
    EXPECT_EQ(RoSetup_Tracheid(setup, (RoRole)1), xRoSetupNode_CastRaw(RoSetup_FindNode(setup, (RoRole)1))->tracheid);
    EXPECT_EQ(RoSetup_PartMatching(setup), Obj()->partMatching);
}

TEST_F(RoSetupAccessors, RulesOfTheirOwn)
{
    ASSERT_EQ(Cache(full), kOK);

    // The frame rate at the maximum keeps the maximum-rate mode; below it switches it off.
    EXPECT_EQ(RoSetup_SetFrameRate(setup, 5000), kOK);
    EXPECT_TRUE(Obj()->trigger.maxFrameRateEnabled);
    // One below the maximum of 5000 is enough to leave the maximum-rate mode. The flag is read
    // from the object directly, before any trip through the sensor.
    EXPECT_EQ(RoSetup_SetFrameRate(setup, 4999), kOK);
    EXPECT_FALSE(Obj()->trigger.maxFrameRateEnabled);

    // The flicker-free mode is not offered: kERROR_UNIMPLEMENTED, also when not ready.
    EXPECT_EQ(RoSetup_EnableFlickerFreeMode(setup, kTRUE), kERROR_UNIMPLEMENTED);
    // The answer stays the same on a busy sensor, so availability is tested before the state; the
    // other order would give kERROR_STATE here.
    sensor.SetState(RO_STATE_BUSY);
    EXPECT_EQ(RoSetup_EnableFlickerFreeMode(setup, kTRUE), kERROR_UNIMPLEMENTED);
    sensor.SetState(RO_STATE_READY);
    // The frame rate set above is still pending. Sending it first leaves the next setter nothing
    // to synchronise, so the flag set by hand on the following line is not replaced by a re-read
    // of the document.
    ASSERT_EQ(RoSensor_SyncConfig(sensor.Handle()), kOK);
    Obj()->flickerFreeModeAvail = kTRUE;
    EXPECT_EQ(RoSetup_EnableFlickerFreeMode(setup, kTRUE), kOK);

    // Five exposure steps at most; a step outside the exposure limits is refused.
    const RoRole main = (RoRole)0;
    // The document brings three steps of its own. These two adds fill the list to five, and the
    // third is refused with kERROR, although 700 lies within the exposure limits.
    EXPECT_EQ(RoSetup_AddExposureStep(setup, main, 500), kOK);
    EXPECT_EQ(RoSetup_AddExposureStep(setup, main, 600), kOK);
    EXPECT_EQ(RoSetup_AddExposureStep(setup, main, 700), kERROR);
    EXPECT_EQ(RoSetup_ExposureStepCount(setup, main), 5u);
    // Steps are appended, so the last index holds the step added last.
    EXPECT_EQ(RoSetup_ExposureStepAt(setup, main, 4), 600);
    // Emptying the list first leaves the limits as the only ground for refusing the next step: 10
    // lies below the minimum of 15.
    EXPECT_EQ(RoSetup_ClearExposureSteps(setup, main), kOK);
    EXPECT_EQ(RoSetup_AddExposureStep(setup, main, 10), kERROR_PARAMETER);
    EXPECT_EQ(RoSetup_AddExposureStep(setup, main, 100), kOK);

    // The intensity step index must be below the step count.
    EXPECT_EQ(RoSetup_SetIntensityStepIndex(setup, main, 1), kERROR_STATE);
    // After the clear and one accepted add there is a single step, so 0 is the only index left.
    // The accessor table can set index 2 because the document starts with three steps.
    EXPECT_EQ(RoSetup_SetIntensityStepIndex(setup, main, 0), kOK);

    // A subsampling option past the count.
    EXPECT_EQ(RoSetup_XSubsamplingOptionAt(setup, main, 2), 4u);
    // Device 0 offers three values, so index 3 is past the end. The answer has all 32 bits set,
    // unlike the 0 that an index past the scan modes gives.
    EXPECT_EQ(RoSetup_XSubsamplingOptionAt(setup, main, 3), 0xFFFFFFFFu);
    EXPECT_EQ(RoSetup_ZSubsamplingOptionAt(setup, (RoRole)1, 1), 0xFFFFFFFFu);

    // The hole count while not offered.
    ASSERT_EQ(RoSensor_SyncConfig(sensor.Handle()), kOK);
    // Changed directly in the object, after the synchronisation above, so that no pending write
    // replaces it. While the count was offered, the accessor table could set 4; now a small count
    // such as 2 is refused as well.
    Obj()->alignment.barHoleCountUsed = kFALSE;
    EXPECT_EQ(RoSetup_SetBarHoleCount(setup, 2), kERROR_PARAMETER);
}

TEST_F(RoSetupAccessors, PolygonCorners)
{
    ASSERT_EQ(Cache(full), kOK);

    // The device list is given as text. The empty piece between the two commas is skipped and does
    // not become an index 0, so "1,,3" gives the two entries 1 and 3.
    EXPECT_EQ(RoSetup_AddPolygonCornerParams(setup, 1.5, -2, "1,,3"), kOK);
    ASSERT_EQ(RoSetup_PolygonCornerCount(setup), 4u);
    // The document has three corners, so the added one stands at index 3. The pointer leads into
    // the setup's own list and is not used after the next add.
    const RoPolygonCornerParameters* corner = RoSetup_PolygonCornerAt(setup, 3);
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->point.y, -2);
    ASSERT_EQ(kArrayList_Count(corner->deviceIdxs), 2u);
    EXPECT_EQ(*kArrayList_AtT(corner->deviceIdxs, 1, k32u), 3u);

    RoPolygonCornerParameters taken{};
    // The corner is passed by value, but its list is a handle that passes to the setup with it.
    // Destroying it here as well would free it twice.
    ASSERT_EQ(kArrayList_Construct(&taken.deviceIdxs, kTypeOf(k32u), 0, kNULL), kOK);
    EXPECT_EQ(RoSetup_AddPolygonCorner(setup, taken), kOK); // the setup frees its list
    EXPECT_EQ(RoSetup_PolygonCornerCount(setup), 5u);
    // One past the five corners gives a null pointer, so a caller must test the result or stay
    // below the count.
    EXPECT_EQ(RoSetup_PolygonCornerAt(setup, 5), nullptr);
    RoTest::TakeCheckFailures();

    sensor.configModified = kFALSE;
    EXPECT_EQ(RoSetup_ClearPolygonCorners(setup), kOK);
    // The clear only marks the configuration and leaves the write for later. The mark and the raw
    // list are looked at directly, because the public count would synchronise and clear the mark.
    EXPECT_TRUE(sensor.configModified);
    EXPECT_EQ(kArrayList_Count(Obj()->alignment.polygonCorners), 0u);
}

TEST_F(RoSetupAccessors, EnhancedSurfaceFlatnessFilter)
{
    ASSERT_EQ(Cache(full), kOK);
    const RoRole main = (RoRole)0;
    const RoRole buddy = (RoRole)1;

    // The custom type is refused by the built-in select even when offered; the rest must be offered.
    EXPECT_EQ(RoSetup_SelectBuiltInEnhancedSurfaceFlatnessFilter(setup, main, RO_PREFILTER_TYPE_CUSTOM, 3),
              kERROR_PARAMETER);
    EXPECT_EQ(RoSetup_SelectBuiltInEnhancedSurfaceFlatnessFilter(setup, main, RO_PREFILTER_TYPE_BOX, 9),
              kERROR_PARAMETER);
    // The lengths offered are 3, 5 and 7, so 7 is taken where 9 was refused just above.
    EXPECT_EQ(RoSetup_SelectBuiltInEnhancedSurfaceFlatnessFilter(setup, main, RO_PREFILTER_TYPE_BOX, 7), kOK);
    EXPECT_EQ(Node(0)->preFilter.length, 7);

    // No coefficients are valid only when the expected sum is 0 (the main device expects 1, the buddy 0);
    // each lies within the limits and the sum nearly equals the expected one.
    EXPECT_FALSE(RoSetup_IsEnhancedSurfaceFlatnessFilterCoefficientsValid(setup, main, nullptr, 0));
    EXPECT_TRUE(RoSetup_IsEnhancedSurfaceFlatnessFilterCoefficientsValid(setup, buddy, nullptr, 0));
    // A missing array is accepted only together with a count of 0, even for the device whose
    // expected sum is 0.
    EXPECT_FALSE(RoSetup_IsEnhancedSurfaceFlatnessFilterCoefficientsValid(setup, buddy, nullptr, 2));
    const k64f ones[] = {0.25, 0.5, 0.25};
    // Both arrays add up to the expected 1: 0.25 + 0.5 + 0.25 and -0.5 + 1.5 + 0. The second can
    // therefore only fail on a single value, and 1.5 exceeds the maximum of 1.
    const k64f outside[] = {-0.5, 1.5, 0};
    EXPECT_TRUE(RoSetup_IsEnhancedSurfaceFlatnessFilterCoefficientsValid(setup, main, ones, 3));
    EXPECT_FALSE(RoSetup_IsEnhancedSurfaceFlatnessFilterCoefficientsValid(setup, main, outside, 3));
    EXPECT_EQ(RoSetup_EnhancedSurfaceFlatnessFilterCoefficientMaxValue(setup, main), 1);

    // The custom select: the length must be offered, the coefficients valid; then the mode, and the values.
    EXPECT_EQ(RoSetup_SelectCustomEnhancedSurfaceFlatnessFilter(setup, main, 9, ones), kERROR_PARAMETER);
    EXPECT_EQ(RoSetup_SelectCustomEnhancedSurfaceFlatnessFilter(setup, main, 3, outside), kERROR_PARAMETER);
    // The two refusals above differ in one argument each from this call: first a length that is
    // not offered, with valid coefficients, then an offered length with coefficients out of range.
    EXPECT_EQ(RoSetup_SelectCustomEnhancedSurfaceFlatnessFilter(setup, main, 3, ones), kOK);
    EXPECT_EQ(RoSetup_EnhancedSurfaceFlatnessFilterType(setup, main), RO_PREFILTER_TYPE_CUSTOM);
    EXPECT_EQ(RoSetup_EnhancedSurfaceFlatnessFilterLength(setup, main), 3);
    EXPECT_EQ(RoSetup_EnhancedSurfaceFlatnessFilterCoefficients(setup, main)[1], 0.5);
    EXPECT_EQ(RoSetup_SelectCustomEnhancedSurfaceFlatnessFilterMode(setup, main), kOK) << "custom already";
}

// The custom mode is kept only when the sensor keeps it: a refused write is returned, a type the sensor
// changes back is kERROR_STATE.
TEST_F(RoSetupAccessors, CustomModeReportsWhatTheSensorDid)
{
    const RoRole main = (RoRole)0;
    // A write failure of kOK stands for a write that goes through, so each case arms the fake in
    // the same way.
    const struct
    {
        const char* what;
        kStatus writeFailure;
        bool sensorDropsIt;
        kStatus expected;
    } cases[] = {
        {"taken", kOK, false, kOK},
        {"write refused", kERROR_NETWORK, false, kERROR_NETWORK},
        {"type dropped", kOK, true, kERROR_STATE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case needs the document's own filter type back, because a device already in custom
        // mode answers kOK without showing what the sensor did.
        ASSERT_EQ(Cache(full), kOK);
        sensor.FailNextConfigWrite(c.writeFailure);
        // Runs when the configuration reaches the fake sensor and edits the text it stored. In the
        // last case type 2 becomes 1 while the options stay the same, so the write itself succeeds
        // and the change only shows when the setup reads the document back.
        sensor.onConfigWrite = [&](RoConfigSimulator& stored) {
            if (c.sensorDropsIt)
                stored.Load(Edited(stored.Text(), "<Type options=\"0,1,2\">2</Type>", "<Type options=\"0,1,2\">1</Type>"));
        };
        EXPECT_EQ(RoSetup_SelectCustomEnhancedSurfaceFlatnessFilterMode(setup, main), c.expected);
        // The hook holds references to this pass's case and must not stay installed once the loop
        // has moved on.
        sensor.onConfigWrite = nullptr;
    }
}

// A custom length beyond the 13 coefficients held is refused before anything is copied, even when offered.
TEST_F(RoSetupAccessors, CustomFilterLongerThanTheCoefficientsHeldIsRefused)
{
    // Adding 15 to the offered lengths rules out the usual refusal of a length that is not
    // offered, which leaves the capacity of 13 as the limit that has to hold.
    ASSERT_EQ(Cache(Edited(full, "<Length options=\"3,5,7\">3</Length>", "<Length options=\"3,5,7,15\">3</Length>")), kOK);
    k64f fifteen[15] = {};
    // One 1 and fourteen zeros add up to 1, the sum this device expects, so the sum is no ground
    // for refusal either.
    fifteen[0] = 1;
    // A copy of the whole filter configuration. Comparing all its bytes afterwards would reveal a
    // changed type or length as well as coefficients copied in before the refusal.
    const RoPreFilterConfig before = Node(0)->preFilter;

    EXPECT_EQ(RoSetup_SelectCustomEnhancedSurfaceFlatnessFilter(setup, (RoRole)0, 15, fifteen), kERROR_PARAMETER);
    EXPECT_EQ(memcmp(&before, &Node(0)->preFilter, sizeof(before)), 0);
}
