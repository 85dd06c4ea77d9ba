/*
 * RoSurfaceTool: the base of the surface tool classes. It holds the data stream and source the tool measures
 * and its X, Y, Z and Z-angle anchors, each with the options the sensor offers. Like the profile base it is
 * registered with its release only (constructing it alone gives the tool model's kERROR_UNIMPLEMENTED); its
 * classes call RoSurfaceTool_Init, _Read and _Write.
 *
 * Its part of the element: "StreamOptions" (read when present, never written: the merge keeps it),
 * "Stream" with "Step" and "Id" (optional, both required inside), "Source" with its required "options",
 * and "Anchor" (missing: kERROR_PARAMETER) whose "X", "Y", "Z" and "ZAngle" are each optional, but one
 * that is present needs its "options"; an absent one keeps its id and options. Written are the values
 * only, all four anchors always (-1 when off), then the tool model's part with the merge.
 *
 * Accessors as the profile base's, with initial stream step 3 (surface), except the anchors: only -1 is
 * "off" and stored untested; any other id, -5 too, must be one of the options compared as unsigned 32-bit
 * values, and counts as anchored. RoSurfaceTool_SourceOptionAt gives k32u. No surface class adds feature
 * outputs when it is built: they exist once a read of "Features" has made them.
 */
#ifndef RO_RER_TOOLS_RO_SURFACE_TOOL_H
#define RO_RER_TOOLS_RO_SURFACE_TOOL_H

#include <RoRer/Tools/RoBuiltInTool.h>

kBeginHeader()

typedef kObject RoSurfaceTool;

/* The fields after the tool's record, in order: X(TYPE, NAME). */
#define RO_SURFACE_TOOL_FIELDS(X)                                                                                \
    X(kArrayList, streamOptions)                                                                                 \
    X(RoDataStream, stream)                                                                                      \
    X(kArrayList, sourceOptions)                                                                                 \
    X(RoDataSource, source)                                                                                      \
    X(kArrayList, xAnchorOptions)                                                                                \
    X(k32s, xAnchor)                                                                                             \
    X(kArrayList, yAnchorOptions)                                                                                \
    X(k32s, yAnchor)                                                                                             \
    X(kArrayList, zAnchorOptions)                                                                                \
    X(k32s, zAnchor)                                                                                             \
    X(kArrayList, zAngleAnchorOptions)                                                                           \
    X(k32s, zAngleAnchor)

typedef struct RoSurfaceToolClass
{
    RoToolClass base;
    RO_SURFACE_TOOL_FIELDS(RO_TOOL_FIELD)
} RoSurfaceToolClass;

RO_DECLARE_CLASS(RoSurfaceTool, RoTool)

/* RoTool_Init with the tool type; source top, stream step 3 and id 0, the four anchors -1; the six option
   lists. A failure after RoTool_Init releases the tool. */
kStatus RoSurfaceTool_Init(RoTool tool, kType type, RoToolType toolType, RoSensor sensor, kAlloc allocator);
/* Disposes the six option lists in field order, then RoTool_VRelease; the first failure is returned. */
kStatus RoSurfaceTool_VRelease(RoTool tool);
kStatus RoSurfaceTool_Read(RoTool tool, kXml xml, kXmlItem item);
kStatus RoSurfaceTool_Write(RoTool tool, kXml xml, kXmlItem item);

/* Accessor form of the surface anchors: ANCHORUSED, sync, then the id is not -1. */
#define xRO_ACCESS_DECLARE_ANCHORUSED(CLASS, NAME, TYPE) TYPE NAME(CLASS object);
#define xRO_ACCESS_DEFINE_ANCHORUSED(CLASS, NAME, TYPE, FIELD)                                                   \
    TYPE NAME(CLASS object)                                                                                      \
    {                                                                                                            \
        xRO_ACCESSOR_OBJ(CLASS, kFALSE);                                                                         \
        return RoAccess::Get(obj, obj->FIELD, -1) != -1;                                                         \
    }

