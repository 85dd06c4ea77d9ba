// The parts of a description that the profile measurement tools give alike: who they are, what they take
// (uniform and raw profiles of the source options offered, anchored in X and Z), and their measurements.
#ifndef RO_PROFILE_DESCRIPTION_H
#define RO_PROFILE_DESCRIPTION_H

#include <Tbx/TbxApi.h>

#include <initializer_list>

// Label, type name, internal, multi-reference-frame compatible when asked, source types uniform then raw
// profile, the source options in the order given, and anchoring in X and in Z.
kStatus DescribeProfileTool(TbxToolInfo info, const kChar* label, const kChar* typeName, kBool multiRefFrame,
                            std::initializer_list<k32s> sourceOptions);

struct ProfileMeasurementRow
{
    const kChar* name;
    const kChar* label; // null: the label stays the name
    TbxValueType valueType;
};

// The measurements in order, each with its label (where given) and value type.
kStatus DescribeProfileMeasurements(TbxToolInfo info, std::initializer_list<ProfileMeasurementRow> rows);

#endif
