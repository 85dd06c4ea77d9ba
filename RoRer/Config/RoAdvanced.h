/*
 * RoAdvanced: a device's advanced acquisition settings ("Material" of a setup device): material type, spot
 * detection (threshold, widths, selection, continuity and translucent sorting), camera gains, HDR mode and
 * parameter, dynamic exposure, gamma, sensitivity compensation, surface encoding and phase filter, contrast
 * threshold, and the intensity compatibility mode of the device element ("IntensityCompatibilityModeEnabled").
 * RoMaterial is its older name: the same object, and each RoMaterial_ operation calls the RoAdvanced_ one.
 *
 * Reading: "used" with "readonly" counts as used only when not read-only; an option list is refilled only
 * when its "options" is there (at most 255 characters, else kERROR_INCOMPLETE); a missing required element
 * is kERROR_PARAMETER. "HDRParameters" keeps the first number of its list (count 1, or 0 when none reads).
 * Writing: every child as text, whatever was read; "HDRParameters" "%lf", or empty with no parameter.
 *
 * Setters are checked (ready state, cache) against the limits held after the cache, both included, a NaN
 * refused; the threading mode must be offered (an empty list refuses every mode); the spot selection is not
 * held to its options. Three do without the ready-state test and the cache:
 *   - RoAdvanced_SetHdrMode: an offered mode (compared as unsigned), stored and marked;
 *   - RoAdvanced_SetIntensityCompatibilityMode: kERROR_STATE while the mode is not used; stored and marked;
 *   - RoAdvanced_SetHdrParameters: kERROR_PARAMETER when value - epsilon is below the value minimum or value +
 *     epsilon above the maximum, else the value clamped into them is stored WITHOUT marking the configuration
 *     modified: it reaches the sensor only with the next write that another change causes.
 * One HDR parameter is kept. Index 0 is held to the count limits as their unsigned difference; any other index
 * reads 0.0 and is refused by the setter (kERROR_PARAMETER), whatever the count limits.
 */
#ifndef RO_RER_CONFIG_RO_ADVANCED_H
#define RO_RER_CONFIG_RO_ADVANCED_H

#include <RoRer/Config/RoAccessors.h>
#include <RoRer/Config/RoRemembered.h>

kBeginHeader()

typedef kObject RoAdvanced;
typedef kObject RoMaterial;

typedef struct RoAdvancedClass
{
    kObjectClass base;
    kObject sensor;
    RoRemembered remembered; /* xml, xmlItem: the "Material" element last read */
    RoAdvancedType type;
    RoAdvancedType typeSystemValue;
    kBool typeUsed;
    RoElement32u spotThreshold;
    RoElement32u spotWidthMax;
    RoElement32u spotWidthMin;
    RoElement32u widthThreshold;
    RoElement32u spotSumMin;
    RoElement32u sobelEdgeWindow;
    RoSpotSelectionType spotSelectionType;
    RoSpotSelectionType systemSpotSelectionType;
    kBool spotSelectionTypeUsed;
    kArrayList spotSelectionTypeOptions; /* RoSpotSelectionType */
    k32u spotContinuitySortingMinimumSegmentSize;
    k32u spotContinuitySortingSearchWindowX;
    k32u spotContinuitySortingSearchWindowY;
    RoElement32u spotTranslucentSortingOpaqueWidth;
    RoElement32u spotTranslucentSortingTranslucentWidth;
    RoElement32u spotTranslucentSortingMinLength;
    RoElement32s spotTranslucentSortingThreadingMode;
    kArrayList spotTranslucentSortingThreadingModeOptions; /* RoTranslucentThreadingMode */
    RoElement64f cameraGainAnalog;
    RoElement64f cameraGainDigital;
    RoHdrMode hdrMode;
    kBool hdrModeUsed;
    kArrayList hdrModeOptions; /* k32u */
    k64f hdrParameters[1];
    kSize hdrParametersCount;
    kBool hdrParametersUsed;
    k64f hdrParametersValueMin;
    k64f hdrParametersValueMax;
    k32u hdrParametersCountMin;
    k32u hdrParametersCountMax;
    RoElement64f dynamicSensitivity;
    RoElement32u dynamicThreshold;
    RoElement32u gammaType;
    RoElementBool sensitivityCompensationEnabled;
    RoElement32u encoding;
    RoSurfacePhaseFilter phaseFilter;
    RoElement32u contrastThreshold;
    RoElementBool famCCompatibilityMode; /* value: the mode; enabled: it is used */
} RoAdvancedClass;

