// The host drives the test tool's built plug-in as the tool kit would: description, configuration,
// frames, release; and records everything the tool writes.
#include <TbxHost/ToolSession.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <thread>
#include <tuple>

using namespace TbxHost;

namespace
{
// A surface of known heights: a plane at 1 mm with a dome of 2 mm on it, 0.1 mm grid, 100 x 100.
Frame DomeFrame(k64f lift)
{
    // lift raises plane and dome together: the apex is at 1 + 2 = 3 mm for a lift of 0 and at 3.5
    // mm for 0.5.
    SurfaceSpec spec;
    spec.z0 = 1.0 + lift;
    spec.domes.push_back({0, 0, 3.0, 2.0});
    spec.intensity = true;

    Frame frame;
    frame.sources[0].type = TBX_DATA_TYPE_SURFACE;
    frame.sources[0].surface = MakeSurface(spec);
    return frame;
}

// Mean and maximum height of the valid points of a surface inside [x0, x1] x [y0, y1], computed
// here from the frame's own data.
struct Expected
{
    k64f mean = 0;
    // Lower than any height on the grid, so the first valid point replaces it.
    k64f max = -1e300;
    kPoint3d64f peak{};
    kSize count = 0;
    // The columns and rows inside the region, and the heights and intensities of that box.
    kSize column = SIZE_MAX, row = SIZE_MAX, columns = 0, rows = 0;
    std::vector<k16s> heights;
    std::vector<k8u> intensity;
};

// Recomputes the results straight from the frame, independently of the tool. Region borders are
// inclusive and heights are not limited, so the tool's region must be tall enough to take in the
// whole surface. Without a valid point the mean is 0 / 0, which is NaN.
Expected ExpectedIn(const SurfaceData& s, k64f x0, k64f y0, k64f x1, k64f y1)
{
    Expected e;
    k64f sum = 0;

    for (kSize r = 0; r < s.rows; ++r)
    {
        for (kSize c = 0; c < s.columns; ++c)
        {
            k64f x = (k64f)c * s.scale.x + s.offset.x, y = (k64f)r * s.scale.y + s.offset.y;
            k16s h = s.heights[r * s.columns + c];

            // Invalid points are left out of mean, maximum and count, but they stay in the box
            // copied at the end, as the tool's output surface has them too.
            if (h == TBX_INVALID_RANGE || x < x0 || x > x1 || y < y0 || y > y1)
                continue;
            k64f z = h * s.scale.z + s.offset.z;
            sum += z;
            e.count++;
            // A strict comparison keeps the first of several equal peaks in row order.
            if (z > e.max)
            {
                e.max = z;
                e.peak = {x, y, z};
            }
        }
    }
    e.mean = sum / (k64f)e.count;

    for (kSize c = 0; c < s.columns; ++c)
    {
        k64f x = (k64f)c * s.scale.x + s.offset.x;
        // The increment happens in the test itself, so the first match sees 0 and sets the start
        // while later ones only widen the box. The increment is reached only for columns inside
        // the region.
        if (x >= x0 && x <= x1 && e.columns++ == 0)
            e.column = c;
    }
    for (kSize r = 0; r < s.rows; ++r)
    {
        k64f y = (k64f)r * s.scale.y + s.offset.y;
        if (y >= y0 && y <= y1 && e.rows++ == 0)
            e.row = r;
    }
    // The box is copied row by row to match the layout of a surface message. If the region holds
    // no row, start and end are both SIZE_MAX and nothing is copied.
    for (kSize r = e.row; r < e.row + e.rows; ++r)
    {
        for (kSize c = e.column; c < e.column + e.columns; ++c)
        {
            e.heights.push_back(s.heights[r * s.columns + c]);
            e.intensity.push_back(s.intensity[r * s.columns + c]);
        }
    }
    return e;
}

// Each test gets a freshly loaded plug-in and an open session that is not yet started, so tests
// that process frames call Start themselves, after setting their parameters.
class TbxHostFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_EQ(Plugin::Load(TBX_TEST_TOOL_PLUGIN, plugin, error), kOK) << error;
        // The sensor setup is derived from the same frame the tests process, which makes the
        // tool's default region cover the whole dome surface.
        ASSERT_EQ(ToolSession::Open(*plugin, SensorOf(DomeFrame(0)), session, error), kOK) << error;
    }

    // Drops the error text, for tests that need only the status.
    kStatus Set(const std::string& name, const std::string& value)
    {
        std::string error;
        return session->SetParam(name, value, error);
    }

    // Declared before the session so that it is destroyed after it: the session uses types that
    // live in the plug-in.
    std::unique_ptr<Plugin> plugin;
    std::unique_ptr<ToolSession> session;
};
} // namespace

