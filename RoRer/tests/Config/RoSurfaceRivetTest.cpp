// The rivet tool: its goldens, a new tool's values, reading where it fails, the measurements its client adds
// and takes out, and what a write of a rivet with measurements gives.
#include "RoConfigFixture.h"
#include "RoTestRivetX.h"
#include "RoToolGoldens.h"

#include <RoRer/Tools/RoSurfaceRivet.h>
#include <RoTest/CheckRecorder.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// The rivet has no element name of its own: its goldens stand under this one.
const char* const rivetElement = "SurfaceRivet";

// Each test gets a sensor with a cached configuration and a rivet without measurements. Reads
// start from the golden "full.xml", changed by Full() where a case needs a defect, and Classes()
// and WrittenChildren() turn the rivet's list and its written element into vectors that can be
// compared whole. The sensor double supplies the conditions: its state decides whether changes are
// allowed, its next read or write can be made to fail, and its modified flag and write count show
// what a call caused. Tests clear that flag themselves before relying on it.
class SurfaceRivet : public RoConfigFixture
{
protected:
    void SetUp() override
    {
        RoConfigFixture::SetUp();
        ASSERT_EQ(RoSensor_CacheConfig(Sensor()), kOK); // the sensor's document, so that changes can be written
        ASSERT_EQ(RoSurfaceRivet_Construct(&rivet, Sensor(), kNULL), kOK);
    }

    void TearDown() override
    {
        EXPECT_EQ(kObject_Destroy(rivet), kOK);
        RoConfigFixture::TearDown();
    }

    // The golden "full.xml", edited.
    static std::string Full(const std::string& from = "", const std::string& to = "")
    {
        const std::string text = RoToolGoldens::Text(rivetElement, "full.xml");
        // Without a text to replace, the golden is returned as it stands and no edit is attempted.
        return from.empty() ? text : RoConfigTest::Edited(text, from, to);
    }

    // The measurement classes of the rivet's list, in order.
    std::vector<kType> Classes()
    {
        std::vector<kType> classes;
        for (kSize i = 0; i < RoSurfaceRivet_MeasurementCount(rivet); ++i)
            classes.push_back(kObject_Type(RoSurfaceRivet_MeasurementAt(rivet, i)));
        return classes;
    }

    // The names of the children of the rivet's written element, in order.
    std::vector<std::string> WrittenChildren()
    {
        RoConfigTest::Document out(std::string("<") + rivetElement + "/>");
        // EXPECT and not ASSERT, since a fatal assertion can only stand in a function that returns
        // void.
        EXPECT_EQ(RoSurfaceRivet_VWrite(rivet, out.xml, out.root), kOK);
        std::vector<std::string> names;
        for (kXmlItem child = kXml_FirstChild(out.xml, out.root); child; child = kXml_NextSibling(out.xml, child))
            names.push_back(kXml_ItemName(out.xml, child));
        return names;
    }

    RoSurfaceRivet rivet = kNULL;
};
} // namespace

TEST_F(SurfaceRivet, WritesItsGoldensAndHoldsEveryOutputElementItReads)
{
    RoToolGoldens::Expect(xxRoSurfaceRivet_type, Sensor(), rivetElement);

    // The measurement and feature children of "full.xml" have no class under the rivet: held, not read.
    RoConfigTest::Document full(Full());
    ASSERT_EQ(RoSurfaceRivet_VRead(rivet, full.xml, full.root), kOK);
    EXPECT_EQ(RoSurfaceRivet_MeasurementCount(rivet), 0u);
    EXPECT_EQ(RoTool_FeatureOutputCount(rivet), 0u);
}

