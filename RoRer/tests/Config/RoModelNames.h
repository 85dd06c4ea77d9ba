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
    X(RoSensor_Transform)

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

#define RO_MODEL_NAMES(X)                                                                                        \
    RO_MODEL_SENSOR_NAMES(X) RO_MODEL_PATTERN_NAMES(X) RO_MODEL_TRACHEID_NAMES(X) RO_MODEL_TRANSFORM_NAMES(X)      \
    RO_MODEL_SECTION_NAMES(X) RO_MODEL_TOOL_BASE_NAMES(X) RO_MODEL_PROFILE_GENERATION_NAMES(X)

#endif
