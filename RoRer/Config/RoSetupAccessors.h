/*
 * The accessors of RoSetup and, through it, of its device nodes: sensor-wide settings, trigger, the ten data
 * filters, alignment, the owned objects' handles, the polygon corners, the per-device settings and the
 * enhanced surface flatness prefilter.
 *
 * Sensor-wide setters are checked (ready state, cache, check, store, mark); a few are unchecked (store, mark).
 * Per-device accessors take the device's key (RoSetup_FindNode): getters sync and give 0 without a device;
 * setters check, store and mark, without a ready-state test or a cache, kERROR_PARAMETER without a device.
 * Range checks compare with the limit getters (which sync), both limits included; a NaN is refused. Option
 * checks of form B give kERROR for a value not offered.
 *
 * By hand (RoSetupAccessors.cpp): the flicker-free mode (kERROR_UNIMPLEMENTED while not offered, asked first,
 * also of a sensor that is not ready); the frame rate (a rate below the maximum switches the maximum-frame-
 * rate mode off first, that result ignored); the exposure steps (kERROR at five, then the exposure limits);
 * the subsampling options at an index (0xFFFFFFFF past the count); the polygon corners; the prefilter
 * selections. The custom prefilter mode is stored, marked and synchronised, and a failed synchronisation is
 * returned before the type is compared (a getter would hide it); kERROR_STATE when the sensor did not keep
 * the custom type. A custom filter's length must be offered and within the 13 coefficients held.
 */
#ifndef RO_RER_CONFIG_RO_SETUP_ACCESSORS_H
#define RO_RER_CONFIG_RO_SETUP_ACCESSORS_H

/* Turns one table of rows into the public functions that read and change the setup and its device
   nodes. A row names a form, a function, a type, a field and, for checked setters, a test; the
   table is expanded here into prototypes and in RoSetupAccessors.cpp into bodies, so the two
   cannot drift apart. A per-device call goes from the device's key to its node record, then to the
   field. Getters sync before they look, while setters test, store and mark the sensor's
   configuration as modified. Functions that need more than one field or test are declared by hand
   after the table. */
kBeginHeader()

/* Per-device forms (the node found by RoSetup_FindNode; FIELD and CHECK on the node's record `obj`, with
   `object`, `role` and `sensor` in scope):
     DGET    getter: sync (status ignored), the node's field; 0 without a node;
     DFIELD  the node's field without a sync; 0 without a node;
     DCOUNT  option count: sync, the list's count; 0 without a node;
     DAT     option at: sync, the option (an index past the count: the assertion hook, 0); 0 without a node;
     DSET    validated setter: check, store, mark; kERROR_PARAMETER without a node. A setter called before
             anything was read caches the configuration to find the node (no state test). */
#define xRO_ACCESS_DECLARE_DGET(CLASS, NAME, TYPE) TYPE NAME(CLASS object, RoRole role);
#define xRO_ACCESS_DECLARE_DFIELD(CLASS, NAME, TYPE) TYPE NAME(CLASS object, RoRole role);
#define xRO_ACCESS_DECLARE_DCOUNT(CLASS, NAME, TYPE) kSize NAME(CLASS object, RoRole role);
#define xRO_ACCESS_DECLARE_DAT(CLASS, NAME, TYPE) TYPE NAME(CLASS object, RoRole role, kSize index);
#define xRO_ACCESS_DECLARE_DSET(CLASS, NAME, TYPE) kStatus NAME(CLASS object, RoRole role, TYPE value);

RoSetupNodeClass* xRoSetup_NodeRecord(RoSetup setup, RoRole role);
/* As xRoSetup_NodeRecord; when there is no node, the configuration is cached (read when not valid) and the
   node looked up again. */
RoSetupNodeClass* xRoSetup_CachedNodeRecord(RoSetup setup, RoRole role);
/* The node after a sync (status ignored), or null. */
RoSetupNodeClass* xRoSetup_SyncedNodeRecord(RoSetup setup, RoRole role);

/* The field is a path inside the node, so a row may name a nested member such as tracking.enabled;
   the cast applies to the whole path. Without a node the result is 0 in the row's type: kFALSE for
   a switch, null for the RoAdvanced and RoTracheid handles, and the zero value for an enumeration.
   A caller cannot tell that from a stored 0. For the prefilter coefficients the field is an array,
   so the getter gives a pointer to its first element inside the node, not a copy; a later read or
   setter can change what it points to. */
#define xRO_ACCESS_DEFINE_DGET(CLASS, NAME, TYPE, FIELD)                                                         \
    TYPE NAME(CLASS object, RoRole role)                                                                         \
    {                                                                                                            \
        RoSetupNodeClass* node = xRoSetup_SyncedNodeRecord(object, role);                                        \
        return node ? (TYPE)node->FIELD : (TYPE)0;                                                                \
    }
/* Differs from DGET only in how the node is found: nothing is synchronised, so the value is the
   one from the last read, and 0 comes back when no node is known yet. The three rows that use it
   report the prefilter's coefficient limits and expected sum.
   RoSetup_IsEnhancedSurfaceFlatnessFilterCoefficientsValid finds its node in the same way, so the
   numbers shown to a caller and the numbers applied to the coefficients agree. To have them up to
   date, call a getter that syncs first, for example
   RoSetup_IsEnhancedSurfaceFlatnessFilterSupported. */
#define xRO_ACCESS_DEFINE_DFIELD(CLASS, NAME, TYPE, FIELD)                                                       \
    TYPE NAME(CLASS object, RoRole role)                                                                         \
    {                                                                                                            \
        RoSetupNodeClass* node = xRoSetup_NodeRecord(object, role);                                              \
        return node ? (TYPE)node->FIELD : (TYPE)0;                                                                \
    }
/* LIST must name a kArrayList in the node, and the result is kSize whatever TYPE the row gives.
   Counts the node holds as plain numbers, such as exposureStepCount, xSubsamplingOptionCount and
   patternSequenceCount, therefore use DGET instead. A count of 0 means either that the device
   offers nothing or that there is no such device; a setter called with the same key gives
   kERROR_PARAMETER in the second case. */
#define xRO_ACCESS_DEFINE_DCOUNT(CLASS, NAME, TYPE, LIST)                                                        \
    kSize NAME(CLASS object, RoRole role)                                                                        \
    {                                                                                                            \
        RoSetupNodeClass* node = xRoSetup_SyncedNodeRecord(object, role);                                        \
        return node ? kArrayList_Count(node->LIST) : 0;                                                          \
    }
/* TYPE is the type the caller receives, for instance RoExposureMode from exposureModeOptions. This
   function syncs again by itself, so a loop over DCOUNT and DAT may see the list read anew between
   two calls; the index is therefore judged by the list as it stands now, not by the count fetched
   earlier. With three options, indexes 0 to 2 give an option and index 3 goes to the assertion
   hook. As 0 can also be a real option, compare the index with the count rather than testing the
   result. */
#define xRO_ACCESS_DEFINE_DAT(CLASS, NAME, TYPE, LIST)                                                           \
    TYPE NAME(CLASS object, RoRole role, kSize index)                                                            \
    {                                                                                                            \
        RoSetupNodeClass* node = xRoSetup_SyncedNodeRecord(object, role);                                        \
        return node ? RoAccess::ItemAt<TYPE>(node->LIST, index) : (TYPE)0;                                        \
    }
