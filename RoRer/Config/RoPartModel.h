/*
 * RoPartModel and RoPartModelEdge: a part model of the live job ("_live.job/<name>.mdl/config.xml") with one
 * edge object per "Edges"/"Edge" element. The sensor constructs, reads and writes the models and
 * synchronises them (RoSensor_SyncPartModels: modified models written, then invalid ones read again).
 *
 * A model owns the document it last read: the next read and the release destroy it. Its edges point into
 * that document without owning it. A read reuses the edges held by position and shortens the list to the
 * "Edge" elements read (the surplus destroyed; no "Edges" leaves none); every edge forgets the element it
 * read when the model's document is replaced, so an edge the read did not reach merges nothing on writing.
 *
 * Writing: "Edges" (each edge its "RemovedPoints", then whatever else its element held), "ImageType",
 * "TargetEdgeSensitivity", "EdgeSensitivity", "ZAngle", then what the root read held besides
 * ("TransformedDataRegion" included: the model never writes it itself).
 *
 * Accessors: a synchronising getter syncs the part models first (status ignored, except the edge's image
 * type and image source, which return a failed sync's status in place of the value). Setters check nothing:
 * they store and mark the model modified (not the sensor's configuration). An index past a count calls the
 * assertion hook and gives null or 0; RoPartModel_ImageTypeOptionAt gives kERROR_PARAMETER as its value.
 */
#ifndef RO_RER_CONFIG_RO_PART_MODEL_H
#define RO_RER_CONFIG_RO_PART_MODEL_H

#include <RoRer/Tools/RoSurfaceElements.h>

kBeginHeader()

typedef kObject RoPartModel;
typedef kObject RoPartModelEdge;

typedef struct RoPartModelClass
{
    kObjectClass base;
    kObject sensor;
    kXml xml;         /* the document last read, owned */
    kXmlItem xmlItem; /* its root */
    kText64 name;
    kArrayList edges; /* RoPartModelEdge, file order; owned */
    RoRegion3d transformedDataRegion;
    RoImageType imageType;
    kArrayList imageTypeOptions; /* k32u */
    k64f targetEdgeSensitivity;
    k64f edgeSensitivity;
    k64f zAngle;
    kBool isValid;    /* holds the file last read */
    kBool isModified; /* changed since, not yet written */
} RoPartModelClass;

typedef struct RoPartModelEdgeClass
{
    kObjectClass base;
    kObject sensor;
    kXml xml;         /* the model's document, not owned; null once the model read another */
    kXmlItem xmlItem; /* the "Edge" element last read */
    kObject partModelParent;
    RoImageType imageType;
    RoDataSource imageSource;
    kArrayList removedPoints; /* k32u */
} RoPartModelEdgeClass;

RO_DECLARE_CLASS(RoPartModel, kObject)
RO_DECLARE_CLASS(RoPartModelEdge, kObject)

/* A null allocator means the application's. The name is copied into 64 characters (a longer one fails). */
kStatus RoPartModel_Construct(RoPartModel* partModel, kObject sensor, const kChar* name, kAlloc allocator);
kStatus RoPartModel_Init(RoPartModel partModel, kType type, kObject sensor, const kChar* name, kAlloc alloc);
kStatus RoPartModel_VRelease(RoPartModel partModel);
kStatus RoPartModelEdge_Construct(RoPartModelEdge* partModelEdge, kObject parentModel, kObject sensor,
                                  kAlloc allocator);
kStatus RoPartModelEdge_Init(RoPartModelEdge partModelEdge, kType type, kObject parentModel, kObject sensor,
                             kAlloc alloc);
kStatus RoPartModelEdge_VRelease(RoPartModelEdge partModelEdge);

/* Takes the document over (the one held before destroyed), even when the read fails; the flags change
   only when it succeeds. Missing "ImageType" or an "Edges" child not named "Edge": kERROR_PARAMETER; other
   missing values: the reader's status. */
