// What tools see of the flexible-region helper, through the helper's test tool driven by the host: the
// region parameters and their visibility, the regions' masks on frames, the outputs the helper writes and
// the graphics it hands over. The test frames have a pitch of 1 and offset 0, so pixel (c, r) lies at (c, r);
// heights are 100 (z 1.0) unless a test says otherwise.
#include "TempDrive.h"

#include <TbxHelperLib/ThlGraphic.h>
#include <TbxHelperLib/ThlSettings.h>
#include <TbxHost/ToolSession.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

using namespace TbxHost;

namespace
{
// Builds a one-source frame whose heights are row-major and uniform. The z scale of 0.01 turns the
// stored 16-bit value into z, so 100 reads as 1.0 and 500 as 5.0. Its default size matches the
// sensor that Open sets up by default.
Frame SurfaceFrame(kSize columns = 12, kSize rows = 10, k16s height = 100)
{
    Frame frame;
    SurfaceData& surface = frame.sources[0].surface;

    frame.sources[0].type = TBX_DATA_TYPE_SURFACE;
    surface.columns = columns;
    surface.rows = rows;
    surface.heights.assign(columns * rows, height);
    surface.scale = {1, 1, 0.01};
    surface.offset = {0, 0, 0};
    return frame;
}

// Returns a reference into the frame, so a test assigns through it. The column comes first
// although storage is row by row: on the 12-wide frame (5, 4) is element 4 * 12 + 5 = 53. There is
// no range check.
k16s& HeightAt(Frame& frame, kSize column, kSize row)
{
    SurfaceData& surface = frame.sources[0].surface;
    return surface.heights[row * surface.columns + column];
}

using Pixels = std::set<std::pair<int, int>>;

// The far ends are exclusive: Block(2, 3, 5, 3) holds columns 2 to 6 and rows 3 to 5, 15 pixels.
Pixels Block(int column, int row, int width, int height)
{
    Pixels pixels;
    for (int r = row; r < row + height; ++r)
        for (int c = column; c < column + width; ++c)
            pixels.insert({c, r});
    return pixels;
}

// A region's line of the tool's frame log: "<name> box x y w h pixels c,r c,r ...".
struct LoggedRegion
{
    int box[4] = {0, 0, 0, 0};
    Pixels pixels;
};

// Parses a frame's log into regions by name. Callers index the result with operator[], so a region
// that was never logged reads as a zero box without pixels, not as an error.
std::map<std::string, LoggedRegion> RegionsOf(const FrameRecord& record)
{
    std::map<std::string, LoggedRegion> regions;

    for (const std::string& line : record.log)
    {
        const size_t at = line.find(" box ");
        // Both markers are required, which skips other log lines, among them the union's "All box
        // 1 1 10 7", which has a box but no pixel list.
        const size_t pixels = line.find(" pixels");
        if (at == std::string::npos || pixels == std::string::npos)
            continue;

        // The name is whatever precedes " box ", so it may hold blanks, as in "Region 0". The box
        // text starts 5 characters on, the length of " box ", and the pixel list 7 characters
        // after its own marker.
        LoggedRegion& region = regions[line.substr(0, at)];
        std::istringstream box(line.substr(at + 5, pixels - at - 5));
        box >> region.box[0] >> region.box[1] >> region.box[2] >> region.box[3];

        std::istringstream list(line.substr(pixels + 7));
        std::string pixel;
        // std::stoi stops at the first character that is no digit, so "3,4" gives 3, and the text
        // after the comma gives 4. A region without pixels has no tokens here and keeps an empty
        // set.
        while (list >> pixel)
            region.pixels.insert({std::stoi(pixel), std::stoi(pixel.substr(pixel.find(',') + 1))});
    }
    return regions;
}

// Open has to come first in a test, since the other helpers go through the session it creates.
// Helpers that use ASSERT macros return void, because those macros leave the function without a
// value; the ones that return something use EXPECT and fall back to an empty record.
class RegionToolTest : public testing::Test
{
protected:
    // Loads the tool (its region limit read now from the settings file, when one is given) and opens an
    // instance on a sensor like the frame's.
    void Open(const std::string& settings = "", const Frame& frame = SurfaceFrame())
    {
        std::string error;

        // The file has to be on the drive before the plugin loads, as the limit is read during the
        // load. With empty settings nothing is written and the default limit of 16 applies.
        if (!settings.empty())
            drive.Write(THL_SETTINGS_PATH, settings);
        ASSERT_EQ(Plugin::Load(THL_REGION_TOOL_PLUGIN, plugin, error), kOK) << error;
        ASSERT_EQ(ToolSession::Open(*plugin, SensorOf(frame), session, error), kOK) << error;
        ASSERT_EQ(session->ConfigStatus(), kOK);
    }

