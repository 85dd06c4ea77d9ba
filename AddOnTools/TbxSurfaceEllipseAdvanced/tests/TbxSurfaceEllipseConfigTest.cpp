// The ellipse plug-in's row, description and configuration steps, driven through the host.
#include "EllipseSession.h"

#include <DescriptionChecks.h>
#include <PluginRow.h>

#include <sstream>

using namespace EllipseTest;

namespace
{
// A teardrop along x, its point towards -x: turned by its skew with "Angle360".
bool TeardropLeft(int c, int r)
{
    // The integer division widens the shape in steps: half-height 0 at columns 2 to 6, 7 at column
    // 41, so it grows from one row to rows 3 to 17. It is symmetric about row 10 and leaves an
    // empty margin on all sides of the 44 by 21 surface.
    return c >= 2 && c < 42 && std::abs(r - 10) <= (c - 2) / 5;
}

// Opens a fresh session on the teardrop for each test, so a parameter set in one test does not
// reach the next.
class EllipseConfig : public EllipseSession
{
protected:
    void SetUp() override
    {
        Open(frame);
    }

    const Frame frame = ShapeFrame(44, 21, TeardropLeft);
};
} // namespace

TEST_F(EllipseConfig, PluginRowAndSharedAssembly)
{
    ProfileTest::ExpectPluginRow(*plugin, {"1.0.0.0", "AxTools_TbxSurfaceEllipseFit", "TbxSurfaceEllipseFit",
                                           "TbxSurfaceEllipseFit", {}, {0, 9, 10, 11, 12, 19, 20, 21, 26}});
    ProfileTest::ExpectSharedAssembly(*plugin);
}

TEST_F(EllipseConfig, DescriptionOfTheToolItsParametersMeasurementsAndFeatures)
{
    const TbxKit::ToolInfoModel& info = session->Description();

    EXPECT_EQ(info.label, "Surface Ellipse Advanced");
    EXPECT_EQ(info.typeName, "TbxSurfaceEllipseFit");
    EXPECT_TRUE(info.internal);
    EXPECT_EQ(info.sourceTypes, std::vector<TbxDataType>{TBX_DATA_TYPE_SURFACE});
    EXPECT_EQ(info.sourceOptions, (std::vector<k32s>{0, 1, 2, 3}));
    EXPECT_EQ(info.anchoring, (std::array<bool, 4>{true, true, true, true}));

    // Looked up by position, so this also fixes the order of the parameters; the checks after the
    // loop go by name.
    const std::vector<std::string> names = {"Asymmetry", "Region", "Angle360", "AnglePositive", "Display"};
    for (kSize i = 0; i < names.size(); ++i)
    {
        const TbxKit::ParamInfoModel& param = ProfileTest::ParamInfoAt(info, i);
        EXPECT_EQ(param.name, names[i]);
        EXPECT_TRUE(param.configOptional) << param.name;
    }
    for (const ParamRow& row : {ParamRow{"Asymmetry", "Asymmetry Detection", TBX_PARAM_KIND_INT, 0, ""},
                                ParamRow{"Angle360", "Angle 360", TBX_PARAM_KIND_BOOL, 1, ""},
                                ParamRow{"AnglePositive", "Angle Positive", TBX_PARAM_KIND_BOOL, 0, ""},
                                ParamRow{"Display", "Display", TBX_PARAM_KIND_BOOL, 0, ""}})
        ExpectParam(info, row);
    ProfileTest::ExpectOptions(ParamInfoNamed(info, "Asymmetry"),
                               {{0, "None"}, {1, "Along Major Axis"}, {2, "Along Minor Axis"}});

    const TbxKit::ParamInfoModel& region = ParamInfoNamed(info, "Region");
    const TbxRegion3d64f& r = region.defaultValue.surfaceRegion;
    EXPECT_EQ(region.label, "Region");
    EXPECT_EQ(region.kind, TBX_PARAM_KIND_SURFACE_REGION);
    EXPECT_TRUE(region.zAngleEnabled);
    // The description's fixed default, a box centred on the origin: -5 + 10 / 2 = 0 and -10 + 20 /
    // 2 = 0. A new configuration replaces it with a region fitted to the source, which has its own
    // test.
    EXPECT_EQ(std::vector<double>({r.x, r.y, r.z, r.width, r.length, r.height, r.zAngle}),
              std::vector<double>({-5, -5, -10, 10, 10, 20, 0}));

    // The second text of each row is the name under which the frame tests look up a value, as with
    // "Z Angle".
    ProfileTest::ExpectMeasurements(info, {{"EllipseX", "Ellipse X", TBX_VALUE_TYPE_X},
                                           {"EllipseY", "Ellipse Y", TBX_VALUE_TYPE_Y},
                                           {"Major", "Major", TBX_VALUE_TYPE_PLAIN},
                                           {"Minor", "Minor", TBX_VALUE_TYPE_PLAIN},
                                           {"Angle", "Z Angle", TBX_VALUE_TYPE_ANGLE},
                                           {"BoxX", "Bounding Box X", TBX_VALUE_TYPE_X},
                                           {"BoxY", "Bounding Box Y", TBX_VALUE_TYPE_Y},
                                           {"BoxLength", "Length", TBX_VALUE_TYPE_PLAIN},
                                           {"BoxWidth", "Width", TBX_VALUE_TYPE_PLAIN}});
    ProfileTest::ExpectFeatures(info, {{"EllipseCenter", TBX_FEATURE_TYPE_POINT},
                                       {"BoxCenter", TBX_FEATURE_TYPE_POINT},
                                       {"Major", TBX_FEATURE_TYPE_LINE},
                                       {"Minor", TBX_FEATURE_TYPE_LINE},
                                       {"MajorPoint", TBX_FEATURE_TYPE_POINT},
                                       {"MinorPoint", TBX_FEATURE_TYPE_POINT}});
    const std::vector<std::string> labels = {"Ellipse Center Point", "Bounding Box Center Point", "Major Axis Line",
                                             "Minor Axis Line",      "Major Point",               "Minor Point"};
    // The labels are matched by index. The frame code also reaches the output's features by index,
    // so their order is part of what must hold.
    for (kSize i = 0; i < labels.size(); ++i)
        EXPECT_EQ(TbxKit::ModelOf<TbxKit::FeatureInfoModel>(info.features[i].Get()).label, labels[i]);
    EXPECT_TRUE(info.dataOutputs.empty());
}