TEST_F(TbxHostFixture, LoadsThePluginThroughItsEntryPoints)
{
    EXPECT_EQ(plugin->AssemblyVersion(), "1.2.3.4");
    EXPECT_EQ(plugin->PlatformVersion(), "6.3.10.10");
    EXPECT_STREQ(kAssembly_Name(plugin->Assembly()), "AxTools_TbxTestTool");
    EXPECT_STREQ(kType_Name(plugin->ToolType()), "TbxTestTool");
    // The tool's type name comes from its description and differs from the name of the class that
    // implements it.
    EXPECT_EQ(session->TypeName(), "TestHeight");
}

TEST_F(TbxHostFixture, DescribesTheToolAsItsVDescribeSaysIt)
{
    const TbxKit::ToolInfoModel& info = session->Description();

    EXPECT_EQ(info.label, "Test Height");
    EXPECT_EQ(info.typeName, "TestHeight");
    EXPECT_FALSE(info.autoVersion);
    EXPECT_EQ(info.sourceTypes, std::vector<TbxDataType>{TBX_DATA_TYPE_SURFACE});
    // These options are what SetSource checks against: 4 is refused in a later test and 1 is
    // accepted.
    EXPECT_EQ(info.sourceOptions, (std::vector<k32s>{0, 1}));
    EXPECT_TRUE(info.anchoring[TBX_ANCHOR_Z_ANGLE]);

    const TbxKit::ParamsInfoModel& params = TbxKit::ModelOf<TbxKit::ParamsInfoModel>(info.params.Get());
    ASSERT_EQ(params.params.size(), 5u);
    const TbxKit::ParamInfoModel& offset = TbxKit::ModelOf<TbxKit::ParamInfoModel>(params.params[2].Get());
    EXPECT_EQ(offset.name, "Offset");
    EXPECT_EQ(offset.kind, TBX_PARAM_KIND_FLOAT);
    EXPECT_EQ(offset.units, "mm");
    // A limit has a flag of its own beside its value. This one, 100, is why "100.5" is refused
    // when the parameter is set.
    EXPECT_TRUE(offset.hasMaxFloat);
    EXPECT_EQ(offset.maxFloat, 100.0);

    ASSERT_EQ(info.measurements.size(), 2u);
    EXPECT_EQ(TbxKit::ModelOf<TbxKit::MeasurementInfoModel>(info.measurements[0].Get()).valueType, TBX_VALUE_TYPE_Z);
    ASSERT_EQ(info.features.size(), 1u);
    ASSERT_EQ(info.dataOutputs.size(), 1u);
    const TbxKit::DataOutputInfoModel& surface = TbxKit::ModelOf<TbxKit::DataOutputInfoModel>(info.dataOutputs[0].Get());
    EXPECT_EQ(surface.type, TBX_DATA_TYPE_SURFACE);
    EXPECT_TRUE(surface.hasIntensity);
}

TEST_F(TbxHostFixture, NewConfigurationHoldsTheDefaultsAndWhatTheToolFilledIn)
{
    ConfigRecord config = session->Config();

    EXPECT_EQ(session->ConfigStatus(), kOK);
    EXPECT_EQ(config.source, 0);
    EXPECT_EQ(config.Param("Mode")->value, "0");
    // VNewToolConfig (reached through the instanced default) set the region from the sensor's source 0.
    EXPECT_EQ(config.Param("Region")->value, "-5,-5,-327.68,10,10,655.35,0");
    // The first update hid "Leak" while "ShowLeak" is off.
    EXPECT_FALSE(config.Param("Leak")->used);

    // Measurements first, then features, then data outputs: the order behind the output indices
    // that the frame tests use.
    const std::pair<const char*, OutputKind> outputs[] = {{"Height", OutputKind::Measurement},
                                                          {"Point Count", OutputKind::Measurement},
                                                          {"Peak Point", OutputKind::Feature},
                                                          {"Region Surface", OutputKind::DataOutput}};
    ASSERT_EQ(config.outputs.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(config.outputs[i].name, outputs[i].first);
        EXPECT_EQ(config.outputs[i].kind, outputs[i].second);
        EXPECT_EQ(config.outputs[i].index, i);
        EXPECT_TRUE(config.outputs[i].enabled);
    }
}

