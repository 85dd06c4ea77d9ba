/*
 * The surface tools' region and feature-selection elements: RoCylinderRegion (an upright cylinder),
 * RoSurfaceRegion2d (a rectangle in x-y turnable about z), RoRegion3d (a box turnable about z),
 * RoSurfaceFeature (a feature inside a switchable 3-D region) and RoPointSetRegion (the points the sensor
 * lists, with an optional constant z that overrides every point's z when written). Like the profile
 * elements they keep nothing of what they read and write only their known children.
 *
 * Setters: configurable (else kERROR_STATE), cache (its failure), store, mark; no value is checked.
 */
#ifndef RO_RER_TOOLS_RO_SURFACE_ELEMENTS_H
#define RO_RER_TOOLS_RO_SURFACE_ELEMENTS_H

#include <RoRer/Tools/RoToolElement.h>
#include <RoRer/RoDef.h>

#include <float.h>

kBeginHeader()

typedef kObject RoCylinderRegion;
typedef kObject RoSurfaceRegion2d;
typedef kObject RoRegion3d;
typedef kObject RoSurfaceFeature;
typedef kObject RoPointSetRegion;

/* The constant z of a point set that has none. */
#define RO_POINT_SET_NO_CONSTANT_Z (-DBL_MAX)

typedef struct RoCylinderRegionClass
{
    kObjectClass base;
    kObject sensor;
    kXml xml;
    kXmlItem xmlItem;
    k64f x;
    k64f y;
    k64f z;
    k64f radius;
    k64f height;
} RoCylinderRegionClass;

typedef struct RoSurfaceRegion2dClass
{
    kObjectClass base;
    kObject sensor;
    kXml xml;
    kXmlItem xmlItem;
    k64f x;
    k64f y;
    k64f width;
    k64f length;
    k64f zAngle;
} RoSurfaceRegion2dClass;

typedef struct RoRegion3dClass
{
    kObjectClass base;
    kObject sensor;
    kXml xml;
    kXmlItem xmlItem;
    k64f x;
    k64f y;
    k64f z;
    k64f width;
    k64f length;
    k64f height;
    k64f zAngle;
} RoRegion3dClass;

typedef struct RoSurfaceFeatureClass
{
    kObjectClass base;
    kObject sensor;
    kXml xml;
    kXmlItem xmlItem;
    RoSurfaceFeatureType type;
    kBool regionEnabled;
    RoRegion3d region;
} RoSurfaceFeatureClass;

typedef struct RoPointSetRegionClass
{
    kObjectClass base;
    kObject sensor;
    kXml xml;
    kXmlItem xmlItem;
    k64f constantZ;
    kArrayList points; /* of kPoint3d64f */
} RoPointSetRegionClass;

RO_DECLARE_CLASS(RoCylinderRegion, kObject)
RO_DECLARE_CLASS(RoSurfaceRegion2d, kObject)
RO_DECLARE_CLASS(RoRegion3d, kObject)
RO_DECLARE_CLASS(RoSurfaceFeature, kObject)
RO_DECLARE_CLASS(RoPointSetRegion, kObject)

/* Construction, release, read and write of each class: X(CLASS). */
#define RO_SURFACE_ELEMENT_CLASSES(X)                                                                            \
    X(RoCylinderRegion) X(RoSurfaceRegion2d) X(RoRegion3d) X(RoSurfaceFeature) X(RoPointSetRegion)

RO_SURFACE_ELEMENT_CLASSES(RO_TOOL_ELEMENT_DECLARE)

/* FX(CLASS, NAME, FIELD): a double with its getter CLASS_NAME and its setter CLASS_SetNAME. */
#define RO_SURFACE_ELEMENT_DOUBLES(FX)                                                                            \
    FX(RoCylinderRegion, X, x) FX(RoCylinderRegion, Y, y) FX(RoCylinderRegion, Z, z)                                \
    FX(RoCylinderRegion, Radius, radius) FX(RoCylinderRegion, Height, height)                                      \
    FX(RoSurfaceRegion2d, X, x) FX(RoSurfaceRegion2d, Y, y) FX(RoSurfaceRegion2d, Width, width)                     \
    FX(RoSurfaceRegion2d, Length, length) FX(RoSurfaceRegion2d, ZAngle, zAngle)                                    \
    FX(RoRegion3d, X, x) FX(RoRegion3d, Y, y) FX(RoRegion3d, Z, z) FX(RoRegion3d, Width, width)                      \
    FX(RoRegion3d, Length, length) FX(RoRegion3d, Height, height) FX(RoRegion3d, ZAngle, zAngle)

#define RO_SURFACE_ELEMENT_ACCESSORS(X)                                                                          \
    X(RoSurfaceFeature, GET, RoSurfaceFeature_Type, RoSurfaceFeatureType, type)                                   \
    X(RoSurfaceFeature, SET, RoSurfaceFeature_SetType, RoSurfaceFeatureType, type, kOK)                           \
    X(RoSurfaceFeature, GET, RoSurfaceFeature_RegionEnabled, kBool, regionEnabled)                                \
    X(RoSurfaceFeature, SET, RoSurfaceFeature_EnableRegion, kBool, regionEnabled, kOK)                            \
    X(RoSurfaceFeature, GET, RoSurfaceFeature_Region, RoRegion3d, region)                                         \
    X(RoPointSetRegion, SET, RoPointSetRegion_SetConstantZ, k64f, constantZ, kOK)

RO_SURFACE_ELEMENT_ACCESSORS(RO_ACCESSOR_DECLARE)

#define xRO_SURFACE_DOUBLE_DECLARE(CLASS, NAME, FIELD)                                                           \
    k64f CLASS##_##NAME(CLASS object);                                                                           \
    kStatus CLASS##_Set##NAME(CLASS object, k64f value);
RO_SURFACE_ELEMENT_DOUBLES(xRO_SURFACE_DOUBLE_DECLARE)
#undef xRO_SURFACE_DOUBLE_DECLARE

kSize RoPointSetRegion_PointCount(RoPointSetRegion region);
/* The stored point (valid until the next read); past the count: the assertion hook, then null. */
const kPoint3d64f* RoPointSetRegion_PointAt(RoPointSetRegion region, kSize index);
/* Copies the point into the stored one; past the count: the assertion hook, then kERROR_PARAMETER after the
   state test and the cache step. */
kStatus RoPointSetRegion_SetPointAt(RoPointSetRegion region, kSize index, const kPoint3d64f* point);
kStatus RoPointSetRegion_DisableConstantZ(RoPointSetRegion region);
/* Adds the coordinate child `name` to item: the value as text and as attribute "value", and "readonly". */
kStatus RoPointSetRegion_WriteCoord(kXml xml, kXmlItem item, const kChar* name, k64f value, kBool readOnly);

kEndHeader()

#endif
