// Every public name of the configuration and tool model, written out in full (never derived), so that a
// misspelt or missing function fails the build of RoModelNamesTest. Each class adds its names here.
#ifndef RO_RER_TESTS_CONFIG_RO_MODEL_NAMES_H
#define RO_RER_TESTS_CONFIG_RO_MODEL_NAMES_H

// What the model asks of its sensor.
#define RO_MODEL_SENSOR_NAMES(X)                                                                                 \
    X(RoSensor_IsConfigurable)                                                                                   \
    X(RoSensor_ReadInfo)                                                                                         \
    X(RoSensor_SyncConfig)                                                                                       \
    X(RoSensor_FlushConfig)                                                                                      \
    X(RoSensor_CacheConfig)                                                                                      \
    X(RoSensor_ReadConfig)                                                                                       \
    X(RoSensor_WriteConfig)                                                                                      \
    X(RoSensor_SetConfigModified)                                                                                \
    X(RoSensor_ConfigModified)                                                                                   \
    X(RoSensor_ConfigValid)                                                                                      \
    X(RoSensor_ConfigDocumentCount)                                                                              \
    X(RoSensor_SyncTransform)                                                                                    \
    X(RoSensor_SetTransformModified)                                                                             \
    X(RoSensor_SyncPartModels)                                                                                   \
    X(RoSensor_Tools)                                                                                            \
    X(RoSensor_Output)                                                                                           \
    X(RoSensor_Transform)                                                                                        \
    X(RoSensor_AddTool)                                                                                          \
    X(RoSensor_AddMeasurement)

// The element pattern.
#define RO_MODEL_PATTERN_NAMES(X)                                                                                \
    X(RoRemembered_Set)                                                                                          \
    X(RoRemembered_Clear)                                                                                        \
    X(RoRemembered_Item)                                                                                         \
    X(RoRemembered_Child)                                                                                        \
    X(RoRemembered_RequireCurrent)                                                                               \
    X(RoRemembered_Merge)                                                                                        \
    X(RoRemembered_MergeChild)                                                                                   \
    X(RoRows_Element)                                                                                            \
    X(xRoClass_ReleaseOwned)

// The names of the tracheid settings, each handed to X. Entries are separated by white space
// alone, so X must supply its own semicolon or comma. Each line but the last ends in a backslash,
// and a line comment inside the list would swallow every entry after it, because lines are spliced
// before comments are removed. The accessors don't follow one pattern: SetExposure pairs with
// Exposure, ExposureEnabled with EnableExposure, and SetCameraThresholdAt with
// GetCameraThresholdAt, whose Get the exposure getter lacks. That is why a name here must be
// copied from its declaration and not built from its neighbour.
#define RO_MODEL_TRACHEID_NAMES(X)                                                                               \
    X(xxRoTracheid_Register)                                                                                     \
    X(RoTracheid_Construct)                                                                                      \
    X(RoTracheid_Init)                                                                                           \
    X(RoTracheid_VRelease)                                                                                       \
    X(RoTracheid_Read)                                                                                           \
    X(RoTracheid_Write)                                                                                          \
    X(RoTracheid_Used)                                                                                           \
    X(RoTracheid_Exposure)                                                                                       \
    X(RoTracheid_SetExposure)                                                                                    \
    X(RoTracheid_ExposureEnabled)                                                                                \
    X(RoTracheid_EnableExposure)                                                                                 \
    X(RoTracheid_SetCameraThresholdAt)                                                                           \
    X(RoTracheid_GetCameraThresholdAt)

// The transform's 22 names: six for registration, life cycle and reading or writing, then eight
// getter and setter pairs, which are the encoder resolution, the speed, the X, Y and Z offsets and
// the three angles. Each pair is two separate entries, so a getter without its setter, or the
// reverse, is caught. No limit, Used or SystemValue names are listed for these values, unlike
// those of the sections below. An encoder resolution pair also stands in the surface generation's
// list under the RoSurfaceGenerationRotational prefix. Those are different functions, so neither
// pair stands in for the other.
#define RO_MODEL_TRANSFORM_NAMES(X)                                                                              \
    X(xxRoTransform_Register)                                                                                    \
    X(RoTransform_Construct)                                                                                     \
    X(RoTransform_Init)                                                                                          \
    X(RoTransform_VRelease)                                                                                      \
    X(RoTransform_Read)                                                                                          \
    X(RoTransform_Write)                                                                                         \
    X(RoTransform_EncoderResolution)                                                                             \
    X(RoTransform_SetEncoderResolution)                                                                          \
    X(RoTransform_Speed)                                                                                         \
    X(RoTransform_SetSpeed)                                                                                      \
    X(RoTransform_X)                                                                                             \
    X(RoTransform_SetX)                                                                                          \
    X(RoTransform_Y)                                                                                             \
    X(RoTransform_SetY)                                                                                          \
    X(RoTransform_Z)                                                                                             \
    X(RoTransform_SetZ)                                                                                          \
    X(RoTransform_XAngle)                                                                                        \
    X(RoTransform_SetXAngle)                                                                                     \
    X(RoTransform_YAngle)                                                                                        \
    X(RoTransform_SetYAngle)                                                                                     \
    X(RoTransform_ZAngle)                                                                                        \
    X(RoTransform_SetZAngle)

// Two classes whose names differ by one letter: RoSection, a single section with 21 names, and
// RoSections, the collection with 15. Take care with the final s when adding an entry, since a
// name such as Init, Read or Write exists under both prefixes and the wrong one would still build
// while leaving the intended function unchecked. For a section, the id, name, end points and
// spacing interval have setters, the custom spacing switch is turned by an Enable name, and the
// spacing limits and system value are listed as getters only. The collection's X and Y limits
// likewise have no setters.
#define RO_MODEL_SECTION_NAMES(X)                                                                                \
    X(xxRoSection_Register)                                                                                      \
    X(RoSection_Construct)                                                                                       \
    X(RoSection_Init)                                                                                            \
    X(RoSection_VRelease)                                                                                        \
    X(RoSection_Read)                                                                                            \
    X(RoSection_Write)                                                                                           \
    X(RoSection_Id)                                                                                              \
    X(RoSection_SetId)                                                                                           \
    X(RoSection_Name)                                                                                            \
    X(RoSection_SetName)                                                                                         \
    X(RoSection_StartPoint)                                                                                      \
    X(RoSection_SetStartPoint)                                                                                   \
    X(RoSection_EndPoint)                                                                                        \
    X(RoSection_SetEndPoint)                                                                                     \
    X(RoSection_CustomSpacingIntervalEnabled)                                                                    \
    X(RoSection_EnableCustomSpacingInterval)                                                                     \
    X(RoSection_SpacingInterval)                                                                                 \
    X(RoSection_SetSpacingInterval)                                                                              \
    X(RoSection_SpacingIntervalLimitMin)                                                                         \
    X(RoSection_SpacingIntervalLimitMax)                                                                         \
    X(RoSection_SpacingIntervalSystemValue)                                                                      \
    X(xxRoSections_Register)                                                                                     \
    X(RoSections_Construct)                                                                                      \
    X(RoSections_Init)                                                                                           \
    X(RoSections_VRelease)                                                                                       \
    X(RoSections_Read)                                                                                           \
    X(RoSections_Write)                                                                                          \
    X(RoSections_XLimitMin)                                                                                      \
    X(RoSections_XLimitMax)                                                                                      \
    X(RoSections_YLimitMin)                                                                                      \
    X(RoSections_YLimitMax)                                                                                      \
    X(RoSections_SectionCount)                                                                                   \
    X(RoSections_SectionAt)                                                                                      \
    X(RoSections_AddSection)                                                                                     \
    X(RoSections_RemoveSection)                                                                                  \
    X(RoSections_Clear)

// The measurement and feature bases.
#define RO_MODEL_TOOL_BASE_NAMES(X)                                                                              \
    X(RoMeasurement_Construct) X(RoMeasurement_VInit) X(RoMeasurement_Init) X(RoMeasurement_VRelease)           \
    X(RoMeasurement_VRead) X(RoMeasurement_VWrite) X(RoMeasurement_Read) X(RoMeasurement_Write)                 \
    X(RoMeasurement_HasId) X(RoMeasurement_Id) X(RoMeasurement_SetId) X(RoMeasurement_ClearId)                  \
    X(RoMeasurement_Name) X(RoMeasurement_SetName) X(RoMeasurement_Sensor) X(RoMeasurement_SourceTool)          \
    X(RoMeasurement_Type) X(RoMeasurement_Enabled) X(RoMeasurement_Enable) X(RoMeasurement_DecisionMin)         \
    X(RoMeasurement_SetDecisionMin) X(RoMeasurement_DecisionMax) X(RoMeasurement_SetDecisionMax)                \
    X(RoMeasurement_HoldEnabled) X(RoMeasurement_EnableHold) X(RoMeasurement_SmoothingEnabled)                  \
    X(RoMeasurement_EnableSmoothing) X(RoMeasurement_SmoothingWindow) X(RoMeasurement_SetSmoothingWindow)       \
    X(RoMeasurement_Scale) X(RoMeasurement_SetScale) X(RoMeasurement_Offset) X(RoMeasurement_SetOffset)         \
    X(RoMeasurement_XSmoothingPreserveInvalidEnabled) X(RoMeasurement_SetXSmoothingPreserveInvalidEnabled)      \
    X(xxRoMeasurement_Register) X(xxRoMeasurement_Base) X(xxRoMeasurement_BaseName) X(xxRoMeasurement_Cast)      \
    X(xRoMeasurement_CastRaw)                                                                                    \
    X(RoFeature_Construct) X(RoFeature_VInit) X(RoFeature_Init) X(RoFeature_VRelease) X(RoFeature_VRead)        \
    X(RoFeature_VWrite) X(RoFeature_Read) X(RoFeature_Write) X(RoFeature_HasId) X(RoFeature_Id)                 \
    X(RoFeature_SetId) X(RoFeature_ClearId) X(RoFeature_Name) X(RoFeature_SetName) X(RoFeature_Sensor)          \
    X(RoFeature_SourceTool) X(RoFeature_Enabled) X(RoFeature_Enable) X(RoFeature_Type) X(RoFeature_DataType)    \
    X(RoFeature_TypeId) X(RoFeatures_ParseDataType) X(RoFeatures_FormatDataType) X(xxRoFeature_Register)        \
    X(xxRoFeature_Base) X(xxRoFeature_BaseName) X(xxRoFeature_Cast) X(xRoFeature_CastRaw)

// Four prefixes share this list. RoProfileGeneration carries registration, life cycle, reading,
// writing and the generation type, while the FixedLength, VariableLength and Rotational prefixes
// list accessors only, with no Construct or Init of their own. The limit names repeat the whole
// name of the value they bound: Length gives LengthLimitMax, but MaxLength gives MaxLengthLimitMax
// and MaxLengthLimitMin, the latter being the lower bound of the maximum length. The surface
// generation's list has the same shape, yet its rotational part adds an encoder resolution pair
// that has no counterpart here, so one list can't be made from the other by swapping the prefix.
#define RO_MODEL_PROFILE_GENERATION_NAMES(X) \
    X(xxRoProfileGeneration_Register) \
    X(RoProfileGeneration_Construct) \
    X(RoProfileGeneration_Init) \
    X(RoProfileGeneration_VRelease) \
    X(RoProfileGeneration_Read) \
    X(RoProfileGeneration_Write) \
    X(RoProfileGeneration_SetGenerationType) \
    X(RoProfileGeneration_GenerationType) \
    X(RoProfileGenerationFixedLength_SetStartTrigger) \
    X(RoProfileGenerationFixedLength_StartTrigger) \
    X(RoProfileGenerationFixedLength_SetTriggerExternalInputIndex) \
    X(RoProfileGenerationFixedLength_TriggerExternalInputIndex) \
    X(RoProfileGenerationFixedLength_TriggerExternalInputIndexUsed) \
    X(RoProfileGenerationFixedLength_TriggerExternalInputIndexOptionCount) \
    X(RoProfileGenerationFixedLength_SetLength) \
    X(RoProfileGenerationFixedLength_Length) \
    X(RoProfileGenerationFixedLength_LengthLimitMax) \
    X(RoProfileGenerationFixedLength_LengthLimitMin) \
    X(RoProfileGenerationVariableLength_SetMaxLength) \
    X(RoProfileGenerationVariableLength_MaxLength) \
    X(RoProfileGenerationVariableLength_MaxLengthLimitMax) \
    X(RoProfileGenerationVariableLength_MaxLengthLimitMin) \
    X(RoProfileGenerationRotational_SetCircumference) \
    X(RoProfileGenerationRotational_Circumference) \
    X(RoProfileGenerationRotational_CircumferenceLimitMax) \
    X(RoProfileGenerationRotational_CircumferenceLimitMin)