RO_DECLARE_CLASS(RoAdvanced, kObject)

kStatus RoAdvanced_Construct(RoAdvanced* advanced, kObject sensor, kAlloc allocator);
kStatus RoAdvanced_Init(RoAdvanced advanced, kType type, kObject sensor, kAlloc alloc);
kStatus RoAdvanced_VRelease(RoAdvanced advanced);

/* "Material": the type, then the spot, camera and dynamic exposure settings, then the optional trailing ones. */
kStatus RoAdvanced_Read(RoAdvanced advanced, kXml xml, kXmlItem item);
kStatus RoAdvanced_ReadSpotSettings(RoAdvanced advanced, kXml xml, kXmlItem item);
kStatus RoAdvanced_ReadCameraSettings(RoAdvanced advanced, kXml xml, kXmlItem item);
kStatus RoAdvanced_ReadDynamicExposureSettings(RoAdvanced advanced, kXml xml, kXmlItem item);
/* A tunable spot parameter: when its child is there, text, "used" (read-only rule), "min" and "max". */
kStatus RoAdvanced_ReadTunableParams(RoAdvanced advanced, const kChar* paramStr, RoElement32u* element, kXml xml,
                                     kXmlItem item);
kStatus RoAdvanced_Write(RoAdvanced advanced, kXml xml, kXmlItem item);
kStatus RoAdvanced_WriteSpotSettings(RoAdvanced advanced, kXml xml, kXmlItem item);
kStatus RoAdvanced_WriteCameraSettings(RoAdvanced advanced, kXml xml, kXmlItem item);
kStatus RoAdvanced_WriteDynamicExposureSettings(RoAdvanced advanced, kXml xml, kXmlItem item);
/* The device's "IntensityCompatibilityModeEnabled" (item): its text and "used", both required. */
kStatus RoAdvanced_ReadIntensityCompatibility(RoAdvanced advanced, kXml xml, kXmlItem item);

/* A setting with limits, used flag and system value: its setter (checked, held to the limits), getter, limit
   getters, availability getter and system-value getter, named after NAME. */
