/*
 * The profile tools' region and feature-selection elements: RoProfileRegion (a rectangle in the profile
 * plane), RoProfileFeature (a feature inside a switchable region), RoProfileLineFittingRegion (two
 * switchable regions and how many are in use) and RoProfileEdge (edge-finding settings with a switchable
 * region). Their owner constructs them, hands them its element to read and a new element to write; they
 * keep nothing of what they read (xml and xmlItem stay null) and write only their known children.
 *
 * Setters: configurable (else kERROR_STATE), cache (its failure), store, mark; values are not checked,
 * except the line-fitting region count (at most 2). Getters sync first; region getters return handles the
 * element keeps owning.
 */
#ifndef RO_RER_TOOLS_RO_PROFILE_ELEMENTS_H
#define RO_RER_TOOLS_RO_PROFILE_ELEMENTS_H

#include <RoRer/Tools/RoToolElement.h>
#include <RoRer/RoDef.h>

kBeginHeader()

typedef kObject RoProfileRegion;
typedef kObject RoProfileFeature;
typedef kObject RoProfileLineFittingRegion;
typedef kObject RoProfileEdge;

#define RO_PROFILE_LINE_REGION_CAPACITY (2)

typedef struct RoProfileRegionClass
{
    kObjectClass base;
    kObject sensor;
    kXml xml;
    kXmlItem xmlItem;
    k64f x;
    k64f z;
    k64f width;
    k64f height;
} RoProfileRegionClass;

typedef struct RoProfileFeatureClass
{
    kObjectClass base;
    kObject sensor;
    kXml xml;
    kXmlItem xmlItem;
    RoProfileFeatureType type;
    kBool regionEnabled;
    RoProfileRegion region;
} RoProfileFeatureClass;

typedef struct RoProfileLineFittingRegionClass
{
    kObjectClass base;
    kObject sensor;
    kXml xml;
    kXmlItem xmlItem;
    k32u regionCount;
    kBool regionEnabled[RO_PROFILE_LINE_REGION_CAPACITY];
    RoProfileRegion regions[RO_PROFILE_LINE_REGION_CAPACITY];
} RoProfileLineFittingRegionClass;

typedef struct RoProfileEdgeClass
{
    kObjectClass base;
    kObject sensor;
    kXml xml;
    kXmlItem xmlItem;
    RoProfileEdgeType edgeType;
    kBool regionEnabled;
    RoProfileRegion region;
    k64f maxVoidWidth;
    k64f minDepth;
    k64f surfaceWidth;
    k64f surfaceOffset;
    k64f nominalRadius;
    k64f edgeAngle;
} RoProfileEdgeClass;

RO_DECLARE_CLASS(RoProfileRegion, kObject)
RO_DECLARE_CLASS(RoProfileFeature, kObject)
RO_DECLARE_CLASS(RoProfileLineFittingRegion, kObject)
RO_DECLARE_CLASS(RoProfileEdge, kObject)

/* Construction, release, read and write of each class: X(CLASS). */
#define RO_PROFILE_ELEMENT_CLASSES(X) X(RoProfileRegion) X(RoProfileFeature) X(RoProfileLineFittingRegion) X(RoProfileEdge)

RO_PROFILE_ELEMENT_CLASSES(RO_TOOL_ELEMENT_DECLARE)

