/*
 * RoExtTool: a tool of the sensor's configuration without a built-in class ("Custom" or "Tool" with a
 * "type" attribute): a tool made with the tool development kit, or one of the kit's internal tools. On top
 * of the tool base it holds the kit tool's type name and version, the input stream and data source with the
 * choices the sensor offers, anchoring on four axes (X, Y, Z, ZAngle), the tool's parameters and its data
 * outputs; its measurements and features are the extensible classes, read and written by the tool base.
 *
 * The element written: attributes "type", "version", then the base's "id" and "format" (when set); children
 * "Source", "Anchor" (a plain child per axis the tool supports), "Parameters", "Stream", "ToolDataOutputs"
 * ("Custom" children for a user tool of the kit, format 1, else "ToolDataOutput"), then the base's "Name",
 * "Measurements", "Features" and the merge of the element last read ("StreamOptions", unknown children and
 * attributes). The sensor's "options" and "used" attributes are not written: it gives them again on the
 * next read.
 *
 * Reading: the base, "StreamOptions", "version" and "type" (optional: an absent one keeps the field),
 * "Stream" (optional; "Step" and "Id" then required), "Anchor" (missing: kERROR), "Source" with "options"
 * (both required), "Parameters" (optional: absent keeps the parameters), the data outputs by position. The
 * first failure ends the read; what was read before it stays.
 *
 * Setters are checked with a sync after the cache. The stream is tested against its options only when the
 * sensor's tool options list the tool's class; the source always; an anchor id of -1 clears the anchor
 * untested, any other id marks the axis supported before it must be one of the axis's options. A value
 * that is not offered gives kERROR.
 */
#ifndef RO_RER_TOOLS_RO_EXT_TOOL_H
#define RO_RER_TOOLS_RO_EXT_TOOL_H

#include <RoRer/Tools/RoBuiltInTool.h>
#include <RoRer/Tools/RoExtParams.h>
#include <RoRer/Tools/RoExtToolDataOutput.h>
#include <Basis/Data/kString.h>

kBeginHeader()

typedef kObject RoExtTool;

/* One anchor axis: whether the tool supports it, the anchor ids offered, the selected id (-1: none). */
typedef struct RoExtToolAnchorCfg
{
    kBool used;
    kArrayList options; /* of k32u, owned */
    k32s anchor;
} RoExtToolAnchorCfg;

typedef struct RoExtToolAnchoringCfg
{
    RoExtToolAnchorCfg x;
    RoExtToolAnchorCfg y;
    RoExtToolAnchorCfg z;
    RoExtToolAnchorCfg zAngle;
} RoExtToolAnchoringCfg;

typedef struct RoExtToolClass
{
    RoToolClass base;
    kText32 version;          /* attribute "version" */
    kText128 toolType;        /* attribute "type" */
    kArrayList streamOptions; /* of RoDataStream, owned */
    RoDataStream stream;
    kArrayList sourceOptions; /* of k32u, owned */
    RoDataSource source;
    RoExtToolAnchoringCfg anchoring;
    RoExtParams params;          /* owned */
    kArrayList toolDataOutputs; /* of RoExtToolDataOutput, owned */
} RoExtToolClass;

RO_DECLARE_CLASS(RoExtTool, RoTool)

/* Builds nothing: kERROR_UNIMPLEMENTED. Extensible tools are constructed through RoTool_Construct. */
kStatus RoExtTool_Construct(RoExtTool* tool, RoSensor sensor, kAlloc allocator);
kStatus RoExtTool_VInit(RoExtTool tool, kType type, RoSensor sensor, kAlloc allocator);
/* RoTool_Init, the fields (empty texts, stream {0, 0}, source 0, axes unsupported with anchor -1), then the
   four anchor option lists, the stream and source option lists, the parameters and the data output list; a
   failure after RoTool_Init releases the tool. */
kStatus RoExtTool_Init(RoExtTool tool, kType type, RoToolType typeId, RoSensor sensor, kAlloc allocator);
/* Disposes the stream and source options, the four anchor option lists, the parameters and the data
   outputs, then the base's release; the first failure is returned at once. */
kStatus RoExtTool_VRelease(RoExtTool tool);
kStatus RoExtTool_VRead(RoExtTool tool, kXml xml, kXmlItem item);
kStatus RoExtTool_VWrite(RoExtTool tool, kXml xml, kXmlItem item);
/* The "Anchor" element's X, Y, Z and ZAngle children: a present one gives its text (required) as the
   anchor, "used" (true when absent) and its required "options"; an absent one makes the axis unsupported
   and keeps its anchor and options. The first failure ends the parse. */
kStatus RoExtTool_ParseAnchor(kXml xml, kXmlItem anchorItem, RoExtToolAnchoringCfg* anchoring);
/* The children of "ToolDataOutputs" matched by position: the output at a position is re-read, a new one
   is made past the end; surplus outputs are disposed (all of them when the element has no
   "ToolDataOutputs"). A new output that fails is disposed; the failure is returned. */
kStatus RoExtTool_ReadToolDataOutputs(RoExtTool tool, kXml xml, kXmlItem item);
kStatus RoExtTool_WriteToolDataOutputs(RoExtTool tool, kXml xml, kXmlItem item);

/* Whether the tool can stand for an element whose "type" is toolType: false for a null or empty text; the
   tool's own type name when it has one, else the class name "RoExtTool". */
