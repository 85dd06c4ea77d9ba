// The setup's layout, bound as a top-level element of the fake sensor's configuration.
#include "RoConfigFixture.h"

#include <RoRer/Config/RoLayout.h>

#include <memory>

using RoConfigTest::Document;
using RoConfigTest::Edited;

namespace
{
// The values are chosen to tell cases apart. The X count of 3000000000 is above 2147483647, so it
// fits an unsigned 32-bit number but not a signed one. "Rows", "LayoutNote" and the "note"
// attribute are there to show what the merge brings back and what it does not.
const char* const layoutConfig = R"(<Configuration version="101">
  <Layout note="n">
    <XSpacingCount>3000000000</XSpacingCount>
    <YSpacingCount>8</YSpacingCount>
    <TransformedDataRegion><X>-40.5</X><Y>-10</Y><Z>100</Z><Width>81</Width><Length>20</Length><Height>50</Height>
    </TransformedDataRegion>
    <Grid><ColumnCount value="2">3</ColumnCount><Rows>4</Rows></Grid>
    <Orientation>1</Orientation>
    <MultiplexBuddyEnabled>1</MultiplexBuddyEnabled>
    <MultiplexSingleEnabled>1</MultiplexSingleEnabled>
    <MultiplexSingleDelay>12.5</MultiplexSingleDelay>
    <MultiplexSingleExposureDuration>33.25</MultiplexSingleExposureDuration>
    <MultiplexSinglePeriod min="200">500</MultiplexSinglePeriod>
    <LayoutNote a="1"/>
  </Layout>
  <Replay/>
</Configuration>)";

// Uses a sensor and assembly of its own instead of the common fixture, with a single layout bound
// to the "Layout" element.
class RoLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(RoConfigTestAssembly::Construct(&assembly), kOK);
        sensor.Config().Load(layoutConfig);
        ASSERT_EQ(RoLayout_Construct(&layout, sensor.Handle(), kNULL), kOK);
        // Binding must come before RoSensor_CacheConfig, as that read is what hands the element to
        // RoLayout_Read and gives the layout its first values.
        sensor.Bind("Layout", layout, RoLayout_Read, RoLayout_Write);
        ASSERT_EQ(RoSensor_CacheConfig(sensor.Handle()), kOK);
    }
    void TearDown() override
    {
        // The layout goes first, while the assembly that supplies its type still exists.
        EXPECT_EQ(kObject_Destroy(layout), kOK);
        EXPECT_EQ(kObject_Destroy(assembly), kOK);
    }
    // Gives the fields directly. The getters can start a write and a read of the configuration,
    // which would replace the values a test wants to look at.
    RoLayoutClass* Obj() { return xRoLayout_CastRaw(layout); }
    // Reads the document's "Layout"; the document lives until the next read (the object borrows it).
    kStatus Read(const std::string& text)
    {
        doc = std::make_unique<Document>(text);
        // This call bypasses the sensor, so the layout keeps whatever a failed read had stored and
        // no sensor read follows to cover it up.
        return RoLayout_Read(layout, doc->xml, doc->Item("Layout"));
    }

    kAssembly assembly = kNULL;
    RoFakeSensor sensor;
    RoLayout layout = kNULL;
    // TearDown destroys the layout before this member goes, so the layout never outlives the
    // document it borrows.
    std::unique_ptr<Document> doc;
};

// Lists the direct children in document order and does not descend, so nested elements need a call
// with their own path.
std::vector<std::string> ChildNames(const Document& doc, const char* path)
{
    std::vector<std::string> names;
    kXmlItem item = doc.Item(path);
    for (kXmlItem child = kXml_FirstChild(doc.xml, item); child; child = kXml_NextSibling(doc.xml, child))
        names.emplace_back(kXml_ItemName(doc.xml, child));
    return names;
}
} // namespace

TEST_F(RoLayoutTest, ReadsTheElement)
{
    EXPECT_EQ(RoLayout_Orientation(layout), RO_ORIENTATION_OPPOSITE);
    EXPECT_TRUE(RoLayout_MultiplexBuddyEnabled(layout));
    EXPECT_EQ(RoLayout_MultiplexSingleDelay(layout), 12.5);
    // The period comes from the element's text and its minimum from the "min" attribute of the
    // same element.
    EXPECT_EQ(RoLayout_MultiplexSinglePeriod(layout), 500);
    EXPECT_EQ(RoLayout_MultiplexSinglePeriodMin(layout), 200);
    EXPECT_EQ(RoLayout_MultiplexSingleExposureDuration(layout), 33.25);
    EXPECT_EQ(RoLayout_XSpacingCount(layout), 3000000000.0) << "the unsigned count";
    EXPECT_EQ(RoLayout_YSpacingCount(layout), 8);
    EXPECT_EQ(RoLayout_TransformedDataRegionX(layout), -40.5);
    EXPECT_EQ(RoLayout_TransformedDataRegionHeight(layout), 50);
    // In <ColumnCount value="2">3</ColumnCount> the text 3 is the value that is set and the
    // attribute 2 is the system value.
    EXPECT_EQ(RoLayout_GridColumnCount(layout), 3u);
    EXPECT_EQ(RoLayout_GridColumnCountSystemValue(layout), 2u);
}