    // Takes values as text, with options given by their label, such as "Circle Region". The
    // configuration status is checked after each change, so a value the tool cannot work with
    // fails here and not later in a frame.
    void Set(const std::string& name, const std::string& value)
    {
        std::string error;
        ASSERT_EQ(session->SetParam(name, value, error), kOK) << name << ": " << error;
        ASSERT_EQ(session->ConfigStatus(), kOK);
    }

    // Returns a copy because the record found lies inside the local configuration, which ends with
    // this call. An unknown name fails the test and gives a default record.
    ParamRecord Param(const std::string& name)
    {
        const ConfigRecord config = session->Config();
        const ParamRecord* param = config.Param(name);
        EXPECT_NE(param, nullptr) << name;
        return param ? *param : ParamRecord();
    }

    // Unlike Param, it records no failure for an unknown name, so tests can use it to show that a
    // parameter does not exist.
    bool Has(const std::string& name)
    {
        return session->Config().Param(name) != nullptr;
    }

    // Searches the tool's description, which carries limits, defaults and units, where Param reads
    // the instance's configuration with its current values. The reference points into the
    // session's description, so it must not outlive the session.
    const TbxKit::ParamInfoModel& Described(const std::string& name)
    {
        const TbxKit::ToolInfoModel& info = session->Description();
        for (const TbxKit::Ref& ref : TbxKit::ModelOf<TbxKit::ParamsInfoModel>(info.params.Get()).params)
        {
            const TbxKit::ParamInfoModel& param = TbxKit::ModelOf<TbxKit::ParamInfoModel>(ref.Get());
            if (param.name == name)
                return param;
        }
        // Static, so that the reference returned for an unknown name stays valid after the call.
        static const TbxKit::ParamInfoModel none;
        ADD_FAILURE() << name << " is not described";
        return none;
    }

    // Runs one frame between its own Start and Stop, so parameters changed between two calls take
    // effect in the next one. It also expects Process to succeed, which therefore holds for the
    // tests where the tool gives up on a frame.
    FrameRecord Run(const Frame& frame)
    {
        FrameRecord record;
        EXPECT_EQ(session->Start(), kOK);
        EXPECT_EQ(session->Process(frame, record), kOK);
        // Checked after each frame, so a block lost in Process shows up in the test that caused
        // it.
        EXPECT_EQ(record.leakedBlocks, 0);
        EXPECT_EQ(session->Stop(), kOK);
        return record;
    }

    // The result refers into the record passed in, so that record must be a named variable that
    // lives longer; a temporary from Run would be gone at the end of the statement.
    const OutputRecord& Output(const FrameRecord& record, const std::string& name)
    {
        const OutputRecord* output = record.Output(name);
        static const OutputRecord none;
        EXPECT_NE(output, nullptr) << name;
        return output ? *output : none;
    }

    // Members are destroyed in reverse order: the session goes before the plugin whose tool it
    // runs, and the temporary drive goes last. Keep this order.
    TempDrive drive;
    std::unique_ptr<Plugin> plugin;
    std::unique_ptr<ToolSession> session;
};
} // namespace

TEST_F(RegionToolTest, RegionParametersAreNamedWithTheRegionIndexFromZero)
{
    Open();

    const char* perRegion[] = {"RegionType", "AnnularRegion", "EllipseRegion", "PointSetRegion", "RectangleRegion",
                               "VerticesCount", "InnerCircleDiameter", "InnerEllipseMajorAxis",
                               "InnerEllipseMinorAxis", "SectorStartAngle", "SectorAngleRange", "MaskSource",
                               "HighIntensityThreshold", "LowIntensityThreshold"};
    // Copying into a std::string lets the index be appended with +. Index 15 is the last one under
    // the default limit of 16, and 16 is the first that must not exist.
    for (const std::string base : perRegion)
    {
        EXPECT_TRUE(Has(base + "0")) << base;
        EXPECT_TRUE(Has(base + "15")) << base;
        EXPECT_FALSE(Has(base + "16")) << base;
    }
    // Polygon vertices: the region's polygon name, "Vertex", the vertex index and the coordinate.
    EXPECT_TRUE(Has("PointSetRegion0Vertex15X"));
    // Vertex indices also run from 0 to 15, independently of the region index, so the last region
    // has its vertex 0 and region 0 has no vertex 16.
    EXPECT_TRUE(Has("PointSetRegion15Vertex0Y"));
    EXPECT_FALSE(Has("PointSetRegion0Vertex16X"));
    EXPECT_TRUE(Has("UseRegion"));
    EXPECT_EQ(Param("RegionType1").label, "Region Type 1");
    EXPECT_EQ(Param("RegionType0").value, "0");
    // Fatal, because the next line reads option 1 and must not index a shorter list.
    ASSERT_EQ(Param("RegionType0").options.size(), 4u);
    EXPECT_EQ(Param("RegionType0").options[1].label, "Circle Region");
    EXPECT_EQ(Described("RegionCount").maxInt, 16);
    EXPECT_EQ(Param("RegionCount").value, "1");

    // The single region prefixed "Ref": no index, no count, its rectangle renamed.
    EXPECT_TRUE(Has("RefUseRegion"));
    EXPECT_TRUE(Has("RefRegion"));
    EXPECT_TRUE(Has("RefRegionType"));
    EXPECT_TRUE(Has("RefAnnularRegion"));
    EXPECT_EQ(Param("RefRegionType").label, "Region Type");
    EXPECT_FALSE(Has("RefRegionCount"));
    EXPECT_FALSE(Has("RefRectangleRegion"));
    EXPECT_FALSE(Has("RefRegion0"));
}