/* The node comes first because the sensor is taken from its record. CHECK is pasted into a lambda
   that captures by reference, so it can use `obj`, `object`, `role`, `sensor` and `value`;
   renaming any of these breaks rows of the table. The lambda runs before the store, and anything
   but success leaves the field as it was. A check may sync and so reload the node: it then sees
   the new limits, and `obj` stays usable because a read keeps every node. Rows whose check is
   plain kOK never touch `sensor`, hence the maybe_unused. */
#define xRO_ACCESS_DEFINE_DSET(CLASS, NAME, TYPE, FIELD, CHECK)                                                  \
    kStatus NAME(CLASS object, RoRole role, TYPE value)                                                          \
    {                                                                                                            \
        RoSetupNodeClass* obj = xRoSetup_CachedNodeRecord(object, role);                                         \
        if (!obj)                                                                                                \
            return kERROR_PARAMETER;                                                                             \
        [[maybe_unused]] RoSensor sensor = RoModel_Sensor(obj);                                                  \
        return RoAccess::SetValidated<TYPE>(obj, obj->FIELD, value, [&]() -> kStatus { return CHECK; });         \
    }

/* A data filter's seven accessors, the names written out: availability, switch and its getter, window setter
   (held to the window's limits), window getter and limit getters. */
#define xRO_SETUP_FILTER(X, FIELD, USED, ENABLE, ENABLED, SET_WINDOW, WINDOW, WINDOW_MIN, WINDOW_MAX)            \
    X(RoSetup, GET, USED, kBool, filters.FIELD.used)                                                             \
    X(RoSetup, SET, ENABLE, kBool, filters.FIELD.value.enabled, kOK)                                             \
    X(RoSetup, GET, ENABLED, kBool, filters.FIELD.value.enabled)                                                 \
    X(RoSetup, SET, SET_WINDOW, k64f, filters.FIELD.value.value, RoCheck::Within(sensor, obj->filters.FIELD.value, value)) \
    X(RoSetup, GET, WINDOW, k64f, filters.FIELD.value.value)                                                     \
    X(RoSetup, GET, WINDOW_MIN, k64f, filters.FIELD.value.min)                                                   \
    X(RoSetup, GET, WINDOW_MAX, k64f, filters.FIELD.value.max)

/* A per-device range element: setter held to its limits, getter and the two limit getters. */
#define xRO_SETUP_DEVICE_RANGE(X, FIELD, SETTER, GETTER, LIMIT_MIN, LIMIT_MAX)                                   \
    X(RoSetup, DSET, SETTER, k64f, FIELD.value, RoCheck::Within(sensor, obj->FIELD, value))                      \
    X(RoSetup, DGET, GETTER, k64f, FIELD.value)                                                                  \
    X(RoSetup, DGET, LIMIT_MIN, k64f, FIELD.min)                                                                 \
    X(RoSetup, DGET, LIMIT_MAX, k64f, FIELD.max)

/* A sensor-wide range element: checked setter held to its limits, getter and the two limit getters. */
#define xRO_SETUP_RANGE(X, FIELD, SETTER, GETTER, LIMIT_MIN, LIMIT_MAX)                                          \
    X(RoSetup, SET, SETTER, k64f, FIELD.value, RoCheck::Within(sensor, obj->FIELD, value))                       \
    X(RoSetup, GET, GETTER, k64f, FIELD.value)                                                                   \
    X(RoSetup, GET, LIMIT_MIN, k64f, FIELD.min)                                                                  \
    X(RoSetup, GET, LIMIT_MAX, k64f, FIELD.max)