TEST_F(TbxHostFixture, ParameterChangesRunTheConfigurationUpdate)
{
    ASSERT_EQ(Set("ShowLeak", "on"), kOK);
    // Nothing but ShowLeak was set, so a change in Leak shows that the tool's update ran within
    // SetParam.
    EXPECT_TRUE(session->Config().Param("Leak")->used);
    ASSERT_EQ(Set("ShowLeak", "0"), kOK);
    EXPECT_FALSE(session->Config().Param("Leak")->used);

    ASSERT_EQ(Set("Mode", "Max"), kOK);
    // Options can be given by name, but the configuration stores the number.
    EXPECT_EQ(session->Config().Param("Mode")->value, "1");
    ASSERT_EQ(Set("Region", "-1,-2,-3,4,5,6"), kOK);
    // Six numbers are enough for a region; the seventh is filled in as 0.
    EXPECT_EQ(session->Config().Param("Region")->value, "-1,-2,-3,4,5,6,0");
}

TEST_F(TbxHostFixture, RefusesValuesOutsideLimitsOrOptionsAndKeepsTheOldValue)
{
    // Covers a number and a name that are no option, a value above the limit, trailing text, a
    // word that is no boolean, too few region values and an unknown parameter.
    const std::pair<const char*, const char*> refused[] = {
        {"Mode", "2"},       {"Mode", "Median"},   {"Offset", "100.5"}, {"Offset", "1mm"},
        {"ShowLeak", "maybe"}, {"Region", "1,2,3"}, {"Unknown", "1"},
    };
    for (const auto& [name, value] : refused)
    {
        std::string error;
        EXPECT_EQ(session->SetParam(name, value, error), kERROR_PARAMETER) << name << "=" << value;
        EXPECT_FALSE(error.empty());
    }
    ConfigRecord config = session->Config();
    // Still the defaults, so a refused value has not been stored even in part.
    EXPECT_EQ(config.Param("Mode")->value, "0");
    EXPECT_EQ(config.Param("Offset")->value, "0");
    EXPECT_EQ(session->SetSource(4), kERROR_PARAMETER);
    EXPECT_EQ(session->SetSource(1), kOK);
    EXPECT_EQ(session->Config().source, 1);
}

TEST_F(TbxHostFixture, StoredConfigurationIsTakenAsItStandsAndOnlyUpdated)
{
    // Differs from the defaults in source, region and outputs, so whatever was rebuilt instead of
    // loaded would show.
    ConfigRecord stored;
    stored.source = 1;
    stored.params = {{"Region", "", TBX_PARAM_KIND_SURFACE_REGION, "1,2,3,4,5,6,7"},
                     {"Offset", "", TBX_PARAM_KIND_FLOAT, "150"}, // beyond the limits
                     {"Mode", "", TBX_PARAM_KIND_INT, "5"},       // none of the options
                     {"ShowLeak", "", TBX_PARAM_KIND_BOOL, "0"},
                     {"Unknown", "", TBX_PARAM_KIND_INT, "1"}};
    stored.outputs = {{0, OutputKind::Measurement, "Count", "N", false},
                      {0, OutputKind::Measurement, "Extra", "Extra 1", true},
                      {0, OutputKind::Feature, "Peak", "P", true}};

    std::unique_ptr<ToolSession> loaded;
    std::string error;
    ASSERT_EQ(ToolSession::OpenStored(*plugin, SensorOf(DomeFrame(0)), stored, loaded, error), kOK) << error;

    const ConfigRecord config = loaded->Config();
    EXPECT_EQ(config.source, 1);
    // VNewToolConfig did not run (it would have set the region from the sensor); the update did.
    EXPECT_EQ(config.Param("Region")->value, "1,2,3,4,5,6,7");
    // Limits and options bind SetParam but not loading, so an old configuration can still be
    // opened with the values it was saved with.
    EXPECT_EQ(config.Param("Offset")->value, "150");
    EXPECT_EQ(config.Param("Mode")->value, "5");
    // Leak was not stored, so its hidden state comes from the update, which reads ShowLeak as off.
    EXPECT_FALSE(config.Param("Leak")->used);
    // A stored parameter that the tool does not describe is dropped without failing the load.
    EXPECT_EQ(config.Param("Unknown"), nullptr);

    // Exactly the stored outputs, in stored order; the four defaults are not added to them.
    ASSERT_EQ(config.outputs.size(), 3u);
    const std::tuple<const char*, const char*, OutputKind, bool> outputs[] = {
        {"Count", "N", OutputKind::Measurement, false},
        {"Extra", "Extra 1", OutputKind::Measurement, true},
        {"Peak", "P", OutputKind::Feature, true}};
    for (size_t i = 0; i < 3; ++i)
    {
        const auto& [type, name, kind, enabled] = outputs[i];
        EXPECT_EQ(config.outputs[i].type, type);
        EXPECT_EQ(config.outputs[i].name, name);
        EXPECT_EQ(config.outputs[i].kind, kind);
        EXPECT_EQ(config.outputs[i].enabled, enabled);
    }

    // Loading is lenient about limits but not about form: text that is no number fails, and the
    // error names the parameter.
    stored.params = {{"Offset", "", TBX_PARAM_KIND_FLOAT, "a lot"}};
    EXPECT_EQ(ToolSession::OpenStored(*plugin, SensorOf(DomeFrame(0)), stored, loaded, error), kERROR_PARAMETER);
    EXPECT_NE(error.find("Offset"), std::string::npos);
    // Cleared so that the data output is the only thing left that can cause the refusal.
    stored.params.clear();
    stored.outputs = {{0, OutputKind::DataOutput, "Undescribed", "U", true}};
    EXPECT_EQ(ToolSession::OpenStored(*plugin, SensorOf(DomeFrame(0)), stored, loaded, error), kERROR_PARAMETER);
}