TEST_F(RegionToolTest, ToolParametersAreRepeatedForEveryRegion)
{
    Open();

    // The first, a middle and the last region stand for the whole range; index 16 is checked to be
    // absent further down.
    for (int k : {0, 7, 15})
    {
        const std::string n = std::to_string(k);
        const TbxKit::ParamInfoModel& filter = Described("Filter" + n);
        const TbxKit::ParamInfoModel& level = Described("Level" + n);
        const TbxKit::ParamInfoModel& kind = Described("Kind" + n);

        EXPECT_EQ(filter.label, "Use Filter " + n);
        EXPECT_EQ(filter.kind, TBX_PARAM_KIND_BOOL);
        EXPECT_EQ(filter.defaultValue.intValue, 1);
        EXPECT_TRUE(filter.optional);

        EXPECT_EQ(level.label, "Level " + n);
        EXPECT_EQ(level.kind, TBX_PARAM_KIND_FLOAT);
        EXPECT_EQ(level.defaultValue.floatValue, 50.0);
        EXPECT_TRUE(level.hasMinFloat && level.hasMaxFloat);
        EXPECT_EQ(level.minFloat, 0.0);
        EXPECT_EQ(level.maxFloat, 100.0);
        EXPECT_EQ(level.units, "%");

        EXPECT_EQ(kind.kind, TBX_PARAM_KIND_INT);
        EXPECT_EQ(kind.defaultValue.intValue, 1);
        // An integer parameter with options is limited by its list, so it carries no minimum. The
        // size check guards the access to option 2.
        ASSERT_EQ(kind.options.size(), 3u);
        EXPECT_EQ(kind.options[2].value, 2);
        EXPECT_EQ(kind.options[2].label, "C");
        EXPECT_FALSE(kind.hasMinInt);
        EXPECT_FALSE(kind.optional); // its extra flag is 0
    }
    EXPECT_FALSE(Has("Filter16"));
    // The tool's own parameters are repeated only for the indexed regions, not for the single
    // "Ref" region.
    EXPECT_FALSE(Has("RefFilter"));
}

TEST_F(RegionToolTest, StartGivesEachRegionsOwnValues)
{
    Open();
    Set("RegionCount", "3");
    Set("Filter1", "0");
    Set("Level1", "75");
    Set("Kind0", "C");
    Set("Level2", "12.5");
    // The value can be set although the region is unused; it must not appear in the log, which
    // ends after region 2.
    Set("Level5", "99"); // a region past the count

    ASSERT_EQ(session->Start(), kOK);
    const std::vector<std::string> log = session->TakeLog();
    ASSERT_FALSE(log.empty());
    // Each group is Filter/Level/Kind of one region. Region 0 keeps filter 1 and level 50 and has
    // kind "C", whose value is 2; region 1 has 0 and 75 with the default kind 1; region 2 has
    // level 12.5, which the log shows as 12.
    EXPECT_EQ(log.back(), "Start regions 3 specific 3: 1/50/2 0/75/1 1/12/1");
}

