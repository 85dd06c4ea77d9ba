/*
 * RoExtFeature: a feature output of a tool made with the tool development kit, the class the feature map
 * gives for every feature element of a kit tool. On the feature base (type id 0, data type -1 until read) it
 * holds its own parameters; the kit's type text is the base's `type`, read here from the attribute "type"
 * rather than from the element name, so the class reads its whole element itself:
 * "id" (missing or unreadable: -1), "Name" (127 characters), "Enabled", "dataType" (63; any text but the four
 * names gives -1), "type" (63), then "Parameters" when present (absent: the list is left as it was).
 * It writes them in this order ("dataType" only when not -1), exactly one "Parameters", then the merge of the
 * element last read.
 */
#ifndef RO_RER_TOOLS_RO_EXT_FEATURE_H
#define RO_RER_TOOLS_RO_EXT_FEATURE_H

#include <RoRer/Tools/RoExtParams.h>
#include <RoRer/Tools/RoFeature.h>

kBeginHeader()

typedef kObject RoExtFeature;

typedef struct RoExtFeatureClass
{
    RoFeatureClass base;
    RoExtParams params; /* owned */
} RoExtFeatureClass;

RO_DECLARE_CLASS(RoExtFeature, RoFeature)

/* Through the feature slot table of `type` (RoFeature_Construct); null allocator: the application's. */
kStatus RoExtFeature_Construct(RoExtFeature* feature, kType type, RoSensor sensor, kObject srcTool, kAlloc allocator);
/* The base (type id RO_FEATURE_EXTENSIBLE, data type RO_FEATURE_UNKNOWN), then the parameter list (a failure
   releases the object). */
kStatus RoExtFeature_VInit(RoExtFeature feature, kType type, RoSensor sensor, kObject srcTool, kAlloc allocator);
kStatus RoExtFeature_VRelease(RoExtFeature feature);
kStatus RoExtFeature_VRead(RoExtFeature feature, kXml xml, kXmlItem item);
kStatus RoExtFeature_VWrite(RoExtFeature feature, kXml xml, kXmlItem item);

/* Synchronised first. CustomParameterAt gives null for an index not below the count. */
kSize RoExtFeature_CustomParameterCount(RoExtFeature feature);
RoExtParam RoExtFeature_CustomParameterAt(RoExtFeature feature, kSize index);

kEndHeader()

#endif
