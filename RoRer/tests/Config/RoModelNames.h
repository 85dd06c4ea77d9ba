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

#define RO_MODEL_NAMES(X) RO_MODEL_SENSOR_NAMES(X) RO_MODEL_PATTERN_NAMES(X)

#endif