TEST_F(RegionToolTest, SettingsFileLimitsTheRegionCount)
{
    Open("<TbxToolConfiguration><Tool Type=\"ThlRegionTool\"><MaxRegionCount>3</MaxRegionCount></Tool>"
         "</TbxToolConfiguration>");

    // A limit of 3 leaves the indices 0 to 2, for the region parameters as well as for the tool's
    // own, so RegionType3 is the first one missing.
    EXPECT_EQ(Described("RegionCount").maxInt, 3);
    EXPECT_TRUE(Has("RegionType2"));
    EXPECT_TRUE(Has("Kind2"));
    EXPECT_FALSE(Has("RegionType3"));
}

TEST_F(RegionToolTest, MalformedSettingsFileLeavesTheDefaultLimit)
{
    // MaxRegionCount is not closed and neither is the root element. The 3 could still be picked
    // out of the text, but a file that does not parse must have no effect at all, so the limit
    // stays 16.
    Open("<TbxToolConfiguration><Tool Type=\"ThlRegionTool\"><MaxRegionCount>3</Tool>");

    EXPECT_EQ(Described("RegionCount").maxInt, 16);
    EXPECT_TRUE(Has("RegionType15"));
}

TEST_F(RegionToolTest, ParametersInUseAreShown)
{
    Open();
    struct Step
    {
        const char* name;
        const char* value;
        std::vector<std::pair<const char*, bool>> shown;
    };
    // The steps build on each other: each starts from the settings left by those before it, so
    // their order matters. Turning off UseRegion, for instance, hides shapes chosen earlier but
    // leaves the region count, mask and tool parameters shown, and does not touch the "Ref"
    // region, which has its own switch.
    const Step steps[] = {
        {"RegionCount", "1",
         {{"UseRegion", true}, {"RegionCount", true}, {"RegionType0", true}, {"RectangleRegion0", true},
          {"AnnularRegion0", false}, {"EllipseRegion0", false}, {"PointSetRegion0", false},
          {"VerticesCount0", false}, {"SectorStartAngle0", false}, {"MaskSource0", true},
          {"HighIntensityThreshold0", false}, {"Filter0", true}, {"RegionType1", false}, {"Filter1", false},
          {"MaskSource1", false}, {"RefRegion", true}, {"RefAnnularRegion", false}}},
        {"RegionCount", "3",
         {{"RegionType2", true}, {"RectangleRegion2", true}, {"Kind2", true}, {"RegionType3", false}}},
        {"RegionType1", "Circle Region",
         {{"RectangleRegion1", false}, {"AnnularRegion1", true}, {"InnerCircleDiameter1", true},
          {"SectorStartAngle1", true}, {"SectorAngleRange1", true}, {"InnerEllipseMajorAxis1", false}}},
        {"RegionType1", "Ellipse Region",
         {{"AnnularRegion1", false}, {"InnerCircleDiameter1", false}, {"EllipseRegion1", true},
          {"InnerEllipseMajorAxis1", true}, {"InnerEllipseMinorAxis1", true}, {"SectorAngleRange1", true}}},
        {"RegionType2", "Polygon Region",
         {{"PointSetRegion2", true}, {"VerticesCount2", true}, {"PointSetRegion2Vertex3Y", true},
          {"PointSetRegion2Vertex4X", false}, {"SectorStartAngle2", false}}},
        {"VerticesCount2", "5", {{"PointSetRegion2Vertex4X", true}, {"PointSetRegion2Vertex5X", false}}},
        {"MaskSource0", "Intensity", {{"HighIntensityThreshold0", true}, {"LowIntensityThreshold0", true},
                                      {"HighIntensityThreshold1", false}}},
        {"UseRegion", "0",
         {{"RegionCount", true}, {"RegionType0", false}, {"RectangleRegion0", false}, {"EllipseRegion1", false},
          {"PointSetRegion2Vertex0X", false}, {"MaskSource0", true}, {"LowIntensityThreshold0", true},
          {"Filter2", true}, {"RefRegion", true}}},
        {"RefUseRegion", "0", {{"RefRegion", false}, {"RefRegionType", false}, {"RefMaskSource", true}}},
        {"RegionCount", "2", {{"Filter2", false}, {"MaskSource2", false}, {"Filter1", true}}},
    };

    for (const Step& step : steps)
    {
        Set(step.name, step.value);
        // Hidden parameters still exist, so Param finds them; only their used flag changes. The
        // message names the step, since the same parameter is checked in several of them.
        for (const auto& [name, shown] : step.shown)
            EXPECT_EQ(Param(name).used, shown) << step.name << " = " << step.value << ": " << name;
    }
}

