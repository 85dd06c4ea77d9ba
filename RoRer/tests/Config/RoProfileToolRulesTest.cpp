// What the profile tool classes do beyond the pattern: the read rules of their own children on their goldens
// with a child taken away (what fails, with which status, and what is kept), the area's read-only "used"
// attributes, and the groove tool's measurement list.
#include "RoConfigFixture.h"
#include "RoToolGoldens.h"

#include <RoRer/Tools/RoFeatureClasses.h>
#include <RoRer/Tools/RoMeasurementClasses.h>
#include <RoRer/Tools/RoProfileTools.h>
#include <RoTest/CheckRecorder.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using RoConfigTest::Document;

namespace
{
// Holds one tool at a time, whose class the test chooses through Tool().
class ProfileToolRules : public RoConfigFixture
{
protected:
    void SetUp() override
    {
        RoConfigFixture::SetUp();
        ASSERT_EQ(RoSensor_CacheConfig(Sensor()), kOK);
    }

    void TearDown() override
    {
        EXPECT_EQ(kObject_Destroy(tool), kOK);
        RoConfigFixture::TearDown();
    }

    // Replaces the current tool. The first call finds nothing to destroy, so that status is not
    // checked. The handle is reset before construction, so that TearDown cannot destroy the old
    // tool a second time if the construction fails.
    RoTool Tool(kType type)
    {
        kObject_Destroy(tool);
        tool = kNULL;
        EXPECT_EQ(RoTool_Construct(&tool, type, Sensor(), kNULL), kOK);
        return tool;
    }

    // The golden "full.xml" of the element with each `from` replaced by its `to`.
    static std::string Full(const std::string& element, const std::vector<std::pair<std::string, std::string>>& edits)
    {
        // The edits apply one after another, each to the result of the one before.
        std::string text = RoToolGoldens::Text(element, "full.xml");
        for (const auto& [from, to] : edits)
        {
            // Without this check a changed golden would leave the text unedited, and the case
            // would test the plain golden under another name.
            EXPECT_NE(text.find(from), std::string::npos) << from;
            text = RoConfigTest::Edited(text, from, to);
        }
        return text;
    }

    std::string Name()
    {
        kText64 name = "";
        EXPECT_EQ(RoTool_Name(tool, name, sizeof(name)), kOK);
        return name;
    }

    RoTool tool = kNULL;
};
} // namespace

