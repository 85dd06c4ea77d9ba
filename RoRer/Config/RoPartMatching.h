/*
 * RoPartMatching: the setup's "PartMatching": the switch, the algorithm and the acceptance settings of the
 * edge (part model name, minimum quality), bounding-box and ellipse matching; plain values without limits.
 *
 * Setters are checked (ready state, cache) and sync after the cache (its failure returned); the switch's setter
 * syncs once more before (status ignored). The quality is held to 0..100 (kERROR_PARAMETER; a NaN passes);
 * minima are not compared with maxima. A model name that does not fit 256 characters is refused with the
 * copy's status (kERROR_INCOMPLETE), the stored name and the modified flag unchanged. Reading needs "Enabled"
 * with "used", "MatchAlgo" and every container of the three algorithms (kERROR_PARAMETER without one); the
 * write gives all three, minima before maxima.
 */
#ifndef RO_RER_CONFIG_RO_PART_MATCHING_H
#define RO_RER_CONFIG_RO_PART_MATCHING_H

#include <RoRer/Config/RoAccessors.h>
#include <RoRer/Config/RoRemembered.h>

kBeginHeader()

typedef kObject RoPartMatching;

typedef struct RoPartMatchEdge
{
    kText256 modelName;
    k64f qualityDecisionMin;
} RoPartMatchEdge;

typedef struct RoPartMatchBox
{
    k64f zAngle;
    k64f widthMin;
    k64f widthMax;
    k64f lengthMin;
    k64f lengthMax;
    RoBoxAsymmetryType asymDetectType;
} RoPartMatchBox;

typedef struct RoPartMatchEllipse
{
    k64f zAngle;
    k64f majorMin;
    k64f majorMax;
    k64f minorMin;
    k64f minorMax;
    RoEllipseAsymmetryType asymDetectType;
} RoPartMatchEllipse;

typedef struct RoPartMatchingClass
{
    kObjectClass base;
    kObject sensor;
    RoRemembered remembered; /* xml, xmlItem: the "PartMatching" element last read */
    kBool enabled;
    kBool enabledUsed;
    RoPartMatchAlgorithm algorithm;
    RoPartMatchEdge edge;
    RoPartMatchBox boundingBox;
    RoPartMatchEllipse ellipse;
} RoPartMatchingClass;

RO_DECLARE_CLASS(RoPartMatching, kObject)

kStatus RoPartMatching_Construct(RoPartMatching* matching, kObject sensor, kAlloc allocator);
kStatus RoPartMatching_Init(RoPartMatching matching, kType type, kObject sensor, kAlloc alloc);

kStatus RoPartMatching_Read(RoPartMatching matching, kXml xml, kXmlItem item);
kStatus RoPartMatching_Write(RoPartMatching matching, kXml xml, kXmlItem item);

/* The object's own text (sync first). */
const kChar* RoPartMatching_EdgeModelName(RoPartMatching matching);
kStatus RoPartMatching_SetEdgeModelName(RoPartMatching matching, const kChar* name);

/* A plain value's getter and checked setter. */
#define xRO_PART_MATCHING_VALUE(X, TYPE, FIELD, GETTER, SETTER)                                                  \
    X(RoPartMatching, GET, GETTER, TYPE, FIELD) X(RoPartMatching, SSET, SETTER, TYPE, FIELD, kOK)

#define RO_PART_MATCHING_ACCESSORS(X)                                                                            \
    X(RoPartMatching, GET, RoPartMatching_PartMatchingEnabled, kBool, enabled)                                   \
    X(RoPartMatching, PRESYNC, RoPartMatching_EnablePartMatching, kBool, enabled, kOK)                              \
    X(RoPartMatching, GET, RoPartMatching_EnablePartMatchingUsed, kBool, enabledUsed)                            \
    xRO_PART_MATCHING_VALUE(X, RoPartMatchAlgorithm, algorithm, RoParthMatching_Algorithm,                       \
                            RoPartMatching_SetAlgorithm)                                                         \
    X(RoPartMatching, GET, RoPartMatching_EdgeQualityDecisionMin, k64f, edge.qualityDecisionMin)                 \
    X(RoPartMatching, SSET, RoPartMatching_SetEdgeQualityDecisionMin, k64f, edge.qualityDecisionMin,             \
      RoCheck::RangeHeld(0.0, 100.0, value))                                                                     \
    xRO_PART_MATCHING_VALUE(X, k64f, boundingBox.zAngle, RoPartMatching_BoundingBoxZAngle,                       \
                            RoPartMatching_SetBoundingBoxZAngle)                                                 \
    xRO_PART_MATCHING_VALUE(X, k64f, boundingBox.widthMin, RoPartMatching_BoundingBoxWidthMin,                   \
                            RoPartMatching_SetBoundingBoxWidthMin)                                               \
    xRO_PART_MATCHING_VALUE(X, k64f, boundingBox.widthMax, RoPartMatching_BoundingBoxWidthMax,                   \
                            RoPartMatching_SetBoundingBoxWidthMax)                                               \
    xRO_PART_MATCHING_VALUE(X, k64f, boundingBox.lengthMin, RoPartMatching_BoundingBoxLengthMin,                 \
                            RoPartMatching_SetBoundingBoxLengthMin)                                              \
    xRO_PART_MATCHING_VALUE(X, k64f, boundingBox.lengthMax, RoPartMatching_BoundingBoxLengthMax,                 \
                            RoPartMatching_SetBoundingBoxLengthMax)                                              \
    xRO_PART_MATCHING_VALUE(X, RoBoxAsymmetryType, boundingBox.asymDetectType,                                   \
                            RoPartMatching_BoundingBoxAsymmetryDetectionType,                                    \
                            RoPartMatching_SetBoundingBoxAsymmetryDetectionType)                                 \
    xRO_PART_MATCHING_VALUE(X, k64f, ellipse.zAngle, RoPartMatching_EllipseZAngle, RoPartMatching_SetEllipseZAngle) \
    xRO_PART_MATCHING_VALUE(X, k64f, ellipse.majorMin, RoPartMatching_EllipseMajorMin,                           \
                            RoPartMatching_SetEllipseMajorMin)                                                   \
    xRO_PART_MATCHING_VALUE(X, k64f, ellipse.majorMax, RoPartMatching_EllipseMajorMax,                           \
                            RoPartMatching_SetEllipseMajorMax)                                                   \
    xRO_PART_MATCHING_VALUE(X, k64f, ellipse.minorMin, RoPartMatching_EllipseMinorMin,                           \
                            RoPartMatching_SetEllipseMinorMin)                                                   \
    xRO_PART_MATCHING_VALUE(X, k64f, ellipse.minorMax, RoPartMatching_EllipseMinorMax,                           \
                            RoPartMatching_SetEllipseMinorMax)                                                   \
    xRO_PART_MATCHING_VALUE(X, RoEllipseAsymmetryType, ellipse.asymDetectType,                                   \
                            RoPartMatching_EllipseAsymmetryDetectionType,                                        \
                            RoPartMatching_SetEllipseAsymmetryDetectionType)

RO_PART_MATCHING_ACCESSORS(RO_ACCESSOR_DECLARE)

kEndHeader()

#endif
