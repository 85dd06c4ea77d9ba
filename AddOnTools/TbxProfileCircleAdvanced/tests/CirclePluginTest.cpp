// The circle tool's plug-in as the host loads it: its row of data (versions, assembly, dependency, class,
// overrides) and the description the tool gives.
#include "CircleSession.h"

#include <DescriptionChecks.h>
#include <PluginRow.h>

#include <TbxKit/Model.h>

using namespace CircleTest;
using namespace TbxKit;

namespace
{
// The tests compare what the opened plug-in and its tool report with literal tables, so a change
// to the tool's names, order or defaults has to be repeated here.
class CirclePlugin : public CircleSession
{
protected:
    void SetUp() override { Open(ProfileFrame({ArcProfile(0, 0, 5, 100, -5, 0.1, 0, 0.01)})); }

    // Indexes follow the order of the description: 0 is the region count, 1 to 16 the regions, 17
    // the fitting method, 18 the iterations, 19 the tolerance and 20 the outlier percentage.
    const ParamInfoModel& ParamInfo(kSize index) { return ParamInfoAt(session->Description(), index); }
};
} // namespace

TEST_F(CirclePlugin, CarriesItsRowOfThePluginTable)
{
    // The listed slots are the overrides the tool must supply; adding or removing one in the class
    // means changing this list too.
    ExpectPluginRow(*plugin, {"1.0.0.2",
                              "AxTools_TbxProfileCircleFit",
                              "TbxProfileCircleFit",
                              "ProfileCircleFitExt",
                              {TbxLib_Construct},
                              {TBX_TOOL_SLOT_VRelease, TBX_TOOL_SLOT_VInit, TBX_TOOL_SLOT_VName,
                               TBX_TOOL_SLOT_VDescribe, TBX_TOOL_SLOT_VNewToolConfigInstanced,
                               TBX_TOOL_SLOT_VNewMeasurementConfig, TBX_TOOL_SLOT_VUpdateConfig, TBX_TOOL_SLOT_VStart,
                               TBX_TOOL_SLOT_VStop, TBX_TOOL_SLOT_VProcess}});
}

TEST_F(CirclePlugin, ASecondConstructionSharesTheAssembly)
{
    ExpectSharedAssembly(*plugin);
}

TEST_F(CirclePlugin, DescribesTheToolSourcesAndAnchoring)
{
    const ToolInfoModel& info = session->Description();

    EXPECT_EQ(info.label, "Profile Circle Advanced");
    EXPECT_EQ(info.typeName, "ProfileCircleFitExt");
    EXPECT_TRUE(info.internal);
    EXPECT_EQ(info.sourceTypes, (std::vector<TbxDataType>{TBX_DATA_TYPE_UNIFORM_PROFILE, TBX_DATA_TYPE_RAW_PROFILE}));
    // The order counts as well as the content, because the vectors are compared element by
    // element. Option 4 is the pair of sensors.
    EXPECT_EQ(info.sourceOptions, (std::vector<k32s>{0, 1, 4, 2, 3, 5}));
    // The first and third components, x and z, are on. They are the same two that processing
    // requires before it measures a frame.
    EXPECT_EQ(info.anchoring, (std::array<bool, TBX_ANCHOR_COMPONENT_COUNT>{true, false, true, false}));
}

TEST_F(CirclePlugin, DescribesTheParametersInOrderWithDefaultsLimitsAndOptions)
{
    // Every region's default is x 0, z 0, width 1, height 1.
    std::vector<ParamRow> table = {{"numRegions", "Number of Regions", TBX_PARAM_KIND_INT, 1, false}};
    for (int i = 1; i <= 16; ++i)
    {
        std::string name = "Region" + std::to_string(i);
        table.push_back({name, name, TBX_PARAM_KIND_PROFILE_REGION, 0, false, {0, 0, 1, 1}});
    }
    // The default 2 is the iterative robust least squares fit, not the first option in the list.
    table.push_back({"FittingMethod", "Fitting Method", TBX_PARAM_KIND_INT, 2, false});
    table.push_back({"IterateTimes", "Iterate Times", TBX_PARAM_KIND_INT, 100, true});
    table.push_back({"Tolerance", "Tolerance", TBX_PARAM_KIND_FLOAT, 0.5, true, {}, "mm"});
    table.push_back({"OutlierPercentage", "Outlier Fraction", TBX_PARAM_KIND_FLOAT, 0, true, {}, "%"});
    ExpectParams(session->Description(), table);

    // Zero has a label of its own, so it is written out and the loop starts at 1.
    std::vector<ParamOption> regionCounts = {{0, "0 (Use all Profile)"}};
    for (k32s i = 1; i <= 16; ++i)
        regionCounts.push_back({i, std::to_string(i)});
    ExpectOptions(ParamInfo(0), regionCounts);
    // The options are listed as 0, 2, 1, so a position in the list is not the method number. The
    // numbers are what the fit switches on and what a stored configuration holds.
    ExpectOptions(ParamInfo(17), {{0, "Iterative Least Squares"}, {2, "Iterative Robust Least Squares"}, {1, "RANSAC"}});

    const ParamInfoModel& iterations = ParamInfo(18);
    // At least one iteration is required, and no upper limit is described.
    EXPECT_TRUE(iterations.hasMinInt && iterations.minInt == 1 && !iterations.hasMaxInt);
    const ParamInfoModel& tolerance = ParamInfo(19);
    EXPECT_TRUE(tolerance.hasMinFloat && tolerance.minFloat == 0 && !tolerance.hasMaxFloat);
    const ParamInfoModel& outliers = ParamInfo(20);
    // The value is a percentage, although its label calls it a fraction: 20 means a fifth of the
    // points, not 0.2.
    EXPECT_TRUE(outliers.hasMinFloat && outliers.minFloat == 0 && outliers.hasMaxFloat && outliers.maxFloat == 100);
}

TEST_F(CirclePlugin, DescribesTheMeasurementsAndFeatures)
{
    const ToolInfoModel& info = session->Description();

    // The second measurement is named CenterY but labelled Z and typed as Z: it carries the height
    // of the centre. The order must match the positions the tool writes to.
    ExpectMeasurements(info, {{"CenterX", "X", TBX_VALUE_TYPE_X},
                              {"CenterY", "Z", TBX_VALUE_TYPE_Z},
                              {"Radius", "Radius", TBX_VALUE_TYPE_PLAIN},
                              {"StandardDeviation", "Standard Deviation", TBX_VALUE_TYPE_PLAIN},
                              {"Time", "Time", TBX_VALUE_TYPE_PLAIN}});
    // The point comes before the circle, as in the positions used when a frame's features are
    // written.
    ExpectFeatures(info, {{"Center", TBX_FEATURE_TYPE_POINT}, {"Circle", TBX_FEATURE_TYPE_CIRCLE}});
    EXPECT_TRUE(info.dataOutputs.empty());

    // The output numbering this tool's other tests rely on.
    ExpectOutputNames(session->Config(), {"X", "Z", "Radius", "Standard Deviation", "Time", "Center", "Circle"});
}