kStatus RoPartModel_Read(RoPartModel model, kXml xml, kXmlItem item);
kStatus RoPartModel_Write(RoPartModel partModel, kXml xml, kXmlItem item);
kStatus RoPartModelEdge_Read(RoPartModelEdge modelEdge, kXml xml, kXmlItem item);
kStatus RoPartModelEdge_Write(RoPartModelEdge partModelEdge, kXml xml, kXmlItem item);

const kChar* RoPartModel_Name(RoPartModel model);
kSize RoPartModel_EdgeCount(RoPartModel model);
RoPartModelEdge RoPartModel_EdgeAt(RoPartModel model, kSize index);
kSize RoPartModel_ImageTypeOptionCount(RoPartModel partModel);
RoImageType RoPartModel_ImageTypeOptionAt(RoPartModel partModel, kSize index);
k64f RoPartModel_EdgeSensitivity(RoPartModel partModel);
kStatus RoPartModel_SetModified(RoPartModel partModel);
kBool RoPartModel_IsModified(RoPartModel partModel);
kBool RoPartModel_IsValid(RoPartModel partModel);

/* X(TYPE, FIELD, GETTER, SETTER): the values a caller may change. */
#define RO_PART_MODEL_VALUES(X)                                                                                  \
    X(RoImageType, imageType, RoPartModel_ImageType, RoPartModel_SetImageType)                                   \
    X(k64f, targetEdgeSensitivity, RoPartModel_TargetEdgeSensitivity, RoPartModel_SetTargetEdgeSensitivity)      \
    X(k64f, zAngle, RoPartModel_ZAngle, RoPartModel_SetZAngle)

/* X(GETTER, REGION_GETTER): the region's values, through the region's own getters. */
#define RO_PART_MODEL_REGION_VALUES(X)                                                                           \
    X(RoPartModel_TransformedDataRegionX, RoRegion3d_X)                                                          \
    X(RoPartModel_TransformedDataRegionY, RoRegion3d_Y)                                                          \
    X(RoPartModel_TransformedDataRegionZ, RoRegion3d_Z)                                                          \
    X(RoPartModel_TransformedDataRegionWidth, RoRegion3d_Width)                                                  \
    X(RoPartModel_TransformedDataRegionLength, RoRegion3d_Length)                                                \
    X(RoPartModel_TransformedDataRegionHeight, RoRegion3d_Height)

#define xRO_PART_MODEL_DECLARE_VALUE(TYPE, FIELD, GETTER, SETTER)                                                \
    TYPE GETTER(RoPartModel partModel);                                                                          \
    kStatus SETTER(RoPartModel partModel, TYPE value);
#define xRO_PART_MODEL_DECLARE_REGION(GETTER, REGION_GETTER) k64f GETTER(RoPartModel partModel);
RO_PART_MODEL_VALUES(xRO_PART_MODEL_DECLARE_VALUE)
RO_PART_MODEL_REGION_VALUES(xRO_PART_MODEL_DECLARE_REGION)
#undef xRO_PART_MODEL_DECLARE_VALUE
#undef xRO_PART_MODEL_DECLARE_REGION

RoImageType RoPartModelEdge_ImageType(RoPartModelEdge edge);
RoDataSource RoPartModelEdge_ImageSource(RoPartModelEdge edge);
/* Replaces the points; an append that fails returns its status with the points so far, the model unmarked. */
kStatus RoPartModelEdge_SetRemovedPoints(RoPartModelEdge edge, const k32u* points, kSize length);
/* The edge's own array (valid until the points next change) and its length. */
kStatus RoPartModelEdge_RemovedPoints(RoPartModelEdge edge, const k32u** points, kSize* length);
kSize RoPartModelEdge_RemovedPointsLength(RoPartModelEdge edge);
k32u RoPartModelEdge_RemovedPointAt(RoPartModelEdge edge, kSize index);

kEndHeader()

#endif