kBool RoExtTool_Equals(RoExtTool tool, kString toolType);
const kChar* RoExtTool_Type(RoExtTool tool);
const kChar* RoExtTool_Version(RoExtTool tool);

/* Accessor forms beside those of RoAccessors.h and RoBuiltInTool.h:
     ANCHORED  whether an axis is anchored: sync, then the id is not -1. */
#define xRO_ACCESS_DECLARE_ANCHORED(CLASS, NAME, TYPE) TYPE NAME(CLASS object);
#define xRO_ACCESS_DEFINE_ANCHORED(CLASS, NAME, TYPE, FIELD)                                                        \
    TYPE NAME(CLASS object)                                                                                         \
    {                                                                                                               \
        xRO_ACCESSOR_OBJ(CLASS, kFALSE);                                                                            \
        return RoAccess::Get(obj, obj->FIELD, -1) != -1;                                                            \
    }

/* The six accessors of one anchor axis (AXIS the name's part, FIELD the record of anchoring). */
#define RO_EXT_TOOL_ANCHOR_ACCESSORS(ROW, AXIS, FIELD)                                                              \
    ROW(RoExtTool, GET, RoExtTool_##AXIS##AnchorSupportEnabled, kBool, anchoring.FIELD.used)                        \
    ROW(RoExtTool, COUNT, RoExtTool_##AXIS##AnchorOptionCount, k32u, anchoring.FIELD.options)                       \
    ROW(RoExtTool, AT, RoExtTool_##AXIS##AnchorOptionAt, k32u, anchoring.FIELD.options)                             \
    ROW(RoExtTool, GET, RoExtTool_##AXIS##Anchor, k32s, anchoring.FIELD.anchor)                                     \
    ROW(RoExtTool, ANCHORED, RoExtTool_##AXIS##AnchorEnabled, kBool, anchoring.FIELD.anchor)                        \
    ROW(RoExtTool, SSET, RoExtTool_Set##AXIS##Anchor, k32s, anchoring.FIELD.anchor,                                 \
      RoExtToolAnchor::Check(obj->anchoring.FIELD, value))

#define RO_EXT_TOOL_ACCESSORS(ROW)                                                                                  \
    ROW(RoExtTool, COUNT, RoExtTool_StreamOptionCount, RoDataStream, streamOptions)                                 \
    ROW(RoExtTool, STREAMAT, RoExtTool_StreamOptionAt, RoDataStream, streamOptions)                                 \
    ROW(RoExtTool, GET, RoExtTool_Stream, RoDataStream, stream)                                                     \
    ROW(RoExtTool, SSET, RoExtTool_SetStream, RoDataStream, stream,                                                 \
      RoToolBase::CheckStream(object, obj->streamOptions, value))                                                   \
    ROW(RoExtTool, COUNT, RoExtTool_SourceOptionCount, k32u, sourceOptions)                                         \
    ROW(RoExtTool, AT, RoExtTool_SourceOptionAt, k32u, sourceOptions)                                               \
    ROW(RoExtTool, GET, RoExtTool_Source, RoDataSource, source)                                                     \
    ROW(RoExtTool, SSET, RoExtTool_SetSource, RoDataSource, source, RoCheck::OptionB(obj->sourceOptions, (k32u)value)) \
    RO_EXT_TOOL_ANCHOR_ACCESSORS(ROW, X, x)                                                                         \
    RO_EXT_TOOL_ANCHOR_ACCESSORS(ROW, Y, y)                                                                         \
    RO_EXT_TOOL_ANCHOR_ACCESSORS(ROW, Z, z)                                                                         \
    RO_EXT_TOOL_ANCHOR_ACCESSORS(ROW, ZAngle, zAngle)                                                               \
    ROW(RoExtTool, COUNT, RoExtTool_MeasurementCount, RoMeasurement, base.measurements)                             \
    ROW(RoExtTool, COUNT, RoExtTool_ToolDataOutputCount, RoExtToolDataOutput, toolDataOutputs)                      \
    ROW(RoExtTool, AT, RoExtTool_ToolDataOutputAt, RoExtToolDataOutput, toolDataOutputs)

RO_EXT_TOOL_ACCESSORS(RO_ACCESSOR_DECLARE)

/* Sync; the base's name. */
const kChar* RoExtTool_DisplayName(RoExtTool tool);
/* Forwards to RoTool_SetName. */
kStatus RoExtTool_SetDisplayName(RoExtTool tool, const kChar* value);
/* Sync; null for an index at or past the count (no assertion hook). */
RoMeasurement RoExtTool_MeasurementAt(RoExtTool tool, kSize index);
/* Sync; the first measurement whose name equals name exactly, or null. */
RoMeasurement RoExtTool_FindMeasurementByName(RoExtTool tool, const kChar* name);
/* Sync; then the parameter list's own operations. */
kSize RoExtTool_ParameterCount(RoExtTool tool);
RoExtParam RoExtTool_ParameterAt(RoExtTool tool, kSize index);
RoExtParam RoExtTool_FindParameterById(RoExtTool tool, const kChar* id);

kEndHeader()

#ifdef __cplusplus
namespace RoExtToolAnchor
{
/* The anchor setters' test: -1 is taken untested; any other id first marks the axis supported, then must
   be one of its options (kERROR otherwise, the axis staying supported). */
kStatus Check(RoExtToolAnchorCfg& axis, k32s id);
} // namespace RoExtToolAnchor
#endif

#endif
