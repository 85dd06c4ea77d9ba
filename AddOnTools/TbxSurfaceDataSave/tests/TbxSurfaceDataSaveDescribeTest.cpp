// What the save plug-in tells the host about itself: its row, its description, and the size limits that are
// shown only while it saves conditionally.
#include "SaveSession.h"

#include <DescriptionChecks.h>
#include <PluginRow.h>

using namespace SaveTest;
using namespace TbxKit;

namespace
{
class SaveDescription : public SaveSession
{
protected:
    // Two handles are unwrapped on the way: the description's parameter list, then the entry at
    // the index. at() throws for an index past the end, so the caller compares the list's size
    // first.
    const ParamInfoModel& Described(kSize index)
    {
        return ModelOf<ParamInfoModel>(ModelOf<ParamsInfoModel>(session->Description().params.Get()).params.at(index).Get());
    }

    bool Used(const std::string& name)
    {
        // The record is kept in a local because the parameter pointer is taken from it and read
        // afterwards.
        const ConfigRecord config = session->Config();
        const ParamRecord* param = config.Param(name);
        // This check does not end the method, so the return still has to guard against null. A
        // missing parameter therefore fails the test and also counts as not shown.
        EXPECT_NE(param, nullptr) << name;
        return param && param->used;
    }

    // A missing parameter gives an empty text rather than a failure of its own; it then fails the
    // caller's comparison with "0" or "2".
    std::string Value(const std::string& name)
    {
        const ConfigRecord config = session->Config();
        const ParamRecord* param = config.Param(name);
        return param ? param->value : "";
    }
};
} // namespace

TEST_F(SaveDescription, PluginRowAndTheSlotsItBinds)
{
    ProfileTest::ExpectPluginRow(*plugin, {"1.0.0.1", "AxTools_TbxSurfaceDataSave", "TbxSurfaceDataSave",
                                           "SurfaceDataSave", {TbxLib_Construct}, {0, 9, 10, 11, 19, 21, 26}});
}

TEST_F(SaveDescription, DescribesAnInternalSurfaceToolOfOneMeasurement)
{
    const ToolInfoModel& info = session->Description();

    EXPECT_EQ(info.label, "Surface Data Save");
    EXPECT_EQ(info.typeName, "SurfaceDataSave");
    EXPECT_TRUE(info.internal);
    EXPECT_TRUE(info.multiRefFrameCompatible);
    EXPECT_FALSE(info.autoVersion);
    EXPECT_EQ(info.sourceTypes, std::vector<TbxDataType>{TBX_DATA_TYPE_SURFACE});
    // Vectors compare element by element, so the order of the sources is checked as well as their
    // set.
    EXPECT_EQ(info.sourceOptions, (std::vector<k32s>{0, 1, 4, 2, 3, 5}));
    // ASSERT rather than EXPECT, because the lines below index the first measurement.
    ASSERT_EQ(info.measurements.size(), 1u);
    EXPECT_EQ(ModelOf<MeasurementInfoModel>(info.measurements[0].Get()).name, "Status");
    EXPECT_EQ(ModelOf<MeasurementInfoModel>(info.measurements[0].Get()).label, "Status");
    EXPECT_TRUE(info.features.empty());
    EXPECT_TRUE(info.dataOutputs.empty());
}

TEST_F(SaveDescription, DescribesItsParametersAsTheirTableSays)
{
    // The expected description of one parameter. An integer default goes in number and a string
    // default in text; the one that does not apply is 0 or empty.
    struct Row
    {
        std::string name, label;
        TbxParamKind kind;
        k32s number;
        std::string text;
        bool hasMin;
        std::string units;
        std::vector<ParamOption> options;
    };
    // The rows stand in the order in which the tool adds its parameters, as row i is compared with
    // parameter i.
    const std::vector<Row> rows = {
        {"Format", "Format", TBX_PARAM_KIND_INT, 0, "", false, "", {{0, ".srf (Default)"}, {1, ".sur (MountainsMap)"}}},
        {"FolderPath", "Folder Path", TBX_PARAM_KIND_STRING, 0, "C:/ViZovar/SurfaceData", false, "", {}},
        {"Operation", "Operation", TBX_PARAM_KIND_INT, 0, "", false, "",
         {{0, "Normal"}, {1, "Save Once"}, {2, "Save Conditionally"}}},
        {"MinWidth", "Min Width", TBX_PARAM_KIND_INT, 2, "", true, "pts", {}},
        {"MinLength", "Min Length", TBX_PARAM_KIND_INT, 2, "", true, "pts", {}},
    };

    ASSERT_EQ(ModelOf<ParamsInfoModel>(session->Description().params.Get()).params.size(), rows.size());
    for (kSize i = 0; i < rows.size(); ++i)
    {
        const ParamInfoModel& param = Described(i);
        SCOPED_TRACE(rows[i].name);

        EXPECT_EQ(param.name, rows[i].name);
        EXPECT_EQ(param.label, rows[i].label);
        EXPECT_EQ(param.kind, rows[i].kind);
        EXPECT_TRUE(param.configOptional);
        EXPECT_EQ(param.units, rows[i].units);
        EXPECT_EQ(param.hasMinInt, rows[i].hasMin);
        // A parameter without a declared minimum is expected to read 0 here.
        EXPECT_EQ(param.minInt, rows[i].hasMin ? 2 : 0);
        // Both forms of the default are compared for every row, so an integer parameter must have
        // no text and the folder must have the number 0.
        EXPECT_EQ(param.defaultValue.text, rows[i].text);
        EXPECT_EQ(param.defaultValue.intValue, rows[i].number);
        ProfileTest::ExpectOptions(param, rows[i].options);
    }
}

// The sizes are shown only while saving conditionally; "Save Once" shows "Normal" again at once, and
// "Normal" ends conditional saving.
TEST_F(SaveDescription, TheSizeLimitsAreShownOnlyWhileSavingConditionally)
{
    struct Step
    {
        std::string operation;
        bool sizesShown;
        std::string operationAfter;
    };
    // The steps share one session, so each starts from the state the previous one left. The fifth
    // goes from conditional saving to "Save Once": the sizes disappear and Operation reads 0
    // again. No frame runs in between, so the last step chooses conditional saving while that
    // single save is still pending.
    const std::vector<Step> steps = {
        {"0", false, "0"}, {"2", true, "2"}, {"0", false, "0"}, {"2", true, "2"},
        {"1", false, "0"}, {"2", true, "2"},
    };

    // Operation has not been set yet, so this covers the default: "Normal" must hide the sizes
    // too.
    EXPECT_FALSE(Used("MinWidth"));
    EXPECT_FALSE(Used("MinLength"));
    for (const Step& step : steps)
    {
        SCOPED_TRACE("Operation " + step.operation);
        Set("Operation", step.operation);
        EXPECT_EQ(Used("MinWidth"), step.sizesShown);
        EXPECT_EQ(Used("MinLength"), step.sizesShown);
        EXPECT_EQ(Value("Operation"), step.operationAfter);
    }
}