TEST_F(EllipseConfig, NewConfigurationCentresTheRegionOnTheSensorsSource)
{
    const ConfigRecord config = session->Config();
    const TbxRegion3d64f source = RegionOf(frame.sources.at(0));
    std::vector<double> v;
    std::stringstream text(config.Param("Region")->value);
    // The region is stored as seven numbers separated by commas: x, y, z, width, length, height
    // and the angle.
    for (std::string item; std::getline(text, item, ',');)
        v.push_back(std::stod(item));
    // An assertion rather than an expectation, because the next line indexes all seven elements.
    ASSERT_EQ(v.size(), 7u);
    const TbxRegion3d64f region = {v[0], v[1], v[2], v[3], v[4], v[5], v[6]};

    // Half the source's width and length, centred, over its whole height.
    EXPECT_NEAR(region.x, source.x + source.width / 4, 1e-6);
    // A quarter in, with half the size, is centred: a source 8 long gives a region 4 long that
    // starts 2 in and leaves 2 at the far end.
    EXPECT_NEAR(region.y, source.y + source.length / 4, 1e-6);
    EXPECT_NEAR(region.width, source.width / 2, 1e-6);
    EXPECT_NEAR(region.length, source.length / 2, 1e-6);
    EXPECT_NEAR(region.z, source.z, 1e-6);
    EXPECT_NEAR(region.height, source.height, 1e-6);
    EXPECT_EQ(region.zAngle, 0);
}

TEST_F(EllipseConfig, AngleFlagsHiddenAfterEveryUpdateAndTheirStoredValuesStillTakeEffect)
{
    // Reads the configuration anew at each call, so it sees the state after the latest update. The
    // two flags that stay in use are checked as well, so hiding everything would fail.
    auto hidden = [&] {
        const ConfigRecord config = session->Config();
        return !config.Param("Angle360")->used && !config.Param("AnglePositive")->used &&
               config.Param("Asymmetry")->used && config.Param("Display")->used;
    };
    // Covers the whole surface with edges half a pitch outside: x from -3.05 over 4.4, y from
    // -2.025 over 1.05. No pixel of the shape is cut off, which would change its skew.
    const std::string region = RegionAround(0, 0, 44, 21);

    EXPECT_TRUE(hidden());
    Set("Display", "1");
    EXPECT_TRUE(hidden());
    Set("Region", region);
    EXPECT_TRUE(hidden());
    // The narrow end points to -x, half a turn from +x. The symmetry about row 10 leaves the axis
    // without tilt, so an exact value can be expected.
    EXPECT_EQ(Value(Run(frame), "Z Angle"), -180); // the defaults: direction-aware, from -180

    // A loaded job storing other values: still hidden, and used by the frames.
    ConfigRecord stored = session->Config();
    // Only the two hidden flags change; the region and display set above stay in the stored copy,
    // so the second run differs from the first in nothing else.
    for (ParamRecord& param : stored.params)
    {
        if (param.name == "Angle360")
            param.value = "0";
        if (param.name == "AnglePositive")
            param.value = "1";
    }
    OpenStored(TBX_SURFACE_ELLIPSE_PLUGIN, frame, stored);
    EXPECT_TRUE(hidden());
    // Opening the job must not put the hidden parameters back to their defaults.
    EXPECT_EQ(session->Config().Param("Angle360")->value, "0");
    EXPECT_EQ(session->Config().Param("AnglePositive")->value, "1");
    // The same frame gave -180 before. With "Angle360" off the narrow end no longer turns the
    // axis, so 0 shows that the stored flags reached the calculation.
    EXPECT_EQ(Value(Run(frame), "Z Angle"), 0);
}