TEST_F(RegionToolTest, NewConfigurationPlacesRegionsOnTheSensor)
{
    Open();

    // Half the 12 x 10 data region, centred; the Z window is the data's whole height range.
    std::vector<k64f> region;
    std::istringstream text(Param("RectangleRegion0").value);
    // A region's value is a comma-separated list: x, y and z of its low corner, then width, length
    // and height, then the angle about z.
    for (std::string part; std::getline(text, part, ',');)
        region.push_back(std::stod(part));
    ASSERT_EQ(region.size(), 7u);
    // Half of 12 is 6, and centred on 6 it starts at 3; half of 10 is 5, and centred on 5 it
    // starts at 2.5.
    EXPECT_EQ(region[0], 3);
    EXPECT_EQ(region[1], 2.5);
    // The range of a 16-bit height at scale 0.01: -32768 gives -327.68, and the 65535 steps up to
    // 32767 give the height 655.35 below.
    EXPECT_NEAR(region[2], -327.68, 1e-9);
    EXPECT_EQ(region[3], 6);
    EXPECT_EQ(region[4], 5);
    EXPECT_NEAR(region[5], 655.35, 1e-9);
    EXPECT_EQ(region[6], 0);
    EXPECT_EQ(Param("EllipseRegion15").value, Param("RectangleRegion0").value);
    EXPECT_EQ(Param("RefRegion").value, Param("RectangleRegion0").value);
    // Vertices are relative to the centre of the polygon's box. With the centre at (6, 5), vertex
    // 2 at (3, 2.5) is the box's far corner (9, 7.5).
    EXPECT_EQ(Param("PointSetRegion0Vertex2X").value, "3");
    EXPECT_EQ(Param("PointSetRegion0Vertex2Y").value, "2.5");

    const FrameRecord record = Run(SurfaceFrame());
    // Edges count as inside: x from 3 to 9 gives 7 columns, and y from 2.5 to 7.5 gives rows 3 to
    // 7, hence 7 * 5 = 35 pixels.
    EXPECT_EQ(RegionsOf(record)["Region 0"].pixels, Block(3, 3, 7, 5));
    EXPECT_EQ(Output(record, "Count 0").value, 35);
}

TEST_F(RegionToolTest, EachShapeMasksItsPixels)
{
    Open("", SurfaceFrame(21, 21));
    struct Case
    {
        const char* type;
        std::vector<std::pair<const char*, const char*>> params;
        Pixels expected;
    };
    // The box from (7, 7) with sides of 6 has its centre at (10, 10), so the radius is 3. The
    // inner diameter of 1 cuts out a radius of 0.5, which removes just the centre pixel and leaves
    // 28.
    Pixels disc;
    for (int r = 7; r <= 13; ++r)
        for (int c = 7; c <= 13; ++c)
            if ((c - 10) * (c - 10) + (r - 10) * (r - 10) <= 9 && !(c == 10 && r == 10))
                disc.insert({c, r});
    Pixels ellipse = Block(6, 10, 9, 1); // semi-axes 4 and 1 about (10, 10)
    // At the ends of the short axis only column 10 fits: one column further, 1/16 + 1 is already
    // above 1.
    ellipse.insert({{10, 9}, {10, 11}});
    Pixels triangle;
    // The box's centre is (10, 10), so the vertices lie at (7, 7), (13, 7) and (7, 13). The
    // slanted side is the line c + r = 20, and pixels on it belong to the region.
    for (int c = 7; c <= 13; ++c)
        for (int r = 7; c + r <= 20; ++r)
            triangle.insert({c, r});
    // The second rectangle is the first turned by 90 degrees about its centre (4, 4), not about
    // its corner: half sides of 2 and 1 swap, giving columns 3 to 5 and rows 2 to 6.
    const Case cases[] = {
        {"Rectangle Region", {{"RectangleRegion0", "2,3,0,4,2,10,0"}}, Block(2, 3, 5, 3)},
        {"Rectangle Region", {{"RectangleRegion0", "2,3,0,4,2,10,90"}}, Block(3, 2, 3, 5)},
        {"Circle Region", {{"AnnularRegion0", "7,7,0,6,6,10,0"}, {"InnerCircleDiameter0", "1"}}, disc},
        {"Ellipse Region", {{"EllipseRegion0", "6,9,0,8,2,10,0"}}, ellipse},
        {"Polygon Region",
         {{"PointSetRegion0", "8,8,0,4,4,10,0"}, {"VerticesCount0", "3"}, {"PointSetRegion0Vertex0X", "-3"},
          {"PointSetRegion0Vertex0Y", "-3"}, {"PointSetRegion0Vertex1X", "3"}, {"PointSetRegion0Vertex1Y", "-3"},
          {"PointSetRegion0Vertex2X", "-3"}, {"PointSetRegion0Vertex2Y", "3"}},
         triangle},
    };

    // All cases share one session. Values from earlier cases stay set, but each shape reads its
    // own region parameter, so they do not affect the next shape.
    for (const Case& c : cases)
    {
        Set("RegionType0", c.type);
        for (const auto& [name, value] : c.params)
            Set(name, value);
        const FrameRecord record = Run(SurfaceFrame(21, 21));
        EXPECT_EQ(RegionsOf(record)["Region 0"].pixels, c.expected) << c.type << " " << c.params[0].second;
        EXPECT_EQ(Output(record, "Count 0").value, (k64f)c.expected.size());
    }
}