// Each case reads the class's golden into a tool that was never read (unless it reads the golden first), then
// the edited golden, and checks the status and what the tool holds.
TEST_F(ProfileToolRules, MissingChildrenFailOrKeepTheirValues)
{
    // Taking an element away is done either by deleting its text or, for one with long contents,
    // by renaming its opening and closing tags in two edits, which keeps the XML well formed.
    const struct
    {
        const char* what;
        // Address of the class's type variable; the loop reads the type through it.
        kType* type;
        const char* element;
        // Tells a kept value from an initial one: after a full read the tool holds the golden's
        // values, so a value still there after the edited read was not reset.
        bool readFullFirst;
        std::vector<std::pair<std::string, std::string>> edits;
        kStatus status;
        // May be empty when the status is all there is to check.
        std::function<void(RoTool)> check;
    } cases[] = {
        {"area without Type and Baseline keeps both", &xxRoProfileArea_type, "ProfileArea", true,
         {{R"(<Type used="1">1</Type>)", ""}, {R"(<Baseline used="1">2</Baseline>)", ""}}, kOK,
         [](RoTool t) {
             // The golden's Type 1 and Baseline 2 are still held, and so are both "used" flags,
             // although the second read found neither element.
             EXPECT_EQ(RoProfileArea_Type(t), RO_PROFILE_AREA_TYPE_CLEARANCE);
             EXPECT_EQ(RoProfileArea_Baseline(t), RO_PROFILE_BASELINE_TYPE_LINE);
             EXPECT_TRUE(RoProfileArea_TypeUsed(t));
             EXPECT_TRUE(RoProfileArea_BaselineUsed(t));
         }},
        {"area reads used as the sensor sends it", &xxRoProfileArea_type, "ProfileArea", false,
         {{R"(<Type used="1">)", R"(<Type used="0">)"}}, kOK,
         [](RoTool t) {
             // The two flags are read separately: a "used" of 0 on Type leaves the one on Baseline
             // at 1.
             EXPECT_FALSE(RoProfileArea_TypeUsed(t));
             EXPECT_TRUE(RoProfileArea_BaselineUsed(t));
         }},
        {"area Type without used", &xxRoProfileArea_type, "ProfileArea", false,
         {{R"(<Type used="1">)", "<Type>"}}, kERROR_NOT_FOUND, [](RoTool t) { EXPECT_FALSE(RoProfileArea_TypeUsed(t)); }},
        {"area Baseline without used", &xxRoProfileArea_type, "ProfileArea", false,
         {{R"(<Baseline used="1">)", "<Baseline>"}}, kERROR_NOT_FOUND, {}},
        {"area without Line", &xxRoProfileArea_type, "ProfileArea", false,
         {{"<Line><RegionCount>2", "<Other><RegionCount>2"}, {"</Regions></Line>", "</Regions></Other>"}}, kERROR, {}},
        {"box without RegionEnabled", &xxRoProfileBox_type, "ProfileBoundingBox", false,
         {{"<RegionEnabled>0</RegionEnabled>", ""}}, kERROR_NOT_FOUND,
         [](RoTool t) { EXPECT_TRUE(RoProfileBox_RegionEnabled(t)); }},
        {"circle without RegionEnabled keeps it", &xxRoProfileCircle_type, "ProfileCircle", true,
         {{"<RegionEnabled>1</RegionEnabled>", ""}}, kOK, [](RoTool t) { EXPECT_TRUE(RoProfileCircle_RegionEnabled(t)); }},
        {"circle without Region", &xxRoProfileCircle_type, "ProfileCircle", false,
         {{"<Region><X>-6</X><Z>-2</Z><Width>12</Width><Height>8</Height></Region>", ""}}, kERROR, {}},
        {"dimension without Feature, after the base's part and the reference feature", &xxRoProfileDim_type,
         "ProfileDimension", false, {{"<Feature><Type>5", "<Other><Type>5"}, {"</Region></Feature>", "</Region></Other>"}},
         kERROR,
         [](RoTool t) {
             // The reference feature and the source were read before the failure. The feature
             // itself still has the type it was constructed with, because its element was never
             // found.
             EXPECT_EQ(RoProfileFeature_Type(RoProfileDim_RefFeature(t)), RO_PROFILE_FEATURE_TYPE_MAX_X);
             EXPECT_EQ(RoProfileFeature_Type(RoProfileDim_Feature(t)), RO_PROFILE_FEATURE_TYPE_MAX_Z);
             EXPECT_EQ(RoProfileTool_Source(t), 1);
         }},
        {"groove without RegionEnabled keeps it", &xxRoProfileGroove_type, "ProfileGroove", true,
         {{"<RegionEnabled>1</RegionEnabled>", ""}}, kOK, [](RoTool t) { EXPECT_TRUE(RoProfileGroove_RegionEnabled(t)); }},
        {"groove without MinDepth", &xxRoProfileGroove_type, "ProfileGroove", false,
         {{"<MinDepth>0.25</MinDepth>", ""}}, kERROR_NOT_FOUND,
         [](RoTool t) {
             // The maximum width comes before the minimum depth in the read, so it already has the
             // golden's 4.5, while the depth keeps its initial 0 instead of 0.25.
             EXPECT_EQ(RoProfileGroove_MaxWidth(t), 4.5);
             EXPECT_EQ(RoProfileGroove_MinDepth(t), 0.0);
         }},
        {"intersect without RefType", &xxRoProfileIntersect_type, "ProfileIntersect", false,
         {{"<RefType>0</RefType>", ""}}, kERROR_NOT_FOUND,
         [](RoTool t) { EXPECT_EQ(RoProfileIntersect_RefLineType(t), RO_PROFILE_BASELINE_TYPE_LINE); }},
        {"intersect without RefLine", &xxRoProfileIntersect_type, "ProfileIntersect", false,
         {{"<RefLine>", "<Other>"}, {"</RefLine>", "</Other>"}}, kERROR, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new tool for each case, so nothing read by one case can hide a missing value in the
        // next.
        Tool(*c.type);
        if (c.readFullFirst)
        {
            Document full(Full(c.element, {}));
            ASSERT_EQ(RoTool_Read(tool, full.xml, full.root), kOK);
        }
        Document edited(Full(c.element, c.edits));
        EXPECT_EQ(RoTool_Read(tool, edited.xml, edited.root), c.status);
        // Calling an empty std::function would throw.
        if (c.check)
            c.check(tool);
    }
}

// "used" travels one way, from the sensor to the tool: it is read and reported, but does not
// appear in what the tool writes.
TEST_F(ProfileToolRules, AreaNeverWritesUsed)
{
    Tool(xxRoProfileArea_type);
    Document full(Full("ProfileArea", {}));
    ASSERT_EQ(RoTool_Read(tool, full.xml, full.root), kOK);
    // The golden has Type 1, so the 0 in the output can only come from this setter. The flag
    // checked at the end shows that setting the type leaves "used" alone.
    ASSERT_EQ(RoProfileArea_SetType(tool, RO_PROFILE_AREA_TYPE_OBJECT), kOK);

    Document out("<ProfileArea/>");
    ASSERT_EQ(RoTool_Write(tool, out.xml, out.root), kOK);
    EXPECT_EQ(out.Text("Type"), "0");
    EXPECT_EQ(out.Attr("Type", "used"), "<none>");
    EXPECT_EQ(out.Attr("Baseline", "used"), "<none>");
    EXPECT_TRUE(RoProfileArea_TypeUsed(tool));
}

// One tool is read twice. The renamed element is no center point to the read, so the lookup stays
// null; the untouched golden then makes the feature appear with its id 155.
TEST_F(ProfileToolRules, DimensionCenterPointOnlyOnceAnElementHadIt)
{
    Tool(xxRoProfileDim_type);
    EXPECT_EQ(RoProfileDim_CenterPoint(tool), kNULL);

    Document without(Full("ProfileDimension", {{R"(<CenterPoint id="155" dataType="PointFeature">)", "<Odd>"},
                                               {"</CenterPoint>", "</Odd>"}}));
    ASSERT_EQ(RoTool_Read(tool, without.xml, without.root), kOK);
    EXPECT_EQ(RoProfileDim_CenterPoint(tool), kNULL);

    Document with(Full("ProfileDimension", {}));
    ASSERT_EQ(RoTool_Read(tool, with.xml, with.root), kOK);
    const RoFeature center = RoProfileDim_CenterPoint(tool);
    ASSERT_NE(center, kNULL);
    EXPECT_TRUE(kObject_Is(center, xxRoProfileDimensionCenterPoint_type));
    EXPECT_EQ(RoFeature_Id(center), 155);
}

namespace
{
// The groove element of the sensor's "_live.cfg", under "Groove".
const char* const sensorGroove = R"(<Groove><RegionEnabled>0</RegionEnabled>
<Region><X>0</X><Z>0</Z><Width>1</Width><Height>1</Height></Region><Shape>0</Shape><MinWidth>0</MinWidth>
<MaxWidth>0</MaxWidth><MinDepth>0</MinDepth><Source options="0,1">0</Source>
<Anchor><X options="">-1</X><Z options="">-1</Z></Anchor><Name>g</Name><Measurements/></Groove>)";

// Reading back "Groove": while armed, the sensor has turned the last "X" into a "Width" and the
// synchronisation fails after the tool was read.
bool sensorReplacesX = false;
// Read hook for the sensor's "Groove" element. Unless armed it just reads the tool.
kStatus ReadGroove(kObject tool, kXml xml, kXmlItem item)
{
    if (!sensorReplacesX)
        return RoTool_Read(tool, xml, item);
    // Disarmed before anything else, so that a later synchronisation reads normally.
    sensorReplacesX = false;
    kXmlItem measurements = kXml_Child(xml, item, "Measurements");
    kXmlItem last = kNULL;
    // Goes on to the last "X", because the measurement just added stands at the end of the list.
    for (kXmlItem child = kXml_FirstChild(xml, measurements); child; child = kXml_NextSibling(xml, child))
        if (strcmp(kXml_ItemName(xml, child), "X") == 0)
            last = child;
    EXPECT_NE(last, kNULL);
    // Renaming before the read is what makes the tool's list and the sensor's disagree: the tool
    // holds an X where the XML now has a Width.
    kCheck(kXml_SetItemName(xml, last, "Width"));
    // The tool has to be read completely before the error is returned, since the failure is meant
    // to strike after the list has been reconciled.
    kCheck(RoTool_Read(tool, xml, item));
    return kERROR_NETWORK;
}

// Ties the groove to the fake sensor's configuration, so that an add really goes through a write
// and a read-back. In ProfileToolRules the tool merely sits on the sensor.
class ProfileGroove : public ProfileToolRules
{
protected:
    void SetUp() override
    {
        ProfileToolRules::SetUp();
        // Has to exist before the binding below, which takes its handle.
        Tool(xxRoProfileGroove_type);
        // The tool is the sensor's: what it writes goes to "_live.cfg" and is read back.
        sensor->Config().Load(RoConfigTest::Edited(RoConfigTest::liveConfig, "<Replay/>", std::string(sensorGroove) + "<Replay/>"));
        sensor->Bind("Groove", tool, ReadGroove, (RoFakeSensor::WriteFx)RoTool_Write);
        // The base SetUp has already cached a configuration without "Groove". Marking it invalid
        // makes the next call load the text given above.
        sensor->configValid = kFALSE;
        ASSERT_EQ(RoSensor_CacheConfig(Sensor()), kOK);
    }

    // Uses the public getters, which may synchronise first. A test that needs the list exactly as
    // a failed call left it must read the raw list instead.
    std::vector<std::string> Classes()
    {
        std::vector<std::string> names;
        for (kSize i = 0; i < RoProfileGroove_MeasurementCount(tool); ++i)
            names.push_back(kType_Name(kObject_Type(RoProfileGroove_MeasurementAt(tool, i))));
        return names;
    }
};
} // namespace

