// The circle tool's plug-in as the host loads it: its row of data (versions, assembly, dependency, class,
// overrides) and the description the tool gives.
#include "CircleSession.h"

#include <TbxKit/Model.h>

#include <dlfcn.h>

#include <set>

using namespace CircleTest;
using namespace TbxKit;

namespace
{
class CirclePlugin : public CircleSession
{
protected:
    void SetUp() override { Open(ProfileFrame({ArcProfile(0, 0, 5, 100, -5, 0.1, 0, 0.01)})); }

    const ParamInfoModel& ParamInfo(kSize index)
    {
        return ModelOf<ParamInfoModel>(
            ModelOf<ParamsInfoModel>(session->Description().params.Get()).params[index].Get());
    }
};

std::string RegionText(const TbxProfileRegion64f& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.z) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}
} // namespace

TEST_F(CirclePlugin, CarriesItsRowOfThePluginTable)
{
    EXPECT_EQ(plugin->AssemblyVersion(), "1.0.0.2");
    EXPECT_EQ(plugin->PlatformVersion(), "6.3.10.10");
    EXPECT_STREQ(kAssembly_Name(plugin->Assembly()), "AxTools_TbxProfileCircleFit");
    EXPECT_STREQ(kType_Name(plugin->ToolType()), "TbxProfileCircleFit");
    EXPECT_EQ(plugin->ToolName(), "ProfileCircleFitExt");

    kAssembly kit = kNULL;
    ASSERT_EQ(TbxLib_Construct(&kit), kOK);
    const kAssemblyClass* assembly = kCast(kAssembly, plugin->Assembly());
    ASSERT_EQ(assembly->dependencyCount, 1u);
    EXPECT_EQ(assembly->dependencies[0], kit);
    kObject_Destroy(kit);

    // The class's own operations replace the base's in exactly the slots of its row.
    const std::set<kSize> bound = {TBX_TOOL_SLOT_VRelease,
                                   TBX_TOOL_SLOT_VInit,
                                   TBX_TOOL_SLOT_VName,
                                   TBX_TOOL_SLOT_VDescribe,
                                   TBX_TOOL_SLOT_VNewToolConfigInstanced,
                                   TBX_TOOL_SLOT_VNewMeasurementConfig,
                                   TBX_TOOL_SLOT_VUpdateConfig,
                                   TBX_TOOL_SLOT_VStart,
                                   TBX_TOOL_SLOT_VStop,
                                   TBX_TOOL_SLOT_VProcess};
    kFunction* own = kType_VTable(plugin->ToolType());
    kFunction* base = kType_VTable(xxTbxTool_type);
    for (kSize slot = 0; slot < TBX_TOOL_SLOT_COUNT; ++slot)
        EXPECT_EQ(own[slot] != base[slot], bound.count(slot) == 1) << "slot " << slot;
}