TEST_F(RegionToolTest, MasksLeaveOutInvalidHeightsAndHeightsOutsideTheWindow)
{
    Open();
    Frame frame = SurfaceFrame();
    HeightAt(frame, 0, 0) = TBX_INVALID_RANGE;
    HeightAt(frame, 1, 0) = TBX_INVALID_RANGE;
    HeightAt(frame, 2, 1) = 500; // z 5.0, above the window
    HeightAt(frame, 1, 1) = 300; // z 3.0, on its top edge

    // Reaches over the frame's left and top edges; Z window 0 to 3.
    Set("RectangleRegion0", "-2,-3,0,5,5,3,0");
    const FrameRecord record = Run(frame);
    // Copied, because the map returned by RegionsOf is a temporary that ends with this statement.
    const LoggedRegion region = RegionsOf(record)["Region 0"];

    // The rectangle spans x from -2 to 3 and y from -3 to 2. Clipped to the frame, that leaves
    // columns 0 to 3 and rows 0 to 2, 12 pixels, of which three drop out because of their heights.
    Pixels expected = Block(0, 0, 4, 3);
    expected.erase({0, 0});
    expected.erase({1, 0});
    // Only the pixel at z 5.0 goes; (1, 1) at z 3.0 stays, since the window includes its top edge.
    expected.erase({2, 1});
    EXPECT_EQ(region.box[0], 0);
    EXPECT_EQ(region.box[1], 0);
    EXPECT_EQ(region.box[2], 4);
    EXPECT_EQ(region.box[3], 3);
    EXPECT_EQ(region.pixels, expected);
    EXPECT_EQ(Output(record, "Count 0").value, 9);
    // The mean of the valid heights in the window: eight at 1.0 and one at 3.0.
    EXPECT_NEAR(Output(record, "Z 0").value, 11.0 / 9, 1e-12);
}

TEST_F(RegionToolTest, IntensityMaskAndWholeSurfaceRegions)
{
    Open();
    Frame frame = SurfaceFrame(4, 3);
    // One value per pixel in the order of the heights; the three rows are alike, so the mask must
    // keep the same columns in each.
    frame.sources[0].surface.intensity = {10, 100, 200, 250, 10, 100, 200, 250, 10, 100, 200, 250};

    Set("MaskSource0", "Intensity");
    Set("LowIntensityThreshold0", "100");
    Set("HighIntensityThreshold0", "200");
    // Without regions the whole surface is taken, but the intensity mask still applies to it.
    Set("UseRegion", "0");
    const FrameRecord record = Run(frame);
    const LoggedRegion region = RegionsOf(record)["Region 0"];

    // The box stays that of the whole surface although the mask drops the outer columns.
    EXPECT_EQ(region.box[2], 4);
    EXPECT_EQ(region.box[3], 3);
    // Both thresholds are inclusive: 100 and 200 pass, 10 and 250 do not, which leaves columns 1
    // and 2.
    EXPECT_EQ(region.pixels, Block(1, 0, 2, 3));
}

TEST_F(RegionToolTest, RegionsFollowTheAnchor)
{
    Open();
    Set("RectangleRegion0", "2,3,0,4,2,2,0"); // columns 2 to 6, rows 3 to 5, Z window 0 to 2
    Frame frame = SurfaceFrame();
    HeightAt(frame, 5, 4) = 250;

    // The anchor's 3 and 1 shift columns 2 to 6 and rows 3 to 5 to columns 5 to 9 and rows 4 to 6.
    Pixels moved = Block(5, 4, 5, 3);
    moved.erase({5, 4}); // z 2.5 lies above the window
    frame.anchor = {3, 1, 0, 0};
    EXPECT_EQ(RegionsOf(Run(frame))["Region 0"].pixels, moved);

    frame.anchor = {3, 1, 1, 0}; // the window rises to 1 .. 3
    // Both heights now fit: 1.0 lies on the window's lower edge and 2.5 below its top, so the
    // pixel missing before returns.
    EXPECT_EQ(RegionsOf(Run(frame))["Region 0"].pixels, Block(5, 4, 5, 3));

    frame.anchor = {0, 0, 0, 90}; // turned a quarter about its centre (4, 4)
    // The window is back at 0 to 2 and the turned region covers (5, 4), so its height of 2.5 has
    // to be reset or the pixel would be missing.
    HeightAt(frame, 5, 4) = 100;
    EXPECT_EQ(RegionsOf(Run(frame))["Region 0"].pixels, Block(3, 2, 3, 5));
}