// The profile and surface tools' region and feature-selection elements.
#define RO_MODEL_TOOL_ELEMENT_NAMES(X) \
    X(RoProfileRegion_Construct) X(RoProfileRegion_Init) X(RoProfileRegion_VRelease) X(RoProfileRegion_Read)     \
    X(RoProfileRegion_Write) X(xxRoProfileRegion_Register) X(xxRoProfileRegion_Base)                             \
    X(xxRoProfileRegion_BaseName) X(xxRoProfileRegion_Cast) X(xRoProfileRegion_CastRaw)                          \
    X(RoProfileFeature_Construct) X(RoProfileFeature_Init) X(RoProfileFeature_VRelease) X(RoProfileFeature_Read) \
    X(RoProfileFeature_Write) X(xxRoProfileFeature_Register) X(xxRoProfileFeature_Base)                          \
    X(xxRoProfileFeature_BaseName) X(xxRoProfileFeature_Cast) X(xRoProfileFeature_CastRaw)                       \
    X(RoProfileLineFittingRegion_Construct) X(RoProfileLineFittingRegion_Init)                                   \
    X(RoProfileLineFittingRegion_VRelease) X(RoProfileLineFittingRegion_Read)                                    \
    X(RoProfileLineFittingRegion_Write) X(xxRoProfileLineFittingRegion_Register)                                 \
    X(xxRoProfileLineFittingRegion_Base) X(xxRoProfileLineFittingRegion_BaseName)                                \
    X(xxRoProfileLineFittingRegion_Cast) X(xRoProfileLineFittingRegion_CastRaw) X(RoProfileEdge_Construct)       \
    X(RoProfileEdge_Init) X(RoProfileEdge_VRelease) X(RoProfileEdge_Read) X(RoProfileEdge_Write)                 \
    X(xxRoProfileEdge_Register) X(xxRoProfileEdge_Base) X(xxRoProfileEdge_BaseName) X(xxRoProfileEdge_Cast)      \
    X(xRoProfileEdge_CastRaw) X(RoCylinderRegion_Construct) X(RoCylinderRegion_Init)                             \
    X(RoCylinderRegion_VRelease) X(RoCylinderRegion_Read) X(RoCylinderRegion_Write)                              \
    X(xxRoCylinderRegion_Register) X(xxRoCylinderRegion_Base) X(xxRoCylinderRegion_BaseName)                     \
    X(xxRoCylinderRegion_Cast) X(xRoCylinderRegion_CastRaw) X(RoSurfaceRegion2d_Construct)                       \
    X(RoSurfaceRegion2d_Init) X(RoSurfaceRegion2d_VRelease) X(RoSurfaceRegion2d_Read) X(RoSurfaceRegion2d_Write) \
    X(xxRoSurfaceRegion2d_Register) X(xxRoSurfaceRegion2d_Base) X(xxRoSurfaceRegion2d_BaseName)                  \
    X(xxRoSurfaceRegion2d_Cast) X(xRoSurfaceRegion2d_CastRaw) X(RoRegion3d_Construct) X(RoRegion3d_Init)         \
    X(RoRegion3d_VRelease) X(RoRegion3d_Read) X(RoRegion3d_Write) X(xxRoRegion3d_Register) X(xxRoRegion3d_Base)  \
    X(xxRoRegion3d_BaseName) X(xxRoRegion3d_Cast) X(xRoRegion3d_CastRaw) X(RoSurfaceFeature_Construct)           \
    X(RoSurfaceFeature_Init) X(RoSurfaceFeature_VRelease) X(RoSurfaceFeature_Read) X(RoSurfaceFeature_Write)     \
    X(xxRoSurfaceFeature_Register) X(xxRoSurfaceFeature_Base) X(xxRoSurfaceFeature_BaseName)                     \
    X(xxRoSurfaceFeature_Cast) X(xRoSurfaceFeature_CastRaw) X(RoPointSetRegion_Construct)                        \
    X(RoPointSetRegion_Init) X(RoPointSetRegion_VRelease) X(RoPointSetRegion_Read) X(RoPointSetRegion_Write)     \
    X(xxRoPointSetRegion_Register) X(xxRoPointSetRegion_Base) X(xxRoPointSetRegion_BaseName)                     \
    X(xxRoPointSetRegion_Cast) X(xRoPointSetRegion_CastRaw) X(RoProfileRegion_X) X(RoProfileRegion_SetX)         \
    X(RoProfileRegion_Z) X(RoProfileRegion_SetZ) X(RoProfileRegion_Width) X(RoProfileRegion_SetWidth)            \
    X(RoProfileRegion_Height) X(RoProfileRegion_SetHeight) X(RoProfileEdge_VoidWidthMax)                         \
    X(RoProfileEdge_SetVoidWidthMax) X(RoProfileEdge_DepthMin) X(RoProfileEdge_SetDepthMin)                      \
    X(RoProfileEdge_SurfaceWidth) X(RoProfileEdge_SetSurfaceWidth) X(RoProfileEdge_SurfaceOffset)                \
    X(RoProfileEdge_SetSurfaceOffset) X(RoProfileEdge_NominalRadius) X(RoProfileEdge_SetNominalRadius)           \
    X(RoProfileEdge_EdgeAngle) X(RoProfileEdge_SetEdgeAngle) X(RoCylinderRegion_X) X(RoCylinderRegion_SetX)      \
    X(RoCylinderRegion_Y) X(RoCylinderRegion_SetY) X(RoCylinderRegion_Z) X(RoCylinderRegion_SetZ)                \
    X(RoCylinderRegion_Radius) X(RoCylinderRegion_SetRadius) X(RoCylinderRegion_Height)                          \
    X(RoCylinderRegion_SetHeight) X(RoSurfaceRegion2d_X) X(RoSurfaceRegion2d_SetX) X(RoSurfaceRegion2d_Y)        \
    X(RoSurfaceRegion2d_SetY) X(RoSurfaceRegion2d_Width) X(RoSurfaceRegion2d_SetWidth)                           \
    X(RoSurfaceRegion2d_Length) X(RoSurfaceRegion2d_SetLength) X(RoSurfaceRegion2d_ZAngle)                       \
    X(RoSurfaceRegion2d_SetZAngle) X(RoRegion3d_X) X(RoRegion3d_SetX) X(RoRegion3d_Y) X(RoRegion3d_SetY)         \
    X(RoRegion3d_Z) X(RoRegion3d_SetZ) X(RoRegion3d_Width) X(RoRegion3d_SetWidth) X(RoRegion3d_Length)           \
    X(RoRegion3d_SetLength) X(RoRegion3d_Height) X(RoRegion3d_SetHeight) X(RoRegion3d_ZAngle)                    \
    X(RoRegion3d_SetZAngle) X(RoProfileFeature_Type) X(RoProfileFeature_SetType)                                 \
    X(RoProfileFeature_RegionEnabled) X(RoProfileFeature_EnableRegion) X(RoProfileFeature_Region)                \
    X(RoProfileLineFittingRegion_RegionCount) X(RoProfileLineFittingRegion_SetRegionCount)                       \
    X(RoProfileLineFittingRegion_RegionAt) X(RoProfileLineFittingRegion_EnableRegionAt)                          \
    X(RoProfileLineFittingRegion_RegionEnabledAt) X(RoProfileEdge_Type) X(RoProfileEdge_SetType)                 \
    X(RoProfileEdge_RegionEnabled) X(RoProfileEdge_EnableRegion) X(RoProfileEdge_Region)                         \
    X(RoSurfaceFeature_Type) X(RoSurfaceFeature_SetType) X(RoSurfaceFeature_RegionEnabled)                       \
    X(RoSurfaceFeature_EnableRegion) X(RoSurfaceFeature_Region) X(RoPointSetRegion_PointCount)                   \
    X(RoPointSetRegion_PointAt) X(RoPointSetRegion_SetPointAt) X(RoPointSetRegion_SetConstantZ)                  \
    X(RoPointSetRegion_DisableConstantZ) X(RoPointSetRegion_WriteCoord) X(RoProfileLineRegion_Construct)         \
    X(RoProfileLineRegion_Init) X(RoProfileLineRegion_VRelease) X(RoProfileLineRegion_Read)                      \
    X(RoProfileLineRegion_Write) X(RoProfileLineRegion_RegionCount) X(RoProfileLineRegion_SetRegionCount)        \
    X(RoProfileLineRegion_RegionAt) X(RoProfileLineRegion_EnableRegionAt) X(RoProfileLineRegion_RegionEnabledAt)

// The replay, its recording filter and conditions.
#define RO_MODEL_REPLAY_NAMES(X)                                                                                 \
    X(RoReplay_Construct) X(RoReplay_Init) X(RoReplay_VRelease) X(RoReplay_Read) X(RoReplay_Write)              \
    X(RoReplay_RecordingFilter) X(RoRecordingFilter_Construct) X(RoRecordingFilter_Init)                         \
    X(RoRecordingFilter_VRelease) X(RoRecordingFilter_Read) X(RoRecordingFilter_Write)                           \
    X(RoRecordingFilter_ConditionCombineType) X(RoRecordingFilter_SetConditionCombineType)                       \
    X(RoRecordingFilter_AnyMeasurement) X(RoRecordingFilter_AnyData) X(RoRecordingFilter_Measurement)            \
    X(RoReplayCondition_Init) X(RoReplayCondition_Name) X(RoReplayCondition_VInit) X(RoReplayCondition_VRelease) \
    X(RoReplayCondition_VName) X(RoReplayCondition_VRead) X(RoReplayCondition_VWrite)                            \
    X(RoReplayCondition_Enabled) X(RoReplayCondition_Enable)                                                     \
    X(RoReplayAnyMeasurement_Construct) X(RoReplayAnyMeasurement_VInit) X(RoReplayAnyMeasurement_VRelease)       \
    X(RoReplayAnyMeasurement_VName) X(RoReplayAnyMeasurement_VRead) X(RoReplayAnyMeasurement_VWrite)             \
    X(RoReplayAnyMeasurement_Result) X(RoReplayAnyMeasurement_SetResult)                                         \
    X(RoReplayAnyData_Construct) X(RoReplayAnyData_VInit) X(RoReplayAnyData_VRelease) X(RoReplayAnyData_VName)   \
    X(RoReplayAnyData_VRead) X(RoReplayAnyData_VWrite) X(RoReplayAnyData_RangeCountCase)                         \
    X(RoReplayAnyData_SetRangeCountCase) X(RoReplayAnyData_RangeCountThreshold)                                  \
    X(RoReplayAnyData_SetRangeCountThreshold)                                                                    \
    X(RoReplayMeasurement_Construct) X(RoReplayMeasurement_VInit) X(RoReplayMeasurement_VRelease)                \
    X(RoReplayMeasurement_VName) X(RoReplayMeasurement_VRead) X(RoReplayMeasurement_VWrite)                      \
    X(RoReplayMeasurement_Result) X(RoReplayMeasurement_SetResult) X(RoReplayMeasurement_IdCount)                \
    X(RoReplayMeasurement_IdAt) X(RoReplayMeasurement_SetIdAt)

// The tool base, the tool collection with its name table and options, the script and extensible tools.
#define RO_MODEL_TOOL_NAMES(X)                                                                                   \
    X(xxRoTool_Register) X(RoTool_Construct) X(RoTool_VInit) X(RoTool_Init) X(RoTool_VRelease) X(RoTool_VRead)  \
    X(RoTool_VWrite) X(RoTool_Read) X(RoTool_Write) X(RoTool_ReadToolName) X(RoTool_ReadMeasurements)           \
    X(RoTool_ReadFeatures) X(RoTool_Sensor) X(RoTool_Type) X(RoTool_Id) X(RoTool_SetName) X(RoTool_Name)        \
    X(RoTool_SetIndex) X(RoTool_IsTbxInternal) X(RoTool_IsRoExtTool) X(RoTool_MeasurementCount)                \
    X(RoTool_MeasurementAt) X(RoTool_AddMeasurement) X(RoTool_AddExtMeasurement) X(RoTool_RemoveMeasurement) X(RoTool_ClearMeasurements)   \
    X(RoTool_FindMeasurementByType) X(RoTool_FeatureOutputCount) X(RoTool_FeatureOutputAt)                     \
    X(RoTool_AddFeatureOutput) X(RoTool_RemoveFeatureOutput) X(RoTool_ClearFeatureOutputs)                     \
    X(RoTool_FindFeatureOutputByType) X(RoToolUtil_ParseStreamOptions)                                          \
    X(xxViZovar_Register) X(ViZovar_Construct) X(ViZovar_Init) X(ViZovar_VRelease) X(ViZovar_Read)              \
    X(ViZovar_ReadTools) X(ViZovar_ReadToolsGetToolType) X(ViZovar_Write) X(ViZovar_ToolCount) X(ViZovar_ToolAt) \
    X(ViZovar_AddTool) X(ViZovar_AddToolByName) X(ViZovar_RemoveTool) X(ViZovar_MoveTool) X(ViZovar_ClearTools) \
    X(ViZovar_AssignMeasurementId) X(ViZovar_FindMeasurementById) X(ViZovar_ReadOptions)                       \
    X(ViZovar_LegacyOptionsRead) X(ViZovar_ReadMeasurementsOptions) X(ViZovar_ReadFeaturesOptions)             \
    X(ViZovar_ReadToolDataOutputOptions) X(ViZovar_IsValidDataTypeOption) X(ViZovar_ToolOptionCount)           \
    X(ViZovar_ToolOptionAt) X(ViZovar_IsToolInOptionsList) X(ViZovar_FindMeasurementOption)                    \
    X(ViZovar_FindFeatureOption) X(ViZovar_AddMeasurementByName) X(ViZovar_ParseToolType)                      \
    X(ViZovar_ParseToolTypeHelper) X(ViZovar_FormatToolType) X(ViZovar_FormatToolTypeGetName)                  \
    X(ViZovar_FormatToolTypeHelper) X(ViZovar_FormatToolTypeExtToolFormat) X(ViZovar_BuiltInToolDefineToString) \
    X(ViZovar_StringToBuiltInDefine) X(ViZovar_CreateNamekTypeMap) X(ViZovar_NamekTypeMapInit)                 \
    X(ViZovar_NamekTypeMapAdd) X(ViZovar_CreateNameToolIdMap) X(ViZovar_NameToolIdMapAdd)                      \
    X(ViZovar_NamekTypeMapEntryCount) X(ViZovar_NameToolIdEntryCount) X(xViZovar_InitStatic)                   \
    X(xViZovar_ReleaseStatic) X(xxRoToolOption_Register) X(RoToolOption_Construct) X(RoToolOption_Init)        \
    X(RoToolOption_VRelease) X(RoToolOption_Name) X(RoToolOption_IsCustom)                                      \
    X(RoToolOption_MeasurementOptionCount) X(RoToolOption_MeasurementOptionAt)                                 \
    X(RoToolOption_FeatureOptionCount) X(RoToolOption_FeatureOptionAt)                                         \
    X(RoToolOption_ToolDataOutputOptionCount) X(RoToolOption_ToolDataOutputOptionAt)                           \
    X(xxRoScript_Register) X(RoScript_Construct) X(RoScript_VInit) X(RoScript_VRelease) X(RoScript_VRead)       \
    X(RoScript_VWrite) X(RoScript_Code) X(RoScript_SetCode) X(RoScript_AddOutput) X(RoScript_RemoveOutput)     \
    X(RoScript_OutputCount) X(RoScript_OutputAt) X(xxRoExtTool_Register) X(RoExtTool_Construct)                \
    X(RoExtTool_VInit) X(RoExtTool_Init) X(RoExtTool_VRelease) X(RoExtTool_VRead) X(RoExtTool_VWrite)          \
    X(RoExtTool_Equals) X(RoExtTool_Type) X(RoExtTool_Version) X(RoExtTool_ParseAnchor)                        \
    X(RoExtTool_ReadToolDataOutputs) X(RoExtTool_WriteToolDataOutputs) X(RoExtTool_DisplayName)                \
    X(RoExtTool_SetDisplayName) X(RoExtTool_StreamOptionCount) X(RoExtTool_StreamOptionAt)                     \
    X(RoExtTool_Stream) X(RoExtTool_SetStream) X(RoExtTool_SourceOptionCount) X(RoExtTool_SourceOptionAt)      \
    X(RoExtTool_Source) X(RoExtTool_SetSource) X(RoExtTool_XAnchorSupportEnabled)                              \
    X(RoExtTool_XAnchorOptionCount) X(RoExtTool_XAnchorOptionAt) X(RoExtTool_XAnchor)                          \
    X(RoExtTool_XAnchorEnabled) X(RoExtTool_SetXAnchor) X(RoExtTool_YAnchorSupportEnabled)                     \
    X(RoExtTool_YAnchorOptionCount) X(RoExtTool_YAnchorOptionAt) X(RoExtTool_YAnchor)                          \
    X(RoExtTool_YAnchorEnabled) X(RoExtTool_SetYAnchor) X(RoExtTool_ZAnchorSupportEnabled)                     \
    X(RoExtTool_ZAnchorOptionCount) X(RoExtTool_ZAnchorOptionAt) X(RoExtTool_ZAnchor)                          \
    X(RoExtTool_ZAnchorEnabled) X(RoExtTool_SetZAnchor) X(RoExtTool_ZAngleAnchorSupportEnabled)                \
    X(RoExtTool_ZAngleAnchorOptionCount) X(RoExtTool_ZAngleAnchorOptionAt) X(RoExtTool_ZAngleAnchor)           \
    X(RoExtTool_ZAngleAnchorEnabled) X(RoExtTool_SetZAngleAnchor) X(RoExtTool_MeasurementCount)                \
    X(RoExtTool_MeasurementAt) X(RoExtTool_FindMeasurementByName) X(RoExtTool_ParameterCount)                  \
    X(RoExtTool_ParameterAt) X(RoExtTool_FindParameterById) X(RoExtTool_ToolDataOutputCount)                   \
    X(RoExtTool_ToolDataOutputAt)

// The profile tool base.
#define RO_MODEL_PROFILE_TOOL_NAMES(X)                                                                           \
    X(xxRoProfileTool_Register) X(xxRoProfileTool_Base) X(xxRoProfileTool_BaseName) X(xxRoProfileTool_Cast)      \
    X(xRoProfileTool_CastRaw) X(RoProfileTool_Init) X(RoProfileTool_VRelease) X(RoProfileTool_Read)              \
    X(RoProfileTool_Write) X(RoProfileTool_StreamOptionCount) X(RoProfileTool_StreamOptionAt)                    \
    X(RoProfileTool_Stream) X(RoProfileTool_SetStream) X(RoProfileTool_SourceOptionCount)                        \
    X(RoProfileTool_SourceOptionAt) X(RoProfileTool_Source) X(RoProfileTool_SetSource)                           \
    X(RoProfileTool_XAnchorOptionCount) X(RoProfileTool_XAnchorOptionAt) X(RoProfileTool_XAnchor)                \
    X(RoProfileTool_XAnchorEnabled) X(RoProfileTool_SetXAnchor) X(RoProfileTool_ZAnchorOptionCount)              \
    X(RoProfileTool_ZAnchorOptionAt) X(RoProfileTool_ZAnchor) X(RoProfileTool_ZAnchorEnabled)                    \
    X(RoProfileTool_SetZAnchor)

