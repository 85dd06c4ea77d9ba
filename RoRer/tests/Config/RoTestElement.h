// A configuration class of the tests, "RoTestElement": one of every kind of setting and one accessor of every
// form, read and written through rows, for the tests of the element pattern and of later model issues.
//
// Its element (bound as "Setup" in the fake sensor's "_live.cfg"):
//   Trigger/FrameRate  configuration element, required, attribute "maxSource" when present; written as
//                      plain text (the sensor gives the limits back)
//   Exposure           configuration element, optional
//   Spacing            configuration element, optional, "used" (false when absent)
//   Mode               k32s with "options" (option form A); Source: k32u with "options" (form B)
//   Count              k32u, required
//   Enabled            kBool, true when absent
//   Region/X           k64f, optional (modified-first getter, validated setter within -100..100)
//   Name               text of at most 63 characters, optional
// Its transform element (the fake's "_live.tfm", whose document it keeps): "Speed".
#ifndef RO_RER_TESTS_CONFIG_RO_TEST_ELEMENT_H
#define RO_RER_TESTS_CONFIG_RO_TEST_ELEMENT_H

#include <RoRer/Config/RoAccessors.h>
#include <RoRer/Config/RoRemembered.h>
#include <RoRer/RoConfig.h>

kBeginHeader()

typedef kObject RoTestElement;

typedef struct RoTestElementClass
{
    kObjectClass base;
    RoSensor sensor;
    RoRemembered remembered;
    kXml transformXml;
    kArrayList modeOptions;
    kArrayList sourceOptions;
    RoElement64f frameRate;
    k32s frameRateMaxSource;
    RoElement64f exposure;
    RoElement64f spacing;
    kBool spacingUsed;
    k32s mode;
    k32u source;
    k32u count;
    kBool enabled;
    k64f regionX;
    kText64 name;
    k64f speed;
} RoTestElementClass;

RO_DECLARE_CLASS(RoTestElement, kObject)

kStatus RoTestElement_Construct(RoTestElement* element, RoSensor sensor, kAlloc allocator);
kStatus RoTestElement_Init(RoTestElement element, kType type, RoSensor sensor, kAlloc alloc);
kStatus RoTestElement_VRelease(RoTestElement element);

kStatus RoTestElement_Read(RoTestElement element, kXml xml, kXmlItem item);
kStatus RoTestElement_Write(RoTestElement element, kXml xml, kXmlItem item);
/* As write, but refuses (kERROR_STATE) without a current element read, as the output and replay writers do. */
kStatus RoTestElement_WriteReadOnly(RoTestElement element, kXml xml, kXmlItem item);
/* The transform document: read keeps the document (freeing the one kept before). */
kStatus RoTestElement_ReadTransform(RoTestElement element, kXml xml, kXmlItem item);
kStatus RoTestElement_WriteTransform(RoTestElement element, kXml xml, kXmlItem item);

#define RO_TEST_ELEMENT_ACCESSORS(X)                                                                             \
    X(RoTestElement, GET, RoTestElement_FrameRate, k64f, frameRate.value)                                         \
    X(RoTestElement, SET, RoTestElement_SetFrameRate, k64f, frameRate.value,                                      \
      RoCheck::Within(sensor, obj->frameRate, value))                                                             \
    X(RoTestElement, GET, RoTestElement_FrameRateLimitMin, k64f, frameRate.min)                                   \
    X(RoTestElement, GET, RoTestElement_FrameRateLimitMax, k64f, frameRate.max)                                   \
    X(RoTestElement, GET, RoTestElement_FrameRateSystemValue, k64f, frameRate.systemValue)                        \
    X(RoTestElement, GET, RoTestElement_Exposure, k64f, exposure.value)                                           \
    X(RoTestElement, SET, RoTestElement_SetExposure, k64f, exposure.value,                                        \
      RoCheck::Range(sensor, obj->exposure, value))                                                               \
    X(RoTestElement, GET, RoTestElement_Spacing, k64f, spacing.value)                                             \
    X(RoTestElement, GET, RoTestElement_SpacingUsed, kBool, spacingUsed)                                          \
    X(RoTestElement, SET, RoTestElement_SetSpacing, k64f, spacing.value,                                          \
      RoCheck::All([&] { return RoCheck::Available(obj->spacingUsed); },                                          \
                   [&] { return RoCheck::WithinHeld(obj->spacing.min, obj->spacing.max, value); }))               \
    X(RoTestElement, GET, RoTestElement_Mode, k32s, mode)                                                         \
    X(RoTestElement, SET, RoTestElement_SetMode, k32s, mode, RoCheck::OptionA(obj->modeOptions, value))           \
    X(RoTestElement, COUNT, RoTestElement_ModeOptionCount, kSize, modeOptions)                                    \
    X(RoTestElement, AT, RoTestElement_ModeOptionAt, k32s, modeOptions)                                           \
    X(RoTestElement, HANDLE, RoTestElement_ModeOptions, kArrayList, modeOptions)                                  \
    X(RoTestElement, GET, RoTestElement_Source, k32u, source)                                                     \
    X(RoTestElement, SET, RoTestElement_SetSource, k32u, source, RoCheck::OptionB(obj->sourceOptions, value))     \
    X(RoTestElement, GET, RoTestElement_Count, k32u, count)                                                       \
    X(RoTestElement, USET, RoTestElement_SetCount, k32u, count)                                                   \
    X(RoTestElement, GET, RoTestElement_Enabled, kBool, enabled)                                                  \
    X(RoTestElement, MGET, RoTestElement_RegionX, k64f, regionX)                                                  \
    X(RoTestElement, VSET, RoTestElement_SetRegionX, k64f, regionX, RoCheck::WithinHeld(-100.0, 100.0, value))   \
    X(RoTestElement, TGET, RoTestElement_Speed, k64f, speed)                                                      \
    X(RoTestElement, TSET, RoTestElement_SetSpeed, k64f, speed)

RO_TEST_ELEMENT_ACCESSORS(RO_ACCESSOR_DECLARE)

kEndHeader()

#endif