TEST_F(RegionToolTest, OutputsFollowTheHostsNumbering)
{
    Open();
    Set("RegionCount", "2");
    // A side of length 0 still covers the pixels on it because edges are inclusive; that is how a
    // single row, or a single pixel as in region 1, is selected.
    Set("RectangleRegion0", "0,0,0,1,0,10,0");  // pixels (0,0) and (1,0)
    Set("RectangleRegion1", "4,4,0,0,0,10,0");  // pixel (4,4)
    Frame frame = SurfaceFrame();
    HeightAt(frame, 1, 0) = 300;

    const ConfigRecord layout = session->Config();
    // The order is the expected index: measurements region by region, then the points, then the
    // text. With one more region the points and the text would move up.
    const char* names[] = {"Count 0", "Z 0", "Count 1", "Z 1", "Point 0", "Point 1", "Text"};
    for (kSize i = 0; i < kCountOf(names); ++i)
    {
        ASSERT_NE(layout.Output(names[i]), nullptr) << names[i];
        EXPECT_EQ(layout.Output(names[i])->index, i) << names[i];
    }

    const FrameRecord record = Run(frame);
    EXPECT_EQ(Output(record, "Count 0").value, 2);
    EXPECT_EQ(Output(record, "Count 0").decision, TBX_DECISION_VALID);
    // The mean of the two heights, 1.0 and 3.0.
    EXPECT_NEAR(Output(record, "Z 0").value, 2.0, 1e-12);
    EXPECT_EQ(Output(record, "Count 1").value, 1);
    EXPECT_NEAR(Output(record, "Z 1").value, 1.0, 1e-12);

    const OutputRecord& point = Output(record, "Point 1");
    EXPECT_TRUE(point.feature.written);
    EXPECT_DOUBLE_EQ(point.feature.frame.origin.x, 4);
    EXPECT_DOUBLE_EQ(point.feature.frame.origin.y, 4);
    // Halfway between the region's two pixels in columns 0 and 1.
    EXPECT_DOUBLE_EQ(Output(record, "Point 0").feature.frame.origin.x, 0.5);

    EXPECT_TRUE(Output(record, "Text").written);
    EXPECT_EQ(Output(record, "Text").data.messageType, "RvGenericMsg");
}

TEST_F(RegionToolTest, DisabledMeasurementsKeepTheOthersInPlace)
{
    Open();
    Set("RegionCount", "2");
    // The host leaves a gap at this output; if the helper counted only enabled outputs, region 1's
    // results would land in the wrong places.
    ASSERT_EQ(session->EnableOutput("Z 0", false), kOK);

    const FrameRecord record = Run(SurfaceFrame());
    EXPECT_FALSE(Output(record, "Z 0").written);
    EXPECT_FALSE(Output(record, "Z 0").rendering.has_value());
    EXPECT_TRUE(Output(record, "Count 1").written);
    EXPECT_TRUE(Output(record, "Z 1").written);
}

TEST_F(RegionToolTest, RegionWithoutPixelsGivesAnInvalidValue)
{
    Open();
    // The window runs from z 50 to 51, while the surface lies at 1.0.
    Set("RectangleRegion0", "2,3,50,4,2,1,0"); // a Z window above every height

    const FrameRecord record = Run(SurfaceFrame());
    // No pixels is a valid count of 0, whereas a height or a position cannot be formed from none
    // and is reported as invalid.
    EXPECT_EQ(Output(record, "Count 0").value, 0);
    EXPECT_EQ(Output(record, "Count 0").decision, TBX_DECISION_VALID);
    EXPECT_EQ(Output(record, "Z 0").value, TBX_INVALID_VALUE);
    EXPECT_EQ(Output(record, "Z 0").decision, TBX_DECISION_INVALID_VALUE);
    EXPECT_EQ(Output(record, "Point 0").feature.frame.origin.x, TBX_INVALID_VALUE);
}