TEST_F(RoLayoutTest, AMissingRequiredChildFailsAfterCountsRegionAndGridWereStored)
{
    std::string text = Edited(layoutConfig, "<Orientation>1</Orientation>", "");
    // Each number is changed from what SetUp read, so a field that holds the new number must have
    // been stored by this failing read.
    text = Edited(text, "<YSpacingCount>8", "<YSpacingCount>9");
    text = Edited(text, "<Height>50", "<Height>51");
    text = Edited(text, R"(value="2">3<)", R"(value="5">6<)");
    // SetUp read the orientation as opposite. Giving the field another value shows that the
    // failing read neither changes nor resets it.
    Obj()->orientation = RO_ORIENTATION_REVERSE;

    // A failed read is not undone: the fields stored before the missing child keep their new
    // values, so after a failure the layout holds a mix of both documents.
    EXPECT_FALSE(kSuccess(Read(text)));
    EXPECT_EQ(Obj()->ySpacingCount, 9u);
    EXPECT_EQ(Obj()->transformedDataRegion.height, 51);
    EXPECT_EQ(Obj()->gridColumnCount.value, 6u);
    EXPECT_EQ(Obj()->gridColumnCount.systemValue, 5u);
    EXPECT_EQ(Obj()->orientation, RO_ORIENTATION_REVERSE) << "not reached";
}

TEST_F(RoLayoutTest, OptionalPartsKeepWhatTheyHeld)
{
    // With both elements gone the read still succeeds, and the values expected below are the ones
    // SetUp read.
    std::string text = Edited(layoutConfig, R"(<MultiplexSinglePeriod min="200">500</MultiplexSinglePeriod>)", "");
    ASSERT_EQ(Read(Edited(text, R"(<Grid><ColumnCount value="2">3</ColumnCount><Rows>4</Rows></Grid>)", "")), kOK);
    EXPECT_EQ(Obj()->multiplexSinglePeriod, 500);
    EXPECT_EQ(Obj()->multiplexSinglePeriodMin, 200);
    EXPECT_EQ(Obj()->gridColumnCount.value, 3u);
    EXPECT_EQ(Obj()->gridColumnCount.systemValue, 2u);

    ASSERT_EQ(Read(Edited(layoutConfig, R"(<ColumnCount value="2">3)", "<ColumnCount>7")), kOK);
    EXPECT_EQ(Obj()->gridColumnCount.value, 7u);
    EXPECT_EQ(Obj()->gridColumnCount.systemValue, 2u) << "no \"value\": the system value stays";

    // The period may be missing as a whole, but once it is present its "min" attribute is
    // required.
    EXPECT_FALSE(kSuccess(Read(Edited(layoutConfig, R"( min="200")", "")))) << "a period needs its minimum";
}

// The written children first, then what only the merge brings back, in read order; one level deep.
TEST_F(RoLayoutTest, TheWriteListsTheWrittenChildrenThenTheReadOnesInReadOrder)
{
    // Nothing has changed since SetUp, so the configuration is marked by hand to give the flush
    // something to write.
    ASSERT_EQ(RoSensor_SetConfigModified(sensor.Handle()), kOK);
    ASSERT_EQ(RoSensor_FlushConfig(sensor.Handle()), kOK);
    Document stored(sensor.Config().Text());

    // The model writes the names up to "Grid". The last five are taken from the sensor's document,
    // in the order they have there.
    const std::vector<std::string> expected = {
        "Orientation",   "MultiplexBuddyEnabled", "MultiplexSingleEnabled", "MultiplexSingleDelay",
        "MultiplexSinglePeriod", "Grid", "XSpacingCount", "YSpacingCount", "TransformedDataRegion",
        "MultiplexSingleExposureDuration", "LayoutNote"};
    EXPECT_EQ(ChildNames(stored, "Layout"), expected);
    EXPECT_EQ(stored.Attr("Layout", "note"), "n");
    EXPECT_EQ(stored.Text("Layout/XSpacingCount"), "3000000000");
    // "Grid" was written by the model, so its content is taken as it stands. The sensor's "Rows"
    // is a level too deep to be brought back.
    EXPECT_EQ(ChildNames(stored, "Layout/Grid"), std::vector<std::string>{"ColumnCount"});
}

