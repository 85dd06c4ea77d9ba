// The part detection element, bound as a top-level element of the fake sensor's configuration.
#include "RoConfigFixture.h"

#include <RoRer/Config/RoPartDetection.h>

#include <cfloat>
#include <cmath>

using RoConfigTest::Document;
using RoConfigTest::Edited;

namespace
{
// Text and "value" differ where both exist, 1 against 0 for "Enabled" and 1.5 against 2 for
// "Threshold", so a test notices if the setting and the system value are mixed up. "GapLength" has
// a minimum of 1, which a field left at 0 could not imitate.
const char* const detectionConfig = R"(<Configuration version="101">
  <PartDetection note="n">
    <Enabled used="1" value="0">1</Enabled>
    <Threshold min="-10" max="10" value="2">1.5</Threshold>
    <ThresholdDirection>1</ThresholdDirection>
    <IncludeSinglePointsEnabled used="1">0</IncludeSinglePointsEnabled>
    <GapWidth used="1" min="0" max="50">5</GapWidth>
    <GapLength used="1" min="1" max="60">6</GapLength>
    <PaddingWidth used="1" min="0" max="20">2</PaddingWidth>
    <PaddingLength used="1" min="0" max="20">3</PaddingLength>
    <MinLength used="1" min="0" max="500">10</MinLength>
    <MaxLength used="1" min="0" max="5000">400</MaxLength>
    <MinArea used="1" min="0" max="1000">25</MinArea>
    <FrameOfReference used="1">1</FrameOfReference>
    <EdgeFiltering used="1">
      <Enabled>1</Enabled>
      <PreserveInteriorEnabled>1</PreserveInteriorEnabled>
      <ElementLength min="0" max="10">4</ElementLength>
      <ElementWidth min="0" max="10">3</ElementWidth>
    </EdgeFiltering>
    <DetectionNote a="1"/>
  </PartDetection>
  <Replay/>
</Configuration>)";

// The element is tested in two ways: through the fake sensor it is bound to, which reads and
// writes it when getters and setters synchronise, and directly through ReadEdited and Written,
// which leave the sensor's configuration out.
class RoPartDetectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(RoConfigTestAssembly::Construct(&assembly), kOK);
        sensor.Config().Load(detectionConfig);
        ASSERT_EQ(RoPartDetection_Construct(&detection, sensor.Handle(), kNULL), kOK);
        // Binding tells the sensor which functions read and write the element but does not read it
        // yet. The construction test depends on that, as it looks at the fields before any read.
        sensor.Bind("PartDetection", detection, RoPartDetection_Read, RoPartDetection_Write);
    }
    void TearDown() override
    {
        // The detection goes before the assembly and while the sensor, a member of the test
        // object, still exists.
        EXPECT_EQ(kObject_Destroy(detection), kOK);
        EXPECT_EQ(kObject_Destroy(assembly), kOK);
    }
    // Gives the fields without a getter call, so looking at them or changing them starts no
    // synchronisation.
    RoPartDetectionClass* Obj() { return xRoPartDetection_CastRaw(detection); }

    // Reads the element from the configuration with `from` replaced by `to` (the document kept by the test).
    kStatus ReadEdited(const std::string& from, const std::string& to)
    {
        // Kept in a member because a write after the read takes the unknown parts, such as
        // "DetectionNote", from this document.
        read = std::make_unique<Document>(Edited(detectionConfig, from, to));
        return RoPartDetection_Read(detection, read->xml, read->Item("PartDetection"));
    }

    // Writes into a document of its own and gives back its text, so nothing refers to the XML once
    // it is destroyed. The checks are EXPECT and not ASSERT because the fatal kind cannot be used
    // in a function that returns a value.
    std::string Written()
    {
        kXml xml = kNULL;
        kXmlItem item = kNULL;
        std::string text;
        EXPECT_EQ(kXml_Construct(&xml, kNULL), kOK);
        EXPECT_EQ(kXml_AddItem(xml, kNULL, "PartDetection", &item), kOK);
        EXPECT_EQ(RoPartDetection_Write(detection, xml, item), kOK);
        EXPECT_EQ(RoConfigSimulator::ToText(xml, text), kOK);
        kObject_Destroy(xml);
        return text;
    }

    kAssembly assembly = kNULL;
    RoFakeSensor sensor;
    RoPartDetection detection = kNULL;
    std::unique_ptr<Document> read;
};
} // namespace