// The output and its Ethernet, serial, analog and digital outputs.
#define RO_MODEL_OUTPUT_NAMES(X)                                                                                 \
    X(RoOutput_Construct) X(RoOutput_Init) X(RoOutput_VRelease) X(RoOutput_Read) X(RoOutput_Write)               \
    X(RoOutput_EthernetCount) X(RoOutput_SerialCount) X(RoOutput_AnalogCount) X(RoOutput_DigitalCount)           \
    X(RoOutput_EthernetAt) X(RoOutput_SerialAt) X(RoOutput_AnalogAt) X(RoOutput_DigitalAt) X(RoOutput_Ethernet)  \
    X(RoOutput_Serial) X(RoOutput_Analog) X(xxRoOutput_Register) X(RoEthernet_Construct) X(RoEthernet_Init)      \
    X(RoEthernet_VRelease) X(RoEthernet_Read) X(RoEthernet_Write) X(RoEthernet_ReadAscii) X(RoEthernet_ReadEip)  \
    X(RoEthernet_ReadModbus) X(RoEthernet_ReadProfinet) X(RoEthernet_ReadPtp) X(RoEthernet_ReadAllOutputConfig)  \
    X(RoEthernet_WriteAscii) X(RoEthernet_WriteEip) X(RoEthernet_WriteModbus) X(RoEthernet_WriteAllOutputConfig) \
    X(RoEthernet_OptionList) X(RoEthernet_SourceList) X(RoEthernet_ParseOutputList)                              \
    X(RoEthernet_ParseOutputOptionList) X(RoEthernet_ParseOutputSourceList)                                      \
    X(RoEthernet_ParseCompositeOptionList) X(RoEthernet_ParseHelperComposite) X(RoEthernet_CheckCompositeSource) \
    X(RoEthernet_OptionCount) X(RoEthernet_OptionAt) X(RoEthernet_SourceCount) X(RoEthernet_SourceAt)            \
    X(RoEthernet_AddSource) X(RoEthernet_RemoveSource) X(RoEthernet_ClearSources) X(RoEthernet_ClearAllSources)  \
    X(RoEthernet_CompositeOptionCount) X(RoEthernet_CompositeOptionAt) X(RoEthernet_CompositeSourceCount)        \
    X(RoEthernet_CompositeSourceAt) X(RoEthernet_AddCompositeSource) X(RoEthernet_RemoveCompositeSource)         \
    X(RoEthernet_EventOptionCount) X(RoEthernet_EventOptionAt) X(RoEthernet_EventCount) X(RoEthernet_EventAt)    \
    X(RoEthernet_AddEvent) X(RoEthernet_RemoveEvent) X(RoEthernet_ClearEvents) X(RoEthernet_ProfinetIpAddress)   \
    X(RoEthernet_ProfinetSubnetMask) X(RoEthernet_ProfinetGateway) X(RoEthernet_Protocol)                        \
    X(RoEthernet_SetProtocol) X(RoEthernet_Timeout) X(RoEthernet_SetTimeout) X(RoEthernet_TimeoutEnabled)        \
    X(RoEthernet_EnableTimeout) X(RoEthernet_TimeoutEnabledIsAvailable) X(RoEthernet_AsciiOperation)             \
    X(RoEthernet_SetAsciiOperation) X(RoEthernet_AsciiControlPort) X(RoEthernet_SetAsciiControlPort)             \
    X(RoEthernet_AsciiHealthPort) X(RoEthernet_SetAsciiHealthPort) X(RoEthernet_AsciiDataPort)                   \
    X(RoEthernet_SetAsciiDataPort) X(RoEthernet_AsciiDelimiter) X(RoEthernet_SetAsciiDelimiter)                  \
    X(RoEthernet_AsciiTerminator) X(RoEthernet_SetAsciiTerminator) X(RoEthernet_AsciiInvalidValue)               \
    X(RoEthernet_SetAsciiInvalidValue) X(RoEthernet_AsciiCustomDataFormat) X(RoEthernet_SetAsciiCustomDataFormat)\
    X(RoEthernet_AsciiCustomFormatEnabled) X(RoEthernet_EnableAsciiCustomFormat)                                 \
    X(RoEthernet_AsciiStandardFormat) X(RoEthernet_SetAsciiStandardFormat) X(RoEthernet_EIPBufferingEnabled)     \
    X(RoEthernet_SetEIPBufferingEnabled) X(RoEthernet_EIPImplicitOutputEnabled)                                  \
    X(RoEthernet_SetEIPImplicitOutputEnabled) X(RoEthernet_EIPEndianOutputType)                                  \
    X(RoEthernet_SetEIPEndianOutputType) X(RoEthernet_EIPImplicitTriggerOverride)                                \
    X(RoEthernet_SetEIPImplicitTriggerOverride) X(RoEthernet_ModbusBufferingEnabled)                             \
    X(RoEthernet_SetModbusBufferingEnabled) X(RoEthernet_ProfinetDeviceName) X(xxRoEthernet_Register)            \
    X(RoSerial_Construct) X(RoSerial_Init) X(RoSerial_VRelease) X(RoSerial_Read) X(RoSerial_Write)               \
    X(RoSerial_AddSource) X(RoSerial_RemoveSource) X(RoSerial_ClearSources) X(RoSerial_ProtocolOptionList)       \
    X(RoSerial_ProtocolOptionCount) X(RoSerial_ProtocolOptionAt) X(RoSerial_Protocol) X(RoSerial_SetProtocol)    \
    X(RoSerial_OptionList) X(RoSerial_OptionCount) X(RoSerial_OptionAt) X(RoSerial_SourceCount)                  \
    X(RoSerial_SourceAt) X(RoSerial_SelcomRateOptionList) X(RoSerial_SelcomRateOptionCount)                      \
    X(RoSerial_SelcomRateOptionAt) X(RoSerial_SelcomRate) X(RoSerial_SetSelcomRate)                              \
    X(RoSerial_SelcomFormatOptionList) X(RoSerial_SelcomFormatOptionCount) X(RoSerial_SelcomFormatOptionAt)      \
    X(RoSerial_SelcomFormat) X(RoSerial_SetSelcomFormat) X(RoSerial_SelcomDataScaleMin)                          \
    X(RoSerial_SetSelcomDataScaleMin) X(RoSerial_SelcomDataScaleMax) X(RoSerial_SetSelcomDataScaleMax)           \
    X(RoSerial_SelcomDelay) X(RoSerial_SetSelcomDelay) X(RoSerial_AsciiDelimiter) X(RoSerial_SetAsciiDelimiter)  \
    X(RoSerial_AsciiTerminator) X(RoSerial_SetAsciiTerminator) X(RoSerial_AsciiInvalidValue)                     \
    X(RoSerial_SetAsciiInvalidValue) X(RoSerial_AsciiCustomDataFormat) X(RoSerial_SetAsciiCustomDataFormat)      \
    X(RoSerial_AsciiCustomFormatEnabled) X(RoSerial_EnableAsciiCustomFormat) X(RoSerial_AsciiStandardFormat)     \
    X(RoSerial_SetAsciiStandardFormat) X(xxRoSerial_Register) X(RoAnalog_Construct) X(RoAnalog_Init)             \
    X(RoAnalog_VRelease) X(RoAnalog_Read) X(RoAnalog_Write) X(RoAnalog_Source) X(RoAnalog_SetSource)             \
    X(RoAnalog_ClearSource) X(RoAnalog_OptionList) X(RoAnalog_OptionCount) X(RoAnalog_OptionAt) X(RoAnalog_Event)\
    X(RoAnalog_SetEvent) X(RoAnalog_CurrentMin) X(RoAnalog_CurrentLimitMin) X(RoAnalog_CurrentMinLimitMin)       \
    X(RoAnalog_CurrentMinLimitMax) X(RoAnalog_SetCurrentMin) X(RoAnalog_CurrentMax) X(RoAnalog_CurrentLimitMax)  \
    X(RoAnalog_CurrentMaxLimitMin) X(RoAnalog_CurrentMaxLimitMax) X(RoAnalog_SetCurrentMax)                      \
    X(RoAnalog_CurrentInvalidEnabled) X(RoAnalog_EnableCurrentInvalid) X(RoAnalog_CurrentInvalid)                \
    X(RoAnalog_CurrentInvalidLimitMin) X(RoAnalog_CurrentInvalidLimitMax) X(RoAnalog_SetCurrentInvalid)          \
    X(RoAnalog_DataScaleMin) X(RoAnalog_SetDataScaleMin) X(RoAnalog_DataScaleMax) X(RoAnalog_SetDataScaleMax)    \
    X(RoAnalog_Delay) X(RoAnalog_SetDelay) X(RoAnalog_DelayDomain) X(RoAnalog_SetDelayDomain)                    \
    X(RoAnalog_ScheduleEnabled) X(RoAnalog_EnableSchedule) X(xxRoAnalog_Register) X(RoDigital_Construct)         \
    X(RoDigital_Init) X(RoDigital_VRelease) X(RoDigital_Read) X(RoDigital_Write) X(RoDigital_AddSource)          \
    X(RoDigital_RemoveSource) X(RoDigital_ClearSources) X(RoDigital_OptionList) X(RoDigital_OptionCount)         \
    X(RoDigital_OptionAt) X(RoDigital_SourceCount) X(RoDigital_SourceAt) X(RoDigital_Event) X(RoDigital_SetEvent)\
    X(RoDigital_PassMode) X(RoDigital_SetPassMode) X(RoDigital_SignalType) X(RoDigital_SetSignalType)            \
    X(RoDigital_PulseWidth) X(RoDigital_PulseWidthLimitMin) X(RoDigital_PulseWidthLimitMax)                      \
    X(RoDigital_SetPulseWidth) X(RoDigital_Delay) X(RoDigital_SetDelay) X(RoDigital_DelayDomain)                 \
    X(RoDigital_SetDelayDomain) X(RoDigital_ScheduleEnabled) X(RoDigital_EnableSchedule)                         \
    X(RoDigital_IsOutputInverted) X(RoDigital_SetOutputInverted) X(xxRoDigital_Register)

// The base RoExtParam, ten parameter kinds, their helpers and the RoExtParams collection, one
// letter apart from the base. Each kind lists the same six names: Register, Construct, VInit,
// VRelease, VRead and VWrite. The plain Init, Read and Write belong to the base and the collection
// alone. The value accessors differ by kind: Int, Float, Bool and DataInput have Value and
// SetValue, String and the four region kinds have Value only, and Feature uses FeatureId and
// SetFeatureId. IsValueLimitUsed exists for Int and Float only, and DataInput has options without
// an OptionDescriptionAt. A new kind needs its six names plus its own accessors.
#define RO_MODEL_EXT_PARAM_NAMES(X)                                                                              \
    X(xxRoExtParam_Register)                                                                                     \
    X(xxRoExtParamIntOption_Register)                                                                            \
    X(xxRoExtParamFloatOption_Register)                                                                          \
    X(RoExtParam_Construct)                                                                                      \
    X(RoExtParam_VInit)                                                                                          \
    X(RoExtParam_Init)                                                                                           \
    X(RoExtParam_VRelease)                                                                                       \
    X(RoExtParam_VRead)                                                                                          \
    X(RoExtParam_VWrite)                                                                                         \
    X(RoExtParam_Read)                                                                                           \
    X(RoExtParam_Write)                                                                                          \
    X(RoExtParam_Label)                                                                                          \
    X(RoExtParam_Id)                                                                                             \
    X(RoExtParam_Type)                                                                                           \
    X(RoExtParam_Used)                                                                                           \
    X(RoExtParam_UnitType)                                                                                       \
    X(RoExtUtils_GetKType)                                                                                       \
    X(RoExtUtils_InParamOptionList32s)                                                                           \
    X(RoExtUtils_InParamOptionList64f)                                                                           \
    X(RoOptionList_ParseHelperText)                                                                              \
    X(RoExtParamInt_ParseList)                                                                                   \
    X(RoExtParamFloat_ParseList)                                                                                 \
    X(RoExtParamDataInput_ParseList)                                                                             \
    X(xxRoExtParamInt_Register)                                                                                  \
    X(RoExtParamInt_Construct)                                                                                   \
    X(RoExtParamInt_VInit)                                                                                       \
    X(RoExtParamInt_VRelease)                                                                                    \
    X(RoExtParamInt_VRead)                                                                                       \
    X(RoExtParamInt_VWrite)                                                                                      \
    X(xxRoExtParamFloat_Register)                                                                                \
    X(RoExtParamFloat_Construct)                                                                                 \
    X(RoExtParamFloat_VInit)                                                                                     \
    X(RoExtParamFloat_VRelease)                                                                                  \
    X(RoExtParamFloat_VRead)                                                                                     \
    X(RoExtParamFloat_VWrite)                                                                                    \
    X(xxRoExtParamBool_Register)                                                                                 \
    X(RoExtParamBool_Construct)                                                                                  \
    X(RoExtParamBool_VInit)                                                                                      \
    X(RoExtParamBool_VRelease)                                                                                   \
    X(RoExtParamBool_VRead)                                                                                      \
    X(RoExtParamBool_VWrite)                                                                                     \
    X(xxRoExtParamString_Register)                                                                               \
    X(RoExtParamString_Construct)                                                                                \
    X(RoExtParamString_VInit)                                                                                    \
    X(RoExtParamString_VRelease)                                                                                 \
    X(RoExtParamString_VRead)                                                                                    \
    X(RoExtParamString_VWrite)                                                                                   \
    X(xxRoExtParamProfileRegion_Register)                                                                        \
    X(RoExtParamProfileRegion_Construct)                                                                         \
    X(RoExtParamProfileRegion_VInit)                                                                             \
    X(RoExtParamProfileRegion_VRelease)                                                                          \
    X(RoExtParamProfileRegion_VRead)                                                                             \
    X(RoExtParamProfileRegion_VWrite)                                                                            \
    X(xxRoExtParamSurfaceRegion2d_Register)                                                                      \
    X(RoExtParamSurfaceRegion2d_Construct)                                                                       \
    X(RoExtParamSurfaceRegion2d_VInit)                                                                           \
    X(RoExtParamSurfaceRegion2d_VRelease)                                                                        \
    X(RoExtParamSurfaceRegion2d_VRead)                                                                           \
    X(RoExtParamSurfaceRegion2d_VWrite)                                                                          \
    X(xxRoExtParamSurfaceRegion3d_Register)                                                                      \
    X(RoExtParamSurfaceRegion3d_Construct)                                                                       \
    X(RoExtParamSurfaceRegion3d_VInit)                                                                           \
    X(RoExtParamSurfaceRegion3d_VRelease)                                                                        \
    X(RoExtParamSurfaceRegion3d_VRead)                                                                           \
    X(RoExtParamSurfaceRegion3d_VWrite)                                                                          \
    X(xxRoExtParamFeature_Register)                                                                              \
    X(RoExtParamFeature_Construct)                                                                               \
    X(RoExtParamFeature_VInit)                                                                                   \
    X(RoExtParamFeature_VRelease)                                                                                \
    X(RoExtParamFeature_VRead)                                                                                   \
    X(RoExtParamFeature_VWrite)                                                                                  \
    X(xxRoExtParamDataInput_Register)                                                                            \
    X(RoExtParamDataInput_Construct)                                                                             \
    X(RoExtParamDataInput_VInit)                                                                                 \
    X(RoExtParamDataInput_VRelease)                                                                              \
    X(RoExtParamDataInput_VRead)                                                                                 \
    X(RoExtParamDataInput_VWrite)                                                                                \
    X(xxRoExtParamPointSetRegion_Register)                                                                       \
    X(RoExtParamPointSetRegion_Construct)                                                                        \
    X(RoExtParamPointSetRegion_VInit)                                                                            \
    X(RoExtParamPointSetRegion_VRelease)                                                                         \
    X(RoExtParamPointSetRegion_VRead)                                                                            \
    X(RoExtParamPointSetRegion_VWrite)                                                                           \
    X(RoExtParamInt_Value)                                                                                       \
    X(RoExtParamInt_SetValue)                                                                                    \
    X(RoExtParamInt_IsValueLimitUsed)                                                                            \
    X(RoExtParamInt_ValueMin)                                                                                    \
    X(RoExtParamInt_ValueMax)                                                                                    \
    X(RoExtParamInt_OptionCount)                                                                                 \
    X(RoExtParamInt_OptionValueAt)                                                                               \
    X(RoExtParamInt_OptionDescriptionAt)                                                                         \
    X(RoExtParamFloat_Value)                                                                                     \
    X(RoExtParamFloat_SetValue)                                                                                  \
    X(RoExtParamFloat_IsValueLimitUsed)                                                                          \
    X(RoExtParamFloat_ValueMin)                                                                                  \
    X(RoExtParamFloat_ValueMax)                                                                                  \
    X(RoExtParamFloat_OptionCount)                                                                               \
    X(RoExtParamFloat_OptionValueAt)                                                                             \
    X(RoExtParamFloat_OptionDescriptionAt)                                                                       \
    X(RoExtParamBool_Value)                                                                                      \
    X(RoExtParamBool_SetValue)                                                                                   \
    X(RoExtParamString_Value)                                                                                    \
    X(RoExtParamProfileRegion_Value)                                                                             \
    X(RoExtParamSurfaceRegion2d_Value)                                                                           \
    X(RoExtParamSurfaceRegion3d_Value)                                                                           \
    X(RoExtParamFeature_FeatureId)                                                                               \
    X(RoExtParamFeature_SetFeatureId)                                                                            \
    X(RoExtParamFeature_ValueMin)                                                                                \
    X(RoExtParamFeature_ValueMax)                                                                                \
    X(RoExtParamFeature_OptionCount)                                                                             \
    X(RoExtParamFeature_OptionValueAt)                                                                           \
    X(RoExtParamFeature_OptionDescriptionAt)                                                                     \
    X(RoExtParamDataInput_Value)                                                                                 \
    X(RoExtParamDataInput_SetValue)                                                                              \
    X(RoExtParamDataInput_OptionCount)                                                                           \
    X(RoExtParamDataInput_OptionValueAt)                                                                         \
    X(RoExtParamPointSetRegion_Value)                                                                            \
    X(xxRoExtParams_Register)                                                                                    \
    X(RoExtParams_Construct)                                                                                     \
    X(RoExtParams_Init)                                                                                          \
    X(RoExtParams_VRelease)                                                                                      \
    X(RoExtParams_Read)                                                                                          \
    X(RoExtParams_Write)                                                                                         \
    X(RoExtParams_ParameterCount)                                                                                \
    X(RoExtParams_ParameterAt)                                                                                   \
    X(RoExtParams_FindParameterById)