TEST_F(ProfileGroove, AddsMeasurementsOfItsFourTypesAtTheEnd)
{
    EXPECT_EQ(RoProfileGroove_MeasurementCount(tool), 0u);

    RoMeasurement added = kNULL;
    ASSERT_EQ(RoProfileGroove_AddMeasurement(tool, RO_MEASUREMENT_PROFILE_GROOVE_X, &added), kOK);
    EXPECT_EQ(RoProfileGroove_MeasurementAt(tool, 0), added);
    // Out of numeric order on purpose of the check: 13, 16, 15 and 14 must come out as X, Depth,
    // Width and Z behind the first X, so the list follows the order of adding and not the type.
    for (k32s type : {13, 16, 15, 14})
        ASSERT_EQ(RoProfileGroove_AddMeasurement(tool, (RoMeasurementType)type, kNULL), kOK) << type;
    EXPECT_EQ(Classes(), (std::vector<std::string>{"RoProfileGrooveX", "RoProfileGrooveX", "RoProfileGrooveDepth",
                                                   "RoProfileGrooveWidth", "RoProfileGrooveZ"}));
    // Five adds give five writes, and the flag is clear again: each add has synchronised on its
    // own.
    EXPECT_FALSE(sensor->configModified);
    EXPECT_EQ(sensor->Count().configWrites, 5);

    // Another type is refused before the state is looked at; a sensor that is not configurable adds nothing.
    sensor->SetState(RO_STATE_RUNNING);
    // A non-null marker that is never dereferenced; the refused call has to replace it with null.
    added = (RoMeasurement)tool;
    EXPECT_EQ(RoProfileGroove_AddMeasurement(tool, (RoMeasurementType)17, &added), kERROR_PARAMETER);
    EXPECT_EQ(added, kNULL);
    EXPECT_EQ(RoProfileGroove_AddMeasurement(tool, (RoMeasurementType)12, kNULL), kERROR_PARAMETER);
    // A valid type gets as far as the state test, unlike 17 and 12, which lie directly outside the
    // range of 13 to 16.
    EXPECT_EQ(RoProfileGroove_AddMeasurement(tool, RO_MEASUREMENT_PROFILE_GROOVE_WIDTH, kNULL), kERROR_STATE);
    EXPECT_EQ(RoProfileGroove_MeasurementCount(tool), 5u);
}