// No element is read here, so every value comes from construction alone.
TEST_F(SurfaceRivet, NewRivetHoldsTheInitialValuesAndNoOutputs)
{
    EXPECT_EQ(RoTool_Type(rivet), RO_TOOL_SURFACE_RIVET);
    EXPECT_EQ(RoSurfaceRivet_NominalHeight(rivet), 0.0);
    EXPECT_EQ(RoSurfaceRivet_NominalRadius(rivet), 10.0);
    EXPECT_EQ(RoSurfaceRivet_RadiusTolerance(rivet), 1.0);
    EXPECT_EQ(RoSurfaceRivet_Type(rivet), RO_SURFACE_RIVET_TYPE_FLUSH);
    EXPECT_EQ(RoSurfaceRivet_EdgeSensitivity(rivet), 0.0);
    EXPECT_EQ(RoSurfaceRivet_InnerPadding(rivet), 0.0);
    EXPECT_TRUE(RoSurfaceRivet_RegionEnabled(rivet));
    EXPECT_TRUE(RoSurfaceRivet_AutoTiltEnabled(rivet));
    EXPECT_FALSE(RoSurfaceRivet_PartialDetectionEnabled(rivet));
    EXPECT_FALSE(RoSurfaceRivet_RefRegionsEnabled(rivet));
    EXPECT_EQ(RoSurfaceRivet_RefRegionCount(rivet), 0u);
    EXPECT_EQ(RoSurfaceRivet_TiltXAngle(rivet), 0.0);
    EXPECT_EQ(RoSurfaceRivet_TiltYAngle(rivet), 0.0);
    EXPECT_EQ(RoSurfaceRivet_MeasurementCount(rivet), 0u);
    EXPECT_EQ(RoTool_FeatureOutputCount(rivet), 0u);

    EXPECT_TRUE(kObject_Is(RoSurfaceRivet_Region(rivet), xxRoRegion3d_type));
    // Both reference regions exist although the count is 0. The count does not bound RefRegionAt;
    // the fixed number of two does.
    EXPECT_TRUE(kObject_Is(RoSurfaceRivet_RefRegionAt(rivet, 0), xxRoSurfaceRegion2d_type));
    EXPECT_TRUE(kObject_Is(RoSurfaceRivet_RefRegionAt(rivet, 1), xxRoSurfaceRegion2d_type));
    EXPECT_NE(RoSurfaceRivet_RefRegionAt(rivet, 0), RoSurfaceRivet_RefRegionAt(rivet, 1));
    // Checked before the two calls below, so that the two failures counted at the end can only be
    // theirs.
    EXPECT_TRUE(RoTest::TakeCheckFailures().empty());

    // Past the bound: the assertion hook, then null.
    EXPECT_EQ(RoSurfaceRivet_RefRegionAt(rivet, 2), kNULL);
    // This bound is the length of the list, here 0, so even the first index is past it.
    EXPECT_EQ(RoSurfaceRivet_MeasurementAt(rivet, 0), kNULL);
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 2u);
}

