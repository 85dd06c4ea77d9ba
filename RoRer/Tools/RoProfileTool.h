/*
 * RoProfileTool: the base of the profile tool classes. It holds the data stream and source the tool measures
 * and its X and Z anchors, each with the options the sensor offers. It is registered with its release only,
 * so it keeps the tool model's VInit and cannot be constructed alone (kERROR_UNIMPLEMENTED); its classes
 * call RoProfileTool_Init, _Read and _Write.
 *
 * Its part of the element: "StreamOptions" (read when present, never written: the merge keeps it),
 * "Stream" with "Step" and "Id" (optional, both required inside), "Source" with its required "options",
 * and "Anchor" (missing: kERROR_PARAMETER) with "X" and "Z", each with its required "options"; written
 * are the values only, then the tool model's part with the merge.
 *
 * Accessors: getters sync first; setters are option-guarded (configurable, cache, sync, option test, store,
 * mark). The stream and source are tested against their options only when the sensor's tool options list
 * the tool's class; an anchor id is tested only when it is 0 or more (a negative id switches it off). A
 * refused option gives kERROR. An option getter past the count reports to the assertion hook and gives 0
 * ({RO_DATA_STEP_NONE, -1} for streams).
 */
#ifndef RO_RER_TOOLS_RO_PROFILE_TOOL_H
#define RO_RER_TOOLS_RO_PROFILE_TOOL_H

#include <RoRer/Tools/RoBuiltInTool.h>

kBeginHeader()

typedef kObject RoProfileTool;

/* The fields after the tool's record, in order: X(TYPE, NAME). */
#define RO_PROFILE_TOOL_FIELDS(X)                                                                                \
    X(kArrayList, streamOptions)                                                                                 \
    X(RoDataStream, stream)                                                                                      \
    X(kArrayList, sourceOptions)                                                                                 \
    X(RoDataSource, source)                                                                                      \
    X(kArrayList, xAnchorOptions)                                                                                \
    X(k32s, xAnchor)                                                                                             \
    X(kArrayList, zAnchorOptions)                                                                                \
    X(k32s, zAnchor)

typedef struct RoProfileToolClass
{
    RoToolClass base;
    RO_PROFILE_TOOL_FIELDS(RO_TOOL_FIELD)
} RoProfileToolClass;

RO_DECLARE_CLASS(RoProfileTool, RoTool)

/* RoTool_Init with the tool type; source top, anchors -1, stream step 2 and id 0; the four option lists.
   A failure after RoTool_Init releases the tool. */
kStatus RoProfileTool_Init(RoTool tool, kType type, RoToolType toolType, RoSensor sensor, kAlloc allocator);
/* Disposes the four option lists, then RoTool_VRelease; the first failure is returned. */
kStatus RoProfileTool_VRelease(RoTool tool);
kStatus RoProfileTool_Read(RoTool tool, kXml xml, kXmlItem item);
kStatus RoProfileTool_Write(RoTool tool, kXml xml, kXmlItem item);

#define RO_PROFILE_TOOL_ACCESSORS(X)                                                                             \
    X(RoProfileTool, COUNT, RoProfileTool_StreamOptionCount, RoDataStream, streamOptions)                        \
    X(RoProfileTool, STREAMAT, RoProfileTool_StreamOptionAt, RoDataStream, streamOptions)                        \
    X(RoProfileTool, GET, RoProfileTool_Stream, RoDataStream, stream)                                            \
    X(RoProfileTool, SSET, RoProfileTool_SetStream, RoDataStream, stream,                                        \
      RoToolBase::CheckStream(object, obj->streamOptions, value))                                                \
    X(RoProfileTool, COUNT, RoProfileTool_SourceOptionCount, RoDataSource, sourceOptions)                        \
    X(RoProfileTool, AT, RoProfileTool_SourceOptionAt, RoDataSource, sourceOptions)                              \
    X(RoProfileTool, GET, RoProfileTool_Source, RoDataSource, source)                                            \
    X(RoProfileTool, SSET, RoProfileTool_SetSource, RoDataSource, source,                                        \
      RoToolBase::CheckSource(object, obj->sourceOptions, value))                                                \
    X(RoProfileTool, COUNT, RoProfileTool_XAnchorOptionCount, k32u, xAnchorOptions)                              \
    X(RoProfileTool, AT, RoProfileTool_XAnchorOptionAt, k32u, xAnchorOptions)                                    \
    X(RoProfileTool, GET, RoProfileTool_XAnchor, k32s, xAnchor)                                                  \
    X(RoProfileTool, ANCHORON, RoProfileTool_XAnchorEnabled, kBool, xAnchor)                                     \
    X(RoProfileTool, SSET, RoProfileTool_SetXAnchor, k32s, xAnchor, RoToolBase::CheckAnchorFromZero(obj->xAnchorOptions, value)) \
    X(RoProfileTool, COUNT, RoProfileTool_ZAnchorOptionCount, k32u, zAnchorOptions)                              \
    X(RoProfileTool, AT, RoProfileTool_ZAnchorOptionAt, k32u, zAnchorOptions)                                    \
    X(RoProfileTool, GET, RoProfileTool_ZAnchor, k32s, zAnchor)                                                  \
    X(RoProfileTool, ANCHORON, RoProfileTool_ZAnchorEnabled, kBool, zAnchor)                                     \
    X(RoProfileTool, SSET, RoProfileTool_SetZAnchor, k32s, zAnchor, RoToolBase::CheckAnchorFromZero(obj->zAnchorOptions, value))

RO_PROFILE_TOOL_ACCESSORS(RO_ACCESSOR_DECLARE)

kEndHeader()

#ifdef __cplusplus
/* The profile family of the engine. */
extern const RoToolFamily RoProfileToolFamily;
#endif

#endif
