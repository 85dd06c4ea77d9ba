/*
 * RoTracheid: a device's tracheid settings ("Tracheid" of a setup device): whether the sensor uses them in
 * its present mode ("used"), the tracheid exposure with its switch and limits, and one threshold per camera.
 * The element pattern's read, write with merge, and accessors: getters sync; setters are checked (ready
 * state, cache) without a further sync and never look at `used`; the exposure is not held to its limits.
 */
#ifndef RO_RER_CONFIG_RO_TRACHEID_H
#define RO_RER_CONFIG_RO_TRACHEID_H

#include <RoRer/Config/RoAccessors.h>
#include <RoRer/Config/RoRemembered.h>

kBeginHeader()

typedef kObject RoTracheid;

typedef struct RoTracheidClass
{
    kObjectClass base;
    kObject sensor;
    RoRemembered remembered; /* xml, xmlItem: the "Tracheid" element last read */
    kBool used;
    RoElement64f exposure;   /* enabled: the tracheid exposure is on; systemValue unused */
    k32s camera0Threshold;
    k32s camera1Threshold;
} RoTracheidClass;

RO_DECLARE_CLASS(RoTracheid, kObject)

kStatus RoTracheid_Construct(RoTracheid* tracheid, kObject sensor, kAlloc allocator);
kStatus RoTracheid_Init(RoTracheid tracheid, kType type, kObject sensor, kAlloc alloc);
kStatus RoTracheid_VRelease(RoTracheid tracheid);

kStatus RoTracheid_Read(RoTracheid tracheid, kXml xml, kXmlItem item);
kStatus RoTracheid_Write(RoTracheid tracheid, kXml xml, kXmlItem item);

#define RO_TRACHEID_ACCESSORS(X)                                                                                 \
    X(RoTracheid, FIELD, RoTracheid_Used, kBool, used)                                                            \
    X(RoTracheid, GET, RoTracheid_Exposure, k64f, exposure.value)                                                 \
    X(RoTracheid, SET, RoTracheid_SetExposure, k64f, exposure.value, kOK)                                         \
    X(RoTracheid, GET, RoTracheid_ExposureEnabled, kBool, exposure.enabled)                                       \
    X(RoTracheid, SET, RoTracheid_EnableExposure, kBool, exposure.enabled, kOK)

RO_TRACHEID_ACCESSORS(RO_ACCESSOR_DECLARE)

/* Camera 0 or 1; another index is kERROR_PARAMETER with nothing stored (after the state test and cache). */
kStatus RoTracheid_SetCameraThresholdAt(RoTracheid tracheid, kSize cameraIndex, k32s threshold);
/* Syncs, then the camera's threshold; a null output or another index is kERROR_PARAMETER. */
kStatus RoTracheid_GetCameraThresholdAt(RoTracheid tracheid, kSize cameraIndex, k32s* threshold);

kEndHeader()

#endif
