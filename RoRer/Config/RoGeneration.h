/*
 * What the profile and surface generation elements share ("ProfileGeneration", "SurfaceGeneration" of the
 * setup): the same record, the same element content and the same accessor forms under each class's names.
 *
 * RO_GENERATION_RECORD(CLASS, TYPE, TRIGGER) declares CLASSFixedLength, CLASSVariableLength, CLASSRotational
 * and the class record CLASSClass; RO_GENERATION_ACCESSORS(X, CLASS, TYPE, TRIGGER) lists the accessor rows
 * (RoAccessors.h) with the names CLASS_..., CLASSFixedLength_..., CLASSVariableLength_... and
 * CLASSRotational_....
 *
 * Setters are checked (ready state, cache); the length setters are held to the limits the model holds (above
 * max or below min refused, so a NaN passes), the two length setters of the fixed and variable types after a
 * sync that brings those limits back. The offered inputs are written "%d" joined by "," into at most 127
 * characters (a longer list fails the write with kERROR_PARAMETER) and read through 128 (kERROR_INCOMPLETE).
 * "FixedLength", "VariableLength" and "Rotational" are required (kERROR).
 */
#ifndef RO_RER_CONFIG_RO_GENERATION_H
#define RO_RER_CONFIG_RO_GENERATION_H

#include <RoRer/Config/RoAccessors.h>
#include <RoRer/Config/RoRemembered.h>

#define RO_GENERATION_RECORD(CLASS, TYPE, TRIGGER)                                                               \
    typedef struct CLASS##FixedLength                                                                            \
    {                                                                                                            \
        TRIGGER startTrigger;                                                                                    \
        k32s externalInputIndex;                                                                                 \
        kBool externalInputIndexUsed;                                                                            \
        kArrayList externalInputIndexOptions; /* k32s */                                                         \
        RoElement64f length;                                                                                     \
    } CLASS##FixedLength;                                                                                        \
    typedef struct CLASS##VariableLength                                                                         \
    {                                                                                                            \
        RoElement64f maxLength;                                                                                  \
    } CLASS##VariableLength;                                                                                     \
    typedef struct CLASS##Rotational                                                                             \
    {                                                                                                            \
        RoElement64f circumference;                                                                              \
    } CLASS##Rotational;                                                                                         \
    typedef struct CLASS##Class                                                                                  \
    {                                                                                                            \
        kObjectClass base;                                                                                       \
        kObject sensor;                                                                                          \
        RoRemembered remembered; /* xml, xmlItem: the element last read */                                       \
        TYPE type;                                                                                               \
        CLASS##FixedLength fixedLength;                                                                          \
        CLASS##VariableLength variableLength;                                                                    \
        CLASS##Rotational rotational;                                                                            \
    } CLASS##Class;

#define RO_GENERATION_ACCESSORS(X, CLASS, TYPE, TRIGGER)                                                         \
    X(CLASS, SET, CLASS##_SetGenerationType, TYPE, type, kOK)                                                    \
    X(CLASS, GET, CLASS##_GenerationType, TYPE, type)                                                            \
    X(CLASS, SET, CLASS##FixedLength_SetStartTrigger, TRIGGER, fixedLength.startTrigger, kOK)                    \
    X(CLASS, GET, CLASS##FixedLength_StartTrigger, TRIGGER, fixedLength.startTrigger)                            \
    X(CLASS, SET, CLASS##FixedLength_SetTriggerExternalInputIndex, k32s, fixedLength.externalInputIndex, kOK)    \
    X(CLASS, GET, CLASS##FixedLength_TriggerExternalInputIndex, k32s, fixedLength.externalInputIndex)            \
    X(CLASS, GET, CLASS##FixedLength_TriggerExternalInputIndexUsed, kBool, fixedLength.externalInputIndexUsed)   \
    X(CLASS, COUNT, CLASS##FixedLength_TriggerExternalInputIndexOptionCount, kSize,                              \
      fixedLength.externalInputIndexOptions)                                                                     \
    X(CLASS, SSET, CLASS##FixedLength_SetLength, k64f, fixedLength.length.value,                                 \
      RoCheck::RangeHeld(obj->fixedLength.length.min, obj->fixedLength.length.max, value))                       \
    X(CLASS, GET, CLASS##FixedLength_Length, k64f, fixedLength.length.value)                                     \
    X(CLASS, GET, CLASS##FixedLength_LengthLimitMax, k64f, fixedLength.length.max)                               \
    X(CLASS, GET, CLASS##FixedLength_LengthLimitMin, k64f, fixedLength.length.min)                               \
    X(CLASS, SSET, CLASS##VariableLength_SetMaxLength, k64f, variableLength.maxLength.value,                     \
      RoCheck::RangeHeld(obj->variableLength.maxLength.min, obj->variableLength.maxLength.max, value))           \
    X(CLASS, GET, CLASS##VariableLength_MaxLength, k64f, variableLength.maxLength.value)                         \
    X(CLASS, GET, CLASS##VariableLength_MaxLengthLimitMax, k64f, variableLength.maxLength.max)                   \
    X(CLASS, GET, CLASS##VariableLength_MaxLengthLimitMin, k64f, variableLength.maxLength.min)                   \
    X(CLASS, SET, CLASS##Rotational_SetCircumference, k64f, rotational.circumference.value,                      \
      RoCheck::RangeHeld(obj->rotational.circumference.min, obj->rotational.circumference.max, value))           \
    X(CLASS, GET, CLASS##Rotational_Circumference, k64f, rotational.circumference.value)                         \
    X(CLASS, GET, CLASS##Rotational_CircumferenceLimitMax, k64f, rotational.circumference.max)                   \
    X(CLASS, GET, CLASS##Rotational_CircumferenceLimitMin, k64f, rotational.circumference.min)

#endif
