// Checks of a tool's description against the tables of its parameters, measurements and features.
#ifndef PROFILE_DESCRIPTION_CHECKS_H
#define PROFILE_DESCRIPTION_CHECKS_H

#include <TbxKit/Model.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ProfileTest
{
// One expected parameter. The kind decides which default is compared: number is ignored for a
// profile region, and region for the other kinds. The last two members have defaults, so a row can
// leave them out.
struct ParamRow
{
    std::string name, label;
    TbxParamKind kind;
    double number; // the default of an integer, boolean or float parameter
    bool optional;
    TbxProfileRegion64f region{}; // the default of a profile region
    std::string units{};
};

struct MeasurementRow
{
    std::string name, label;
    TbxValueType valueType;
};

struct FeatureRow
{
    std::string name;
    TbxFeatureType type;
};

inline const TbxKit::ParamInfoModel& ParamInfoAt(const TbxKit::ToolInfoModel& info, kSize index)
{
    using namespace TbxKit;
    // Two handles are resolved on the way: the description's parameter set, then the entry in it.
    // The index must be below the parameter count.
    return ModelOf<ParamInfoModel>(ModelOf<ParamsInfoModel>(info.params.Get()).params.at(index).Get());
}

inline void ExpectParams(const TbxKit::ToolInfoModel& info, const std::vector<ParamRow>& rows)
{
    using namespace TbxKit;
    // A different count ends the check here, before the loop indexes both sides. It leaves only
    // this function; the calling test runs on.
    ASSERT_EQ(ModelOf<ParamsInfoModel>(info.params.Get()).params.size(), rows.size());
    for (kSize i = 0; i < rows.size(); ++i)
    {
        const ParamInfoModel& param = ParamInfoAt(info, i);
        const ParamValue& value = param.defaultValue;
        SCOPED_TRACE(rows[i].name);

        EXPECT_EQ(param.name, rows[i].name);
        EXPECT_EQ(param.label, rows[i].label);
        EXPECT_EQ(param.kind, rows[i].kind);
        EXPECT_EQ(param.optional, rows[i].optional);
        EXPECT_EQ(param.units, rows[i].units);
        // The branch follows the described kind, not the row's; a mismatch between them has
        // already been reported above. Integers and booleans share intValue, so a boolean that is
        // on by default has number 1.
        if (param.kind == TBX_PARAM_KIND_FLOAT)
            EXPECT_EQ(value.floatValue, rows[i].number);
        else if (param.kind == TBX_PARAM_KIND_PROFILE_REGION)
        {
            EXPECT_EQ(value.profileRegion.x, rows[i].region.x);
            EXPECT_EQ(value.profileRegion.z, rows[i].region.z);
            EXPECT_EQ(value.profileRegion.width, rows[i].region.width);
            EXPECT_EQ(value.profileRegion.height, rows[i].region.height);
        }
        else
            EXPECT_EQ(value.intValue, rows[i].number);
    }
}

inline void ExpectOptions(const TbxKit::ParamInfoModel& param, const std::vector<TbxKit::ParamOption>& options)
{
    // Options are compared by position, so the same options in another order fail.
    ASSERT_EQ(param.options.size(), options.size()) << param.name;
    for (kSize i = 0; i < options.size(); ++i)
    {
        EXPECT_EQ(param.options[i].value, options[i].value) << param.name << " option " << i;
        EXPECT_EQ(param.options[i].label, options[i].label) << param.name << " option " << i;
    }
}

inline void ExpectMeasurements(const TbxKit::ToolInfoModel& info, const std::vector<MeasurementRow>& rows)
{
    using namespace TbxKit;
    // The order of the measurements is part of the check, since rows are matched by index and not
    // by name.
    ASSERT_EQ(info.measurements.size(), rows.size());
    for (kSize i = 0; i < rows.size(); ++i)
    {
        const MeasurementInfoModel& m = ModelOf<MeasurementInfoModel>(info.measurements[i].Get());
        EXPECT_EQ(m.name, rows[i].name);
        EXPECT_EQ(m.label, rows[i].label) << rows[i].name;
        EXPECT_EQ(m.valueType, rows[i].valueType) << rows[i].name;
    }
}

inline void ExpectFeatures(const TbxKit::ToolInfoModel& info, const std::vector<FeatureRow>& rows)
{
    using namespace TbxKit;
    // Features are matched by index too, on name and type alone; labels are not compared.
    ASSERT_EQ(info.features.size(), rows.size());
    for (kSize i = 0; i < rows.size(); ++i)
    {
        const FeatureInfoModel& f = ModelOf<FeatureInfoModel>(info.features[i].Get());
        EXPECT_EQ(f.name, rows[i].name);
        EXPECT_EQ(f.type, rows[i].type) << rows[i].name;
    }
}
} // namespace ProfileTest

#endif