TEST_F(RegionToolTest, AllValuesLeaveResultsWrittenEarlierInTheFrame)
{
    Open();
    Set("RegionCount", "3");
    // Makes the tool give up on the frame once region 0 has been written; the regions after it get
    // the invalid value, while region 0's results must survive.
    Set("FailAfter", "0");

    FrameRecord record = Run(SurfaceFrame());
    EXPECT_EQ(Output(record, "Count 0").decision, TBX_DECISION_VALID);
    EXPECT_EQ(Output(record, "Z 0").decision, TBX_DECISION_VALID);
    for (const char* name : {"Count 1", "Z 1", "Count 2", "Z 2"})
    {
        EXPECT_EQ(Output(record, name).value, TBX_INVALID_VALUE) << name;
        EXPECT_EQ(Output(record, name).decision, TBX_DECISION_INVALID_VALUE) << name;
    }

    // A missing anchor: the tool writes decision 4 first, then fails the frame.
    Frame frame = SurfaceFrame();
    // One invalid coordinate is enough for the anchor to count as missing. The outputs must then
    // keep the anchor decision and not be overwritten with the general invalid one.
    frame.anchor[TBX_ANCHOR_Y] = TBX_INVALID_VALUE;
    record = Run(frame);
    for (const char* name : {"Count 0", "Z 0", "Count 2", "Z 2"})
        EXPECT_EQ(Output(record, name).decision, TBX_DECISION_INVALID_ANCHOR) << name;
}

TEST_F(RegionToolTest, OutputsOwnTheGraphicsTheHelperMade)
{
    Open();
    Set("RegionCount", "2");
    Set("RegionType1", "Circle Region");
    Set("AnnularRegion1", "4,2,0,4,4,10,0");

    const FrameRecord record = Run(SurfaceFrame());
    const OutputRecord& z = Output(record, "Z 0");
    ASSERT_TRUE(z.rendering.has_value());
    // Both regions' outlines (the rectangle's 5 points, the circle's 73), the value's point and its
    // height line.
    ASSERT_EQ(z.rendering->lineSets.size(), 3u);
    EXPECT_EQ(z.rendering->lineSets[0].points.size(), 5u);
    EXPECT_EQ(z.rendering->lineSets[0].colour, THL_REGION_COLOUR);
    EXPECT_EQ(z.rendering->lineSets[1].points.size(), 73u);
    // The circle's box puts its centre at (6, 4) with radius 2, so the outline starts at (8, 4),
    // on the positive x side.
    EXPECT_FLOAT_EQ(z.rendering->lineSets[1].points[0].x, 8);
    EXPECT_FLOAT_EQ(z.rendering->lineSets[1].points[0].y, 4);
    EXPECT_EQ(z.rendering->lineSets[2].colour, THL_MEASUREMENT_COLOUR);
    ASSERT_EQ(z.rendering->pointSets.size(), 1u);
    EXPECT_FLOAT_EQ(z.rendering->pointSets[0].points[0].z, 1.0f);

    // The count is drawn without measurement lines.
    const OutputRecord& count = Output(record, "Count 1");
    ASSERT_TRUE(count.rendering.has_value());
    // Just the outlines of the two regions; the value's height line, the third set of "Z 0", is
    // missing here.
    EXPECT_EQ(count.rendering->lineSets.size(), 2u);

    // Starts at -1, so the 0 expected below can only come from Release.
    k64s leaked = -1;
    ASSERT_EQ(session->Release(&leaked), kOK);
    EXPECT_EQ(leaked, 0);
}

TEST_F(RegionToolTest, UnionAndReferenceRegionsComeFromTheirOwnStates)
{
    Open();
    Set("RegionCount", "2");
    Set("RectangleRegion0", "1,1,0,1,1,10,0");
    Set("RectangleRegion1", "8,6,0,2,1,10,0");
    Set("RefRegion", "5,5,0,1,0,10,0");

    const FrameRecord record = Run(SurfaceFrame());
    // Not const, because operator[] may insert an entry.
    std::map<std::string, LoggedRegion> regions = RegionsOf(record);
    EXPECT_EQ(regions["Ref"].pixels, Block(5, 5, 2, 1));

    // The union's line has no pixel list, so RegionsOf leaves it out and it is looked up in the
    // log directly; rfind from position 0 tests for the prefix.
    const auto all = std::find_if(record.log.begin(), record.log.end(),
                                  [](const std::string& line) { return line.rfind("All box", 0) == 0; });
    ASSERT_NE(all, record.log.end());
    // The regions cover (1, 1) to (2, 2) and (8, 6) to (10, 7). The box around both starts at (1,
    // 1) and is 10 wide and 7 high; the "Ref" region has no part in it.
    EXPECT_EQ(*all, "All box 1 1 10 7");
}
