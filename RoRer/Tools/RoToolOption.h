/*
 * RoToolOption: one tool the sensor offers ("ToolOptions"): its name (the tool's element name, or an
 * extensible tool's type name), whether it is an extensible (custom) tool, and the measurements, feature
 * outputs and tool data outputs it may carry, as value records held by the option. The records' at
 * accessors read without synchronising; an index at or past the count calls the assertion hook and gives
 * null.
 */
#ifndef RO_RER_TOOLS_RO_TOOL_OPTION_H
#define RO_RER_TOOLS_RO_TOOL_OPTION_H

#include <RoRer/RoClass.h>
#include <RoRer/RoDef.h>
#include <Basis/Data/kArrayList.h>

kBeginHeader()

typedef kObject RoToolOption;
typedef struct RoToolOptionClass
{
    kObjectClass base;
    kText64 name;
    kBool isExtensibleTool;
    kArrayList measurementOptions;    /* of RoMeasurementOption */
    kArrayList featureOptions;        /* of RoFeatureOption */
    kArrayList toolDataOutputOptions; /* of RoToolDataOutputOption */
} RoToolOptionClass;

RO_DECLARE_CLASS(RoToolOption, kObject)

kStatus RoToolOption_Construct(RoToolOption* option, kAlloc allocator);
kStatus RoToolOption_Init(RoToolOption option, kType type, kAlloc allocator);
kStatus RoToolOption_VRelease(RoToolOption option);

const kChar* RoToolOption_Name(RoToolOption option);
kBool RoToolOption_IsCustom(RoToolOption option);
kSize RoToolOption_MeasurementOptionCount(RoToolOption option);
const RoMeasurementOption* RoToolOption_MeasurementOptionAt(RoToolOption option, kSize index);
kSize RoToolOption_FeatureOptionCount(RoToolOption option);
const RoFeatureOption* RoToolOption_FeatureOptionAt(RoToolOption option, kSize index);
kSize RoToolOption_ToolDataOutputOptionCount(RoToolOption option);
const RoToolDataOutputOption* RoToolOption_ToolDataOutputOptionAt(RoToolOption option, kSize index);

kEndHeader()

#endif