TEST_F(TbxHostFixture, TwoFramesRecordValuesDecisionsRenderingsAndFeatures)
{
    // Covers x and y from -2 to 2 and heights from -10 to 10, which takes in the whole dome at
    // both lifts.
    ASSERT_EQ(Set("Region", "-2,-2,-10,4,4,20,0"), kOK);
    ASSERT_EQ(Set("Offset", "0.25"), kOK);
    ASSERT_EQ(session->Start(), kOK);

    for (kSize n = 0; n < 2; ++n)
    {
        // The second frame is 0.5 higher, so a result carried over from the first one would be
        // caught.
        Frame frame = DomeFrame(0.5 * (k64f)n);
        frame.anchor = {0.5, 0, 0, 0};
        // The anchor's x of 0.5 moves the region from -2..2 to -1.5..2.5, while y stays as
        // configured.
        Expected expected = ExpectedIn(frame.sources[0].surface, -1.5, -2, 2.5, 2);
        FrameRecord record;

        ASSERT_EQ(session->Process(frame, record), kOK);
        EXPECT_EQ(record.status, kOK);
        ASSERT_EQ(record.outputs.size(), 4u);

        const OutputRecord& height = record.outputs[0];
        EXPECT_TRUE(height.written);
        // Mode is still the default, so the height is the mean, plus the configured offset of
        // 0.25. The tolerance can be tiny because both sides work on the same stored heights.
        EXPECT_NEAR(height.value, expected.mean + 0.25, 1e-9);
        EXPECT_EQ(height.decision, TBX_DECISION_VALID);
        ASSERT_TRUE(height.rendering.has_value());
        ASSERT_EQ(height.rendering->lineSets.size(), 1u);
        const TbxKit::LineSetModel& outline = height.rendering->lineSets[0];
        EXPECT_EQ(outline.colour, 0xFF0000FFu);
        ASSERT_EQ(outline.points.size(), 5u);
        EXPECT_FLOAT_EQ(outline.points[0].x, -1.5f); // the region moved by the anchor
        ASSERT_EQ(height.rendering->pointSets.size(), 1u);

        const OutputRecord& count = record.outputs[1]; // written through its measurement message
        EXPECT_TRUE(count.written);
        EXPECT_EQ(count.value, (k64f)expected.count);
        EXPECT_EQ(count.decision, TBX_DECISION_VALID);
        EXPECT_FALSE(count.rendering.has_value());

        const OutputRecord& peak = record.outputs[2];
        EXPECT_TRUE(peak.written);
        EXPECT_EQ(peak.feature.type, TBX_FEATURE_TYPE_POINT);
        EXPECT_NEAR(peak.feature.frame.origin.z, expected.max, 1e-9);
        EXPECT_NEAR(peak.feature.frame.origin.x, expected.peak.x, 1e-9);

        const OutputRecord& surface = record.outputs[3];
        const SurfaceData& input = frame.sources[0].surface;
        EXPECT_EQ(surface.config.kind, OutputKind::DataOutput);
        ASSERT_TRUE(surface.written);
        EXPECT_EQ(surface.data.messageType, "RvSurfaceMsg");
        EXPECT_EQ(surface.data.width, expected.columns);
        EXPECT_EQ(surface.data.length, expected.rows);
        EXPECT_EQ(surface.data.heights, expected.heights);
        EXPECT_EQ(surface.data.intensity, expected.intensity);
        // The output starts at the first column inside the region. With the grid starting at -5
        // that is column 35: -5 + 35 x 0.1 = -1.5.
        EXPECT_DOUBLE_EQ(surface.data.offset.x, input.offset.x + (k64f)expected.column * input.scale.x);
        EXPECT_DOUBLE_EQ(surface.data.scale.z, input.scale.z);
        EXPECT_DOUBLE_EQ(surface.data.region.width, 10.0); // the input's region, left by the tool

        // Each record holds just the lines of its own frame, while the tool's frame counter goes
        // on across frames.
        EXPECT_EQ(record.log, std::vector<std::string>{"TestHeight: frame " + std::to_string(n + 1)});
        EXPECT_EQ(record.leakedBlocks, 0);
    }
    ASSERT_EQ(session->Stop(), kOK);
    // Starts at -1, so the 0 expected below must have been written by Release.
    k64s leaked = -1;
    ASSERT_EQ(session->Release(&leaked), kOK);
    EXPECT_EQ(leaked, 0);
    EXPECT_EQ(session->TakeLog().back(), "TestHeight: stopped after 2 frames");
}