// The outputs of extensible tools: measurement, feature and tool data output. The first two use
// the V names for init, release, reading and writing and list few accessors, because ids, names
// and enabling are listed for RoMeasurement and RoFeature in the tool base list.
// RoExtToolDataOutput lists those accessors itself, along with plain Init, Read and Write. Its
// switch is spelt SetEnable, where the two bases have Enable. The measurement also lists an Init
// beside its VInit and a Type of its own, and the feature lists neither, so the two groups aren't
// copies of each other.
#define RO_MODEL_EXT_OUTPUT_NAMES(X)                                                                             \
    X(xxRoExtMeasurement_Register)                                                                               \
    X(RoExtMeasurement_Construct)                                                                                \
    X(RoExtMeasurement_VInit)                                                                                    \
    X(RoExtMeasurement_Init)                                                                                     \
    X(RoExtMeasurement_VRelease)                                                                                 \
    X(RoExtMeasurement_VRead)                                                                                    \
    X(RoExtMeasurement_VWrite)                                                                                   \
    X(RoExtMeasurement_Type)                                                                                     \
    X(RoExtMeasurement_CustomParameterCount)                                                                     \
    X(RoExtMeasurement_CustomParameterAt)                                                                        \
    X(xxRoExtFeature_Register)                                                                                   \
    X(RoExtFeature_Construct)                                                                                    \
    X(RoExtFeature_VInit)                                                                                        \
    X(RoExtFeature_VRelease)                                                                                     \
    X(RoExtFeature_VRead)                                                                                        \
    X(RoExtFeature_VWrite)                                                                                       \
    X(RoExtFeature_CustomParameterCount)                                                                         \
    X(RoExtFeature_CustomParameterAt)                                                                            \
    X(xxRoExtToolDataOutput_Register)                                                                            \
    X(RoExtToolDataOutput_Construct)                                                                             \
    X(RoExtToolDataOutput_Init)                                                                                  \
    X(RoExtToolDataOutput_VRelease)                                                                              \
    X(RoExtToolDataOutput_IsValidDataType)                                                                       \
    X(RoExtToolDataOutput_Read)                                                                                  \
    X(RoExtToolDataOutput_Write)                                                                                 \
    X(RoExtToolDataOutput_Id)                                                                                    \
    X(RoExtToolDataOutput_Type)                                                                                  \
    X(RoExtToolDataOutput_DataType)                                                                              \
    X(RoExtToolDataOutput_Name)                                                                                  \
    X(RoExtToolDataOutput_Enabled)                                                                               \
    X(RoExtToolDataOutput_SetId)                                                                                 \
    X(RoExtToolDataOutput_SetName)                                                                               \
    X(RoExtToolDataOutput_SetEnable)

// The built-in profile tool classes.
#define RO_MODEL_PROFILE_TOOL_CLASS_NAMES(X)                                                                     \
    X(xxRoProfileBox_Register) X(xxRoProfileBox_Base) X(xxRoProfileBox_BaseName) X(xxRoProfileBox_Cast)          \
    X(xRoProfileBox_CastRaw) X(RoProfileBox_Construct) X(RoProfileBox_VInit) X(RoProfileBox_VRelease)            \
    X(RoProfileBox_VRead) X(RoProfileBox_VWrite) X(RoProfileBox_RegionEnabled) X(RoProfileBox_EnableRegion)      \
    X(RoProfileBox_Region) X(RoProfileBox_XMeasurement) X(RoProfileBox_ZMeasurement)                             \
    X(RoProfileBox_WidthMeasurement) X(RoProfileBox_HeightMeasurement) X(RoProfileBox_GlobalXMeasurement)        \
    X(RoProfileBox_GlobalYMeasurement) X(RoProfileBox_GlobalAngleMeasurement) X(RoProfileBox_CenterPoint)        \
    X(RoProfileBox_CornerPoint) X(xxRoProfileCircle_Register) X(xxRoProfileCircle_Base)                          \
    X(xxRoProfileCircle_BaseName) X(xxRoProfileCircle_Cast) X(xRoProfileCircle_CastRaw)                          \
    X(RoProfileCircle_Construct) X(RoProfileCircle_VInit) X(RoProfileCircle_VRelease) X(RoProfileCircle_VRead)   \
    X(RoProfileCircle_VWrite) X(RoProfileCircle_RegionEnabled) X(RoProfileCircle_EnableRegion)                   \
    X(RoProfileCircle_Region) X(RoProfileCircle_XMeasurement) X(RoProfileCircle_ZMeasurement)                    \
    X(RoProfileCircle_RadiusMeasurement) X(RoProfileCircle_StdDevMeasurement)                                    \
    X(RoProfileCircle_MinErrorMeasurement) X(RoProfileCircle_MinErrorXMeasurement)                               \
    X(RoProfileCircle_MinErrorZMeasurement) X(RoProfileCircle_MaxErrorMeasurement)                               \
    X(RoProfileCircle_MaxErrorXMeasurement) X(RoProfileCircle_MaxErrorZMeasurement)                              \
    X(RoProfileCircle_CenterPoint) X(xxRoProfileDim_Register) X(xxRoProfileDim_Base) X(xxRoProfileDim_BaseName)  \
    X(xxRoProfileDim_Cast) X(xRoProfileDim_CastRaw) X(RoProfileDim_Construct) X(RoProfileDim_VInit)              \
    X(RoProfileDim_VRelease) X(RoProfileDim_VRead) X(RoProfileDim_VWrite) X(RoProfileDim_RefFeature)             \
    X(RoProfileDim_Feature) X(RoProfileDim_WidthMeasurement) X(RoProfileDim_HeightMeasurement)                   \
    X(RoProfileDim_DistanceMeasurement) X(RoProfileDim_CenterXMeasurement) X(RoProfileDim_CenterZMeasurement)    \
    X(RoProfileDim_CenterPoint) X(xxRoProfileIntersect_Register) X(xxRoProfileIntersect_Base)                    \
    X(xxRoProfileIntersect_BaseName) X(xxRoProfileIntersect_Cast) X(xRoProfileIntersect_CastRaw)                 \
    X(RoProfileIntersect_Construct) X(RoProfileIntersect_VInit) X(RoProfileIntersect_VRelease)                   \
    X(RoProfileIntersect_VRead) X(RoProfileIntersect_VWrite) X(RoProfileIntersect_RefLineType)                   \
    X(RoProfileIntersect_SetRefLineType) X(RoProfileIntersect_RefLine) X(RoProfileIntersect_Line)                \
    X(RoProfileIntersect_XMeasurement) X(RoProfileIntersect_ZMeasurement) X(RoProfileIntersect_AngleMeasurement) \
    X(RoProfileIntersect_PointFeature) X(RoProfileIntersect_LineFeature) X(RoProfileIntersect_BaseLineFeature)   \
    X(xxRoProfileBridgeValue_Register) X(xxRoProfileBridgeValue_Base) X(xxRoProfileBridgeValue_BaseName)         \
    X(xxRoProfileBridgeValue_Cast) X(xRoProfileBridgeValue_CastRaw) X(RoProfileBridgeValue_Construct)            \
    X(RoProfileBridgeValue_VInit) X(RoProfileBridgeValue_VRelease) X(RoProfileBridgeValue_VRead)                 \
    X(RoProfileBridgeValue_VWrite) X(RoProfileBridgeValue_RegionEnabled) X(RoProfileBridgeValue_EnableRegion)    \
    X(RoProfileBridgeValue_Region) X(RoProfileBridgeValue_NormalizeEnabled)                                      \
    X(RoProfileBridgeValue_EnableNormalize) X(RoProfileBridgeValue_WindowSize)                                   \
    X(RoProfileBridgeValue_SetWindowSize) X(RoProfileBridgeValue_WindowSkip)                                     \
    X(RoProfileBridgeValue_SetWindowSkip) X(RoProfileBridgeValue_MaxInvalid)                                     \
    X(RoProfileBridgeValue_SetMaxInvalid) X(RoProfileBridgeValue_MaxDifferential)                                \
    X(RoProfileBridgeValue_MaxDifferentialLimitMin) X(RoProfileBridgeValue_MaxDifferentialLimitMax)              \
    X(RoProfileBridgeValue_SetMaxDifferential) X(RoProfileBridgeValue_BridgeValueMeasurement)                    \
    X(RoProfileBridgeValue_AngleMeasurement) X(RoProfileBridgeValue_WindowMeasurement)                           \
    X(RoProfileBridgeValue_StdDevMeasurement)                                                                    \
    X(xxRoProfileArea_Register) X(xxRoProfileArea_Base) X(xxRoProfileArea_BaseName) X(xxRoProfileArea_Cast)      \
    X(xRoProfileArea_CastRaw) X(RoProfileArea_Construct) X(RoProfileArea_VInit) X(RoProfileArea_VRelease)        \
    X(RoProfileArea_VRead) X(RoProfileArea_VWrite) X(RoProfileArea_Type) X(RoProfileArea_SetType)                \
    X(RoProfileArea_TypeUsed) X(RoProfileArea_Baseline) X(RoProfileArea_SetBaseline)                             \
    X(RoProfileArea_BaselineUsed) X(RoProfileArea_Region) X(RoProfileArea_RegionEnabled)                         \
    X(RoProfileArea_EnableRegion) X(RoProfileArea_LineRegion) X(RoProfileArea_AreaMeasurement)                   \
    X(RoProfileArea_CentroidXMeasurement) X(RoProfileArea_CentroidZMeasurement) X(RoProfileArea_CenterPoint)     \
    X(xxRoProfileGroove_Register) X(xxRoProfileGroove_Base) X(xxRoProfileGroove_BaseName)                        \
    X(xxRoProfileGroove_Cast) X(xRoProfileGroove_CastRaw) X(RoProfileGroove_Construct) X(RoProfileGroove_VInit)  \
    X(RoProfileGroove_VRelease) X(RoProfileGroove_VRead) X(RoProfileGroove_VWrite) X(RoProfileGroove_Shape)      \
    X(RoProfileGroove_SetShape) X(RoProfileGroove_MinWidth) X(RoProfileGroove_SetMinWidth)                       \
    X(RoProfileGroove_MaxWidth) X(RoProfileGroove_SetMaxWidth) X(RoProfileGroove_MinDepth)                       \
    X(RoProfileGroove_SetMinDepth) X(RoProfileGroove_RegionEnabled) X(RoProfileGroove_EnableRegion)              \
    X(RoProfileGroove_Region) X(RoProfileGroove_AddMeasurement) X(RoProfileGroove_RemoveMeasurement)             \
    X(RoProfileGroove_MeasurementCount) X(RoProfileGroove_MeasurementAt)