#define xRO_ADVANCED_RANGE(X, NAME, TYPE, FIELD)                                                                 \
    X(RoAdvanced, SET, RoAdvanced_Set##NAME, TYPE, FIELD.value,                                                  \
      RoCheck::WithinHeld<TYPE>(obj->FIELD.min, obj->FIELD.max, value))                                          \
    X(RoAdvanced, GET, RoAdvanced_##NAME, TYPE, FIELD.value)                                                     \
    X(RoAdvanced, GET, RoAdvanced_##NAME##LimitMin, TYPE, FIELD.min)                                             \
    X(RoAdvanced, GET, RoAdvanced_##NAME##LimitMax, TYPE, FIELD.max)                                             \
    X(RoAdvanced, GET, RoAdvanced_Is##NAME##Used, kBool, FIELD.enabled)                                          \
    X(RoAdvanced, GET, RoAdvanced_##NAME##SystemValue, TYPE, FIELD.systemValue)

/* A setting with used flag and system value, set without a check. */
#define xRO_ADVANCED_PLAIN(X, SETTER, NAME, TYPE, FIELD)                                                         \
    X(RoAdvanced, SET, RoAdvanced_##SETTER, TYPE, FIELD.value, kOK)                                              \
    X(RoAdvanced, GET, RoAdvanced_##NAME, TYPE, FIELD.value)                                                     \
    X(RoAdvanced, GET, RoAdvanced_Is##NAME##Used, kBool, FIELD.enabled)                                          \
    X(RoAdvanced, GET, RoAdvanced_##NAME##SystemValue, TYPE, FIELD.systemValue)

#define RO_ADVANCED_ACCESSORS(X)                                                                                 \
    X(RoAdvanced, SET, RoAdvanced_SetType, RoAdvancedType, type, kOK)                                            \
    X(RoAdvanced, GET, RoAdvanced_Type, RoAdvancedType, type)                                                    \
    X(RoAdvanced, GET, RoAdvanced_TypeSystemValue, RoAdvancedType, typeSystemValue)                              \
    X(RoAdvanced, GET, RoAdvanced_IsTypeUsed, kBool, typeUsed)                                                   \
    xRO_ADVANCED_RANGE(X, SpotThreshold, k32u, spotThreshold)                                                    \
    xRO_ADVANCED_RANGE(X, SpotWidthMax, k32u, spotWidthMax)                                                      \
    X(RoAdvanced, SET, RoAdvanced_SetSpotSelectionType, RoSpotSelectionType, spotSelectionType, kOK)             \
    X(RoAdvanced, GET, RoAdvanced_SpotSelectionType, RoSpotSelectionType, spotSelectionType)                     \
    X(RoAdvanced, GET, RoAdvanced_IsSpotSelectionTypeUsed, kBool, spotSelectionTypeUsed)                         \
    X(RoAdvanced, GET, RoAdvanced_SpotSelectionTypeSystemValue, RoSpotSelectionType, systemSpotSelectionType)    \
    X(RoAdvanced, COUNT, RoAdvanced_SpotSelectionTypeOptionCount, kSize, spotSelectionTypeOptions)               \
    X(RoAdvanced, AT, RoAdvanced_SpotSelectionTypeOptionAt, RoSpotSelectionType, spotSelectionTypeOptions)       \
    X(RoAdvanced, SET, RoAdvanced_SetSpotContinuityMinimumSegmentSize, k32u,                                     \
      spotContinuitySortingMinimumSegmentSize, kOK)                                                              \
    X(RoAdvanced, GET, RoAdvanced_SpotContinuityMinimumSegmentSize, k32u, spotContinuitySortingMinimumSegmentSize) \
    X(RoAdvanced, SET, RoAdvanced_SetSpotContinuitySearchWindowX, k32u, spotContinuitySortingSearchWindowX, kOK) \
    X(RoAdvanced, GET, RoAdvanced_SpotContinuitySearchWindowX, k32u, spotContinuitySortingSearchWindowX)         \
    X(RoAdvanced, SET, RoAdvanced_SetSpotContinuitySearchWindowY, k32u, spotContinuitySortingSearchWindowY, kOK) \
    X(RoAdvanced, GET, RoAdvanced_SpotContinuitySearchWindowY, k32u, spotContinuitySortingSearchWindowY)         \
    xRO_ADVANCED_RANGE(X, SpotTranslucentOpaqueWidth, k32u, spotTranslucentSortingOpaqueWidth)                   \
    xRO_ADVANCED_RANGE(X, SpotTranslucentTranslucentWidth, k32u, spotTranslucentSortingTranslucentWidth)         \
    xRO_ADVANCED_RANGE(X, SpotTranslucentMinimumLength, k32u, spotTranslucentSortingMinLength)                   \
    X(RoAdvanced, SET, RoAdvanced_SetSpotTranslucentThreadingMode, RoTranslucentThreadingMode,                   \
      spotTranslucentSortingThreadingMode.value,                                                                 \
      RoCheck::OptionA(obj->spotTranslucentSortingThreadingModeOptions, value))                                  \
    X(RoAdvanced, GET, RoAdvanced_SpotTranslucentThreadingMode, RoTranslucentThreadingMode,                      \
      spotTranslucentSortingThreadingMode.value)                                                                 \
    X(RoAdvanced, GET, RoAdvanced_IsSpotTranslucentThreadingModeUsed, kBool,                                     \
      spotTranslucentSortingThreadingMode.enabled)                                                               \
    X(RoAdvanced, GET, RoAdvanced_SpotTranslucentThreadingModeSystemValue, RoTranslucentThreadingMode,           \
      spotTranslucentSortingThreadingMode.systemValue)                                                           \
    X(RoAdvanced, COUNT, RoAdvanced_SpotTranslucentThreadingModeOptionCount, kSize,                              \
      spotTranslucentSortingThreadingModeOptions)                                                                \
    X(RoAdvanced, AT, RoAdvanced_SpotTranslucentThreadingModeOptionAt, RoTranslucentThreadingMode,               \
      spotTranslucentSortingThreadingModeOptions)                                                                \
    xRO_ADVANCED_RANGE(X, CameraGainAnalog, k64f, cameraGainAnalog)                                              \
    xRO_ADVANCED_RANGE(X, CameraGainDigital, k64f, cameraGainDigital)                                            \
    X(RoAdvanced, VSET, RoAdvanced_SetHdrMode, RoHdrMode, hdrMode, RoCheck::OptionA(obj->hdrModeOptions, (k32u)value)) \
    X(RoAdvanced, GET, RoAdvanced_HdrMode, RoHdrMode, hdrMode)                                                   \
    X(RoAdvanced, GET, RoAdvanced_IsHdrModeUsed, kBool, hdrModeUsed)                                             \
    X(RoAdvanced, COUNT, RoAdvanced_HdrModeOptionCount, kSize, hdrModeOptions)                                   \
    X(RoAdvanced, GET, RoAdvanced_IsHdrParametersUsed, kBool, hdrParametersUsed)                                 \
    X(RoAdvanced, GET, RoAdvanced_HdrParametersCount, kSize, hdrParametersCount)                                 \
    X(RoAdvanced, GET, RoAdvanced_HdrParametersCountMin, kSize, hdrParametersCountMin)                           \
    X(RoAdvanced, GET, RoAdvanced_HdrParametersCountMax, kSize, hdrParametersCountMax)                           \
    X(RoAdvanced, GET, RoAdvanced_HdrParametersValueMin, k64f, hdrParametersValueMin)                            \
    X(RoAdvanced, GET, RoAdvanced_HdrParametersValueMax, k64f, hdrParametersValueMax)                            \
    xRO_ADVANCED_RANGE(X, DynamicSensitivity, k64f, dynamicSensitivity)                                          \
    xRO_ADVANCED_RANGE(X, DynamicThreshold, k32u, dynamicThreshold)                                              \
    xRO_ADVANCED_PLAIN(X, SetGammaType, GammaType, RoGammaType, gammaType)                                       \
    xRO_ADVANCED_PLAIN(X, EnableSensitivityCompensation, SensitivityCompensationEnabled, kBool,                  \
                       sensitivityCompensationEnabled)                                                           \
    xRO_ADVANCED_PLAIN(X, SetSurfaceEncoding, SurfaceEncoding, RoSurfaceEncoding, encoding)                      \
    X(RoAdvanced, SET, RoAdvanced_SetSurfacePhaseFilter, RoSurfacePhaseFilter, phaseFilter, kOK)                 \
    X(RoAdvanced, GET, RoAdvanced_SurfacePhaseFilter, RoSurfacePhaseFilter, phaseFilter)                         \
    xRO_ADVANCED_RANGE(X, ContrastThreshold, k32u, contrastThreshold)                                            \
    X(RoAdvanced, VSET, RoAdvanced_SetIntensityCompatibilityMode, kBool, famCCompatibilityMode.value,            \
      RoCheck::Available(obj->famCCompatibilityMode.enabled, kERROR_STATE))                                      \
    X(RoAdvanced, GET, RoAdvanced_IntensityCompatibilityMode, kBool, famCCompatibilityMode.value)                \
    X(RoAdvanced, GET, RoAdvanced_IntensityCompatibilityModeEnabled, kBool, famCCompatibilityMode.enabled)

RO_ADVANCED_ACCESSORS(RO_ACCESSOR_DECLARE)

/* HDR parameter at index: synchronised; 0.0 past the count limits' difference or past the one kept. */
k64f RoAdvanced_HdrParameters(RoAdvanced advanced, k32u index);
kStatus RoAdvanced_SetHdrParameters(RoAdvanced advanced, k32u index, k64f value);

/* The older names: X(FORM, SUFFIX, TYPE), RoMaterial_SUFFIX calling RoAdvanced_SUFFIX. */
#define xRO_MATERIAL_RANGE(X, NAME, TYPE)                                                                        \
    X(SET, Set##NAME, TYPE)                                                                                      \
    X(GET, NAME, TYPE)                                                                                           \
    X(GET, NAME##LimitMin, TYPE)                                                                                 \
    X(GET, NAME##LimitMax, TYPE)                                                                                 \
    X(GET, Is##NAME##Used, kBool)                                                                                \
    X(GET, NAME##SystemValue, TYPE)

#define RO_MATERIAL_FORWARDERS(X)                                                                                \
    X(SET, SetType, RoMaterialType)                                                                              \
    X(GET, Type, RoMaterialType)                                                                                 \
    X(GET, TypeSystemValue, RoAdvancedType)                                                                      \
    X(GET, IsTypeUsed, kBool)                                                                                    \
    xRO_MATERIAL_RANGE(X, SpotThreshold, k32u)                                                                   \
    xRO_MATERIAL_RANGE(X, SpotWidthMax, k32u)                                                                    \
    X(SET, SetSpotSelectionType, RoSpotSelectionType)                                                            \
    X(GET, SpotSelectionType, RoSpotSelectionType)                                                               \
    X(GET, IsSpotSelectionTypeUsed, kBool)                                                                       \
    X(GET, SpotSelectionTypeSystemValue, RoSpotSelectionType)                                                    \
    X(COUNT, SpotSelectionTypeOptionCount, kSize)                                                                \
    X(AT, SpotSelectionTypeOptionAt, RoSpotSelectionType)                                                        \
    xRO_MATERIAL_RANGE(X, CameraGainAnalog, k64f)                                                                \
    xRO_MATERIAL_RANGE(X, CameraGainDigital, k64f)                                                               \
    xRO_MATERIAL_RANGE(X, DynamicSensitivity, k64f)                                                              \
    xRO_MATERIAL_RANGE(X, DynamicThreshold, k32u)                                                                \
    X(SET, SetGammaType, RoGammaType)                                                                            \
    X(GET, GammaType, RoGammaType)                                                                               \
    X(GET, IsGammaTypeUsed, kBool)                                                                               \
    X(GET, GammaTypeSystemValue, RoGammaType)                                                                    \
    X(SET, EnableSensitivityCompensation, kBool)                                                                 \
    X(GET, SensitivityCompensationEnabled, kBool)                                                                \
    X(GET, IsSensitivityCompensationEnabledUsed, kBool)                                                          \
    X(GET, SensitivityCompensationEnabledSystemValue, kBool)

#define xRO_MATERIAL_DECLARE(FORM, SUFFIX, TYPE) xRO_ACCESS_DECLARE_##FORM(RoMaterial, RoMaterial_##SUFFIX, TYPE)
RO_MATERIAL_FORWARDERS(xRO_MATERIAL_DECLARE)

kEndHeader()

#endif
