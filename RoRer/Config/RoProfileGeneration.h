/*
 * RoProfileGeneration: the setup's "ProfileGeneration": the generation type of the profile output and the
 * settings of the fixed-length (start trigger, external input with the inputs offered, length),
 * variable-length (maximum length) and rotational (circumference) types.
 *
 * Setters are checked (ready state, cache); the length setters are held to the limits the model holds (above
 * max or below min refused, so a NaN passes), the two length setters of the fixed and variable types after a
 * sync that brings those limits back. The offered inputs are written "%d" joined by "," into at most 127
 * characters (a longer list fails the write with kERROR_PARAMETER) and read through 128 (kERROR_INCOMPLETE).
 */
#ifndef RO_RER_CONFIG_RO_PROFILE_GENERATION_H
#define RO_RER_CONFIG_RO_PROFILE_GENERATION_H

#include <RoRer/Config/RoAccessors.h>
#include <RoRer/Config/RoRemembered.h>

kBeginHeader()

typedef kObject RoProfileGeneration;

typedef struct RoProfileGenerationFixedLength
{
    RoProfileGenerationStartTrigger startTrigger;
    k32s externalInputIndex;
    kBool externalInputIndexUsed;
    kArrayList externalInputIndexOptions; /* k32s */
    RoElement64f length;
} RoProfileGenerationFixedLength;

typedef struct RoProfileGenerationVariableLength
{
    RoElement64f maxLength;
} RoProfileGenerationVariableLength;

typedef struct RoProfileGenerationRotational
{
    RoElement64f circumference;
} RoProfileGenerationRotational;

typedef struct RoProfileGenerationClass
{
    kObjectClass base;
    kObject sensor;
    RoRemembered remembered; /* xml, xmlItem: the "ProfileGeneration" element last read */
    RoProfileGenerationType type;
    RoProfileGenerationFixedLength fixedLength;
    RoProfileGenerationVariableLength variableLength;
    RoProfileGenerationRotational rotational;
} RoProfileGenerationClass;

RO_DECLARE_CLASS(RoProfileGeneration, kObject)

kStatus RoProfileGeneration_Construct(RoProfileGeneration* profile, kObject sensor, kAlloc allocator);
kStatus RoProfileGeneration_Init(RoProfileGeneration profile, kType type, kObject sensor, kAlloc alloc);
kStatus RoProfileGeneration_VRelease(RoProfileGeneration profile);

kStatus RoProfileGeneration_Read(RoProfileGeneration profile, kXml xml, kXmlItem item);
kStatus RoProfileGeneration_Write(RoProfileGeneration profile, kXml xml, kXmlItem item);

#define RO_PROFILE_GENERATION_ACCESSORS(X)                                                                       \
    X(RoProfileGeneration, SET, RoProfileGeneration_SetGenerationType, RoProfileGenerationType, type, kOK)        \
    X(RoProfileGeneration, GET, RoProfileGeneration_GenerationType, RoProfileGenerationType, type)                \
    X(RoProfileGeneration, SET, RoProfileGenerationFixedLength_SetStartTrigger, RoProfileGenerationStartTrigger,  \
      fixedLength.startTrigger, kOK)                                                                              \
    X(RoProfileGeneration, GET, RoProfileGenerationFixedLength_StartTrigger, RoProfileGenerationStartTrigger,     \
      fixedLength.startTrigger)                                                                                   \
    X(RoProfileGeneration, SET, RoProfileGenerationFixedLength_SetTriggerExternalInputIndex, k32s,                \
      fixedLength.externalInputIndex, kOK)                                                                        \
    X(RoProfileGeneration, GET, RoProfileGenerationFixedLength_TriggerExternalInputIndex, k32s,                   \
      fixedLength.externalInputIndex)                                                                             \
    X(RoProfileGeneration, GET, RoProfileGenerationFixedLength_TriggerExternalInputIndexUsed, kBool,              \
      fixedLength.externalInputIndexUsed)                                                                         \
    X(RoProfileGeneration, COUNT, RoProfileGenerationFixedLength_TriggerExternalInputIndexOptionCount, kSize,     \
      fixedLength.externalInputIndexOptions)                                                                      \
    X(RoProfileGeneration, SSET, RoProfileGenerationFixedLength_SetLength, k64f, fixedLength.length.value,         \
      RoCheck::RangeHeld(obj->fixedLength.length.min, obj->fixedLength.length.max, value))                        \
    X(RoProfileGeneration, GET, RoProfileGenerationFixedLength_Length, k64f, fixedLength.length.value)            \
    X(RoProfileGeneration, GET, RoProfileGenerationFixedLength_LengthLimitMax, k64f, fixedLength.length.max)      \
    X(RoProfileGeneration, GET, RoProfileGenerationFixedLength_LengthLimitMin, k64f, fixedLength.length.min)      \
    X(RoProfileGeneration, SSET, RoProfileGenerationVariableLength_SetMaxLength, k64f,                            \
      variableLength.maxLength.value,                                                                             \
      RoCheck::RangeHeld(obj->variableLength.maxLength.min, obj->variableLength.maxLength.max, value))            \
    X(RoProfileGeneration, GET, RoProfileGenerationVariableLength_MaxLength, k64f, variableLength.maxLength.value) \
    X(RoProfileGeneration, GET, RoProfileGenerationVariableLength_MaxLengthLimitMax, k64f,                        \
      variableLength.maxLength.max)                                                                               \
    X(RoProfileGeneration, GET, RoProfileGenerationVariableLength_MaxLengthLimitMin, k64f,                        \
      variableLength.maxLength.min)                                                                               \
    X(RoProfileGeneration, SET, RoProfileGenerationRotational_SetCircumference, k64f,                             \
      rotational.circumference.value,                                                                             \
      RoCheck::RangeHeld(obj->rotational.circumference.min, obj->rotational.circumference.max, value))            \
    X(RoProfileGeneration, GET, RoProfileGenerationRotational_Circumference, k64f, rotational.circumference.value) \
    X(RoProfileGeneration, GET, RoProfileGenerationRotational_CircumferenceLimitMax, k64f,                        \
      rotational.circumference.max)                                                                               \
    X(RoProfileGeneration, GET, RoProfileGenerationRotational_CircumferenceLimitMin, k64f,                        \
      rotational.circumference.min)

RO_PROFILE_GENERATION_ACCESSORS(RO_ACCESSOR_DECLARE)

kEndHeader()

#endif