// The surface bounding box, countersunk hole, dimension, ellipse and hole tools.
#define RO_MODEL_SURFACE_TOOL_CLASS_NAMES(X) RO_MODEL_SURFACE_REGION_TOOL_CLASS_NAMES(X)                                                                     \
    X(xxRoSurfaceBox_Register) X(xxRoSurfaceBox_Base) X(xxRoSurfaceBox_BaseName) X(xxRoSurfaceBox_Cast)          \
    X(xRoSurfaceBox_CastRaw) X(RoSurfaceBox_Construct) X(RoSurfaceBox_VInit) X(RoSurfaceBox_VRelease)            \
    X(RoSurfaceBox_VRead) X(RoSurfaceBox_VWrite) X(RoSurfaceBox_ZRotationEnabled)                                \
    X(RoSurfaceBox_EnableZRotation) X(RoSurfaceBox_RegionEnabled) X(RoSurfaceBox_EnableRegion)                   \
    X(RoSurfaceBox_Region) X(RoSurfaceBox_AsymmetryDetectionType) X(RoSurfaceBox_SetAsymmetryDetectionType)      \
    X(RoSurfaceBox_XMeasurement) X(RoSurfaceBox_YMeasurement) X(RoSurfaceBox_ZMeasurement)                       \
    X(RoSurfaceBox_WidthMeasurement) X(RoSurfaceBox_LengthMeasurement) X(RoSurfaceBox_HeightMeasurement)         \
    X(RoSurfaceBox_GlobalXMeasurement) X(RoSurfaceBox_GlobalYMeasurement)                                        \
    X(RoSurfaceBox_GlobalZAngleMeasurement) X(RoSurfaceBox_ZAngleMeasurement) X(RoSurfaceBox_CenterPoint)        \
    X(RoSurfaceBox_AxisLine) X(xxRoSurfaceCountersunkHole_Register) X(xxRoSurfaceCountersunkHole_Base)           \
    X(xxRoSurfaceCountersunkHole_BaseName) X(xxRoSurfaceCountersunkHole_Cast)                                    \
    X(xRoSurfaceCountersunkHole_CastRaw) X(RoSurfaceCountersunkHole_Construct) X(RoSurfaceCountersunkHole_VInit) \
    X(RoSurfaceCountersunkHole_VRelease) X(RoSurfaceCountersunkHole_VRead) X(RoSurfaceCountersunkHole_VWrite)    \
    X(RoSurfaceCountersunkHole_Shape) X(RoSurfaceCountersunkHole_SetShape)                                       \
    X(RoSurfaceCountersunkHole_NominalBevelAngle) X(RoSurfaceCountersunkHole_SetNominalBevelAngle)               \
    X(RoSurfaceCountersunkHole_BevelAngleTolerance) X(RoSurfaceCountersunkHole_SetBevelAngleTolerance)           \
    X(RoSurfaceCountersunkHole_NominalOuterRadius) X(RoSurfaceCountersunkHole_SetNominalOuterRadius)             \
    X(RoSurfaceCountersunkHole_OuterRadiusTolerance) X(RoSurfaceCountersunkHole_SetOuterRadiusTolerance)         \
    X(RoSurfaceCountersunkHole_NominalInnerRadius) X(RoSurfaceCountersunkHole_SetNominalInnerRadius)             \
    X(RoSurfaceCountersunkHole_InnerRadiusTolerance) X(RoSurfaceCountersunkHole_SetInnerRadiusTolerance)         \
    X(RoSurfaceCountersunkHole_BevelRadiusOffset) X(RoSurfaceCountersunkHole_SetBevelRadiusOffset)               \
    X(RoSurfaceCountersunkHole_PartialDetectionEnabled) X(RoSurfaceCountersunkHole_EnablePartialDetection)       \
    X(RoSurfaceCountersunkHole_RegionEnabled) X(RoSurfaceCountersunkHole_EnableRegion)                           \
    X(RoSurfaceCountersunkHole_Region) X(RoSurfaceCountersunkHole_RefRegionsEnabled)                             \
    X(RoSurfaceCountersunkHole_EnableRefRegions) X(RoSurfaceCountersunkHole_RefRegionCount)                      \
    X(RoSurfaceCountersunkHole_SetRefRegionCount) X(RoSurfaceCountersunkHole_RefRegionAt)                        \
    X(RoSurfaceCountersunkHole_AutoTiltEnabled) X(RoSurfaceCountersunkHole_EnableAutoTilt)                       \
    X(RoSurfaceCountersunkHole_TiltXAngle) X(RoSurfaceCountersunkHole_SetTiltXAngle)                             \
    X(RoSurfaceCountersunkHole_TiltYAngle) X(RoSurfaceCountersunkHole_SetTiltYAngle)                             \
    X(RoSurfaceCountersunkHole_CurveFitEnabled) X(RoSurfaceCountersunkHole_EnableCurveFit)                       \
    X(RoSurfaceCountersunkHole_CurveOrientation) X(RoSurfaceCountersunkHole_SetCurveOrientation)                 \
    X(RoSurfaceCountersunkHole_PlaneFitRangeEnabled) X(RoSurfaceCountersunkHole_EnablePlaneFitRange)             \
    X(RoSurfaceCountersunkHole_PlaneFitRange) X(RoSurfaceCountersunkHole_SetPlaneFitRange)                       \
    X(RoSurfaceCountersunkHole_XMeasurement) X(RoSurfaceCountersunkHole_YMeasurement)                            \
    X(RoSurfaceCountersunkHole_ZMeasurement) X(RoSurfaceCountersunkHole_OuterRadiusMeasurement)                  \
    X(RoSurfaceCountersunkHole_DepthMeasurement) X(RoSurfaceCountersunkHole_CounterboreDepth)                    \
    X(RoSurfaceCountersunkHole_BevelAngleMeasurement) X(RoSurfaceCountersunkHole_BevelRadiusMeasurement)         \
    X(RoSurfaceCountersunkHole_XAngleMeasurement) X(RoSurfaceCountersunkHole_YAngleMeasurement)                  \
    X(RoSurfaceCountersunkHole_AxisTilt) X(RoSurfaceCountersunkHole_AxisOrientation)                             \
    X(RoSurfaceCountersunkHole_CenterPoint) X(xxRoSurfaceDim_Register) X(xxRoSurfaceDim_Base)                    \
    X(xxRoSurfaceDim_BaseName) X(xxRoSurfaceDim_Cast) X(xRoSurfaceDim_CastRaw) X(RoSurfaceDim_Construct)         \
    X(RoSurfaceDim_VInit) X(RoSurfaceDim_VRelease) X(RoSurfaceDim_VRead) X(RoSurfaceDim_VWrite)                  \
    X(RoSurfaceDim_RefFeature) X(RoSurfaceDim_Feature) X(RoSurfaceDim_WidthMeasurement)                          \
    X(RoSurfaceDim_HeightMeasurement) X(RoSurfaceDim_LengthMeasurement) X(RoSurfaceDim_DistanceMeasurement)      \
    X(RoSurfaceDim_PlaneDistanceMeasurement) X(RoSurfaceDim_CenterXMeasurement)                                  \
    X(RoSurfaceDim_CenterYMeasurement) X(RoSurfaceDim_CenterZMeasurement) X(RoSurfaceDim_CenterPoint)            \
    X(xxRoSurfaceEllipse_Register) X(xxRoSurfaceEllipse_Base) X(xxRoSurfaceEllipse_BaseName)                     \
    X(xxRoSurfaceEllipse_Cast) X(xRoSurfaceEllipse_CastRaw) X(RoSurfaceEllipse_Construct)                        \
    X(RoSurfaceEllipse_VInit) X(RoSurfaceEllipse_VRelease) X(RoSurfaceEllipse_VRead) X(RoSurfaceEllipse_VWrite)  \
    X(RoSurfaceEllipse_RegionEnabled) X(RoSurfaceEllipse_EnableRegion) X(RoSurfaceEllipse_Region)                \
    X(RoSurfaceEllipse_AsymmetryDetectionType) X(RoSurfaceEllipse_SetAsymmetryDetectionType)                     \
    X(RoSurfaceEllipse_MajorMeasurement) X(RoSurfaceEllipse_MinorMeasurement)                                    \
    X(RoSurfaceEllipse_RatioMeasurement) X(RoSurfaceEllipse_ZAngleMeasurement) X(RoSurfaceEllipse_CenterPoint)   \
    X(RoSurfaceEllipse_MajorAxisLine) X(RoSurfaceEllipse_MinorAxisLine) X(xxRoSurfaceHole_Register)              \
    X(xxRoSurfaceHole_Base) X(xxRoSurfaceHole_BaseName) X(xxRoSurfaceHole_Cast) X(xRoSurfaceHole_CastRaw)        \
    X(RoSurfaceHole_Construct) X(RoSurfaceHole_VInit) X(RoSurfaceHole_VRelease) X(RoSurfaceHole_VRead)           \
    X(RoSurfaceHole_VWrite) X(RoSurfaceHole_NominalRadius) X(RoSurfaceHole_SetNominalRadius)                     \
    X(RoSurfaceHole_RadiusTolerance) X(RoSurfaceHole_SetRadiusTolerance)                                         \
    X(RoSurfaceHole_PartialDetectionEnabled) X(RoSurfaceHole_EnablePartialDetection)                             \
    X(RoSurfaceHole_RegionEnabled) X(RoSurfaceHole_EnableRegion) X(RoSurfaceHole_Region)                         \
    X(RoSurfaceHole_RefRegionsEnabled) X(RoSurfaceHole_EnableRefRegions) X(RoSurfaceHole_RefRegionCount)         \
    X(RoSurfaceHole_SetRefRegionCount) X(RoSurfaceHole_RefRegionAt) X(RoSurfaceHole_TiltXAngle)                  \
    X(RoSurfaceHole_SetTiltXAngle) X(RoSurfaceHole_TiltYAngle) X(RoSurfaceHole_SetTiltYAngle)                    \
    X(RoSurfaceHole_AutoTiltEnabled) X(RoSurfaceHole_EnableAutoTilt) X(RoSurfaceHole_DepthLimitEnabled)          \
    X(RoSurfaceHole_EnableDepthLimit) X(RoSurfaceHole_DepthLimit) X(RoSurfaceHole_SetDepthLimit)                 \
    X(RoSurfaceHole_XMeasurement) X(RoSurfaceHole_YMeasurement) X(RoSurfaceHole_ZMeasurement)                    \
    X(RoSurfaceHole_RadiusMeasurement) X(RoSurfaceHole_Point)

// The surface opening, plane, position, stud and volume tools.
#define RO_MODEL_SURFACE_REGION_TOOL_CLASS_NAMES(X)                                                              \
    X(xxRoSurfaceOpening_Register) X(xxRoSurfaceOpening_Base) X(xxRoSurfaceOpening_BaseName)                     \
    X(xxRoSurfaceOpening_Cast) X(xRoSurfaceOpening_CastRaw) X(RoSurfaceOpening_Construct)                        \
    X(RoSurfaceOpening_VInit) X(RoSurfaceOpening_VRelease) X(RoSurfaceOpening_VRead) X(RoSurfaceOpening_VWrite)  \
    X(RoSurfaceOpening_Type) X(RoSurfaceOpening_SetType) X(RoSurfaceOpening_NominalWidth)                        \
    X(RoSurfaceOpening_SetNominalWidth) X(RoSurfaceOpening_NominalLength) X(RoSurfaceOpening_SetNominalLength)   \
    X(RoSurfaceOpening_NominalAngle) X(RoSurfaceOpening_SetNominalAngle) X(RoSurfaceOpening_NominalRadius)       \
    X(RoSurfaceOpening_SetNominalRadius) X(RoSurfaceOpening_WidthTolerance)                                      \
    X(RoSurfaceOpening_SetWidthTolerance) X(RoSurfaceOpening_LengthTolerance)                                    \
    X(RoSurfaceOpening_SetLengthTolerance) X(RoSurfaceOpening_AngleTolerance)                                    \
    X(RoSurfaceOpening_SetAngleTolerance) X(RoSurfaceOpening_PartialDetectionEnabled)                            \
    X(RoSurfaceOpening_EnablePartialDetection) X(RoSurfaceOpening_RegionEnabled)                                 \
    X(RoSurfaceOpening_EnableRegion) X(RoSurfaceOpening_Region) X(RoSurfaceOpening_RefRegionsEnabled)            \
    X(RoSurfaceOpening_EnableRefRegions) X(RoSurfaceOpening_RefRegionCount)                                      \
    X(RoSurfaceOpening_SetRefRegionCount) X(RoSurfaceOpening_RefRegionAt) X(RoSurfaceOpening_AutoTiltEnabled)    \
    X(RoSurfaceOpening_EnableAutoTilt) X(RoSurfaceOpening_TiltXAngle) X(RoSurfaceOpening_SetTiltXAngle)          \
    X(RoSurfaceOpening_TiltYAngle) X(RoSurfaceOpening_SetTiltYAngle) X(RoSurfaceOpening_DepthLimitEnabled)       \
    X(RoSurfaceOpening_EnableDepthLimit) X(RoSurfaceOpening_DepthLimit) X(RoSurfaceOpening_SetDepthLimit)        \
    X(RoSurfaceOpening_XMeasurement) X(RoSurfaceOpening_YMeasurement) X(RoSurfaceOpening_ZMeasurement)           \
    X(RoSurfaceOpening_WidthMeasurement) X(RoSurfaceOpening_LengthMeasurement)                                   \
    X(RoSurfaceOpening_AngleMeasurement) X(RoSurfaceOpening_CenterPoint) X(xxRoSurfacePlane_Register)            \
    X(xxRoSurfacePlane_Base) X(xxRoSurfacePlane_BaseName) X(xxRoSurfacePlane_Cast) X(xRoSurfacePlane_CastRaw)    \
    X(RoSurfacePlane_Construct) X(RoSurfacePlane_VInit) X(RoSurfacePlane_VRelease) X(RoSurfacePlane_VRead)       \
    X(RoSurfacePlane_VWrite) X(RoSurfacePlane_RegionsEnabled) X(RoSurfacePlane_EnableRegions)                    \
    X(RoSurfacePlane_RegionCount) X(RoSurfacePlane_SetRegionCount) X(RoSurfacePlane_RegionAt)                    \
    X(RoSurfacePlane_XAngleMeasurement) X(RoSurfacePlane_YAngleMeasurement) X(RoSurfacePlane_ZOffsetMeasurement) \
    X(RoSurfacePlane_StdDevMeasurement) X(RoSurfacePlane_MinErrorMeasurement)                                    \
    X(RoSurfacePlane_MaxErrorMeasurement) X(RoSurfacePlane_XNormalMeasurement)                                   \
    X(RoSurfacePlane_YNormalMeasurement) X(RoSurfacePlane_ZNormalMeasurement)                                    \
    X(RoSurfacePlane_DistanceMeasurement) X(RoSurfacePlane_Plane) X(xxRoSurfacePosition_Register)                \
    X(xxRoSurfacePosition_Base) X(xxRoSurfacePosition_BaseName) X(xxRoSurfacePosition_Cast)                      \
    X(xRoSurfacePosition_CastRaw) X(RoSurfacePosition_Construct) X(RoSurfacePosition_VInit)                      \
    X(RoSurfacePosition_VRelease) X(RoSurfacePosition_VRead) X(RoSurfacePosition_VWrite)                         \
    X(RoSurfacePosition_Feature) X(RoSurfacePosition_XMeasurement) X(RoSurfacePosition_YMeasurement)             \
    X(RoSurfacePosition_ZMeasurement) X(RoSurfacePosition_Point) X(xxRoSurfaceStud_Register)                     \
    X(xxRoSurfaceStud_Base) X(xxRoSurfaceStud_BaseName) X(xxRoSurfaceStud_Cast) X(xRoSurfaceStud_CastRaw)        \
    X(RoSurfaceStud_Construct) X(RoSurfaceStud_VInit) X(RoSurfaceStud_VRelease) X(RoSurfaceStud_VRead)           \
    X(RoSurfaceStud_VWrite) X(RoSurfaceStud_StudRadius) X(RoSurfaceStud_SetStudRadius)                           \
    X(RoSurfaceStud_StudHeight) X(RoSurfaceStud_SetStudHeight) X(RoSurfaceStud_BaseHeight)                       \
    X(RoSurfaceStud_SetBaseHeight) X(RoSurfaceStud_TipHeight) X(RoSurfaceStud_SetTipHeight)                      \
    X(RoSurfaceStud_RegionEnabled) X(RoSurfaceStud_EnableRegion) X(RoSurfaceStud_Region)                         \
    X(RoSurfaceStud_RefRegionsEnabled) X(RoSurfaceStud_EnableRefRegions) X(RoSurfaceStud_RefRegionCount)         \
    X(RoSurfaceStud_SetRefRegionCount) X(RoSurfaceStud_RefRegionAt) X(RoSurfaceStud_AutoTiltEnabled)             \
    X(RoSurfaceStud_EnableAutoTilt) X(RoSurfaceStud_TiltXAngle) X(RoSurfaceStud_SetTiltXAngle)                   \
    X(RoSurfaceStud_TiltYAngle) X(RoSurfaceStud_SetTiltYAngle) X(RoSurfaceStud_BaseXMeasurement)                 \
    X(RoSurfaceStud_BaseYMeasurement) X(RoSurfaceStud_BaseZMeasurement) X(RoSurfaceStud_TipXMeasurement)         \
    X(RoSurfaceStud_TipYMeasurement) X(RoSurfaceStud_TipZMeasurement) X(RoSurfaceStud_RadiusMeasurement)         \
    X(RoSurfaceStud_TipPoint) X(RoSurfaceStud_BasePoint) X(xxRoSurfaceVolume_Register) X(xxRoSurfaceVolume_Base) \
    X(xxRoSurfaceVolume_BaseName) X(xxRoSurfaceVolume_Cast) X(xRoSurfaceVolume_CastRaw)                          \
    X(RoSurfaceVolume_Construct) X(RoSurfaceVolume_VInit) X(RoSurfaceVolume_VRelease) X(RoSurfaceVolume_VRead)   \
    X(RoSurfaceVolume_VWrite) X(RoSurfaceVolume_RegionEnabled) X(RoSurfaceVolume_EnableRegion)                   \
    X(RoSurfaceVolume_Region) X(RoSurfaceVolume_VolumeMeasurement) X(RoSurfaceVolume_AreaMeasurement)            \
    X(RoSurfaceVolume_ThicknessMeasurement)