TEST_F(CirclePlugin, ASecondConstructionSharesTheAssembly)
{
    void* library = dlopen(CIRCLE_PLUGIN, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    auto construct = reinterpret_cast<kStatus (*)(kAssembly*)>(dlsym(library, "kPlugin_ConstructAssembly"));
    ASSERT_NE(construct, nullptr);
    k32s references = xkObject_CastRaw(plugin->Assembly())->refCount;

    kAssembly again = kNULL;
    ASSERT_EQ(construct(&again), kOK);
    EXPECT_EQ(again, plugin->Assembly());
    EXPECT_EQ(xkObject_CastRaw(again)->refCount, references + 1);
    kObject_Destroy(again);
    dlclose(library);
}

TEST_F(CirclePlugin, DescribesTheToolSourcesAndAnchoring)
{
    const ToolInfoModel& info = session->Description();

    EXPECT_EQ(info.label, "Profile Circle Advanced");
    EXPECT_EQ(info.typeName, "ProfileCircleFitExt");
    EXPECT_TRUE(info.internal);
    EXPECT_EQ(info.sourceTypes, (std::vector<TbxDataType>{TBX_DATA_TYPE_UNIFORM_PROFILE, TBX_DATA_TYPE_RAW_PROFILE}));
    EXPECT_EQ(info.sourceOptions, (std::vector<k32s>{0, 1, 4, 2, 3, 5}));
    EXPECT_EQ(info.anchoring, (std::array<bool, TBX_ANCHOR_COMPONENT_COUNT>{true, false, true, false}));
}

TEST_F(CirclePlugin, DescribesTheParametersInOrderWithDefaultsLimitsAndOptions)
{
    // Integer and float defaults as a number; every region's default is x 0, z 0, width 1, height 1.
    struct Row
    {
        std::string name, label;
        TbxParamKind kind;
        double defaultValue;
        bool optional;
        std::string units;
    };
    std::vector<Row> table = {{"numRegions", "Number of Regions", TBX_PARAM_KIND_INT, 1, false, ""}};
    for (int i = 1; i <= 16; ++i)
    {
        std::string name = "Region" + std::to_string(i);
        table.push_back({name, name, TBX_PARAM_KIND_PROFILE_REGION, 0, false, ""});
    }
    table.push_back({"FittingMethod", "Fitting Method", TBX_PARAM_KIND_INT, 2, false, ""});
    table.push_back({"IterateTimes", "Iterate Times", TBX_PARAM_KIND_INT, 100, true, ""});
    table.push_back({"Tolerance", "Tolerance", TBX_PARAM_KIND_FLOAT, 0.5, true, "mm"});
    table.push_back({"OutlierPercentage", "Outlier Fraction", TBX_PARAM_KIND_FLOAT, 0, true, "%"});

    ASSERT_EQ(ModelOf<ParamsInfoModel>(session->Description().params.Get()).params.size(), table.size());
    for (kSize i = 0; i < table.size(); ++i)
    {
        const ParamInfoModel& param = ParamInfo(i);
        const ParamValue& value = param.defaultValue;
        SCOPED_TRACE(table[i].name);

        EXPECT_EQ(param.name, table[i].name);
        EXPECT_EQ(param.label, table[i].label);
        EXPECT_EQ(param.kind, table[i].kind);
        EXPECT_EQ(param.optional, table[i].optional);
        EXPECT_EQ(param.units, table[i].units);
        if (param.kind == TBX_PARAM_KIND_INT)
            EXPECT_EQ(value.intValue, table[i].defaultValue);
        else if (param.kind == TBX_PARAM_KIND_FLOAT)
            EXPECT_EQ(value.floatValue, table[i].defaultValue);
        else
            EXPECT_EQ(RegionText(value.profileRegion), RegionText({0, 0, 1, 1}));
    }

    std::vector<ParamOption> regionCounts = {{0, "0 (Use all Profile)"}};
    for (k32s i = 1; i <= 16; ++i)
        regionCounts.push_back({i, std::to_string(i)});
    auto same = [](const std::vector<ParamOption>& a, const std::vector<ParamOption>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const ParamOption& x, const ParamOption& y) { return x.value == y.value && x.label == y.label; });
    };
    EXPECT_TRUE(same(ParamInfo(0).options, regionCounts));
    EXPECT_TRUE(same(ParamInfo(17).options,
                     {{0, "Iterative Least Squares"}, {2, "Iterative Robust Least Squares"}, {1, "RANSAC"}}));

    const ParamInfoModel& iterations = ParamInfo(18);
    EXPECT_TRUE(iterations.hasMinInt && iterations.minInt == 1 && !iterations.hasMaxInt);
    const ParamInfoModel& tolerance = ParamInfo(19);
    EXPECT_TRUE(tolerance.hasMinFloat && tolerance.minFloat == 0 && !tolerance.hasMaxFloat);
    const ParamInfoModel& outliers = ParamInfo(20);
    EXPECT_TRUE(outliers.hasMinFloat && outliers.minFloat == 0 && outliers.hasMaxFloat && outliers.maxFloat == 100);
}

TEST_F(CirclePlugin, DescribesTheMeasurementsAndFeatures)
{
    struct Measurement
    {
        const char* name;
        const char* label;
        TbxValueType valueType;
    } measurements[] = {
        {"CenterX", "X", TBX_VALUE_TYPE_X},
        {"CenterY", "Z", TBX_VALUE_TYPE_Z},
        {"Radius", "Radius", TBX_VALUE_TYPE_PLAIN},
        {"StandardDeviation", "Standard Deviation", TBX_VALUE_TYPE_PLAIN},
        {"Time", "Time", TBX_VALUE_TYPE_PLAIN},
    };
    const ToolInfoModel& info = session->Description();

    ASSERT_EQ(info.measurements.size(), std::size(measurements));
    for (kSize i = 0; i < info.measurements.size(); ++i)
    {
        const MeasurementInfoModel& m = ModelOf<MeasurementInfoModel>(info.measurements[i].Get());
        EXPECT_EQ(m.name, measurements[i].name);
        EXPECT_EQ(m.label, measurements[i].label);
        EXPECT_EQ(m.valueType, measurements[i].valueType) << m.name;
    }

    ASSERT_EQ(info.features.size(), 2u);
    const FeatureInfoModel& centre = ModelOf<FeatureInfoModel>(info.features[0].Get());
    const FeatureInfoModel& circle = ModelOf<FeatureInfoModel>(info.features[1].Get());
    EXPECT_EQ(centre.name, "Center");
    EXPECT_EQ(centre.type, TBX_FEATURE_TYPE_POINT);
    EXPECT_EQ(circle.name, "Circle");
    EXPECT_EQ(circle.type, TBX_FEATURE_TYPE_CIRCLE);
    EXPECT_TRUE(info.dataOutputs.empty());

    // The output numbering this tool's other tests rely on.
    ConfigRecord config = session->Config();
    const char* names[] = {"X", "Z", "Radius", "Standard Deviation", "Time", "Center", "Circle"};
    ASSERT_EQ(config.outputs.size(), std::size(names));
    for (kSize i = 0; i < config.outputs.size(); ++i)
    {
        EXPECT_EQ(config.outputs[i].index, i);
        EXPECT_EQ(config.outputs[i].name, names[i]);
    }
}