#define RO_SURFACE_TOOL_ACCESSORS(X)                                                                             \
    X(RoSurfaceTool, COUNT, RoSurfaceTool_StreamOptionCount, RoDataStream, streamOptions)                        \
    X(RoSurfaceTool, STREAMAT, RoSurfaceTool_StreamOptionAt, RoDataStream, streamOptions)                        \
    X(RoSurfaceTool, GET, RoSurfaceTool_Stream, RoDataStream, stream)                                            \
    X(RoSurfaceTool, SSET, RoSurfaceTool_SetStream, RoDataStream, stream,                                        \
      RoToolBase::CheckStream(object, obj->streamOptions, value))                                                \
    X(RoSurfaceTool, COUNT, RoSurfaceTool_SourceOptionCount, RoDataSource, sourceOptions)                        \
    X(RoSurfaceTool, AT, RoSurfaceTool_SourceOptionAt, k32u, sourceOptions)                                      \
    X(RoSurfaceTool, GET, RoSurfaceTool_Source, RoDataSource, source)                                            \
    X(RoSurfaceTool, SSET, RoSurfaceTool_SetSource, RoDataSource, source,                                        \
      RoToolBase::CheckSource(object, obj->sourceOptions, value))                                                \
    X(RoSurfaceTool, COUNT, RoSurfaceTool_XAnchorOptionCount, k32u, xAnchorOptions)                              \
    X(RoSurfaceTool, AT, RoSurfaceTool_XAnchorOptionAt, k32u, xAnchorOptions)                                    \
    X(RoSurfaceTool, GET, RoSurfaceTool_XAnchor, k32s, xAnchor)                                                  \
    X(RoSurfaceTool, ANCHORUSED, RoSurfaceTool_XAnchorEnabled, kBool, xAnchor)                                   \
    X(RoSurfaceTool, SSET, RoSurfaceTool_SetXAnchor, k32s, xAnchor,                                              \
      RoToolBase::CheckAnchorUnlessOff(obj->xAnchorOptions, value))                                              \
    X(RoSurfaceTool, COUNT, RoSurfaceTool_YAnchorOptionCount, k32u, yAnchorOptions)                              \
    X(RoSurfaceTool, AT, RoSurfaceTool_YAnchorOptionAt, k32u, yAnchorOptions)                                    \
    X(RoSurfaceTool, GET, RoSurfaceTool_YAnchor, k32s, yAnchor)                                                  \
    X(RoSurfaceTool, ANCHORUSED, RoSurfaceTool_YAnchorEnabled, kBool, yAnchor)                                   \
    X(RoSurfaceTool, SSET, RoSurfaceTool_SetYAnchor, k32s, yAnchor,                                              \
      RoToolBase::CheckAnchorUnlessOff(obj->yAnchorOptions, value))                                              \
    X(RoSurfaceTool, COUNT, RoSurfaceTool_ZAnchorOptionCount, k32u, zAnchorOptions)                              \
    X(RoSurfaceTool, AT, RoSurfaceTool_ZAnchorOptionAt, k32u, zAnchorOptions)                                    \
    X(RoSurfaceTool, GET, RoSurfaceTool_ZAnchor, k32s, zAnchor)                                                  \
    X(RoSurfaceTool, ANCHORUSED, RoSurfaceTool_ZAnchorEnabled, kBool, zAnchor)                                   \
    X(RoSurfaceTool, SSET, RoSurfaceTool_SetZAnchor, k32s, zAnchor,                                              \
      RoToolBase::CheckAnchorUnlessOff(obj->zAnchorOptions, value))                                              \
    X(RoSurfaceTool, COUNT, RoSurfaceTool_ZAngleAnchorOptionCount, k32u, zAngleAnchorOptions)                    \
    X(RoSurfaceTool, AT, RoSurfaceTool_ZAngleAnchorOptionAt, k32u, zAngleAnchorOptions)                          \
    X(RoSurfaceTool, GET, RoSurfaceTool_ZAngleAnchor, k32s, zAngleAnchor)                                        \
    X(RoSurfaceTool, ANCHORUSED, RoSurfaceTool_ZAngleAnchorEnabled, kBool, zAngleAnchor)                         \
    X(RoSurfaceTool, SSET, RoSurfaceTool_SetZAngleAnchor, k32s, zAngleAnchor,                                    \
      RoToolBase::CheckAnchorUnlessOff(obj->zAngleAnchorOptions, value))

RO_SURFACE_TOOL_ACCESSORS(RO_ACCESSOR_DECLARE)

kEndHeader()

#ifdef __cplusplus
/* The surface family of the engine. */
extern const RoToolFamily RoSurfaceToolFamily;

namespace RoToolBase
{
/* The surface base's anchor test: -1 (off) is taken untested; any other id must be one of the options,
   compared as unsigned 32-bit values. kOK to accept, kERROR to refuse. */
kStatus CheckAnchorUnlessOff(kArrayList options, k32s id);
} // namespace RoToolBase
#endif

#endif