TEST_F(TbxHostFixture, MissingAnchorOrInputInvalidatesEveryEnabledMeasurement)
{
    struct Case
    {
        const char* name;
        // Written into a fresh frame for each case, so no case inherits the missing component of
        // the one before.
        k32s anchorComponent; // made missing; -1: none
        bool dropInput;
        k8u decision;
    } cases[] = {
        {"x missing", TBX_ANCHOR_X, false, TBX_DECISION_INVALID_ANCHOR},
        {"Z angle missing", TBX_ANCHOR_Z_ANGLE, false, TBX_DECISION_INVALID_ANCHOR},
        {"no input", -1, true, TBX_DECISION_INVALID_VALUE},
    };
    // Disabled to show that invalidation passes over outputs that are off. The output keeps its
    // place in the record, so the indices below do not shift.
    ASSERT_EQ(session->EnableOutput("Point Count", false), kOK);
    ASSERT_EQ(session->Start(), kOK);

    for (const Case& c : cases)
    {
        Frame frame = DomeFrame(0);
        FrameRecord record;

        if (c.anchorComponent >= 0)
            frame.anchor[(size_t)c.anchorComponent] = TBX_INVALID_VALUE;
        if (c.dropInput)
            frame.sources.clear();

        // A missing anchor or input is a normal outcome for the session: the call succeeds and the
        // reason is found in the decision.
        ASSERT_EQ(session->Process(frame, record), kOK) << c.name;
        EXPECT_TRUE(record.outputs[0].written) << c.name;
        EXPECT_EQ(record.outputs[0].value, TBX_INVALID_VALUE) << c.name;
        EXPECT_EQ(record.outputs[0].decision, c.decision) << c.name;
        EXPECT_FALSE(record.outputs[1].written) << c.name; // disabled
        // Features and data outputs have no decision to carry a reason, so they are simply left
        // unwritten.
        EXPECT_FALSE(record.outputs[2].written) << c.name;
        EXPECT_FALSE(record.outputs[3].written) << c.name;
    }
}

