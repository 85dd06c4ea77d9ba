// Every public name of the configuration and tool model, written out in full (never derived), so that a
// misspelt or missing function fails the build of RoModelNamesTest. Each class adds its names here.
#ifndef RO_RER_TESTS_CONFIG_RO_MODEL_NAMES_H
#define RO_RER_TESTS_CONFIG_RO_MODEL_NAMES_H

// What the model asks of its sensor.
#define RO_MODEL_SENSOR_NAMES(X)                                                                                 \
    X(RoSensor_IsConfigurable)                                                                                   \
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

#define RO_MODEL_NAMES(X) RO_MODEL_SENSOR_NAMES(X) RO_MODEL_PATTERN_NAMES(X) RO_MODEL_TOOL_BASE_NAMES(X)

#endif