#define RO_PROFILE_ELEMENT_ACCESSORS(X)                                                                          \
    X(RoProfileRegion, GET, RoProfileRegion_X, k64f, x)                                                           \
    X(RoProfileRegion, SET, RoProfileRegion_SetX, k64f, x, kOK)                                                   \
    X(RoProfileRegion, GET, RoProfileRegion_Z, k64f, z)                                                           \
    X(RoProfileRegion, SET, RoProfileRegion_SetZ, k64f, z, kOK)                                                   \
    X(RoProfileRegion, GET, RoProfileRegion_Width, k64f, width)                                                   \
    X(RoProfileRegion, SET, RoProfileRegion_SetWidth, k64f, width, kOK)                                           \
    X(RoProfileRegion, GET, RoProfileRegion_Height, k64f, height)                                                 \
    X(RoProfileRegion, SET, RoProfileRegion_SetHeight, k64f, height, kOK)                                         \
    X(RoProfileFeature, GET, RoProfileFeature_Type, RoProfileFeatureType, type)                                   \
    X(RoProfileFeature, SET, RoProfileFeature_SetType, RoProfileFeatureType, type, kOK)                           \
    X(RoProfileFeature, GET, RoProfileFeature_RegionEnabled, kBool, regionEnabled)                                \
    X(RoProfileFeature, SET, RoProfileFeature_EnableRegion, kBool, regionEnabled, kOK)                            \
    X(RoProfileFeature, GET, RoProfileFeature_Region, RoProfileRegion, region)                                    \
    X(RoProfileLineFittingRegion, GET, RoProfileLineFittingRegion_RegionCount, k32u, regionCount)                 \
    X(RoProfileEdge, GET, RoProfileEdge_Type, RoProfileEdgeType, edgeType)                                        \
    X(RoProfileEdge, SET, RoProfileEdge_SetType, RoProfileEdgeType, edgeType, kOK)                                \
    X(RoProfileEdge, GET, RoProfileEdge_RegionEnabled, kBool, regionEnabled)                                      \
    X(RoProfileEdge, SET, RoProfileEdge_EnableRegion, kBool, regionEnabled, kOK)                                  \
    X(RoProfileEdge, GET, RoProfileEdge_Region, RoProfileRegion, region)                                          \
    X(RoProfileEdge, GET, RoProfileEdge_VoidWidthMax, k64f, maxVoidWidth)                                         \
    X(RoProfileEdge, SET, RoProfileEdge_SetVoidWidthMax, k64f, maxVoidWidth, kOK)                                 \
    X(RoProfileEdge, GET, RoProfileEdge_DepthMin, k64f, minDepth)                                                 \
    X(RoProfileEdge, SET, RoProfileEdge_SetDepthMin, k64f, minDepth, kOK)                                         \
    X(RoProfileEdge, GET, RoProfileEdge_SurfaceWidth, k64f, surfaceWidth)                                         \
    X(RoProfileEdge, SET, RoProfileEdge_SetSurfaceWidth, k64f, surfaceWidth, kOK)                                 \
    X(RoProfileEdge, GET, RoProfileEdge_SurfaceOffset, k64f, surfaceOffset)                                       \
    X(RoProfileEdge, SET, RoProfileEdge_SetSurfaceOffset, k64f, surfaceOffset, kOK)                               \
    X(RoProfileEdge, GET, RoProfileEdge_NominalRadius, k64f, nominalRadius)                                       \
    X(RoProfileEdge, SET, RoProfileEdge_SetNominalRadius, k64f, nominalRadius, kOK)                               \
    X(RoProfileEdge, GET, RoProfileEdge_EdgeAngle, k64f, edgeAngle)                                               \
    X(RoProfileEdge, SET, RoProfileEdge_SetEdgeAngle, k64f, edgeAngle, kOK)

RO_PROFILE_ELEMENT_ACCESSORS(RO_ACCESSOR_DECLARE)

/* The count of regions in use: 0, 1 or 2 (more is kERROR_PARAMETER, the count kept). */
kStatus RoProfileLineFittingRegion_SetRegionCount(RoProfileLineFittingRegion lineRegion, kSize count);
/* Indexed accessors: an index at or past the count calls the assertion hook; below 2 the call then goes on
   with that region, from 2 on it reaches nothing (null, kERROR_PARAMETER after the cache step, false). */
RoProfileRegion RoProfileLineFittingRegion_RegionAt(RoProfileLineFittingRegion lineRegion, kSize index);
kStatus RoProfileLineFittingRegion_EnableRegionAt(RoProfileLineFittingRegion lineRegion, kSize index, kBool enable);
kBool RoProfileLineFittingRegion_RegionEnabledAt(RoProfileLineFittingRegion lineRegion, kSize index);

/* The same operations under their shorter names (the objects are RoProfileLineFittingRegion objects). */
kStatus RoProfileLineRegion_Construct(RoProfileLineFittingRegion* lineRegion, kObject sensor, kAlloc allocator);
kStatus RoProfileLineRegion_Init(RoProfileLineFittingRegion lineRegion, kType type, kObject sensor, kAlloc alloc);
kStatus RoProfileLineRegion_VRelease(RoProfileLineFittingRegion lineRegion);
kStatus RoProfileLineRegion_Read(RoProfileLineFittingRegion lineRegion, kXml xml, kXmlItem item);
kStatus RoProfileLineRegion_Write(RoProfileLineFittingRegion lineRegion, kXml xml, kXmlItem item);
k32u RoProfileLineRegion_RegionCount(RoProfileLineFittingRegion lineRegion);
kStatus RoProfileLineRegion_SetRegionCount(RoProfileLineFittingRegion lineRegion, kSize count);
RoProfileRegion RoProfileLineRegion_RegionAt(RoProfileLineFittingRegion lineRegion, kSize index);
kStatus RoProfileLineRegion_EnableRegionAt(RoProfileLineFittingRegion lineRegion, kSize index, kBool enable);
kBool RoProfileLineRegion_RegionEnabledAt(RoProfileLineFittingRegion lineRegion, kSize index);

kEndHeader()

#endif