// Part detection.
#define RO_MODEL_PART_DETECTION_NAMES(X)                                                                         \
    X(RoPartDetection_Construct) X(RoPartDetection_Init) X(RoPartDetection_Read) X(RoPartDetection_Write)        \
    X(xxRoPartDetection_Register) X(RoPartDetection_PartDetectionEnabled)                                        \
    X(RoPartDetection_EnablePartDetection) X(RoPartDetection_EnablePartDetectionUsed)                            \
    X(RoPartDetection_PartDetectionEnabledSystemValue) X(RoPartDetection_Threshold)                              \
    X(RoPartDetection_SetThreshold) X(RoPartDetection_ThresholdLimitMin) X(RoPartDetection_ThresholdLimitMax)    \
    X(RoPartDetection_ThresholdDirection) X(RoPartDetection_SetThresholdDirection)                               \
    X(RoPartDetection_IncludeSinglePoints) X(RoPartDetection_SetIncludeSinglePoints)                             \
    X(RoPartDetection_IncludeSinglePointsUsed) X(RoPartDetection_FrameOfReference)                               \
    X(RoPartDetection_SetFrameOfReference) X(RoPartDetection_FrameOfReferenceUsed) X(RoPartDetection_GapWidth)   \
    X(RoPartDetection_SetGapWidth) X(RoPartDetection_GapWidthLimitMin) X(RoPartDetection_GapWidthLimitMax)       \
    X(RoPartDetection_GapWidthUsed) X(RoPartDetection_GapLength) X(RoPartDetection_SetGapLength)                 \
    X(RoPartDetection_GapLengthLimitMin) X(RoPartDetection_GapLengthLimitMax) X(RoPartDetection_GapLengthUsed)   \
    X(RoPartDetection_PaddingWidth) X(RoPartDetection_SetPaddingWidth) X(RoPartDetection_PaddingWidthLimitMin)   \
    X(RoPartDetection_PaddingWidthLimitMax) X(RoPartDetection_PaddingWidthUsed)                                  \
    X(RoPartDetection_PaddingLength) X(RoPartDetection_SetPaddingLength)                                         \
    X(RoPartDetection_PaddingLengthLimitMin) X(RoPartDetection_PaddingLengthLimitMax)                            \
    X(RoPartDetection_PaddingLengthUsed) X(RoPartDetection_MinLength) X(RoPartDetection_SetMinLength)            \
    X(RoPartDetection_MinLengthLimitMin) X(RoPartDetection_MinLengthLimitMax) X(RoPartDetection_MinLengthUsed)   \
    X(RoPartDetection_MaxLength) X(RoPartDetection_SetMaxLength) X(RoPartDetection_MaxLengthLimitMin)            \
    X(RoPartDetection_MaxLengthLimitMax) X(RoPartDetection_MaxLengthUsed) X(RoPartDetection_MinArea)             \
    X(RoPartDetection_SetMinArea) X(RoPartDetection_MinAreaLimitMin) X(RoPartDetection_MinAreaLimitMax)          \
    X(RoPartDetection_MinAreaUsed) X(RoPartDetection_EdgeFilterEnabled) X(RoPartDetection_EnableEdgeFilter)      \
    X(RoPartDetection_EdgeFilterUsed) X(RoPartDetection_EdgeFilterWidth) X(RoPartDetection_SetEdgeFilterWidth)   \
    X(RoPartDetection_EdgeFilterWidthLimitMin) X(RoPartDetection_EdgeFilterWidthLimitMax)                        \
    X(RoPartDetection_EdgeFilterLength) X(RoPartDetection_SetEdgeFilterLength)                                   \
    X(RoPartDetection_EdgeFilterLengthLimitMin) X(RoPartDetection_EdgeFilterLengthLimitMax)                      \
    X(RoPartDetection_EdgeFilterAnteriorPreservationEnabled)                                                     \
    X(RoPartDetection_EnableEdgeFilterAnteriorPreservation)

// Part matching.
#define RO_MODEL_PART_MATCHING_NAMES(X)                                                                          \
    X(RoPartMatching_Construct) X(RoPartMatching_Init) X(RoPartMatching_Read) X(RoPartMatching_Write)            \
    X(xxRoPartMatching_Register) X(RoPartMatching_EdgeModelName) X(RoPartMatching_SetEdgeModelName)              \
    X(RoPartMatching_PartMatchingEnabled) X(RoPartMatching_EnablePartMatching)                                   \
    X(RoPartMatching_EnablePartMatchingUsed) X(RoParthMatching_Algorithm) X(RoPartMatching_SetAlgorithm)         \
    X(RoPartMatching_EdgeQualityDecisionMin) X(RoPartMatching_SetEdgeQualityDecisionMin)                         \
    X(RoPartMatching_BoundingBoxZAngle) X(RoPartMatching_SetBoundingBoxZAngle)                                   \
    X(RoPartMatching_BoundingBoxWidthMin) X(RoPartMatching_SetBoundingBoxWidthMin)                               \
    X(RoPartMatching_BoundingBoxWidthMax) X(RoPartMatching_SetBoundingBoxWidthMax)                               \
    X(RoPartMatching_BoundingBoxLengthMin) X(RoPartMatching_SetBoundingBoxLengthMin)                             \
    X(RoPartMatching_BoundingBoxLengthMax) X(RoPartMatching_SetBoundingBoxLengthMax)                             \
    X(RoPartMatching_BoundingBoxAsymmetryDetectionType) X(RoPartMatching_SetBoundingBoxAsymmetryDetectionType)   \
    X(RoPartMatching_EllipseZAngle) X(RoPartMatching_SetEllipseZAngle) X(RoPartMatching_EllipseMajorMin)         \
    X(RoPartMatching_SetEllipseMajorMin) X(RoPartMatching_EllipseMajorMax)                                       \
    X(RoPartMatching_SetEllipseMajorMax) X(RoPartMatching_EllipseMinorMin)                                       \
    X(RoPartMatching_SetEllipseMinorMin) X(RoPartMatching_EllipseMinorMax)                                       \
    X(RoPartMatching_SetEllipseMinorMax) X(RoPartMatching_EllipseAsymmetryDetectionType)                         \
    X(RoPartMatching_SetEllipseAsymmetryDetectionType)

// The surface generation, with its encoder resolution in the transform.
#define RO_MODEL_SURFACE_GENERATION_NAMES(X) \
    X(RoSurfaceGeneration_Init) X(RoSurfaceGeneration_Construct) X(xxRoSurfaceGeneration_Register)                \
    X(RoSurfaceGeneration_VRelease) X(RoSurfaceGeneration_Read) X(RoSurfaceGeneration_Write)                      \
    X(RoSurfaceGeneration_SetGenerationType) X(RoSurfaceGeneration_GenerationType)                                \
    X(RoSurfaceGenerationFixedLength_SetStartTrigger) X(RoSurfaceGenerationFixedLength_StartTrigger)              \
    X(RoSurfaceGenerationFixedLength_SetTriggerExternalInputIndex)                                                \
    X(RoSurfaceGenerationFixedLength_TriggerExternalInputIndex)                                                   \
    X(RoSurfaceGenerationFixedLength_TriggerExternalInputIndexUsed)                                               \
    X(RoSurfaceGenerationFixedLength_TriggerExternalInputIndexOptionCount)                                        \
    X(RoSurfaceGenerationFixedLength_SetLength) X(RoSurfaceGenerationFixedLength_Length)                          \
    X(RoSurfaceGenerationFixedLength_LengthLimitMax) X(RoSurfaceGenerationFixedLength_LengthLimitMin)             \
    X(RoSurfaceGenerationVariableLength_SetMaxLength) X(RoSurfaceGenerationVariableLength_MaxLength)              \
    X(RoSurfaceGenerationVariableLength_MaxLengthLimitMax) X(RoSurfaceGenerationVariableLength_MaxLengthLimitMin) \
    X(RoSurfaceGenerationRotational_SetCircumference) X(RoSurfaceGenerationRotational_Circumference)              \
    X(RoSurfaceGenerationRotational_CircumferenceLimitMax) X(RoSurfaceGenerationRotational_CircumferenceLimitMin) \
    X(RoSurfaceGenerationRotational_SetEncoderResolution) X(RoSurfaceGenerationRotational_EncoderResolution)

// The setup's layout.
#define RO_MODEL_LAYOUT_NAMES(X) \
    X(RoLayout_Orientation) X(RoLayout_Init) X(RoLayout_Construct) X(xxRoLayout_Register) X(RoLayout_VRelease)    \
    X(RoLayout_Read) X(RoLayout_Write) X(RoLayout_MultiplexBuddyEnabled) X(RoLayout_EnableMultiplexBuddy)         \
    X(RoLayout_MultiplexSingleEnabled) X(RoLayout_EnableMultiplexSingle) X(RoLayout_MultiplexSingleDelay)         \
    X(RoLayout_SetMultiplexSingleDelay) X(RoLayout_MultiplexSinglePeriod) X(RoLayout_MultiplexSinglePeriodMin)    \
    X(RoLayout_SetMultiplexSinglePeriod) X(RoLayout_MultiplexSingleExposureDuration) X(RoLayout_SetOrientation)   \
    X(RoLayout_SetGridColumnCount) X(RoLayout_TransformedDataRegionX) X(RoLayout_TransformedDataRegionY)          \
    X(RoLayout_TransformedDataRegionZ) X(RoLayout_TransformedDataRegionWidth)                                     \
    X(RoLayout_TransformedDataRegionLength) X(RoLayout_TransformedDataRegionHeight) X(RoLayout_XSpacingCount)     \
    X(RoLayout_YSpacingCount) X(RoLayout_GridColumnCount) X(RoLayout_GridColumnCountSystemValue)

// A device's advanced acquisition settings.
#define RO_MODEL_ADVANCED_NAMES(X) \
    X(RoAdvanced_Read) X(RoAdvanced_Write) X(RoAdvanced_Init) X(RoAdvanced_VRelease)                              \
    X(RoAdvanced_ReadIntensityCompatibility) X(RoAdvanced_Construct) X(xxRoAdvanced_Register)                     \
    X(RoAdvanced_ReadSpotSettings) X(RoAdvanced_ReadCameraSettings) X(RoAdvanced_ReadDynamicExposureSettings)     \
    X(RoAdvanced_ReadTunableParams) X(RoAdvanced_WriteSpotSettings) X(RoAdvanced_WriteCameraSettings)             \
    X(RoAdvanced_WriteDynamicExposureSettings) X(RoAdvanced_SetType) X(RoAdvanced_Type)                           \
    X(RoAdvanced_TypeSystemValue) X(RoAdvanced_IsTypeUsed) X(RoAdvanced_SetSpotThreshold)                         \
    X(RoAdvanced_SpotThreshold) X(RoAdvanced_SpotThresholdLimitMin) X(RoAdvanced_SpotThresholdLimitMax)           \
    X(RoAdvanced_IsSpotThresholdUsed) X(RoAdvanced_SpotThresholdSystemValue) X(RoAdvanced_SetSpotWidthMax)        \
    X(RoAdvanced_SpotWidthMax) X(RoAdvanced_SpotWidthMaxLimitMin) X(RoAdvanced_SpotWidthMaxLimitMax)              \
    X(RoAdvanced_IsSpotWidthMaxUsed) X(RoAdvanced_SpotWidthMaxSystemValue) X(RoAdvanced_SetSpotSelectionType)     \
    X(RoAdvanced_SpotSelectionType) X(RoAdvanced_IsSpotSelectionTypeUsed)                                         \
    X(RoAdvanced_SpotSelectionTypeSystemValue) X(RoAdvanced_SpotSelectionTypeOptionCount)                         \
    X(RoAdvanced_SpotSelectionTypeOptionAt) X(RoAdvanced_SetSpotContinuityMinimumSegmentSize)                     \
    X(RoAdvanced_SetSpotContinuitySearchWindowX) X(RoAdvanced_SetSpotContinuitySearchWindowY)                     \
    X(RoAdvanced_SpotContinuityMinimumSegmentSize) X(RoAdvanced_SpotContinuitySearchWindowX)                      \
    X(RoAdvanced_SpotContinuitySearchWindowY) X(RoAdvanced_SetSpotTranslucentOpaqueWidth)                         \
    X(RoAdvanced_SpotTranslucentOpaqueWidth) X(RoAdvanced_SpotTranslucentOpaqueWidthLimitMin)                     \
    X(RoAdvanced_SpotTranslucentOpaqueWidthLimitMax) X(RoAdvanced_IsSpotTranslucentOpaqueWidthUsed)               \
    X(RoAdvanced_SpotTranslucentOpaqueWidthSystemValue) X(RoAdvanced_SetSpotTranslucentTranslucentWidth)          \
    X(RoAdvanced_SpotTranslucentTranslucentWidth) X(RoAdvanced_SpotTranslucentTranslucentWidthLimitMin)           \
    X(RoAdvanced_SpotTranslucentTranslucentWidthLimitMax) X(RoAdvanced_IsSpotTranslucentTranslucentWidthUsed)     \
    X(RoAdvanced_SpotTranslucentTranslucentWidthSystemValue) X(RoAdvanced_SetSpotTranslucentMinimumLength)        \
    X(RoAdvanced_SpotTranslucentMinimumLength) X(RoAdvanced_SpotTranslucentMinimumLengthLimitMin)                 \
    X(RoAdvanced_SpotTranslucentMinimumLengthLimitMax) X(RoAdvanced_IsSpotTranslucentMinimumLengthUsed)           \
    X(RoAdvanced_SpotTranslucentMinimumLengthSystemValue) X(RoAdvanced_SetSpotTranslucentThreadingMode)           \
    X(RoAdvanced_SpotTranslucentThreadingMode) X(RoAdvanced_IsSpotTranslucentThreadingModeUsed)                   \
    X(RoAdvanced_SpotTranslucentThreadingModeSystemValue) X(RoAdvanced_SpotTranslucentThreadingModeOptionCount)   \
    X(RoAdvanced_SpotTranslucentThreadingModeOptionAt) X(RoAdvanced_SetCameraGainAnalog)                          \
    X(RoAdvanced_CameraGainAnalog) X(RoAdvanced_CameraGainAnalogLimitMin) X(RoAdvanced_CameraGainAnalogLimitMax)  \
    X(RoAdvanced_IsCameraGainAnalogUsed) X(RoAdvanced_CameraGainAnalogSystemValue)                                \
    X(RoAdvanced_SetCameraGainDigital) X(RoAdvanced_CameraGainDigital) X(RoAdvanced_CameraGainDigitalLimitMin)    \
    X(RoAdvanced_CameraGainDigitalLimitMax) X(RoAdvanced_IsCameraGainDigitalUsed)                                 \
    X(RoAdvanced_CameraGainDigitalSystemValue) X(RoAdvanced_SetHdrMode) X(RoAdvanced_HdrMode)                     \
    X(RoAdvanced_IsHdrModeUsed) X(RoAdvanced_HdrModeOptionCount) X(RoAdvanced_SetHdrParameters)                   \
    X(RoAdvanced_HdrParameters) X(RoAdvanced_IsHdrParametersUsed) X(RoAdvanced_HdrParametersCount)                \
    X(RoAdvanced_HdrParametersCountMin) X(RoAdvanced_HdrParametersCountMax) X(RoAdvanced_HdrParametersValueMin)   \
    X(RoAdvanced_HdrParametersValueMax) X(RoAdvanced_SetDynamicSensitivity) X(RoAdvanced_DynamicSensitivity)      \
    X(RoAdvanced_DynamicSensitivityLimitMin) X(RoAdvanced_DynamicSensitivityLimitMax)                             \
    X(RoAdvanced_IsDynamicSensitivityUsed) X(RoAdvanced_DynamicSensitivitySystemValue)                            \
    X(RoAdvanced_SetDynamicThreshold) X(RoAdvanced_DynamicThreshold) X(RoAdvanced_DynamicThresholdLimitMin)       \
    X(RoAdvanced_DynamicThresholdLimitMax) X(RoAdvanced_IsDynamicThresholdUsed)                                   \
    X(RoAdvanced_DynamicThresholdSystemValue) X(RoAdvanced_SetGammaType) X(RoAdvanced_GammaType)                  \
    X(RoAdvanced_IsGammaTypeUsed) X(RoAdvanced_GammaTypeSystemValue) X(RoAdvanced_EnableSensitivityCompensation)  \
    X(RoAdvanced_SensitivityCompensationEnabled) X(RoAdvanced_IsSensitivityCompensationEnabledUsed)               \
    X(RoAdvanced_SensitivityCompensationEnabledSystemValue) X(RoAdvanced_SetSurfaceEncoding)                      \
    X(RoAdvanced_SurfaceEncoding) X(RoAdvanced_IsSurfaceEncodingUsed) X(RoAdvanced_SurfaceEncodingSystemValue)    \
    X(RoAdvanced_SetSurfacePhaseFilter) X(RoAdvanced_SurfacePhaseFilter) X(RoAdvanced_SetContrastThreshold)       \
    X(RoAdvanced_ContrastThreshold) X(RoAdvanced_ContrastThresholdLimitMin)                                       \
    X(RoAdvanced_ContrastThresholdLimitMax) X(RoAdvanced_IsContrastThresholdUsed)                                 \
    X(RoAdvanced_ContrastThresholdSystemValue) X(RoAdvanced_SetIntensityCompatibilityMode)                        \
    X(RoAdvanced_IntensityCompatibilityMode) X(RoAdvanced_IntensityCompatibilityModeEnabled)