// The two rounds fail at different points: in the first the sensor never receives the new
// measurement, in the second the write has gone through and reading back fails. The tool must end
// up with its single Z either way.
TEST_F(ProfileGroove, FailedSynchronisationRemovesWhatWasAdded)
{
    ASSERT_EQ(RoProfileGroove_AddMeasurement(tool, RO_MEASUREMENT_PROFILE_GROOVE_Z, kNULL), kOK);
    const RoMeasurement kept = RoProfileGroove_MeasurementAt(tool, 0);

    for (bool failRead : {false, true})
    {
        SCOPED_TRACE(failRead ? "reading back fails" : "writing fails");
        if (failRead)
            sensor->FailNextConfigRead(kERROR_NETWORK);
        else
            sensor->FailNextConfigWrite(kERROR_NETWORK);
        RoMeasurement added = (RoMeasurement)tool;
        EXPECT_EQ(RoProfileGroove_AddMeasurement(tool, RO_MEASUREMENT_PROFILE_GROOVE_DEPTH, &added), kERROR_NETWORK);
        EXPECT_EQ(added, kNULL);
        // Checked inside the loop, so the second round starts from a list that the first is known
        // to have restored.
        ASSERT_EQ(RoProfileGroove_MeasurementCount(tool), 1u);
        EXPECT_EQ(RoProfileGroove_MeasurementAt(tool, 0), kept);
    }
}

