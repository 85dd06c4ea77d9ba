/*
 * RoGeoCal: the geometric calibration of a sensor's cameras, read from the sensor's "GeoCal.xml": per camera
 * its calibration window (position, size, subsampling), the x and y resolution and centre as polynomials
 * of z (coefficients C0, C1, ...) and a roll angle. The calibration owns its camera array and every
 * coefficient list; a list the document lacks is null. It keeps nothing of the document.
 *
 * The document: root attribute "version" 1 (any other value fails with kERROR), "Attributes\Id",
 * "Attributes\Timestamp" (up to 255 characters), and optionally "Cameras", whose children (any name) are
 * the cameras in order, each with "CalWindow\X|Y|Width|Height|XSubsampling|YSubsampling", "Roll" and the
 * optional lists "XCenterAsZ", "YCenterAsZ", "XResolutionAsZ", "YResolutionAsZ": as many coefficients as
 * the list element has children, read from "C0", "C1", ... A missing required element or a text that is
 * not a number fails the read, and nothing of the calibration remains.
 *
 * A camera index not below the camera count: kERROR_PARAMETER from the setters, CalWindow and
 * ApplyActiveArea; null from the list getters; the lowest finite double from Roll.
 */
#ifndef RO_RER_RO_GEO_CAL_H
#define RO_RER_RO_GEO_CAL_H

#include <Basis/Data/kArray1.h>
#include <Basis/Data/kXml.h>
#include <RoRer/RoClass.h>
#include <RoRer/RoDefExpand.h>

kBeginHeader()

/* The records of the camera array. The coefficient lists are the calibration's (not registered as fields). */
#define RO_GEO_CAL_ENUMERATIONS(ENUM, ITEM, SHARED, END)
#define RO_GEO_CAL_STRUCTURES(STRUCT, FIELD, FIELD_AS, FIELD_UNREGISTERED, END)                                       \
    STRUCT(RoGeoCalWindow)                                                                                            \
        FIELD(RoGeoCalWindow, k32u, x)                                                                                \
        FIELD(RoGeoCalWindow, k32u, y)                                                                                \
        FIELD(RoGeoCalWindow, k32u, width)                                                                            \
        FIELD(RoGeoCalWindow, k32u, height)                                                                           \
        FIELD(RoGeoCalWindow, k32u, xSubsampling)                                                                     \
        FIELD(RoGeoCalWindow, k32u, ySubsampling)                                                                     \
    END(RoGeoCalWindow, kNULL)                                                                                        \
    STRUCT(RoGeoCalCamera)                                                                                            \
        FIELD(RoGeoCalCamera, RoGeoCalWindow, calWindow)                                                              \
        FIELD_UNREGISTERED(RoGeoCalCamera, kArray1, xResCoeffs)                                                       \
        FIELD_UNREGISTERED(RoGeoCalCamera, kArray1, yResCoeffs)                                                       \
        FIELD_UNREGISTERED(RoGeoCalCamera, kArray1, xCenterCoeffs)                                                    \
        FIELD_UNREGISTERED(RoGeoCalCamera, kArray1, yCenterCoeffs)                                                    \
        FIELD(RoGeoCalCamera, k64f, roll)                                                                             \
    END(RoGeoCalCamera, kNULL)

RO_DECLARE_VALUE_TYPES(RO_GEO_CAL_ENUMERATIONS, RO_GEO_CAL_STRUCTURES)

typedef kObject RoGeoCal;

typedef struct RoGeoCalClass
{
    kObjectClass base;
    k32u id;
    kText256 timestamp;
    kArray1 cameras; /* of RoGeoCalCamera; null without "Cameras" */
} RoGeoCalClass;

RO_DECLARE_CLASS(RoGeoCal, kObject)

/* The types an assembly holding the calibration registers, in order. */
#define RO_GEO_CAL_TYPES(X) X(RoGeoCalWindow) X(RoGeoCalCamera) X(RoGeoCal)

/* Reads the document; a null allocator means the application's. On failure the handle is left null. */
kStatus RoGeoCal_Construct(RoGeoCal* geoCal, kXml xml, kAlloc allocator);
kStatus RoGeoCal_Init(RoGeoCal geoCal, kType type, kXml xml, kAlloc alloc);
/* Destroys each camera's lists, then the camera array; the first failing destroy is returned. */
kStatus RoGeoCal_VRelease(RoGeoCal geoCal);

k32u RoGeoCal_Id(RoGeoCal geoCal);
kStatus RoGeoCal_SetId(RoGeoCal geoCal, k32u id);
const kChar* RoGeoCal_Timestamp(RoGeoCal geoCal);
/* Copied within 256 characters; a longer text gives kStrCopy's status (kept cut). */
kStatus RoGeoCal_SetTimestamp(RoGeoCal geoCal, const kChar* timestamp);
kSize RoGeoCal_CameraCount(RoGeoCal geoCal);
/* Writes each window value whose out-argument is not null. */
kStatus RoGeoCal_CalWindow(RoGeoCal geoCal, kSize cameraIndex, k32u* x, k32u* y, k32u* width, k32u* height,
                           k32u* xSubsampling, k32u* ySubsampling);
kStatus RoGeoCal_SetCalWindow(RoGeoCal geoCal, kSize cameraIndex, k32u x, k32u y, k32u width, k32u height,
                              k32u xSubsampling, k32u ySubsampling);
/* The camera's lists, owned by the calibration. The setters replace a list by a clone of the one given
   (made with the calibration's allocator; a null list leaves the camera without one) and destroy the old. */
kArray1 RoGeoCal_XResolutionFit(RoGeoCal geoCal, kSize cameraIndex);
kArray1 RoGeoCal_YResolutionFit(RoGeoCal geoCal, kSize cameraIndex);
kArray1 RoGeoCal_XCenterFit(RoGeoCal geoCal, kSize cameraIndex);
kArray1 RoGeoCal_YCenterFit(RoGeoCal geoCal, kSize cameraIndex);
kStatus RoGeoCal_SetXResolutionFit(RoGeoCal geoCal, kSize cameraIndex, kArray1 coefficients);
kStatus RoGeoCal_SetYResolutionFit(RoGeoCal geoCal, kSize cameraIndex, kArray1 coefficients);
kStatus RoGeoCal_SetXCenterFit(RoGeoCal geoCal, kSize cameraIndex, kArray1 coefficients);
kStatus RoGeoCal_SetYCenterFit(RoGeoCal geoCal, kSize cameraIndex, kArray1 coefficients);
k64f RoGeoCal_Roll(RoGeoCal geoCal, kSize cameraIndex);
kStatus RoGeoCal_SetRoll(RoGeoCal geoCal, kSize cameraIndex, k64f roll);

/*
 * Adapts one camera's coefficients to an active area (x, y, width, height, subsamplings) in place. Per axis:
 * scale = area subsampling / window subsampling (a floating-point ratio); difference = (size x scale - window
 * size) / 2 + (position - window position), negative for an area left of or above the window; the centre's
 * C0 grows by difference x resolution C0, its C1 so that C0 + C1 grows by difference x (resolution C0 + C1);
 * every resolution coefficient is multiplied by the scale. Applying an area twice applies it twice.
 * kERROR_PARAMETER, with nothing changed, for a camera out of range, a window subsampling of 0, or a centre
 * or resolution list that is missing or has fewer than two coefficients.
 */
kStatus RoGeoCal_ApplyActiveArea(RoGeoCal geoCal, k32u x, k32u y, k32u width, k32u height, k32u xSubsampling,
                                 k32u ySubsampling, kSize cameraIndex);

kEndHeader()

#endif