TEST_F(TbxHostFixture, ReportsPerFrameBlocksTheToolKeeps)
{
    // Leak can be set although the tool hides it while ShowLeak is off.
    ASSERT_EQ(Set("Leak", "1"), kOK);
    ASSERT_EQ(session->Start(), kOK);

    for (int n = 0; n < 2; ++n)
    {
        FrameRecord record;
        ASSERT_EQ(session->Process(DomeFrame(0), record), kOK);
        // Counted per frame, so the second frame reports its own block and not the sum of 2, which
        // appears at release.
        EXPECT_EQ(record.leakedBlocks, 1);
    }
    k64s leaked = 0;
    ASSERT_EQ(session->Release(&leaked), kOK);
    EXPECT_EQ(leaked, 2);
    std::vector<std::string> log = session->TakeLog();
    EXPECT_EQ(log.back(), "TbxTestTool: 2 per-frame block(s) still held when the tool was released");
}

TEST_F(TbxHostFixture, RunsTheOperationsOfOneInstanceOneAtATime)
{
    ASSERT_EQ(session->Start(), kOK);
    // One list per worker: each thread appends only to its own, so the test needs no lock.
    std::vector<std::string> lines[2];
    auto run = [&](int worker) {
        for (int n = 0; n < 25; ++n)
        {
            FrameRecord record;
            // The status is not checked in the thread; a frame that failed to run would show up as
            // a missing log line below.
            session->Process(DomeFrame(0), record);
            lines[worker].insert(lines[worker].end(), record.log.begin(), record.log.end());
        }
    };
    std::thread first(run, 0), second(run, 1);
    first.join();
    second.join();

    for (const auto& worker : lines)
    {
        // One line per frame. An overlap noticed by the tool would add or change a line and so
        // fail one of the two checks.
        EXPECT_EQ(worker.size(), 25u);
        for (const std::string& line : worker)
            EXPECT_NE(line, "TestHeight: operations overlap");
    }
}

TEST_F(TbxHostFixture, FramesNeedAStartedTool)
{
    FrameRecord record;
    // SetUp opens the session without starting it, which is the state tested here.
    EXPECT_EQ(session->Process(DomeFrame(0), record), kERROR_STATE);
}

TEST(TbxHost, RefusesWhatIsNoToolPlugin)
{
    std::unique_ptr<Plugin> plugin;
    std::string error;

    // This library exists but lacks the entry point. It gets the same status as the missing file
    // below, so the error text is what tells the two apart.
    EXPECT_EQ(Plugin::Load(TBX_KIT_LIBRARY, plugin, error), kERROR_NOT_FOUND);
    EXPECT_EQ(error, "not a tool plug-in: kPlugin_AssemblyVersion is missing");
    EXPECT_EQ(Plugin::Load("/nonexistent/libTbxAppNone.so", plugin, error), kERROR_NOT_FOUND);
    EXPECT_FALSE(plugin);
}

TEST(TbxHost, LoadsAPluginWhoseAssemblyIsBuiltInStepsOfItsOwn)
{
    std::unique_ptr<Plugin> plugin;
    std::string error;

    ASSERT_EQ(Plugin::Load(TBX_TEST_STEPS_PLUGIN, plugin, error), kOK) << error;
    kAssembly assembly = plugin->Assembly();
    EXPECT_STREQ(kAssembly_Name(assembly), "AxTools_TbxTestToolSteps");

    // Types are compared by position, so the test depends on the order in which the plug-in adds
    // them to its assembly.
    const char* const types[] = {"TbxTestTool", "TbxTestValueA", "TbxTestValueB"};
    ASSERT_EQ(kAssembly_TypeCount(assembly), 3u);
    for (kSize i = 0; i < 3; ++i)
        EXPECT_STREQ(kType_Name(kAssembly_TypeAt(assembly, i)), types[i]);
    ASSERT_EQ(kCast(kAssembly, assembly)->dependencyCount, 2u);
    EXPECT_STREQ(kAssembly_Name(kCast(kAssembly, assembly)->dependencies[1]), "kBasis");

    // The class setup ran: the tool class has its static data, and the tool still works.
    EXPECT_NE(kType_Static(plugin->ToolType()), nullptr);
    std::unique_ptr<ToolSession> session;
    ASSERT_EQ(ToolSession::Open(*plugin, SensorOf(DomeFrame(0)), session, error), kOK) << error;
    ASSERT_EQ(session->Start(), kOK);
    FrameRecord record;
    ASSERT_EQ(session->Process(DomeFrame(0), record), kOK);
    // The default region covers the whole grid and no point is invalid, so the point count is 100
    // x 100.
    EXPECT_EQ(record.outputs[1].value, 10000.0);
}