// The 54 older names of the advanced acquisition settings.
#define RO_MODEL_MATERIAL_NAMES(X) \
    X(RoMaterial_SetType) X(RoMaterial_Type) X(RoMaterial_TypeSystemValue) X(RoMaterial_IsTypeUsed)               \
    X(RoMaterial_SetSpotThreshold) X(RoMaterial_SpotThreshold) X(RoMaterial_SpotThresholdLimitMin)                \
    X(RoMaterial_SpotThresholdLimitMax) X(RoMaterial_IsSpotThresholdUsed) X(RoMaterial_SpotThresholdSystemValue)  \
    X(RoMaterial_SetSpotWidthMax) X(RoMaterial_SpotWidthMax) X(RoMaterial_SpotWidthMaxLimitMin)                   \
    X(RoMaterial_SpotWidthMaxLimitMax) X(RoMaterial_IsSpotWidthMaxUsed) X(RoMaterial_SpotWidthMaxSystemValue)     \
    X(RoMaterial_SetSpotSelectionType) X(RoMaterial_SpotSelectionType) X(RoMaterial_IsSpotSelectionTypeUsed)      \
    X(RoMaterial_SpotSelectionTypeSystemValue) X(RoMaterial_SpotSelectionTypeOptionCount)                         \
    X(RoMaterial_SpotSelectionTypeOptionAt) X(RoMaterial_SetCameraGainAnalog) X(RoMaterial_CameraGainAnalog)      \
    X(RoMaterial_CameraGainAnalogLimitMin) X(RoMaterial_CameraGainAnalogLimitMax)                                 \
    X(RoMaterial_IsCameraGainAnalogUsed) X(RoMaterial_CameraGainAnalogSystemValue)                                \
    X(RoMaterial_SetCameraGainDigital) X(RoMaterial_CameraGainDigital) X(RoMaterial_CameraGainDigitalLimitMin)    \
    X(RoMaterial_CameraGainDigitalLimitMax) X(RoMaterial_IsCameraGainDigitalUsed)                                 \
    X(RoMaterial_CameraGainDigitalSystemValue) X(RoMaterial_SetDynamicSensitivity)                                \
    X(RoMaterial_DynamicSensitivity) X(RoMaterial_DynamicSensitivityLimitMin)                                     \
    X(RoMaterial_DynamicSensitivityLimitMax) X(RoMaterial_IsDynamicSensitivityUsed)                               \
    X(RoMaterial_DynamicSensitivitySystemValue) X(RoMaterial_SetDynamicThreshold) X(RoMaterial_DynamicThreshold)  \
    X(RoMaterial_DynamicThresholdLimitMin) X(RoMaterial_DynamicThresholdLimitMax)                                 \
    X(RoMaterial_IsDynamicThresholdUsed) X(RoMaterial_DynamicThresholdSystemValue) X(RoMaterial_SetGammaType)     \
    X(RoMaterial_GammaType) X(RoMaterial_IsGammaTypeUsed) X(RoMaterial_GammaTypeSystemValue)                      \
    X(RoMaterial_EnableSensitivityCompensation) X(RoMaterial_SensitivityCompensationEnabled)                      \
    X(RoMaterial_IsSensitivityCompensationEnabledUsed) X(RoMaterial_SensitivityCompensationEnabledSystemValue)

// The setup and every accessor of its interface (the ten filters' and the active area's names written out).
#define RO_MODEL_SETUP_NAMES(X) \
    X(xxRoSetup_Register) X(RoSetup_Construct) X(RoSetup_Init) X(RoSetup_VRelease) X(RoSetup_ReadConfig) \
    X(RoSetup_WriteConfig) X(RoSetup_ReadFilterConfig) X(RoSetup_FindNode) X(RoSetup_ActiveAreaHeight) \
    X(RoSetup_ActiveAreaHeightLimitMax) X(RoSetup_ActiveAreaHeightLimitMin) X(RoSetup_ActiveAreaLength) \
    X(RoSetup_ActiveAreaLengthLimitMax) X(RoSetup_ActiveAreaLengthLimitMin) X(RoSetup_ActiveAreaWidth) \
    X(RoSetup_ActiveAreaWidthLimitMax) X(RoSetup_ActiveAreaWidthLimitMin) X(RoSetup_ActiveAreaX) \
    X(RoSetup_ActiveAreaXLimitMax) X(RoSetup_ActiveAreaXLimitMin) X(RoSetup_ActiveAreaY) \
    X(RoSetup_ActiveAreaYLimitMax) X(RoSetup_ActiveAreaYLimitMin) X(RoSetup_ActiveAreaZ) \
    X(RoSetup_ActiveAreaZLimitMax) X(RoSetup_ActiveAreaZLimitMin) X(RoSetup_AddExposureStep) \
    X(RoSetup_AddPolygonCorner) X(RoSetup_AddPolygonCornerParams) X(RoSetup_Advanced) \
    X(RoSetup_AlignmentEncoderCalibrateEnabled) X(RoSetup_AlignmentMovingTarget) \
    X(RoSetup_AlignmentMovingTargetOptionAt) X(RoSetup_AlignmentMovingTargetOptionCount) \
    X(RoSetup_AlignmentStationaryTarget) X(RoSetup_AlignmentStationaryTargetOptionAt) \
    X(RoSetup_AlignmentStationaryTargetOptionCount) X(RoSetup_AlignmentType) X(RoSetup_AlignmentTypeOptionAt) \
    X(RoSetup_AlignmentTypeOptionCount) X(RoSetup_AlignmentUsed) X(RoSetup_BackCameraExposure) \
    X(RoSetup_BackCameraExposureLimitMax) X(RoSetup_BackCameraExposureLimitMin) X(RoSetup_BackCameraHeight) \
    X(RoSetup_BackCameraUsed) X(RoSetup_BackCameraWidth) X(RoSetup_BackCameraX) X(RoSetup_BackCameraY) \
    X(RoSetup_BackgroundSuppressionEnabled) X(RoSetup_BackgroundSuppressionRatio) X(RoSetup_BarDegreesOfFreedom) \
    X(RoSetup_BarDegreesOfFreedomOptionAt) X(RoSetup_BarDegreesOfFreedomOptionCount) \
    X(RoSetup_BarDegreesOfFreedomUsed) X(RoSetup_BarHeight) X(RoSetup_BarHoleCount) X(RoSetup_BarHoleCountUsed) \
    X(RoSetup_BarHoleCountValue) X(RoSetup_BarHoleDiameter) X(RoSetup_BarHoleDiameterUsed) \
    X(RoSetup_BarHoleDistance) X(RoSetup_BarHoleDistanceUsed) X(RoSetup_BarWidth) X(RoSetup_ClearExposureSteps) \
    X(RoSetup_ClearPolygonCorners) X(RoSetup_DiskDiameter) X(RoSetup_DiskHeight) X(RoSetup_DynamicExposureMax) \
    X(RoSetup_DynamicExposureMin) X(RoSetup_EnableAlignmentEncoderCalibrate) \
    X(RoSetup_EnableBackgroundSuppression) X(RoSetup_EnableEnhancedSurfaceFlatnessFilter) \
    X(RoSetup_EnableExternalInputZPulse) X(RoSetup_EnableFlickerFreeMode) X(RoSetup_EnableIndependentExposures) \
    X(RoSetup_EnableInputTrigger) X(RoSetup_EnableIntensity) X(RoSetup_EnableMaxFrameRate) \
    X(RoSetup_EnableOcclusionReduction) X(RoSetup_EnablePreferMasterTimeEncoderEnabled) \
    X(RoSetup_EnableTemperatureSafety) X(RoSetup_EnableTracking) X(RoSetup_EnableTriggerGate) \
    X(RoSetup_EnableUniformSpacing) X(RoSetup_EnableXDecimation) X(RoSetup_EnableXGapFilling) \
    X(RoSetup_EnableXMedian) X(RoSetup_EnableXSlope) X(RoSetup_EnableXSmoothing) X(RoSetup_EnableYDecimation) \
    X(RoSetup_EnableYGapFilling) X(RoSetup_EnableYMedian) X(RoSetup_EnableYSlope) X(RoSetup_EnableYSmoothing) \
    X(RoSetup_EncoderSpacing) X(RoSetup_EncoderSpacingLimitMax) X(RoSetup_EncoderSpacingLimitMin) \
    X(RoSetup_EncoderTriggerMode) X(RoSetup_EnhancedSurfaceFlatnessFilterCoefficientMaxValue) \
    X(RoSetup_EnhancedSurfaceFlatnessFilterCoefficientMinValue) \
    X(RoSetup_EnhancedSurfaceFlatnessFilterCoefficients) \
    X(RoSetup_EnhancedSurfaceFlatnessFilterCoefficientsExpectedSum) \
    X(RoSetup_EnhancedSurfaceFlatnessFilterEnabled) X(RoSetup_EnhancedSurfaceFlatnessFilterLength) \
    X(RoSetup_EnhancedSurfaceFlatnessFilterType) X(RoSetup_Exposure) X(RoSetup_ExposureLimitMax) \
    X(RoSetup_ExposureLimitMin) X(RoSetup_ExposureMode) X(RoSetup_ExposureModeOptionAt) \
    X(RoSetup_ExposureModeOptionCount) X(RoSetup_ExposureStepAt) X(RoSetup_ExposureStepCount) \
    X(RoSetup_ExternalInputZPulseEnabled) X(RoSetup_ExternalInputZPulseIndex) \
    X(RoSetup_ExternalInputZPulseIndexAvailable) X(RoSetup_FindNode) X(RoSetup_FlickerFreeModeAvailable) \
    X(RoSetup_FlickerFreeModeEnabled) X(RoSetup_FrameDataRate) X(RoSetup_FrameRate) X(RoSetup_FrameRateLimitMax) \
    X(RoSetup_FrameRateLimitMin) X(RoSetup_FrontCameraExposure) X(RoSetup_FrontCameraExposureLimitMax) \
    X(RoSetup_FrontCameraExposureLimitMin) X(RoSetup_FrontCameraHeight) X(RoSetup_FrontCameraWidth) \
    X(RoSetup_FrontCameraX) X(RoSetup_FrontCameraY) X(RoSetup_IndependentExposuresEnabled) \
    X(RoSetup_IndependentExposuresUsed) X(RoSetup_InputTriggerEnabled) X(RoSetup_InputTriggerEnabledSystemValue) \
    X(RoSetup_InputTriggerEnabledUsed) X(RoSetup_IntensityEnabled) X(RoSetup_IntensityEnabledSystemValue) \
    X(RoSetup_IntensityEnabledUsed) X(RoSetup_IntensityMode) X(RoSetup_IntensityModeUsed) \
    X(RoSetup_IntensitySource) X(RoSetup_IntensitySourceOptionAt) X(RoSetup_IntensitySourceOptionCount) \
    X(RoSetup_IntensityStepIndex) X(RoSetup_IsEnhancedSurfaceFlatnessFilterCoefficientsValid) \
    X(RoSetup_IsEnhancedSurfaceFlatnessFilterSupported) X(RoSetup_LaserIdleTime) \
    X(RoSetup_LaserSleepModeEnabled) X(RoSetup_LaserSleepUsed) X(RoSetup_LaserWakeupEncoderTravel) \
    X(RoSetup_Layout) X(RoSetup_LayoutGridColumn) X(RoSetup_LayoutGridColumnSystemValue) \
    X(RoSetup_LayoutGridDirection) X(RoSetup_LayoutGridDirectionSystemValue) X(RoSetup_LayoutGridRow) \
    X(RoSetup_LayoutGridRowSystemValue) X(RoSetup_LayoutGridUsed) X(RoSetup_LayoutMultiplexingBank) \
    X(RoSetup_LayoutMultiplexingBankSystemValue) X(RoSetup_LayoutMultiplexingBankUsed) X(RoSetup_Material) \
    X(RoSetup_MaxFrameRateEnabled) X(RoSetup_OcclusionReductionAlg) X(RoSetup_OcclusionReductionAlgUsed) \
    X(RoSetup_OcclusionReductionEnabled) X(RoSetup_OcclusionReductionEnabledSystemValue) \
    X(RoSetup_OcclusionReductionEnabledUsed) X(RoSetup_PartDetection) X(RoSetup_PartMatching) \
    X(RoSetup_PatternSequenceCount) X(RoSetup_PatternSequenceIndex) X(RoSetup_PatternSequenceIndexMax) \
    X(RoSetup_PatternSequenceIndexMin) X(RoSetup_PatternSequenceIndexUsed) X(RoSetup_PatternSequenceType) \
    X(RoSetup_PatternSequenceTypeOptionAt) X(RoSetup_PatternSequenceTypeOptionCount) \
    X(RoSetup_PatternSequenceTypeUsed) X(RoSetup_PlateHeight) X(RoSetup_PlateHoleCount) \
    X(RoSetup_PlateRefHoleDiameter) X(RoSetup_PlateSecHoleDiameter) X(RoSetup_PolygonCornerAt) \
    X(RoSetup_PolygonCornerCount) X(RoSetup_PreferMasterTimeEncoderEnabled) X(RoSetup_ProfileGeneration) \
    X(RoSetup_ReversalDistance) X(RoSetup_ReversalDistanceAutoEnabled) \
    X(RoSetup_ReversalDistanceAutoEnabledUsed) X(RoSetup_ReversalDistanceSystemValue) \
    X(RoSetup_ReversalDistanceUsed) X(RoSetup_ScanMode) X(RoSetup_ScanModeOptionAt) \
    X(RoSetup_ScanModeOptionCount) X(RoSetup_Sections) X(RoSetup_SelectBuiltInEnhancedSurfaceFlatnessFilter) \
    X(RoSetup_SelectCustomEnhancedSurfaceFlatnessFilter) \
    X(RoSetup_SelectCustomEnhancedSurfaceFlatnessFilterMode) X(RoSetup_SetActiveAreaHeight) \
    X(RoSetup_SetActiveAreaLength) X(RoSetup_SetActiveAreaWidth) X(RoSetup_SetActiveAreaX) \
    X(RoSetup_SetActiveAreaY) X(RoSetup_SetActiveAreaZ) X(RoSetup_SetAlignmentMovingTarget) \
    X(RoSetup_SetAlignmentStationaryTarget) X(RoSetup_SetAlignmentType) X(RoSetup_SetBackCameraExposure) \
    X(RoSetup_SetBackgroundSuppressionRatio) X(RoSetup_SetBarDegreesOfFreedom) X(RoSetup_SetBarHeight) \
    X(RoSetup_SetBarHoleCount) X(RoSetup_SetBarHoleDiameter) X(RoSetup_SetBarHoleDistance) \
    X(RoSetup_SetBarWidth) X(RoSetup_SetDiskDiameter) X(RoSetup_SetDiskHeight) X(RoSetup_SetDynamicExposureMax) \
    X(RoSetup_SetDynamicExposureMin) X(RoSetup_SetEncoderSpacing) X(RoSetup_SetEncoderTriggerMode) \
    X(RoSetup_SetExposure) X(RoSetup_SetExposureMode) X(RoSetup_SetExternalInputZPulseIndex) \
    X(RoSetup_SetFrameRate) X(RoSetup_SetFrontCameraExposure) X(RoSetup_SetIntensityMode) \
    X(RoSetup_SetIntensitySource) X(RoSetup_SetIntensityStepIndex) X(RoSetup_SetLaserIdleTime) \
    X(RoSetup_SetLaserSleepModeEnabled) X(RoSetup_SetLaserWakeupEncoderTravel) X(RoSetup_SetLayoutGridColumn) \
    X(RoSetup_SetLayoutGridDirection) X(RoSetup_SetLayoutGridRow) X(RoSetup_SetLayoutMultiplexingBank) \
    X(RoSetup_SetOcclusionReductionAlg) X(RoSetup_SetPatternSequenceIndex) X(RoSetup_SetPatternSequenceType) \
    X(RoSetup_SetPlateHeight) X(RoSetup_SetPlateHoleCount) X(RoSetup_SetPlateRefHoleDiameter) \
    X(RoSetup_SetPlateSecHoleDiameter) X(RoSetup_SetReversalDistance) X(RoSetup_SetReversalDistanceAutoEnabled) \
    X(RoSetup_SetScanMode) X(RoSetup_SetSpacingInterval) X(RoSetup_SetSpacingIntervalType) \
    X(RoSetup_SetTrackingAreaHeight) X(RoSetup_SetTrackingSearchThreshold) X(RoSetup_SetTransmitLimit) \
    X(RoSetup_SetTriggerBurstCount) X(RoSetup_SetTriggerBurstEnabled) X(RoSetup_SetTriggerDelay) \
    X(RoSetup_SetTriggerExternalInputIndex) X(RoSetup_SetTriggerSource) X(RoSetup_SetTriggerUnit) \
    X(RoSetup_SetXDecimationWindow) X(RoSetup_SetXGapFillingWindow) X(RoSetup_SetXMedianWindow) \
    X(RoSetup_SetXSlopeWindow) X(RoSetup_SetXSmoothingWindow) X(RoSetup_SetXSubsampling) \
    X(RoSetup_SetXSubsamplingDefaultEnabled) X(RoSetup_SetYDecimationWindow) X(RoSetup_SetYGapFillingWindow) \
    X(RoSetup_SetYMedianWindow) X(RoSetup_SetYSlopeWindow) X(RoSetup_SetYSmoothingWindow) \
    X(RoSetup_SetZSubsampling) X(RoSetup_SetZSubsamplingDefaultEnabled) X(RoSetup_SpacingInterval) \
    X(RoSetup_SpacingIntervalLimitMax) X(RoSetup_SpacingIntervalLimitMin) X(RoSetup_SpacingIntervalSystemValue) \
    X(RoSetup_SpacingIntervalType) X(RoSetup_SpacingIntervalTypeUsed) X(RoSetup_SpacingIntervalUsed) \
    X(RoSetup_SurfaceGeneration) X(RoSetup_TemperatureSafetyEnabled) X(RoSetup_TemperatureSafetyValueUsed) \
    X(RoSetup_Tracheid) X(RoSetup_TracheidRate) X(RoSetup_TrackingAreaHeight) \
    X(RoSetup_TrackingAreaHeightLimitMax) X(RoSetup_TrackingAreaHeightLimitMin) X(RoSetup_TrackingEnabled) \
    X(RoSetup_TrackingSearchThreshold) X(RoSetup_TrackingUsed) X(RoSetup_TransformedDataRegionHeight) \
    X(RoSetup_TransformedDataRegionLength) X(RoSetup_TransformedDataRegionWidth) \
    X(RoSetup_TransformedDataRegionX) X(RoSetup_TransformedDataRegionY) X(RoSetup_TransformedDataRegionZ) \
    X(RoSetup_TransmitLimit) X(RoSetup_TriggerBurstCount) X(RoSetup_TriggerBurstCountUsed) \
    X(RoSetup_TriggerBurstEnabled) X(RoSetup_TriggerBurstEnabledUsed) X(RoSetup_TriggerDelay) \
    X(RoSetup_TriggerDelayLimitMax) X(RoSetup_TriggerDelayLimitMin) X(RoSetup_TriggerExternalInputIndex) \
    X(RoSetup_TriggerExternalInputIndexOptionAt) X(RoSetup_TriggerExternalInputIndexOptionCount) \
    X(RoSetup_TriggerExternalInputIndexUsed) X(RoSetup_TriggerGateEnabled) \
    X(RoSetup_TriggerGateEnabledSystemValue) X(RoSetup_TriggerGateEnabledUsed) X(RoSetup_TriggerSource) \
    X(RoSetup_TriggerSourceOptionAt) X(RoSetup_TriggerSourceOptionCount) X(RoSetup_TriggerUnit) \
    X(RoSetup_UniformSpacingAvailable) X(RoSetup_UniformSpacingEnabled) \
    X(RoSetup_UniformSpacingEnabledSystemValue) X(RoSetup_XDecimationEnabled) X(RoSetup_XDecimationUsed) \
    X(RoSetup_XDecimationWindow) X(RoSetup_XDecimationWindowLimitMax) X(RoSetup_XDecimationWindowLimitMin) \
    X(RoSetup_XGapFillingEnabled) X(RoSetup_XGapFillingUsed) X(RoSetup_XGapFillingWindow) \
    X(RoSetup_XGapFillingWindowLimitMax) X(RoSetup_XGapFillingWindowLimitMin) X(RoSetup_XMedianEnabled) \
    X(RoSetup_XMedianUsed) X(RoSetup_XMedianWindow) X(RoSetup_XMedianWindowLimitMax) \
    X(RoSetup_XMedianWindowLimitMin) X(RoSetup_XSlopeEnabled) X(RoSetup_XSlopeUsed) X(RoSetup_XSlopeWindow) \
    X(RoSetup_XSlopeWindowLimitMax) X(RoSetup_XSlopeWindowLimitMin) X(RoSetup_XSmoothingEnabled) \
    X(RoSetup_XSmoothingUsed) X(RoSetup_XSmoothingWindow) X(RoSetup_XSmoothingWindowLimitMax) \
    X(RoSetup_XSmoothingWindowLimitMin) X(RoSetup_XSpacingCount) X(RoSetup_XSubsampling) \
    X(RoSetup_XSubsamplingDefaultEnabled) X(RoSetup_XSubsamplingDefaultEnabledUsed) \
    X(RoSetup_XSubsamplingOptionAt) X(RoSetup_XSubsamplingOptionCount) X(RoSetup_XSubsamplingSystemValue) \
    X(RoSetup_XSubsamplingUsed) X(RoSetup_YDecimationEnabled) X(RoSetup_YDecimationUsed) \
    X(RoSetup_YDecimationWindow) X(RoSetup_YDecimationWindowLimitMax) X(RoSetup_YDecimationWindowLimitMin) \
    X(RoSetup_YGapFillingEnabled) X(RoSetup_YGapFillingUsed) X(RoSetup_YGapFillingWindow) \
    X(RoSetup_YGapFillingWindowLimitMax) X(RoSetup_YGapFillingWindowLimitMin) X(RoSetup_YMedianEnabled) \
    X(RoSetup_YMedianUsed) X(RoSetup_YMedianWindow) X(RoSetup_YMedianWindowLimitMax) \
    X(RoSetup_YMedianWindowLimitMin) X(RoSetup_YSlopeEnabled) X(RoSetup_YSlopeUsed) X(RoSetup_YSlopeWindow) \
    X(RoSetup_YSlopeWindowLimitMax) X(RoSetup_YSlopeWindowLimitMin) X(RoSetup_YSmoothingEnabled) \
    X(RoSetup_YSmoothingUsed) X(RoSetup_YSmoothingWindow) X(RoSetup_YSmoothingWindowLimitMax) \
    X(RoSetup_YSmoothingWindowLimitMin) X(RoSetup_YSpacingCount) X(RoSetup_ZSubsampling) \
    X(RoSetup_ZSubsamplingDefaultEnabled) X(RoSetup_ZSubsamplingDefaultEnabledUsed) \
    X(RoSetup_ZSubsamplingOptionAt) X(RoSetup_ZSubsamplingOptionCount) X(RoSetup_ZSubsamplingSystemValue) \
    X(RoSetup_ZSubsamplingUsed)