/* A subsampling axis: the setter syncs first, then holds the value to the fixed options (form B). */
#define xRO_SETUP_SUBSAMPLING(X, AXIS, SETTER, GETTER, SYSTEM, USED, OPTION_COUNT, SET_DEFAULT, DEFAULT, DEFAULT_USED) \
    X(RoSetup, DSET, SETTER, k32u, AXIS##Subsampling.value,                                                      \
      (RoSensor_SyncConfig(sensor),                                                                              \
       (kStatus)RoOptionList_Check32u(obj->AXIS##SubsamplingOptions, obj->AXIS##SubsamplingOptionCount, value)))  \
    X(RoSetup, DGET, GETTER, k32u, AXIS##Subsampling.value)                                                      \
    X(RoSetup, DGET, SYSTEM, k32u, AXIS##Subsampling.systemValue)                                                \
    X(RoSetup, DGET, USED, kBool, AXIS##Subsampling.enabled)                                                     \
    X(RoSetup, DGET, OPTION_COUNT, kSize, AXIS##SubsamplingOptionCount)                                          \
    X(RoSetup, DSET, SET_DEFAULT, kBool, AXIS##SubsamplingDefaultEnabled.value, (RoSensor_SyncConfig(sensor), kOK)) \
    X(RoSetup, DGET, DEFAULT, kBool, AXIS##SubsamplingDefaultEnabled.value)                                      \
    X(RoSetup, DGET, DEFAULT_USED, kBool, AXIS##SubsamplingDefaultEnabled.enabled)

/* Each X row makes one function, and the helper macros pass X on to make several. Commas inside a
   check must stand within parentheses, or the preprocessor splits the argument; so a check that
   first syncs is written (sync, result), and the comma operator yields the result. Some checks ask
   another accessor: the bar hole setters need their "used" getter to be true, and
   RoSetup_SetIntensityStepIndex needs an index below the step count, so three steps allow 0 to 2
   and no steps allow none. The dynamic exposure bounds are both held to the limits of `exposure`. */
#define RO_SETUP_ACCESSORS(X)                                                                                    \
    X(RoSetup, SET, RoSetup_EnableTemperatureSafety, kBool, temperatureSafetyEnabled, kOK)                       \
    X(RoSetup, GET, RoSetup_TemperatureSafetyEnabled, kBool, temperatureSafetyEnabled)                           \
    X(RoSetup, GET, RoSetup_TemperatureSafetyValueUsed, kBool, temperatureSafetyUsed)                            \
    X(RoSetup, SET, RoSetup_SetScanMode, RoMode, scanMode, RoCheck::OptionA(obj->scanModeOptions, value))        \
    X(RoSetup, GET, RoSetup_ScanMode, RoMode, scanMode)                                                          \
    X(RoSetup, COUNT, RoSetup_ScanModeOptionCount, kSize, scanModeOptions)                                       \
    X(RoSetup, AT, RoSetup_ScanModeOptionAt, RoMode, scanModeOptions)                                            \
    X(RoSetup, SET, RoSetup_EnableUniformSpacing, kBool, uniformSpacingEnabled, kOK)                             \
    X(RoSetup, GET, RoSetup_UniformSpacingEnabled, kBool, uniformSpacingEnabled)                                 \
    X(RoSetup, GET, RoSetup_UniformSpacingEnabledSystemValue, kBool, uniformSpacingEnabledSystemValue)           \
    X(RoSetup, GET, RoSetup_UniformSpacingAvailable, kBool, uniformSpacingAvail)                                 \
    X(RoSetup, SET, RoSetup_EnableOcclusionReduction, kBool, occlusionReductionEnabled, kOK)                     \
    X(RoSetup, GET, RoSetup_OcclusionReductionEnabled, kBool, occlusionReductionEnabled)                         \
    X(RoSetup, GET, RoSetup_OcclusionReductionEnabledUsed, kBool, occlusionReductionEnabledUsed)                 \
    X(RoSetup, GET, RoSetup_OcclusionReductionEnabledSystemValue, kBool, occlusionReductionEnabledSystemValue)   \
    X(RoSetup, SET, RoSetup_SetOcclusionReductionAlg, RoOcclusionReductionAlg, occlusionReductionAlg, kOK)       \
    X(RoSetup, GET, RoSetup_OcclusionReductionAlg, RoOcclusionReductionAlg, occlusionReductionAlg)               \
    X(RoSetup, GET, RoSetup_OcclusionReductionAlgUsed, kBool, occlusionReductionAlgUsed)                         \
    X(RoSetup, GET, RoSetup_FlickerFreeModeEnabled, kBool, flickerFreeModeEnabled)                               \
    X(RoSetup, GET, RoSetup_FlickerFreeModeAvailable, kBool, flickerFreeModeAvail)                               \
    X(RoSetup, SET, RoSetup_EnableIntensity, kBool, intensityEnabled, kOK)                                       \
    X(RoSetup, GET, RoSetup_IntensityEnabled, kBool, intensityEnabled)                                           \
    X(RoSetup, GET, RoSetup_IntensityEnabledUsed, kBool, intensityAvail)                                         \
    X(RoSetup, GET, RoSetup_IntensityEnabledSystemValue, kBool, intensityEnabledSystemValue)                     \
    X(RoSetup, USET, RoSetup_EnableExternalInputZPulse, kBool, externalInputZPulseEnabled)                       \
    X(RoSetup, GET, RoSetup_ExternalInputZPulseEnabled, kBool, externalInputZPulseEnabled)                       \
    X(RoSetup, USET, RoSetup_SetExternalInputZPulseIndex, k32u, externalInputZPulseIndex)                        \
    X(RoSetup, GET, RoSetup_ExternalInputZPulseIndex, k32u, externalInputZPulseIndex)                            \
    X(RoSetup, GET, RoSetup_ExternalInputZPulseIndexAvailable, kBool, externalInputZPulseIndexAvail)             \
    X(RoSetup, USET, RoSetup_EnablePreferMasterTimeEncoderEnabled, kBool, preferMasterTimeEncoderEnabled)        \
    X(RoSetup, GET, RoSetup_PreferMasterTimeEncoderEnabled, kBool, preferMasterTimeEncoderEnabled)               \
    X(RoSetup, SET, RoSetup_SetTransmitLimit, k32u, transmitLimit,                                               \
      RoCheck::RangeHeld(obj->transmitLimitMin, obj->transmitLimitMax, value))                                   \
    X(RoSetup, GET, RoSetup_TransmitLimit, k32u, transmitLimit)                                                  \
    X(RoSetup, USET, RoSetup_EnableBackgroundSuppression, kBool, backgroundSuppression.enabled)                  \
    X(RoSetup, GET, RoSetup_BackgroundSuppressionEnabled, kBool, backgroundSuppression.enabled)                  \
    X(RoSetup, USET, RoSetup_SetBackgroundSuppressionRatio, k64u, backgroundSuppression.ratio)                   \
    X(RoSetup, GET, RoSetup_BackgroundSuppressionRatio, k64u, backgroundSuppression.ratio)                       \
    X(RoSetup, SET, RoSetup_SetTriggerUnit, RoTriggerUnits, trigger.unit, kOK)                                   \
    X(RoSetup, GET, RoSetup_TriggerUnit, RoTriggerUnits, trigger.unit)                                           \
    X(RoSetup, SET, RoSetup_SetTriggerSource, RoTriggerSource, trigger.source, kOK)                              \
    X(RoSetup, GET, RoSetup_TriggerSource, RoTriggerSource, trigger.source)                                      \
    X(RoSetup, COUNT, RoSetup_TriggerSourceOptionCount, kSize, trigger.sourceOptions)                            \
    X(RoSetup, AT, RoSetup_TriggerSourceOptionAt, RoTriggerSource, trigger.sourceOptions)                        \
    X(RoSetup, SET, RoSetup_SetTriggerExternalInputIndex, k32s, trigger.externalInputIndex, kOK)                 \
    X(RoSetup, GET, RoSetup_TriggerExternalInputIndex, k32s, trigger.externalInputIndex)                         \
    X(RoSetup, GET, RoSetup_TriggerExternalInputIndexUsed, kBool, trigger.externalInputIndexUsed)                \
    X(RoSetup, COUNT, RoSetup_TriggerExternalInputIndexOptionCount, kSize, trigger.externalInputIndexOptions)    \
    X(RoSetup, AT, RoSetup_TriggerExternalInputIndexOptionAt, k32s, trigger.externalInputIndexOptions)           \
    xRO_SETUP_RANGE(X, trigger.delay, RoSetup_SetTriggerDelay, RoSetup_TriggerDelay, RoSetup_TriggerDelayLimitMin, \
                    RoSetup_TriggerDelayLimitMax)                                                                \
    X(RoSetup, SET, RoSetup_EnableTriggerGate, kBool, trigger.gateEnabled, kOK)                                  \
    X(RoSetup, GET, RoSetup_TriggerGateEnabled, kBool, trigger.gateEnabled)                                      \
    X(RoSetup, GET, RoSetup_TriggerGateEnabledSystemValue, kBool, trigger.gateEnabledSystemValue)                \
    X(RoSetup, GET, RoSetup_TriggerGateEnabledUsed, kBool, trigger.gateEnabledUsed)                              \
    X(RoSetup, SET, RoSetup_EnableMaxFrameRate, kBool, trigger.maxFrameRateEnabled, kOK)                         \
    X(RoSetup, GET, RoSetup_MaxFrameRateEnabled, kBool, trigger.maxFrameRateEnabled)                             \
    X(RoSetup, GET, RoSetup_FrameRate, k64f, trigger.frameRate.value)                                            \
    X(RoSetup, GET, RoSetup_FrameRateLimitMin, k64f, trigger.frameRate.min)                                      \
    X(RoSetup, GET, RoSetup_FrameRateLimitMax, k64f, trigger.frameRate.max)                                      \
    X(RoSetup, GET, RoSetup_TracheidRate, k64f, trigger.tracheidRate)                                            \
    X(RoSetup, GET, RoSetup_FrameDataRate, k64f, trigger.frameDataRate)                                          \
    X(RoSetup, SET, RoSetup_SetEncoderTriggerMode, RoEncoderTriggerMode, trigger.encoderTriggerMode, kOK)        \
    X(RoSetup, GET, RoSetup_EncoderTriggerMode, RoEncoderTriggerMode, trigger.encoderTriggerMode)                \
    xRO_SETUP_RANGE(X, trigger.encoderSpacing, RoSetup_SetEncoderSpacing, RoSetup_EncoderSpacing,                \
                    RoSetup_EncoderSpacingLimitMin, RoSetup_EncoderSpacingLimitMax)                              \
    X(RoSetup, SET, RoSetup_SetReversalDistanceAutoEnabled, kBool, trigger.reversalDistanceAutoEnabled, kOK)     \
    X(RoSetup, GET, RoSetup_ReversalDistanceAutoEnabled, kBool, trigger.reversalDistanceAutoEnabled)             \
    X(RoSetup, GET, RoSetup_ReversalDistanceAutoEnabledUsed, kBool, trigger.reversalDistanceAutoEnabledUsed)     \
    X(RoSetup, SET, RoSetup_SetReversalDistance, k64f, trigger.reversalDistanceThreshold, kOK)                   \
    X(RoSetup, GET, RoSetup_ReversalDistance, k64f, trigger.reversalDistanceThreshold)                           \
    X(RoSetup, GET, RoSetup_ReversalDistanceSystemValue, k64f, trigger.reversalDistanceThresholdActual)          \
    X(RoSetup, GET, RoSetup_ReversalDistanceUsed, kBool, trigger.reversalDistanceThresholdUsed)                  \
    X(RoSetup, SET, RoSetup_SetTriggerBurstEnabled, kBool, trigger.burstEnabled, kOK)                            \
    X(RoSetup, GET, RoSetup_TriggerBurstEnabled, kBool, trigger.burstEnabled)                                    \
    X(RoSetup, GET, RoSetup_TriggerBurstEnabledUsed, kBool, trigger.burstEnabledUsed)                            \
    X(RoSetup, SET, RoSetup_SetTriggerBurstCount, k32u, trigger.burstCount, kOK)                                 \
    X(RoSetup, GET, RoSetup_TriggerBurstCount, k32u, trigger.burstCount)                                         \
    X(RoSetup, GET, RoSetup_TriggerBurstCountUsed, kBool, trigger.burstCountUsed)                                \
    X(RoSetup, SET, RoSetup_SetLaserSleepModeEnabled, kBool, trigger.laserSleepEnabled, kOK)                     \
    X(RoSetup, GET, RoSetup_LaserSleepModeEnabled, kBool, trigger.laserSleepEnabled)                             \
    X(RoSetup, GET, RoSetup_LaserSleepUsed, kBool, trigger.laserSleepUsed)                                       \
    X(RoSetup, SET, RoSetup_SetLaserIdleTime, k64u, trigger.laserSleepIdleTime, kOK)                             \
    X(RoSetup, GET, RoSetup_LaserIdleTime, k64u, trigger.laserSleepIdleTime)                                     \
    X(RoSetup, SET, RoSetup_SetLaserWakeupEncoderTravel, k64u, trigger.laserSleepWakeupEncoderTravel, kOK)       \
    X(RoSetup, GET, RoSetup_LaserWakeupEncoderTravel, k64u, trigger.laserSleepWakeupEncoderTravel)               \
    xRO_SETUP_FILTER(X, xGapFilling, RoSetup_XGapFillingUsed, RoSetup_EnableXGapFilling, RoSetup_XGapFillingEnabled, \
                     RoSetup_SetXGapFillingWindow, RoSetup_XGapFillingWindow, RoSetup_XGapFillingWindowLimitMin,    \
                     RoSetup_XGapFillingWindowLimitMax)                                                          \
    xRO_SETUP_FILTER(X, yGapFilling, RoSetup_YGapFillingUsed, RoSetup_EnableYGapFilling, RoSetup_YGapFillingEnabled, \
                     RoSetup_SetYGapFillingWindow, RoSetup_YGapFillingWindow, RoSetup_YGapFillingWindowLimitMin,    \
                     RoSetup_YGapFillingWindowLimitMax)                                                          \
    xRO_SETUP_FILTER(X, xMedian, RoSetup_XMedianUsed, RoSetup_EnableXMedian, RoSetup_XMedianEnabled,               \
                     RoSetup_SetXMedianWindow, RoSetup_XMedianWindow, RoSetup_XMedianWindowLimitMin,              \
                     RoSetup_XMedianWindowLimitMax)                                                              \
    xRO_SETUP_FILTER(X, yMedian, RoSetup_YMedianUsed, RoSetup_EnableYMedian, RoSetup_YMedianEnabled,               \
                     RoSetup_SetYMedianWindow, RoSetup_YMedianWindow, RoSetup_YMedianWindowLimitMin,              \
                     RoSetup_YMedianWindowLimitMax)                                                              \
    xRO_SETUP_FILTER(X, xSmoothing, RoSetup_XSmoothingUsed, RoSetup_EnableXSmoothing, RoSetup_XSmoothingEnabled,   \
                     RoSetup_SetXSmoothingWindow, RoSetup_XSmoothingWindow, RoSetup_XSmoothingWindowLimitMin,     \
                     RoSetup_XSmoothingWindowLimitMax)                                                           \
    xRO_SETUP_FILTER(X, ySmoothing, RoSetup_YSmoothingUsed, RoSetup_EnableYSmoothing, RoSetup_YSmoothingEnabled,   \
                     RoSetup_SetYSmoothingWindow, RoSetup_YSmoothingWindow, RoSetup_YSmoothingWindowLimitMin,     \
                     RoSetup_YSmoothingWindowLimitMax)                                                           \
    xRO_SETUP_FILTER(X, xDecimation, RoSetup_XDecimationUsed, RoSetup_EnableXDecimation, RoSetup_XDecimationEnabled, \
                     RoSetup_SetXDecimationWindow, RoSetup_XDecimationWindow, RoSetup_XDecimationWindowLimitMin,  \
                     RoSetup_XDecimationWindowLimitMax)                                                          \
    xRO_SETUP_FILTER(X, yDecimation, RoSetup_YDecimationUsed, RoSetup_EnableYDecimation, RoSetup_YDecimationEnabled, \
                     RoSetup_SetYDecimationWindow, RoSetup_YDecimationWindow, RoSetup_YDecimationWindowLimitMin,  \
                     RoSetup_YDecimationWindowLimitMax)                                                          \
    xRO_SETUP_FILTER(X, xSlope, RoSetup_XSlopeUsed, RoSetup_EnableXSlope, RoSetup_XSlopeEnabled,                   \
                     RoSetup_SetXSlopeWindow, RoSetup_XSlopeWindow, RoSetup_XSlopeWindowLimitMin,                 \
                     RoSetup_XSlopeWindowLimitMax)                                                               \
    xRO_SETUP_FILTER(X, ySlope, RoSetup_YSlopeUsed, RoSetup_EnableYSlope, RoSetup_YSlopeEnabled,                   \
                     RoSetup_SetYSlopeWindow, RoSetup_YSlopeWindow, RoSetup_YSlopeWindowLimitMin,                 \
                     RoSetup_YSlopeWindowLimitMax)                                                               \
    X(RoSetup, GET, RoSetup_AlignmentUsed, kBool, alignment.used)                                                \
    X(RoSetup, SET, RoSetup_SetAlignmentType, RoAlignmentType, alignment.type,                                   \
      RoCheck::OptionB(obj->alignment.typeOptions, value))                                                       \
    X(RoSetup, GET, RoSetup_AlignmentType, RoAlignmentType, alignment.type)                                      \
    X(RoSetup, COUNT, RoSetup_AlignmentTypeOptionCount, kSize, alignment.typeOptions)                            \
    X(RoSetup, AT, RoSetup_AlignmentTypeOptionAt, RoAlignmentType, alignment.typeOptions)                        \
    X(RoSetup, SET, RoSetup_SetAlignmentStationaryTarget, RoAlignmentTarget, alignment.stationaryTarget,          \
      RoCheck::OptionB(obj->alignment.stationaryTargetOptions, value))                                           \
    X(RoSetup, GET, RoSetup_AlignmentStationaryTarget, RoAlignmentTarget, alignment.stationaryTarget)            \
    X(RoSetup, COUNT, RoSetup_AlignmentStationaryTargetOptionCount, kSize, alignment.stationaryTargetOptions)     \
    X(RoSetup, AT, RoSetup_AlignmentStationaryTargetOptionAt, RoAlignmentTarget, alignment.stationaryTargetOptions) \
    X(RoSetup, SET, RoSetup_SetAlignmentMovingTarget, RoAlignmentTarget, alignment.movingTarget,                  \
      RoCheck::OptionB(obj->alignment.movingTargetOptions, value))                                               \
    X(RoSetup, GET, RoSetup_AlignmentMovingTarget, RoAlignmentTarget, alignment.movingTarget)                    \
    X(RoSetup, COUNT, RoSetup_AlignmentMovingTargetOptionCount, kSize, alignment.movingTargetOptions)             \
    X(RoSetup, AT, RoSetup_AlignmentMovingTargetOptionAt, RoAlignmentTarget, alignment.movingTargetOptions)       \
    X(RoSetup, SET, RoSetup_EnableAlignmentEncoderCalibrate, kBool, alignment.encoderCalibrateEnabled, kOK)      \
    X(RoSetup, GET, RoSetup_AlignmentEncoderCalibrateEnabled, kBool, alignment.encoderCalibrateEnabled)          \
    X(RoSetup, SET, RoSetup_EnableInputTrigger, kBool, alignment.inputTriggerEnabled, kOK)                       \
    X(RoSetup, GET, RoSetup_InputTriggerEnabled, kBool, alignment.inputTriggerEnabled)                           \
    X(RoSetup, GET, RoSetup_InputTriggerEnabledUsed, kBool, alignment.inputTriggerEnabledUsed)                   \
    X(RoSetup, GET, RoSetup_InputTriggerEnabledSystemValue, kBool, alignment.inputTriggerEnabledSystemValue)     \
    X(RoSetup, SET, RoSetup_SetDiskDiameter, k64f, alignment.diskDiameter, kOK)                                  \
    X(RoSetup, GET, RoSetup_DiskDiameter, k64f, alignment.diskDiameter)                                          \
    X(RoSetup, SET, RoSetup_SetDiskHeight, k64f, alignment.diskHeight, kOK)                                      \
    X(RoSetup, GET, RoSetup_DiskHeight, k64f, alignment.diskHeight)                                              \
    X(RoSetup, SET, RoSetup_SetBarWidth, k64f, alignment.barWidth, kOK)                                          \
    X(RoSetup, GET, RoSetup_BarWidth, k64f, alignment.barWidth)                                                  \
    X(RoSetup, SET, RoSetup_SetBarHeight, k64f, alignment.barHeight, kOK)                                        \
    X(RoSetup, GET, RoSetup_BarHeight, k64f, alignment.barHeight)                                                \
    X(RoSetup, SET, RoSetup_SetBarHoleCount, kSize, alignment.barHoleCount,                                      \
      RoCheck::Available(RoSetup_BarHoleCountUsed(object)))                                                      \
    X(RoSetup, GET, RoSetup_BarHoleCount, kSize, alignment.barHoleCount)                                         \
    X(RoSetup, GET, RoSetup_BarHoleCountValue, kSize, alignment.barHoleCountValue)                               \
    X(RoSetup, GET, RoSetup_BarHoleCountUsed, kBool, alignment.barHoleCountUsed)                                 \
    X(RoSetup, SET, RoSetup_SetBarHoleDistance, k64f, alignment.barHoleDistance,                                 \
      RoCheck::Available(RoSetup_BarHoleDistanceUsed(object)))                                                   \
    X(RoSetup, GET, RoSetup_BarHoleDistance, k64f, alignment.barHoleDistance)                                    \
    X(RoSetup, GET, RoSetup_BarHoleDistanceUsed, kBool, alignment.barHoleDistanceUsed)                           \
    X(RoSetup, SET, RoSetup_SetBarHoleDiameter, k64f, alignment.barHoleDiameter,                                 \
      RoCheck::Available(RoSetup_BarHoleDiameterUsed(object)))                                                   \
    X(RoSetup, GET, RoSetup_BarHoleDiameter, k64f, alignment.barHoleDiameter)                                    \
    X(RoSetup, GET, RoSetup_BarHoleDiameterUsed, kBool, alignment.barHoleDiameterUsed)                           \
    X(RoSetup, SET, RoSetup_SetBarDegreesOfFreedom, RoAlignmentDegreesOfFreedom, alignment.barDegreesOfFreedom,  \
      RoCheck::OptionB(obj->alignment.barDegreesOfFreedomOptions, value))                                        \
    X(RoSetup, GET, RoSetup_BarDegreesOfFreedom, RoAlignmentDegreesOfFreedom, alignment.barDegreesOfFreedom)     \
    X(RoSetup, GET, RoSetup_BarDegreesOfFreedomUsed, kBool, alignment.barDegreesOfFreedomUsed)                   \
    X(RoSetup, COUNT, RoSetup_BarDegreesOfFreedomOptionCount, kSize, alignment.barDegreesOfFreedomOptions)       \
    X(RoSetup, AT, RoSetup_BarDegreesOfFreedomOptionAt, RoAlignmentDegreesOfFreedom,                             \
      alignment.barDegreesOfFreedomOptions)                                                                      \
    X(RoSetup, SET, RoSetup_SetPlateHeight, k64f, alignment.plateHeight, kOK)                                    \
    X(RoSetup, GET, RoSetup_PlateHeight, k64f, alignment.plateHeight)                                            \
    X(RoSetup, SET, RoSetup_SetPlateHoleCount, kSize, alignment.plateHoleCount, kOK)                             \
    X(RoSetup, GET, RoSetup_PlateHoleCount, kSize, alignment.plateHoleCount)                                     \
    X(RoSetup, SET, RoSetup_SetPlateRefHoleDiameter, k64f, alignment.plateRefHoleDiameter, kOK)                  \
    X(RoSetup, GET, RoSetup_PlateRefHoleDiameter, k64f, alignment.plateRefHoleDiameter)                          \
    X(RoSetup, SET, RoSetup_SetPlateSecHoleDiameter, k64f, alignment.plateSecHoleDiameter, kOK)                  \
    X(RoSetup, GET, RoSetup_PlateSecHoleDiameter, k64f, alignment.plateSecHoleDiameter)                          \
    X(RoSetup, HANDLE, RoSetup_Layout, RoLayout, layout)                                                         \
    X(RoSetup, HANDLE, RoSetup_ProfileGeneration, RoProfileGeneration, profileGeneration)                        \
    X(RoSetup, HANDLE, RoSetup_SurfaceGeneration, RoSurfaceGeneration, surfaceGeneration)                        \
    X(RoSetup, HANDLE, RoSetup_PartDetection, RoPartDetection, partDetection)                                    \
    X(RoSetup, HANDLE, RoSetup_PartMatching, RoPartMatching, partMatching)                                       \
    X(RoSetup, HANDLE, RoSetup_Sections, RoSections, sections)                                                   \
    X(RoSetup, DGET, RoSetup_Advanced, RoAdvanced, advanced)                                                     \
    X(RoSetup, DGET, RoSetup_Tracheid, RoTracheid, tracheid)                                                     \
    X(RoSetup, DGET, RoSetup_LayoutGridUsed, kBool, gridUsed)                                                    \
    X(RoSetup, DGET, RoSetup_LayoutGridDirection, kBool, direction.value)                                        \
    X(RoSetup, DGET, RoSetup_LayoutGridDirectionSystemValue, kBool, direction.systemValue)                       \
    X(RoSetup, DGET, RoSetup_LayoutGridColumn, k32s, column.value)                                               \
    X(RoSetup, DGET, RoSetup_LayoutGridColumnSystemValue, k32s, column.systemValue)                              \
    X(RoSetup, DGET, RoSetup_LayoutGridRow, k32s, row.value)                                                     \
    X(RoSetup, DGET, RoSetup_LayoutGridRowSystemValue, k32s, row.systemValue)                                    \
    X(RoSetup, DGET, RoSetup_LayoutMultiplexingBank, k32u, multiplexingBank.value)                               \
    X(RoSetup, DGET, RoSetup_LayoutMultiplexingBankSystemValue, k32u, multiplexingBank.systemValue)              \
    X(RoSetup, DGET, RoSetup_LayoutMultiplexingBankUsed, kBool, multiplexingBank.enabled)                        \
    X(RoSetup, DSET, RoSetup_SetLayoutGridDirection, kBool, direction.value, kOK)                                \
    X(RoSetup, DSET, RoSetup_SetLayoutGridColumn, k32s, column.value, kOK)                                       \
    X(RoSetup, DSET, RoSetup_SetLayoutGridRow, k32s, row.value, kOK)                                             \
    X(RoSetup, DSET, RoSetup_SetLayoutMultiplexingBank, k32u, multiplexingBank.value, kOK)                       \
    xRO_SETUP_DEVICE_RANGE(X, exposure, RoSetup_SetExposure, RoSetup_Exposure, RoSetup_ExposureLimitMin,         \
                           RoSetup_ExposureLimitMax)                                                             \
    X(RoSetup, DSET, RoSetup_SetExposureMode, RoExposureMode, exposureMode,                                      \
      RoCheck::OptionB(obj->exposureModeOptions, value))                                                         \
    X(RoSetup, DGET, RoSetup_ExposureMode, RoExposureMode, exposureMode)                                         \
    X(RoSetup, DCOUNT, RoSetup_ExposureModeOptionCount, kSize, exposureModeOptions)                              \
    X(RoSetup, DAT, RoSetup_ExposureModeOptionAt, RoExposureMode, exposureModeOptions)                           \
    X(RoSetup, DGET, RoSetup_ExposureStepCount, kSize, exposureStepCount)                                        \
    X(RoSetup, DSET, RoSetup_SetDynamicExposureMin, k64f, dynamicExposureMin,                                    \
      RoCheck::Within(sensor, obj->exposure, value))                                                             \
    X(RoSetup, DGET, RoSetup_DynamicExposureMin, k64f, dynamicExposureMin)                                       \
    X(RoSetup, DSET, RoSetup_SetDynamicExposureMax, k64f, dynamicExposureMax,                                    \
      RoCheck::Within(sensor, obj->exposure, value))                                                             \
    X(RoSetup, DGET, RoSetup_DynamicExposureMax, k64f, dynamicExposureMax)                                       \
    X(RoSetup, DSET, RoSetup_SetIntensityStepIndex, kSize, intensityStepIndex,                                   \
      (value < RoSetup_ExposureStepCount(object, role)) ? kOK : kERROR_STATE)                                    \
    X(RoSetup, DGET, RoSetup_IntensityStepIndex, kSize, intensityStepIndex)                                      \
    X(RoSetup, DSET, RoSetup_SetIntensitySource, RoIntensitySource, intensitySource,                             \
      RoCheck::OptionB(obj->intensitySourceOptions, value))                                                      \
    X(RoSetup, DGET, RoSetup_IntensitySource, RoIntensitySource, intensitySource)                                \
    X(RoSetup, DCOUNT, RoSetup_IntensitySourceOptionCount, kSize, intensitySourceOptions)                        \
    X(RoSetup, DAT, RoSetup_IntensitySourceOptionAt, RoIntensitySource, intensitySourceOptions)                  \
    X(RoSetup, DSET, RoSetup_SetIntensityMode, RoIntensityMode, intensityMode, kOK)                              \
    X(RoSetup, DGET, RoSetup_IntensityMode, RoIntensityMode, intensityMode)                                      \
    X(RoSetup, DGET, RoSetup_IntensityModeUsed, kBool, intensityModeAvail)                                       \
    X(RoSetup, DSET, RoSetup_SetPatternSequenceType, RoPatternSequenceType, patternSequenceType,                 \
      RoCheck::OptionB(obj->patternSequenceTypeOptions, value))                                                  \
    X(RoSetup, DGET, RoSetup_PatternSequenceType, RoPatternSequenceType, patternSequenceType)                    \
    X(RoSetup, DGET, RoSetup_PatternSequenceTypeUsed, kBool, patternSequenceTypeUsed)                            \
    X(RoSetup, DCOUNT, RoSetup_PatternSequenceTypeOptionCount, kSize, patternSequenceTypeOptions)                \
    X(RoSetup, DAT, RoSetup_PatternSequenceTypeOptionAt, RoPatternSequenceType, patternSequenceTypeOptions)      \
    X(RoSetup, DGET, RoSetup_PatternSequenceCount, kSize, patternSequenceCount)                                  \
    X(RoSetup, DSET, RoSetup_SetPatternSequenceIndex, k32u, patternSequenceIndex,                                \
      (RoSensor_SyncConfig(sensor), value > obj->patternSequenceIndexMax ? kERROR_PARAMETER : kOK))              \
    X(RoSetup, DGET, RoSetup_PatternSequenceIndex, k32u, patternSequenceIndex)                                   \
    X(RoSetup, DGET, RoSetup_PatternSequenceIndexUsed, kBool, patternSequenceIndexUsed)                          \
    X(RoSetup, DGET, RoSetup_PatternSequenceIndexMin, k32u, patternSequenceIndexMin)                             \
    X(RoSetup, DGET, RoSetup_PatternSequenceIndexMax, k32u, patternSequenceIndexMax)                             \
    X(RoSetup, DGET, RoSetup_TransformedDataRegionX, k64f, transformedDataRegion.x)                              \
    X(RoSetup, DGET, RoSetup_TransformedDataRegionY, k64f, transformedDataRegion.y)                              \
    X(RoSetup, DGET, RoSetup_TransformedDataRegionZ, k64f, transformedDataRegion.z)                              \
    X(RoSetup, DGET, RoSetup_TransformedDataRegionWidth, k64f, transformedDataRegion.width)                      \
    X(RoSetup, DGET, RoSetup_TransformedDataRegionLength, k64f, transformedDataRegion.length)                    \
    X(RoSetup, DGET, RoSetup_TransformedDataRegionHeight, k64f, transformedDataRegion.height)                    \
    xRO_SETUP_DEVICE_RANGE(X, activeArea.x, RoSetup_SetActiveAreaX, RoSetup_ActiveAreaX, RoSetup_ActiveAreaXLimitMin, \
                           RoSetup_ActiveAreaXLimitMax)                                                          \
    xRO_SETUP_DEVICE_RANGE(X, activeArea.y, RoSetup_SetActiveAreaY, RoSetup_ActiveAreaY, RoSetup_ActiveAreaYLimitMin, \
                           RoSetup_ActiveAreaYLimitMax)                                                          \
    xRO_SETUP_DEVICE_RANGE(X, activeArea.z, RoSetup_SetActiveAreaZ, RoSetup_ActiveAreaZ, RoSetup_ActiveAreaZLimitMin, \
                           RoSetup_ActiveAreaZLimitMax)                                                          \
    xRO_SETUP_DEVICE_RANGE(X, activeArea.width, RoSetup_SetActiveAreaWidth, RoSetup_ActiveAreaWidth,             \
                           RoSetup_ActiveAreaWidthLimitMin, RoSetup_ActiveAreaWidthLimitMax)                     \
    xRO_SETUP_DEVICE_RANGE(X, activeArea.length, RoSetup_SetActiveAreaLength, RoSetup_ActiveAreaLength,          \
                           RoSetup_ActiveAreaLengthLimitMin, RoSetup_ActiveAreaLengthLimitMax)                   \
    xRO_SETUP_DEVICE_RANGE(X, activeArea.height, RoSetup_SetActiveAreaHeight, RoSetup_ActiveAreaHeight,          \
                           RoSetup_ActiveAreaHeightLimitMin, RoSetup_ActiveAreaHeightLimitMax)                   \
    xRO_SETUP_SUBSAMPLING(X, x, RoSetup_SetXSubsampling, RoSetup_XSubsampling, RoSetup_XSubsamplingSystemValue,  \
                          RoSetup_XSubsamplingUsed, RoSetup_XSubsamplingOptionCount,                             \
                          RoSetup_SetXSubsamplingDefaultEnabled, RoSetup_XSubsamplingDefaultEnabled,             \
                          RoSetup_XSubsamplingDefaultEnabledUsed)                                                \
    xRO_SETUP_SUBSAMPLING(X, z, RoSetup_SetZSubsampling, RoSetup_ZSubsampling, RoSetup_ZSubsamplingSystemValue,  \
                          RoSetup_ZSubsamplingUsed, RoSetup_ZSubsamplingOptionCount,                             \
                          RoSetup_SetZSubsamplingDefaultEnabled, RoSetup_ZSubsamplingDefaultEnabled,             \
                          RoSetup_ZSubsamplingDefaultEnabledUsed)                                                \
    xRO_SETUP_DEVICE_RANGE(X, spacingInterval, RoSetup_SetSpacingInterval, RoSetup_SpacingInterval,              \
                           RoSetup_SpacingIntervalLimitMin, RoSetup_SpacingIntervalLimitMax)                     \
    X(RoSetup, DGET, RoSetup_SpacingIntervalSystemValue, k64f, spacingInterval.systemValue)                      \
    X(RoSetup, DGET, RoSetup_SpacingIntervalUsed, kBool, spacingInterval.enabled)                                \
    X(RoSetup, DSET, RoSetup_SetSpacingIntervalType, RoSpacingIntervalType, spacingIntervalType.value, kOK)      \
    X(RoSetup, DGET, RoSetup_SpacingIntervalType, RoSpacingIntervalType, spacingIntervalType.value)              \
    X(RoSetup, DGET, RoSetup_SpacingIntervalTypeUsed, kBool, spacingIntervalType.enabled)                        \
    X(RoSetup, DGET, RoSetup_XSpacingCount, k32u, xSpacingCount)                                                 \
    X(RoSetup, DGET, RoSetup_YSpacingCount, k32u, ySpacingCount)                                                 \
    X(RoSetup, DGET, RoSetup_FrontCameraX, k32u, frontCamera.x)                                                  \
    X(RoSetup, DGET, RoSetup_FrontCameraY, k32u, frontCamera.y)                                                  \
    X(RoSetup, DGET, RoSetup_FrontCameraWidth, k32u, frontCamera.width)                                          \
    X(RoSetup, DGET, RoSetup_FrontCameraHeight, k32u, frontCamera.height)                                        \
    X(RoSetup, DGET, RoSetup_BackCameraX, k32u, backCamera.x)                                                    \
    X(RoSetup, DGET, RoSetup_BackCameraY, k32u, backCamera.y)                                                    \
    X(RoSetup, DGET, RoSetup_BackCameraWidth, k32u, backCamera.width)                                            \
    X(RoSetup, DGET, RoSetup_BackCameraHeight, k32u, backCamera.height)                                          \
    X(RoSetup, DGET, RoSetup_BackCameraUsed, k32u, backCameraUsed)                                               \
    X(RoSetup, DSET, RoSetup_EnableTracking, kBool, tracking.enabled, kOK)                                       \
    X(RoSetup, DGET, RoSetup_TrackingEnabled, kBool, tracking.enabled)                                           \
    X(RoSetup, DGET, RoSetup_TrackingUsed, kBool, tracking.used)                                                 \
    xRO_SETUP_DEVICE_RANGE(X, tracking.trackingAreaHeight, RoSetup_SetTrackingAreaHeight, RoSetup_TrackingAreaHeight, \
                           RoSetup_TrackingAreaHeightLimitMin, RoSetup_TrackingAreaHeightLimitMax)               \
    X(RoSetup, DSET, RoSetup_SetTrackingSearchThreshold, k64f, tracking.searchThreshold,                         \
      RoCheck::WithinHeld<k64f>(0.0, 100.0, value))                                                              \
    X(RoSetup, DGET, RoSetup_TrackingSearchThreshold, k64f, tracking.searchThreshold)                            \
    X(RoSetup, DSET, RoSetup_EnableIndependentExposures, kBool, independentExposures.enabled, kOK)               \
    X(RoSetup, DGET, RoSetup_IndependentExposuresEnabled, kBool, independentExposures.enabled)                   \
    X(RoSetup, DGET, RoSetup_IndependentExposuresUsed, kBool, independentExposures.used)                         \
    xRO_SETUP_DEVICE_RANGE(X, independentExposures.frontCameraExposure, RoSetup_SetFrontCameraExposure,          \
                           RoSetup_FrontCameraExposure, RoSetup_FrontCameraExposureLimitMin,                     \
                           RoSetup_FrontCameraExposureLimitMax)                                                  \
    xRO_SETUP_DEVICE_RANGE(X, independentExposures.backCameraExposure, RoSetup_SetBackCameraExposure,            \
                           RoSetup_BackCameraExposure, RoSetup_BackCameraExposureLimitMin,                       \
                           RoSetup_BackCameraExposureLimitMax)                                                   \
    X(RoSetup, DGET, RoSetup_IsEnhancedSurfaceFlatnessFilterSupported, kBool, preFilter.used)                    \
    X(RoSetup, DSET, RoSetup_EnableEnhancedSurfaceFlatnessFilter, kBool, preFilter.enabled, kOK)                 \
    X(RoSetup, DGET, RoSetup_EnhancedSurfaceFlatnessFilterEnabled, kBool, preFilter.enabled)                     \
    X(RoSetup, DGET, RoSetup_EnhancedSurfaceFlatnessFilterType, RoPreFilterType, preFilter.type)                 \
    X(RoSetup, DGET, RoSetup_EnhancedSurfaceFlatnessFilterLength, RoPreFilterLengthOption, preFilter.length)     \
    X(RoSetup, DGET, RoSetup_EnhancedSurfaceFlatnessFilterCoefficients, k64f*, preFilter.coefficients)           \
    X(RoSetup, DFIELD, RoSetup_EnhancedSurfaceFlatnessFilterCoefficientMinValue, k64f, preFilter.coefficientValueMin) \
    X(RoSetup, DFIELD, RoSetup_EnhancedSurfaceFlatnessFilterCoefficientMaxValue, k64f, preFilter.coefficientValueMax) \
    X(RoSetup, DFIELD, RoSetup_EnhancedSurfaceFlatnessFilterCoefficientsExpectedSum, k64f,                       \
      preFilter.coefficientsExpectedSum)

/* Expands the table into prototypes. They must all be known before RoSetupAccessors.cpp expands
   the bodies, since a check may call an accessor whose row comes later: RoSetup_SetBarHoleCount
   asks RoSetup_BarHoleCountUsed, which stands three rows below it. Thanks to this the order of the
   rows is free. A new row needs no prototype of its own, but a changed name or type in a row
   changes the public function here and its body together. */
RO_SETUP_ACCESSORS(RO_ACCESSOR_DECLARE)

/* The rules of their own. */
kStatus RoSetup_EnableFlickerFreeMode(RoSetup setup, kBool enable);
/* The limits are inclusive at both ends. Setting a rate below the maximum also changes
   RoSetup_MaxFrameRateEnabled to false, while setting exactly the maximum leaves that mode as it
   was. With limits 100 and 5000, a rate of 5000 is stored with the mode untouched, 4999 is stored
   after the mode is switched off, and 5001 is refused with both the rate and the mode unchanged.
   The table holds only the getter and the limit getters of this field, because a plain range row
   could not switch the mode. */
kStatus RoSetup_SetFrameRate(RoSetup setup, k64f frameRate);
/* Steps can only be appended, never replaced or inserted. To change a sequence, call
   RoSetup_ClearExposureSteps and add the steps again in order; the first one added is index 0 for
   RoSetup_ExposureStepAt and for RoSetup_SetIntensityStepIndex. Each exposure must lie within
   RoSetup_ExposureLimitMin and RoSetup_ExposureLimitMax, both included, and a refused one leaves
   the steps as they were. Without a device the result is kERROR_PARAMETER, which differs from the
   kERROR of a full sequence. */
kStatus RoSetup_AddExposureStep(RoSetup setup, RoRole role, k64f exposure);
/* Leaves the device without steps and marks the configuration modified, even when there were none.
   The intensity step index is a separate field and is not reset here. While no step exists,
   RoSetup_SetIntensityStepIndex refuses every index with kERROR_STATE, so the order is to clear,
   add the new steps, and then choose the intensity step. */
kStatus RoSetup_ClearExposureSteps(RoSetup setup, RoRole role);
/* The step at the index (an index past the count: the assertion hook, 0). */
k64f RoSetup_ExposureStepAt(RoSetup setup, RoRole role, kSize index);
/* The option at the index; 0xFFFFFFFF at or past the count. */
k32u RoSetup_XSubsamplingOptionAt(RoSetup setup, RoRole role, kSize index);
/* The z counterpart of the function above, reading the node's own z options and count. Valid
   indexes run from 0 to RoSetup_ZSubsamplingOptionCount - 1. The two special results mean
   different things: 0xFFFFFFFF says that the device exists but has no option at that index, 0 that
   there is no device. The values given are the ones RoSetup_SetZSubsampling accepts, since it
   tests against the same array after a sync of its own. */
k32u RoSetup_ZSubsamplingOptionAt(RoSetup setup, RoRole role, kSize index);
/* The same object as RoSetup_Advanced. */
RoMaterial RoSetup_Material(RoSetup setup, RoRole role);

/* Appends a copy of the corner; the list takes over its device list (the caller must not free it). */
kStatus RoSetup_AddPolygonCorner(RoSetup setup, RoPolygonCornerParameters corner);
/* A corner at (pointx, pointz) seen by the devices of the comma-separated text (empty pieces skipped, a piece
   that is not a number 0). */
kStatus RoSetup_AddPolygonCornerParams(RoSetup setup, k64f pointx, k64f pointz, const kChar* devices);
/* Syncs first; a setup that is not valid gives 0, the same as an empty polygon.
   RoSetup_PolygonCornerAt syncs again on its own, so in a loop over both the list may be read anew
   between calls, and a null corner has to be expected even for an index below this count. Corners
   keep the order in which they were appended. */
kSize RoSetup_PolygonCornerCount(RoSetup setup);
/* The corner inside the list (valid until the list changes); an index past the count: the hook, null. */
RoPolygonCornerParameters* RoSetup_PolygonCornerAt(RoSetup setup, kSize index);

/* The built-in filter of that type and length: both offered, never the custom type; else kERROR_PARAMETER. */
kStatus RoSetup_SelectBuiltInEnhancedSurfaceFlatnessFilter(RoSetup setup, RoRole role, RoPreFilterType type,
                                                           RoPreFilterLengthOption length);
/* Each of the first count values within the coefficient limits (inclusive) and their sum, in array order,
   nearly the expected sum. */
kBool RoSetup_IsEnhancedSurfaceFlatnessFilterCoefficientsValid(RoSetup setup, RoRole role, const k64f* coefficientsArray,
                                                              kSize numCoefficients);
/* Switches the device's prefilter to the custom type without touching its length or coefficients.
   If the type is already custom the result is kOK and nothing is marked. Otherwise the change is
   synchronised at once, which may read the node's other settings again; values meant to go with
   the custom type should therefore be stored after this call, as
   RoSetup_SelectCustomEnhancedSurfaceFlatnessFilter does. That function makes this call itself, so
   callers with coefficients at hand need only that one. */
kStatus RoSetup_SelectCustomEnhancedSurfaceFlatnessFilterMode(RoSetup setup, RoRole role);
/* The custom filter with `length` coefficients (offered, at most 13, valid), after the custom mode. */
kStatus RoSetup_SelectCustomEnhancedSurfaceFlatnessFilter(RoSetup setup, RoRole role, RoPreFilterLengthOption length,
                                                          const k64f* coefficientsArray);

/* Closes the block that kBeginHeader opened; further prototypes belong between the two. */
kEndHeader()

#endif