TEST_F(SurfaceRivet, ReadingFailsWhereTheRulesSayAndKeepsWhatWasReadBefore)
{
    // Each row damages the golden in one place and states how far the read got. A new rivet has
    // height 0 and count 0, the golden 2.5 and 2, so the two values tell which elements were read
    // before the failure.
    struct Case
    {
        const char* name;
        const char* from;
        const char* to;
        kStatus status;
        k64f nominalHeight; // read before everything else
        kSize refRegionCount;
        // Rows with a single edit leave this empty, and the loop then skips the second one.
        const char* thenFrom = ""; // a second edit
        const char* thenTo = "";
    };
    // The counts give the order of reading. Without "Region" or "NominalRadius" the count is still
    // 0, so both come before it; with the reference regions damaged it is already 2. A missing
    // group or too few children gives kERROR, a missing value kERROR_NOT_FOUND and a negative
    // count kERROR_FORMAT. The first row removes the children with X 6 and X 99, leaving one where
    // two are needed. The second applies the same edit twice, once for each tag of "RefRegions".
    const Case cases[] = {
        {"RefRegions with one child",
         "<RefRegion><X>6</X><Y>7</Y><Width>8</Width><Length>9</Length></RefRegion>\n    "
         "<RefRegion><X>99</X><Y>99</Y><Width>99</Width><Length>99</Length><ZAngle>99</ZAngle></RefRegion>",
         "", kERROR, 2.5, 2},
        {"no RefRegions", "RefRegions>", "Other>", kERROR, 2.5, 2, "RefRegions>", "Other>"},
        {"no Region",
         "<Region><X>1</X><Y>2</Y><Z>3</Z><Width>4</Width><Length>5</Length><Height>6</Height>"
         "<ZAngle used=\"1\">7</ZAngle></Region>",
         "", kERROR, 2.5, 0},
        {"no NominalRadius", "<NominalRadius>4</NominalRadius>", "", kERROR_NOT_FOUND, 2.5, 0},
        {"negative RefRegionCount", "<RefRegionCount>2</RefRegionCount>", "<RefRegionCount>-1</RefRegionCount>",
         kERROR_FORMAT, 2.5, 0},
        {"a second RefRegion without X", "<RefRegion><X>6</X>", "<RefRegion>", kERROR_NOT_FOUND, 2.5, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new rivet for each row, because a failed read keeps what it has stored and would
        // colour the next result.
        RoSurfaceRivet fresh = kNULL;
        ASSERT_EQ(RoSurfaceRivet_Construct(&fresh, Sensor(), kNULL), kOK);
        const std::string text = Full(c.from, c.to);
        RoConfigTest::Document document(*c.thenFrom ? RoConfigTest::Edited(text, c.thenFrom, c.thenTo) : text);
        EXPECT_EQ(RoSurfaceRivet_VRead(fresh, document.xml, document.root), c.status);
        EXPECT_EQ(RoSurfaceRivet_NominalHeight(fresh), c.nominalHeight);
        EXPECT_EQ(RoSurfaceRivet_RefRegionCount(fresh), c.refRegionCount);
        EXPECT_EQ(RoTool_Id(fresh), -1); // the base's part comes last: none of it was read
        EXPECT_EQ(kObject_Destroy(fresh), kOK);
    }
}

TEST_F(SurfaceRivet, MeasurementMaximumComesFromTheTypeAlone)
{
    // The pairs stand on both sides of each edge: 88 to 97 allow one measurement, 98 to 105 a
    // hundred, and types outside 88 to 105 none.
    const std::pair<k32s, kSize> cases[] = {{87, 0}, {88, 1}, {97, 1}, {98, 100}, {105, 100}, {106, 0}, {-1, 0}};
    for (const auto& [type, maximum] : cases)
    {
        EXPECT_EQ(RoSurfaceRivet_MeasurementMax(rivet, (RoMeasurementType)type), maximum) << type;
        // A null rivet gets the same answer, so the tool is not consulted.
        EXPECT_EQ(RoSurfaceRivet_MeasurementMax(kNULL, (RoMeasurementType)type), maximum) << type;
    }
}

TEST_F(SurfaceRivet, AddingAMeasurementKeepsToTheTypeItsMaximumAndTheSensorState)
{
    typedef std::function<void()> Before;
    // One row is a preparation, a type to add, the expected status and the classes the list must
    // hold afterwards.
    struct Case
    {
        const char* name;
        Before before;
        k32s type;
        kStatus status;
        std::vector<kType> after; // the list's classes
    };
    const kType x = xxRoSurfaceRivetX_type;
    const Before notConfigurable = [this] { sensor->SetState(RO_STATE_RUNNING); };
    // The lambdas capture the fixture and not the handle, so they act on the rivet that the loop
    // has just built. A failing ASSERT in here leaves only the lambda; the test itself goes on.
    const Before addX = [this] {
        ASSERT_EQ(RoSurfaceRivet_AddMeasurement(rivet, RO_MEASUREMENT_SURFACE_RIVET_X, kNULL), kOK);
    };
    // The rows fix the order of the tests. 87 and 106 give a parameter error even while the sensor
    // is running, so the type is tested before the state, whereas 89 is a valid type and gets as
    // far as the state error. The maximum counts the exact class: a measurement derived from X
    // does not use up the one X allowed.
    const Case cases[] = {
        {"X", {}, 88, kOK, {x}},
        {"X twice", addX, 88, kERROR, {x}},
        {"X beside a class derived from X",
         [this] { ASSERT_EQ(RoTool_AddMeasurement(rivet, xxRoTestRivetX_type, kTRUE, kNULL), kOK); },
         88, kOK, {xxRoTestRivetX_type, x}},
        {"87 while not configurable", notConfigurable, 87, kERROR_PARAMETER, {}},
        {"106 while not configurable", notConfigurable, 106, kERROR_PARAMETER, {}},
        {"Y while not configurable", notConfigurable, 89, kERROR_STATE, {}},
        {"Y whose caching fails",
         [this] {
             // With the configuration marked invalid the add has to read it again, and that read
             // is the one set to fail.
             sensor->configValid = kFALSE;
             sensor->FailNextConfigRead(kERROR_TIMEOUT);
         },
         89, kERROR_TIMEOUT, {}},
        {"Y whose synchronisation fails",
         [this, addX] {
             // X is added before the failure is set up, as its own synchronisation would otherwise
             // use it up. It must still be in the list afterwards: only the new Y is taken back.
             addX();
             sensor->FailNextConfigWrite(kERROR_NETWORK);
         },
         89, kERROR_NETWORK, {x}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh rivet for each row, stored in the fixture's member so that the preparations use
        // it and TearDown destroys the last one.
        ASSERT_EQ(kObject_Destroy(rivet), kOK);
        ASSERT_EQ(RoSurfaceRivet_Construct(&rivet, Sensor(), kNULL), kOK);
        if (c.before)
            c.before();
        // Taken after the preparation, so that a write made by adding X there is not counted.
        const int writes = sensor->Count().configWrites;
        RoMeasurement added = (RoMeasurement)this; // a handle that failures clear or leave alone
        const kStatus status = RoSurfaceRivet_AddMeasurement(rivet, (RoMeasurementType)c.type, &added);
        EXPECT_EQ(status, c.status);
        // The preparation may have left the sensor running; the next row has to start from a
        // configurable one.
        sensor->SetState(RO_STATE_READY);
        EXPECT_EQ(Classes(), c.after);
        if (status == kOK)
        {
            // A new measurement goes to the end of the list, and the handle given back is that
            // same object.
            EXPECT_EQ(added, RoSurfaceRivet_MeasurementAt(rivet, RoSurfaceRivet_MeasurementCount(rivet) - 1));
            EXPECT_TRUE(xRoMeasurement_CastRaw(added)->isFilterable);
            EXPECT_EQ(RoMeasurement_Type(added), (RoMeasurementType)c.type);
            EXPECT_EQ(sensor->Count().configWrites, writes + 1); // marked and synchronised
        }
        else if (status == kERROR_NETWORK)
        {
            EXPECT_EQ(added, kNULL); // the measurement handed out was destroyed
        }
        else
        {
            // These failures come before the handle is touched, so the marker is still in it.
            EXPECT_EQ(added, (RoMeasurement)this);
        }
    }
}

TEST_F(SurfaceRivet, RadialMeasurementsStopAtAHundredOfOneClass)
{
    // A maximum of 100 applies to each class by itself. The means fill theirs and the next one is
    // refused, yet the first maximum is accepted, which makes 101 measurements in all.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(RoSurfaceRivet_AddMeasurement(rivet, RO_MEASUREMENT_SURFACE_RIVET_RADIAL_HEIGHT_MEAN, kNULL), kOK) << i;
    EXPECT_EQ(RoSurfaceRivet_AddMeasurement(rivet, RO_MEASUREMENT_SURFACE_RIVET_RADIAL_HEIGHT_MEAN, kNULL), kERROR);
    EXPECT_EQ(RoSurfaceRivet_AddMeasurement(rivet, RO_MEASUREMENT_SURFACE_RIVET_RADIAL_HEIGHT_MAX, kNULL), kOK);
    EXPECT_EQ(RoSurfaceRivet_MeasurementCount(rivet), 101u);
}

TEST_F(SurfaceRivet, RemovingTakesAnIndexBelowTheCount)
{
    RoMeasurement y = kNULL;
    ASSERT_EQ(RoSurfaceRivet_AddMeasurement(rivet, RO_MEASUREMENT_SURFACE_RIVET_X, kNULL), kOK);
    ASSERT_EQ(RoSurfaceRivet_AddMeasurement(rivet, RO_MEASUREMENT_SURFACE_RIVET_Y, &y), kOK);

    // Both adds have set the flag, so it is cleared to show that the refused call leaves it alone.
    sensor->configModified = kFALSE;
    // With two measurements 2 is the first index out of range, which tests the edge itself.
    EXPECT_EQ(RoSurfaceRivet_RemoveMeasurement(rivet, 2), kERROR_PARAMETER);
    EXPECT_FALSE(sensor->configModified);

    sensor->SetState(RO_STATE_RUNNING);
    // Index 0 is valid, so only the state can be the reason for this refusal.
    EXPECT_EQ(RoSurfaceRivet_RemoveMeasurement(rivet, 0), kERROR_STATE);
    sensor->SetState(RO_STATE_READY);

    EXPECT_EQ(RoSurfaceRivet_RemoveMeasurement(rivet, 0), kOK);
    EXPECT_TRUE(sensor->configModified);
    EXPECT_EQ(Classes(), std::vector<kType>{xxRoSurfaceRivetY_type});
    // Y has moved from index 1 to 0 and is still the same object, so a handle to it outlives the
    // removal of its neighbour while its index does not.
    EXPECT_EQ(RoSurfaceRivet_MeasurementAt(rivet, 0), y);
    // Once taken out, X can be added again.
    EXPECT_EQ(RoSurfaceRivet_AddMeasurement(rivet, RO_MEASUREMENT_SURFACE_RIVET_X, kNULL), kOK);
}

TEST_F(SurfaceRivet, WriteOfAMeasurementWithoutANameFailsBeforeItsElement)
{
    // Nothing gives the new measurement a name. The write has already made "Measurements" when it
    // fails, so the output is left incomplete, with that element empty.
    ASSERT_EQ(RoSurfaceRivet_AddMeasurement(rivet, RO_MEASUREMENT_SURFACE_RIVET_Z, kNULL), kOK);
    RoConfigTest::Document out(std::string("<") + rivetElement + "/>");
    EXPECT_EQ(RoSurfaceRivet_VWrite(rivet, out.xml, out.root), kERROR_NOT_FOUND);
    ASSERT_NE(out.Item("Measurements"), kNULL);
    EXPECT_EQ(kXml_ChildCount(out.xml, out.Item("Measurements")), 0u);
}

TEST_F(SurfaceRivet, SettersAreGuardedAndTheTypeIsWrittenAfterTheTilt)
{
    sensor->configModified = kFALSE;
    EXPECT_EQ(RoSurfaceRivet_SetType(rivet, RO_SURFACE_RIVET_TYPE_RAISED), kOK);
    EXPECT_EQ(RoSurfaceRivet_Type(rivet), 1);
    EXPECT_TRUE(sensor->configModified);

    const std::vector<std::string> children = WrittenChildren();
    // The position is found by name, so other children may be added without breaking the test.
    // Both checks against the end are needed before the next child can be looked at.
    const auto tiltY = std::find(children.begin(), children.end(), "TiltYAngle");
    ASSERT_NE(tiltY, children.end());
    ASSERT_NE(tiltY + 1, children.end());
    EXPECT_EQ(*(tiltY + 1), "Type");
    RoConfigTest::Document out(std::string("<") + rivetElement + "/>");
    ASSERT_EQ(RoSurfaceRivet_VWrite(rivet, out.xml, out.root), kOK);
    EXPECT_EQ(out.Text("Type"), "1");

    // The count's limit is tested after the caching: above 2 nothing is stored.
    sensor->configModified = kFALSE;
    EXPECT_EQ(RoSurfaceRivet_SetRefRegionCount(rivet, 3), kERROR_PARAMETER);
    EXPECT_EQ(RoSurfaceRivet_RefRegionCount(rivet), 0u);
    EXPECT_FALSE(sensor->configModified);
    EXPECT_EQ(RoSurfaceRivet_SetRefRegionCount(rivet, 2), kOK);
    EXPECT_EQ(RoSurfaceRivet_RefRegionCount(rivet), 2u);
    EXPECT_TRUE(sensor->configModified);

    sensor->SetState(RO_STATE_RUNNING);
    sensor->configModified = kFALSE;
    // The same 3 that was a parameter error above is now a state error: the state is tested before
    // the limit.
    EXPECT_EQ(RoSurfaceRivet_SetRefRegionCount(rivet, 3), kERROR_STATE);
    EXPECT_EQ(RoSurfaceRivet_SetNominalRadius(rivet, 5), kERROR_STATE);
    EXPECT_EQ(RoSurfaceRivet_EnableAutoTilt(rivet, kFALSE), kERROR_STATE);
    EXPECT_EQ(RoSurfaceRivet_NominalRadius(rivet), 10.0);
    EXPECT_FALSE(sensor->configModified);
}

TEST_F(SurfaceRivet, OperationsRefuseAToolOfAnotherClass)
{
    // The rivet's own region is a real object of the wrong class, so the calls get past a null
    // test and are stopped by the class check. Each of the three records one failure, and the
    // count, which has no status to return, answers 0.
    RoMeasurement handle = kNULL;
    EXPECT_EQ(RoSurfaceRivet_AddMeasurement(RoSurfaceRivet_Region(rivet), RO_MEASUREMENT_SURFACE_RIVET_X, &handle),
              kERROR_PARAMETER);
    EXPECT_EQ(RoSurfaceRivet_RemoveMeasurement(RoSurfaceRivet_Region(rivet), 0), kERROR_PARAMETER);
    EXPECT_EQ(RoSurfaceRivet_MeasurementCount(RoSurfaceRivet_Region(rivet)), 0u);
    EXPECT_EQ(handle, kNULL);
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 3u);
}
