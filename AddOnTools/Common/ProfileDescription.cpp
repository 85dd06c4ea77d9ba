/*
 * Fills in a tool's description in two parts, first the tool's identity, sources and anchoring,
 * then its measurements. Both stop at the first failing call and return its status; entries made
 * before that are not undone here.
 */
#include "ProfileDescription.h"

kStatus DescribeProfileTool(TbxToolInfo info, const kChar* label, const kChar* typeName, kBool multiRefFrame,
                            std::initializer_list<k32s> sourceOptions)
{
    kCheck(TbxToolInfo_SetLabel(info, label));
    kCheck(TbxToolInfo_SetTypeName(info, typeName));
    kCheck(TbxToolInfo_SetInternal(info));
    // Without the request the setter is not called at all, so the description keeps the setting it
    // came with.
    if (multiRefFrame)
        kCheck(TbxToolInfo_SetMultiRefFrameCompatible(info, kTRUE));
    kCheck(TbxToolInfo_SetSourceType(info, TBX_DATA_TYPE_UNIFORM_PROFILE));
    kCheck(TbxToolInfo_AddSourceType(info, TBX_DATA_TYPE_RAW_PROFILE));
    for (k32s source : sourceOptions)
        kCheck(TbxToolInfo_AddSourceOption(info, source));
    kCheck(TbxToolInfo_EnableAnchoring(info, TBX_ANCHOR_X, kTRUE));
    return TbxToolInfo_EnableAnchoring(info, TBX_ANCHOR_Z, kTRUE);
}

kStatus DescribeProfileMeasurements(TbxToolInfo info, std::initializer_list<ProfileMeasurementRow> rows)
{
    for (const ProfileMeasurementRow& row : rows)
    {
        TbxMeasurementInfo measurement = kNULL;

        // The new entry's handle comes back from this call, so the label and value type can only
        // follow it.
        kCheck(TbxToolInfo_AddMeasurement(info, row.name, &measurement));
        if (row.label)
            kCheck(TbxMeasurementInfo_SetLabel(measurement, row.label));
        kCheck(TbxMeasurementInfo_SetValueType(measurement, row.valueType));
    }
    return kOK;
}
