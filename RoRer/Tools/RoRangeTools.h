/*
 * The range tools: the base RoRangeTool and its classes RoRangePosition and RoRangeThickness.
 *
 * RoRangeTool holds the data stream and source the tool measures and a Z anchor, each with the options the
 * sensor offers. Like the profile base it is registered with its release only (constructing it alone gives
 * the tool model's kERROR_UNIMPLEMENTED); its classes call RoRangeTool_Init, _Read and _Write. Where it
 * differs from the profile base: no X anchor, initial stream step 1 (range), a missing "Anchor" fails with
 * kERROR (not kERROR_PARAMETER), no anchor accessors, and its release disposes the stream, Z-anchor and
 * source option lists in that order.
 *
 * Its part of the element: "StreamOptions" (read when present, never written: the merge keeps it), "Stream"
 * with "Step" and "Id" (optional, both required inside), "Source" with its required "options", "Anchor"
 * (required) with "Z" and its required "options"; written are the values only, then the tool model's part.
 *
 * RoRangePosition has no settings and one measurement, Z. RoRangeThickness reads its required "Absolute"
 * before the base's part; RoRangeThickness_EnableAbsolute is a plain setter: it stores the flag without a
 * state test and without marking the configuration modified, so the flag reaches the sensor only with a
 * write that another change causes, and a re-read before that brings back the sensor's value.
 */
#ifndef RO_RER_TOOLS_RO_RANGE_TOOLS_H
#define RO_RER_TOOLS_RO_RANGE_TOOLS_H

#include <RoRer/Tools/RoBuiltInTool.h>

kBeginHeader()

typedef kObject RoRangeTool;

/* The fields after the tool's record, in order: X(TYPE, NAME). */
#define RO_RANGE_TOOL_FIELDS(X)                                                                                  \
    X(kArrayList, streamOptions)                                                                                 \
    X(RoDataStream, stream)                                                                                      \
    X(kArrayList, sourceOptions)                                                                                 \
    X(RoDataSource, source)                                                                                      \
    X(kArrayList, zAnchorOptions)                                                                                \
    X(k32s, zAnchor)

typedef struct RoRangeToolClass
{
    RoToolClass base;
    RO_RANGE_TOOL_FIELDS(RO_TOOL_FIELD)
} RoRangeToolClass;

RO_DECLARE_CLASS(RoRangeTool, RoTool)

/* RoTool_Init with the tool type; source top, Z anchor -1, stream step 1 and id 0; the stream, source and
   Z-anchor option lists. A failure after RoTool_Init releases the tool. */
kStatus RoRangeTool_Init(RoTool tool, kType type, RoToolType toolType, RoSensor sensor, kAlloc allocator);
/* Disposes the stream, Z-anchor and source option lists, then RoTool_VRelease; the first failure is
   returned. */
kStatus RoRangeTool_VRelease(RoTool tool);
kStatus RoRangeTool_Read(RoTool tool, kXml xml, kXmlItem item);
kStatus RoRangeTool_Write(RoTool tool, kXml xml, kXmlItem item);

#define RO_RANGE_TOOL_ACCESSORS(X)                                                                               \
    X(RoRangeTool, COUNT, RoRangeTool_StreamOptionCount, RoDataStream, streamOptions)                            \
    X(RoRangeTool, STREAMAT, RoRangeTool_StreamOptionAt, RoDataStream, streamOptions)                            \
    X(RoRangeTool, GET, RoRangeTool_Stream, RoDataStream, stream)                                                \
    X(RoRangeTool, SSET, RoRangeTool_SetStream, RoDataStream, stream,                                            \
      RoToolBase::CheckStream(object, obj->streamOptions, value))                                                \
    X(RoRangeTool, COUNT, RoRangeTool_SourceOptionCount, RoDataSource, sourceOptions)                            \
    X(RoRangeTool, AT, RoRangeTool_SourceOptionAt, RoDataSource, sourceOptions)                                  \
    X(RoRangeTool, GET, RoRangeTool_Source, RoDataSource, source)                                                \
    X(RoRangeTool, SSET, RoRangeTool_SetSource, RoDataSource, source,                                            \
      RoToolBase::CheckSource(object, obj->sourceOptions, value))

RO_RANGE_TOOL_ACCESSORS(RO_ACCESSOR_DECLARE)

/* RoRangePosition: no settings of its own, so its record is the base's. It has no casts of its own: its
   lookup takes any range tool. */
typedef kObject RoRangePosition;
typedef RoRangeToolClass RoRangePositionClass;
extern kType xxRoRangePosition_type;
kStatus xxRoRangePosition_Register(kAssembly assembly, const kChar* name);
kInlineFx(kType) xxRoRangePosition_Base(void)
{
    return xxRoRangeTool_type;
}
kInlineFx(const kChar*) xxRoRangePosition_BaseName(void)
{
    return "RoRangeTool";
}
RO_BUILTIN_TOOL_OPERATIONS_DECLARE(RoRangePosition)

#define RO_RANGE_POSITION_ACCESSORS(X)
#define RO_RANGE_POSITION_LOOKUPS(X) X(RoRangeTool, MEASUREMENT, RoRangePosition_ZMeasurement, 0)
RO_RANGE_POSITION_LOOKUPS(RO_TOOL_LOOKUP_DECLARE)

typedef kObject RoRangeThickness;
typedef struct RoRangeThicknessClass
{
    RoRangeToolClass base;
    kBool absoluteEnabled;
} RoRangeThicknessClass;

RO_BUILTIN_TOOL_DECLARE(RoRangeThickness, RoRangeTool)

#define RO_RANGE_THICKNESS_ACCESSORS(X)                                                                          \
    X(RoRangeThickness, FIELD, RoRangeThickness_AbsoluteEnabled, kBool, absoluteEnabled)                         \
    X(RoRangeThickness, PSET, RoRangeThickness_EnableAbsolute, kBool, absoluteEnabled)
#define RO_RANGE_THICKNESS_LOOKUPS(X)                                                                            \
    X(RoRangeThickness, MEASUREMENT, RoRangeThickness_ThicknessMeasurement, 1)
RO_RANGE_THICKNESS_ACCESSORS(RO_ACCESSOR_DECLARE)
RO_RANGE_THICKNESS_LOOKUPS(RO_TOOL_LOOKUP_DECLARE)

kEndHeader()

#ifdef __cplusplus
/* The range family of the engine. */
extern const RoToolFamily RoRangeToolFamily;

RO_BUILTIN_TOOL_DESCRIPTOR_DECLARE(RoRangePosition)
RO_BUILTIN_TOOL_DESCRIPTOR_DECLARE(RoRangeThickness)
#endif

#endif