TEST_F(RoPartDetectionTest, ConstructionIncludesSinglePointsAndLeavesTheRestZero)
{
    // The copy has the one non-zero field cleared and is then compared with a zeroed object. The
    // comparison starts at "enabled", since the part of the object before that field is not
    // expected to be zero.
    RoPartDetectionClass expected = *Obj();
    expected.includeSinglePoints = kFALSE;
    RoPartDetectionClass zero;
    memset((void*)&zero, 0, sizeof(zero));

    EXPECT_TRUE(Obj()->includeSinglePoints);
    EXPECT_EQ(memcmp((const kByte*)&expected + offsetof(RoPartDetectionClass, enabled),
                     (const kByte*)&zero + offsetof(RoPartDetectionClass, enabled),
                     sizeof(RoPartDetectionClass) - offsetof(RoPartDetectionClass, enabled)),
              0);
    // The configuration now has no "PartDetection", so the setters below cannot pick up limits
    // from it and meet those of construction.
    sensor.Config().Load("<Configuration version=\"101\"><Replay/></Configuration>");
    EXPECT_EQ(RoPartDetection_SetThreshold(detection, 0.5), kERROR_PARAMETER) << "limits 0 and 0";
    EXPECT_EQ(RoPartDetection_SetThreshold(detection, 0), kOK);
}

TEST_F(RoPartDetectionTest, ReadsEveryElement)
{
    EXPECT_TRUE(RoPartDetection_PartDetectionEnabled(detection));
    EXPECT_TRUE(RoPartDetection_EnablePartDetectionUsed(detection));
    // The text of "Enabled" is 1 and its "value" is 0, so this false and the true above come from
    // two different places in one element.
    EXPECT_FALSE(RoPartDetection_PartDetectionEnabledSystemValue(detection));
    EXPECT_EQ(RoPartDetection_Threshold(detection), 1.5);
    EXPECT_EQ(Obj()->threshold.systemValue, 2);
    EXPECT_EQ(RoPartDetection_ThresholdDirection(detection), RO_PART_HEIGHT_THRESHOLD_DIRECTION_BELOW);
    // Construction sets this field to true, so false can only have come from the document.
    EXPECT_FALSE(RoPartDetection_IncludeSinglePoints(detection));
    EXPECT_EQ(RoPartDetection_GapLengthLimitMax(detection), 60);
    EXPECT_EQ(RoPartDetection_MinAreaUsed(detection), kTRUE);
    EXPECT_EQ(RoPartDetection_FrameOfReference(detection), RO_PART_FRAME_OF_REFERENCE_TYPE_PART);
    EXPECT_TRUE(RoPartDetection_EdgeFilterUsed(detection));
    EXPECT_EQ(RoPartDetection_EdgeFilterLength(detection), 4);
    EXPECT_EQ(RoPartDetection_EdgeFilterWidthLimitMax(detection), 10);
    EXPECT_TRUE(RoPartDetection_EdgeFilterAnteriorPreservationEnabled(detection));
}

// Limits held, both included; a NaN is refused.
TEST_F(RoPartDetectionTest, RangeSettersHoldToTheLimits)
{
    // Both ends, -10 and 10, are accepted, and a value just past either end is refused, as is a
    // NaN, for which each ordered comparison is false.
    const std::pair<k64f, kStatus> cases[] = {
        {-10, kOK}, {10, kOK}, {10.5, kERROR_PARAMETER}, {-11, kERROR_PARAMETER}, {std::nan(""), kERROR_PARAMETER}};

    for (auto [value, expected] : cases)
        EXPECT_EQ(RoPartDetection_SetThreshold(detection, value), expected) << value;
    EXPECT_EQ(RoPartDetection_SetMinArea(detection, 1000), kOK);
    EXPECT_EQ(RoPartDetection_SetEdgeFilterWidth(detection, 11), kERROR_PARAMETER);
}

// Each case: the text replaced and the read's status.
TEST_F(RoPartDetectionTest, ReadEdgeCases)
{
    // "used" is required on "MinLength" and "Enabled" but optional on "GapWidth". A missing
    // container, "EdgeFiltering", gives kERROR, where a missing value or attribute gives
    // kERROR_NOT_FOUND.
    const struct
    {
        const char* from;
        const char* to;
        kStatus expected;
    } cases[] = {
        {"<MinLength used=\"1\"", "<MinLength", kERROR_NOT_FOUND},
        {"<GapWidth used=\"1\"", "<GapWidth", kOK},
        {"<EdgeFiltering used=\"1\">", "<EdgeFilteringGone>", kERROR},
        {"<Enabled used=\"1\" value=\"0\">", "<Enabled value=\"0\">", kERROR_NOT_FOUND},
        {"<ThresholdDirection>1</ThresholdDirection>", "", kERROR_NOT_FOUND},
    };

    for (const auto& c : cases)
    {
        std::string to = c.to;
        std::string text = Edited(detectionConfig, c.from, to);
        // This is the one case that renames an opening tag, so the closing tag has to follow for
        // the text to stay well-formed.
        if (to == "<EdgeFilteringGone>")
            text = Edited(text, "</EdgeFiltering>", "</EdgeFilteringGone>");
        read = std::make_unique<Document>(text);
        EXPECT_EQ(RoPartDetection_Read(detection, read->xml, read->Item("PartDetection")), c.expected) << c.from;
    }
    // Set by hand so that the false below proves that the read stores it. Had the read left the
    // field alone, it would still be true.
    Obj()->gapWidthUsed = kTRUE;
    ASSERT_EQ(ReadEdited("<GapWidth used=\"1\"", "<GapWidth"), kOK);
    EXPECT_FALSE(Obj()->gapWidthUsed) << "no \"used\" on \"GapWidth\": false";
}