TEST_F(RoLayoutTest, TheWrittenPeriodAndGridCarryOnlyTheirValues)
{
    // The layout is written into a document of its own and not through the sensor, because the
    // sensor would add its attributes and the merge would bring back old elements.
    kXml xml = kNULL;
    kXmlItem item = kNULL;
    std::string text;
    ASSERT_EQ(kXml_Construct(&xml, kNULL), kOK);
    ASSERT_EQ(kXml_AddItem(xml, kNULL, "Layout", &item), kOK);
    ASSERT_EQ(RoLayout_Write(layout, xml, item), kOK);
    ASSERT_EQ(RoConfigSimulator::ToText(xml, text), kOK);
    // The text is already a separate copy, so the document can be destroyed before that text is
    // parsed again.
    kObject_Destroy(xml);
    Document written(text);

    EXPECT_EQ(written.Text("MultiplexSinglePeriod"), "500");
    EXPECT_EQ(written.Attr("MultiplexSinglePeriod", "min"), "<none>");
    EXPECT_EQ(written.Text("Grid/ColumnCount"), "3");
    EXPECT_EQ(written.Attr("Grid/ColumnCount", "value"), "<none>");
    EXPECT_EQ(written.Item("Grid/Rows"), kNULL);
}

// The computed values are read after a write and a read, even with nothing pending; the others only sync.
TEST_F(RoLayoutTest, AModifiedFirstGetterWritesAndReadsOnceEvenWithNothingPending)
{
    // A copy of the counters, taken because the read in SetUp has already been counted. The checks
    // below look at the differences.
    const RoFakeSensor::Counters before = sensor.Count();
    // This getter only syncs, and with nothing pending that causes no traffic.
    EXPECT_EQ(RoLayout_Orientation(layout), RO_ORIENTATION_OPPOSITE);
    EXPECT_EQ(sensor.Count().configWrites, before.configWrites);
    EXPECT_EQ(sensor.Count().configReads, before.configReads);

    // This getter marks the configuration modified before it syncs, so it costs one write and one
    // read even though no setter ran.
    EXPECT_EQ(RoLayout_TransformedDataRegionWidth(layout), 81);
    EXPECT_EQ(sensor.Count().configWrites, before.configWrites + 1);
    EXPECT_EQ(sensor.Count().configReads, before.configReads + 1);
    EXPECT_FALSE(sensor.configModified);
}

// On a sensor that is not configurable the write is refused, the held value comes back and the configuration
// stays marked modified (kept: clients rely on it; the values come with the next write that goes through).
TEST_F(RoLayoutTest, AModifiedFirstGetterOnASensorThatIsNotConfigurableLeavesTheMark)
{
    sensor.SetState(RO_STATE_RUNNING);

    // The getter sets the mark itself, and the refused write leaves it there. The 3 returned is
    // the value from the read in SetUp.
    EXPECT_EQ(RoLayout_GridColumnCount(layout), 3u);
    EXPECT_TRUE(sensor.configModified);
    EXPECT_EQ(sensor.Count().configWrites, 0);
}

TEST_F(RoLayoutTest, SettersCheckTheStateButNoValue)
{
    // The minimum read in SetUp is 200, yet 100 is accepted and stored.
    EXPECT_EQ(RoLayout_SetMultiplexSinglePeriod(layout, 100), kOK) << "below the minimum: the caller's check";
    EXPECT_EQ(RoLayout_SetGridColumnCount(layout, 9), kOK);
    // This getter sends the pending changes to the sensor, so it has to come before the two checks
    // of the sensor's text.
    EXPECT_EQ(RoLayout_MultiplexSinglePeriod(layout), 100);
    EXPECT_EQ(Document(sensor.Config().Text()).Text("Layout/Grid/ColumnCount"), "9");
    EXPECT_EQ(Document(sensor.Config().Text()).Attr("Layout/MultiplexSinglePeriod", "min"), "200")
        << "the sensor gives its minimum back";

    sensor.SetState(RO_STATE_RUNNING);
    // A refused setter returns before it touches the field or the mark. The getter above had
    // already cleared the mark, so the last check can tell.
    EXPECT_EQ(RoLayout_SetOrientation(layout, RO_ORIENTATION_REVERSE), kERROR_STATE);
    EXPECT_EQ(RoLayout_EnableMultiplexBuddy(layout, kFALSE), kERROR_STATE);
    EXPECT_EQ(Obj()->orientation, RO_ORIENTATION_OPPOSITE);
    EXPECT_FALSE(sensor.configModified);
}