// One node of the setup. Its reading and writing names end in Config, as the setup's do, and
// ReadPreFilter and ClearConfig come on top. The 14 layout names, for grid use, direction, column,
// row and multiplexing bank, also occur in the setup's list with the RoSetup prefix. They are
// separate functions, so a change to one of these signatures or names usually has to be looked at
// in both lists. Index and Role are listed without setters, while direction, column, row and bank
// each have a getter, a setter and a system value.
#define RO_MODEL_SETUP_NODE_NAMES(X)                                                                             \
    X(xxRoSetupNode_Register) X(RoSetupNode_Construct) X(RoSetupNode_Init) X(RoSetupNode_VRelease)                \
    X(RoSetupNode_ReadConfig) X(RoSetupNode_WriteConfig) X(RoSetupNode_ReadPreFilter) X(RoSetupNode_ClearConfig) \
    X(RoSetupNode_Index) X(RoSetupNode_Role) X(RoSetupNode_LayoutGridUsed) X(RoSetupNode_LayoutGridDirection)    \
    X(RoSetupNode_LayoutGridDirectionSystemValue) X(RoSetupNode_SetLayoutGridDirection)                         \
    X(RoSetupNode_LayoutGridColumn) X(RoSetupNode_LayoutGridColumnSystemValue) X(RoSetupNode_SetLayoutGridColumn) \
    X(RoSetupNode_LayoutGridRow) X(RoSetupNode_LayoutGridRowSystemValue) X(RoSetupNode_SetLayoutGridRow)         \
    X(RoSetupNode_LayoutMultiplexingBankUsed) X(RoSetupNode_LayoutMultiplexingBankSystemValue)                    \
    X(RoSetupNode_LayoutMultiplexingBank) X(RoSetupNode_SetLayoutMultiplexingBank)

// The part model and its edges, under the prefixes RoPartModel and RoPartModelEdge. Both list
// Base, BaseName and Cast with a double x and CastRaw with a single x, so the prefix can't be
// copied down the row. The similar names aren't interchangeable: ImageType has a setter and
// options on the model but only a getter on the edge, and TargetEdgeSensitivity can be set while
// EdgeSensitivity is listed as a getter only. For removed points, the setter, getter and length
// use the plural, but the element accessor is RemovedPointAt in the singular.
#define RO_MODEL_PART_MODEL_NAMES(X)                                                                             \
    X(RoPartModel_Construct) X(RoPartModel_Init) X(RoPartModel_VRelease) X(RoPartModel_Read) X(RoPartModel_Write)  \
    X(xxRoPartModel_Register) X(xxRoPartModel_Base) X(xxRoPartModel_BaseName) X(xxRoPartModel_Cast)               \
    X(xRoPartModel_CastRaw) X(RoPartModelEdge_Construct) X(RoPartModelEdge_Init) X(RoPartModelEdge_VRelease)      \
    X(RoPartModelEdge_Read) X(RoPartModelEdge_Write) X(xxRoPartModelEdge_Register) X(xxRoPartModelEdge_Base)      \
    X(xxRoPartModelEdge_BaseName) X(xxRoPartModelEdge_Cast) X(xRoPartModelEdge_CastRaw) X(RoPartModel_Name)       \
    X(RoPartModel_EdgeCount) X(RoPartModel_EdgeAt) X(RoPartModel_TransformedDataRegionX)                          \
    X(RoPartModel_TransformedDataRegionY) X(RoPartModel_TransformedDataRegionZ)                                   \
    X(RoPartModel_TransformedDataRegionWidth) X(RoPartModel_TransformedDataRegionLength)                          \
    X(RoPartModel_TransformedDataRegionHeight) X(RoPartModel_ImageType) X(RoPartModel_SetImageType)               \
    X(RoPartModel_ImageTypeOptionCount) X(RoPartModel_ImageTypeOptionAt) X(RoPartModel_TargetEdgeSensitivity)     \
    X(RoPartModel_SetTargetEdgeSensitivity) X(RoPartModel_EdgeSensitivity) X(RoPartModel_ZAngle)                  \
    X(RoPartModel_SetZAngle) X(RoPartModel_SetModified) X(RoPartModel_IsModified) X(RoPartModel_IsValid)          \
    X(RoPartModelEdge_ImageType) X(RoPartModelEdge_ImageSource) X(RoPartModelEdge_SetRemovedPoints)               \
    X(RoPartModelEdge_RemovedPoints) X(RoPartModelEdge_RemovedPointsLength) X(RoPartModelEdge_RemovedPointAt)

// The rivet tool.
#define RO_MODEL_SURFACE_RIVET_NAMES(X)                                                                          \
    X(xxRoSurfaceRivet_Register) X(xxRoSurfaceRivet_Base) X(xxRoSurfaceRivet_BaseName) X(xxRoSurfaceRivet_Cast)  \
    X(xRoSurfaceRivet_CastRaw) X(RoSurfaceRivet_Construct) X(RoSurfaceRivet_VInit) X(RoSurfaceRivet_VRelease)    \
    X(RoSurfaceRivet_VRead) X(RoSurfaceRivet_VWrite) X(RoSurfaceRivet_NominalHeight)                             \
    X(RoSurfaceRivet_SetNominalHeight) X(RoSurfaceRivet_NominalRadius) X(RoSurfaceRivet_SetNominalRadius)        \
    X(RoSurfaceRivet_RadiusTolerance) X(RoSurfaceRivet_SetRadiusTolerance)                                       \
    X(RoSurfaceRivet_PartialDetectionEnabled) X(RoSurfaceRivet_EnablePartialDetection)                           \
    X(RoSurfaceRivet_RegionEnabled) X(RoSurfaceRivet_EnableRegion) X(RoSurfaceRivet_Region)                      \
    X(RoSurfaceRivet_RefRegionsEnabled) X(RoSurfaceRivet_EnableRefRegions) X(RoSurfaceRivet_RefRegionCount)      \
    X(RoSurfaceRivet_SetRefRegionCount) X(RoSurfaceRivet_RefRegionAt) X(RoSurfaceRivet_TiltXAngle)               \
    X(RoSurfaceRivet_SetTiltXAngle) X(RoSurfaceRivet_TiltYAngle) X(RoSurfaceRivet_SetTiltYAngle)                 \
    X(RoSurfaceRivet_AutoTiltEnabled) X(RoSurfaceRivet_EnableAutoTilt) X(RoSurfaceRivet_Type)                    \
    X(RoSurfaceRivet_SetType) X(RoSurfaceRivet_EdgeSensitivity) X(RoSurfaceRivet_SetEdgeSensitivity)             \
    X(RoSurfaceRivet_InnerPadding) X(RoSurfaceRivet_SetInnerPadding) X(RoSurfaceRivet_AddMeasurement)            \
    X(RoSurfaceRivet_RemoveMeasurement) X(RoSurfaceRivet_MeasurementCount) X(RoSurfaceRivet_MeasurementAt)       \
    X(RoSurfaceRivet_MeasurementMax)

// Joins the lists by passing X on to each: with a macro F as X, the expansion starts
// F(RoSensor_IsConfigurable) F(RoSensor_ReadInfo) and runs through to the rivet tool. A new list
// has to be added here, or its names are left out without any error.
// RO_MODEL_SURFACE_REGION_TOOL_CLASS_NAMES isn't named because RO_MODEL_SURFACE_TOOL_CLASS_NAMES
// already expands it, and naming it again would hand its entries to X twice. The order of the
// definitions above is free, since macros are expanded only where they are used. X must not itself
// use RO_MODEL_NAMES, which the preprocessor won't expand again inside its own expansion.
#define RO_MODEL_NAMES(X)                                                                                        \
    RO_MODEL_SENSOR_NAMES(X) RO_MODEL_PATTERN_NAMES(X) RO_MODEL_TRACHEID_NAMES(X) RO_MODEL_TRANSFORM_NAMES(X)      \
    RO_MODEL_SECTION_NAMES(X) RO_MODEL_TOOL_BASE_NAMES(X) RO_MODEL_PROFILE_GENERATION_NAMES(X)                     \
    RO_MODEL_TOOL_ELEMENT_NAMES(X) RO_MODEL_REPLAY_NAMES(X)                                                      \
    RO_MODEL_EXT_PARAM_NAMES(X) RO_MODEL_EXT_OUTPUT_NAMES(X) RO_MODEL_OUTPUT_NAMES(X)                            \
    RO_MODEL_PROFILE_TOOL_NAMES(X) RO_MODEL_PROFILE_TOOL_CLASS_NAMES(X) RO_MODEL_SURFACE_TOOL_CLASS_NAMES(X) RO_MODEL_TOOL_NAMES(X)                  \
    RO_MODEL_PART_DETECTION_NAMES(X) RO_MODEL_PART_MATCHING_NAMES(X) RO_MODEL_PART_MODEL_NAMES(X) \
    RO_MODEL_SURFACE_GENERATION_NAMES(X) RO_MODEL_LAYOUT_NAMES(X) RO_MODEL_ADVANCED_NAMES(X) RO_MODEL_MATERIAL_NAMES(X) \
    RO_MODEL_SETUP_NAMES(X) RO_MODEL_SETUP_NODE_NAMES(X) RO_MODEL_SURFACE_RIVET_NAMES(X)

#endif