TEST_F(RoPartDetectionTest, AnAbsentOptionalElementKeepsItsFields)
{
    ASSERT_EQ(ReadEdited("<GapWidth used=\"1\" min=\"0\" max=\"50\">5</GapWidth>", ""), kOK);
    // The value 7 occurs neither in the document nor after construction, so finding it after the
    // second read shows that an absent "GapWidth" is skipped and not reset.
    Obj()->gapWidth.value = 7;
    ASSERT_EQ(ReadEdited("<GapWidth used=\"1\" min=\"0\" max=\"50\">5</GapWidth>", ""), kOK);
    EXPECT_EQ(Obj()->gapWidth.value, 7);
    EXPECT_FALSE(Obj()->gapWidthUsed) << "as construction left it";
}

TEST_F(RoPartDetectionTest, AThresholdWithoutValueHasNoSystemValueAndWritesNone)
{
    ASSERT_EQ(ReadEdited("<Threshold min=\"-10\" max=\"10\" value=\"2\">", "<Threshold min=\"-10\" max=\"10\">"), kOK);
    // -DBL_MAX marks a threshold without a system value, because 0 could be a real one. The write
    // recognises the mark and leaves the attribute out.
    EXPECT_EQ(Obj()->threshold.systemValue, -DBL_MAX);

    Document written(Written());
    EXPECT_EQ(written.Attr("Threshold", "value"), "<none>");
    // The threshold writes its limits back, which the current and the pulse width of the outputs
    // do not.
    EXPECT_EQ(written.Attr("Threshold", "max"), "10");
}

TEST_F(RoPartDetectionTest, TheWriteGivesEveryElementThenWhatItDoesNotKnow)
{
    // Adds an attribute the element does not know, one level below "PartDetection", to see how
    // deep the merge goes.
    ASSERT_EQ(ReadEdited("<Enabled used", "<Enabled extra=\"e\" used"), kOK);
    Document written(Written());
    std::vector<std::string> names;
    for (kXmlItem child = kXml_FirstChild(written.xml, written.root); child;
         child = kXml_NextSibling(written.xml, child))
        names.emplace_back(kXml_ItemName(written.xml, child));

    // Known children come in a fixed order and the unknown "DetectionNote" last, although the
    // write builds a new element.
    EXPECT_EQ(names, (std::vector<std::string>{"Enabled", "Threshold", "ThresholdDirection",
                                               "IncludeSinglePointsEnabled", "GapWidth", "GapLength", "PaddingWidth",
                                               "PaddingLength", "MinLength", "MaxLength", "MinArea",
                                               "FrameOfReference", "EdgeFiltering", "DetectionNote"}));
    // Unknown attributes are carried over on the element itself but not on its known children, so
    // "note" stays and "extra" is lost.
    EXPECT_EQ(written.Attr(kNULL, "note"), "n");
    EXPECT_EQ(written.Attr("Enabled", "used"), "<none>");
    EXPECT_EQ(written.Attr("Enabled", "extra"), "<none>") << "one level deep";
    EXPECT_EQ(written.Attr("GapWidth", "used"), "<none>");
    EXPECT_EQ(written.Text("EdgeFiltering/ElementWidth"), "3");
}

// GapLengthLimitMin reads the held minimum; the switch setters sync before their state test.
TEST_F(RoPartDetectionTest, SynchronisationOfTheLimitAndTheSwitches)
{
    // Leaves a change that is held in the object and not yet written; the counts below follow when
    // it reaches the configuration.
    ASSERT_EQ(RoPartDetection_SetGapLength(detection, 60), kOK);
    ASSERT_TRUE(sensor.configModified);
    const int writes = sensor.Count().configWrites;

    // A getter that synchronised would write the pending change, raise the count and clear the
    // flag.
    EXPECT_EQ(RoPartDetection_GapLengthLimitMin(detection), 1);
    EXPECT_EQ(sensor.Count().configWrites, writes) << "no sync";
    EXPECT_TRUE(sensor.configModified);

    sensor.SetState(RO_STATE_RUNNING);
    // The change stays pending through this refusal, as the next write shows.
    EXPECT_EQ(RoPartDetection_EnableEdgeFilter(detection, kFALSE), kERROR_STATE);
    EXPECT_EQ(sensor.Count().configWrites, writes) << "a sync is no write while running";
    sensor.SetState(RO_STATE_READY);
    EXPECT_EQ(RoPartDetection_EnablePartDetection(detection, kFALSE), kOK);
    // The count rises by one and not by two: the setter's sync writes the gap length, and the
    // switch it then changes waits for a later sync.
    EXPECT_EQ(sensor.Count().configWrites, writes + 1) << "the pending change written by the first sync";
    EXPECT_EQ(Document(sensor.Config().Text()).Text("PartDetection/GapLength"), "60");
}