// The read-back reconciles the list with what the sensor holds: when the sensor took another measurement in
// place of the one added and the synchronisation fails after that, the measurement the sensor returned stays
// and the handle is null (the one added is gone already).
TEST_F(ProfileGroove, RollbackRemovesOnlyTheMeasurementItAdded)
{
    // A Z, so that the hook's search for an "X" can find nothing but the one added later.
    ASSERT_EQ(RoProfileGroove_AddMeasurement(tool, RO_MEASUREMENT_PROFILE_GROOVE_Z, kNULL), kOK);
    const RoMeasurement kept = RoProfileGroove_MeasurementAt(tool, 0);

    // Armed after the first add, whose own read-back passes through the same hook and would have
    // used it up.
    sensorReplacesX = true;
    RoMeasurement added = (RoMeasurement)tool;
    // The list goes from Z, X to Z, Width during the read-back, and then the error arrives. The
    // rollback looks for the X it added, finds it gone and must not take the Width at the same
    // position.
    EXPECT_EQ(RoProfileGroove_AddMeasurement(tool, RO_MEASUREMENT_PROFILE_GROOVE_X, &added), kERROR_NETWORK);
    EXPECT_EQ(added, kNULL);
    // The list as the failed synchronisation left it (a getter would synchronise again).
    const kArrayList list = xRoTool_CastRaw(tool)->measurements;
    ASSERT_EQ(kArrayList_Count(list), 2u);
    EXPECT_EQ(*kArrayList_AtT(list, 0, RoMeasurement), kept);
    // This entry was created by the read and not by the add, so it belongs to the sensor's view
    // and stays.
    EXPECT_TRUE(kObject_Is(*kArrayList_AtT(list, 1, RoMeasurement), xxRoProfileGrooveWidth_type));
}

TEST_F(ProfileGroove, RemoveCountAndAt)
{
    for (k32s type : {13, 14, 15})
        ASSERT_EQ(RoProfileGroove_AddMeasurement(tool, (RoMeasurementType)type, kNULL), kOK);

    // Three measurements have the indices 0 to 2, so 3 is the first one refused.
    EXPECT_EQ(RoProfileGroove_RemoveMeasurement(tool, 3), kERROR_PARAMETER);
    ASSERT_EQ(RoProfileGroove_RemoveMeasurement(tool, 1), kOK);
    // Removing marks the change without writing it at once. This has to be checked before
    // Classes(), whose getters may synchronise and clear the flag.
    EXPECT_TRUE(sensor->configModified);
    // Index 1 was the Z, type 14; the two around it close up in their old order.
    EXPECT_EQ(Classes(), (std::vector<std::string>{"RoProfileGrooveX", "RoProfileGrooveWidth"}));

    sensor->SetState(RO_STATE_RUNNING);
    EXPECT_EQ(RoProfileGroove_RemoveMeasurement(tool, 0), kERROR_STATE);
    // The refused removal left two entries, so index 2 is the first past the end: it gives null
    // and records one assertion.
    EXPECT_EQ(RoProfileGroove_MeasurementAt(tool, 2), kNULL);
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);
}

// Starts from the golden, where minimum width, maximum width and minimum depth are 0.5, 4.5 and
// 0.25, so storing into the wrong one of them would show.
TEST_F(ProfileGroove, SetMinDepthChangesOnlyTheMinimumDepth)
{
    Document full(Full("ProfileGroove", {}));
    ASSERT_EQ(RoTool_Read(tool, full.xml, full.root), kOK);
    ASSERT_EQ(RoProfileGroove_SetMinDepth(tool, 1.75), kOK);
    EXPECT_EQ(RoProfileGroove_MinDepth(tool), 1.75);
    EXPECT_EQ(RoProfileGroove_MaxWidth(tool), 4.5);
    EXPECT_EQ(RoProfileGroove_MinWidth(tool), 0.5);

    Document out("<ProfileGroove/>");
    ASSERT_EQ(RoTool_Write(tool, out.xml, out.root), kOK);
    EXPECT_EQ(out.Text("MinDepth"), "1.75");
    EXPECT_EQ(out.Text("MaxWidth"), "4.5");
}
