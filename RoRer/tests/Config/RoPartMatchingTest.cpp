// The part matching element, bound as a top-level element of the fake sensor's configuration.
#include "RoConfigFixture.h"

#include <RoRer/Config/RoPartMatching.h>

#include <cstring>

using RoConfigTest::Document;
using RoConfigTest::Edited;

namespace
{
// The limits of width, length, major and minor are all different, so a value read into the wrong
// field shows up in the comparison.
const char* const matchingConfig = R"(<Configuration version="101">
  <PartMatching>
    <Enabled used="1">1</Enabled>
    <MatchAlgo>1</MatchAlgo>
    <Edge><ModelName>Bracket</ModelName><Acceptance><Quality><Min>55</Min></Quality></Acceptance></Edge>
    <BoundingBox>
      <ZAngle>12.5</ZAngle>
      <Acceptance><Width><Min>10</Min><Max>20</Max></Width><Length><Min>30</Min><Max>40</Max></Length></Acceptance>
      <AsymmetryDetectionType>1</AsymmetryDetectionType>
    </BoundingBox>
    <Ellipse>
      <ZAngle>-5</ZAngle>
      <Acceptance><Major><Min>15</Min><Max>25</Max></Major><Minor><Min>5</Min><Max>9.5</Max></Minor></Acceptance>
      <AsymmetryDetectionType>2</AsymmetryDetectionType>
    </Ellipse>
    <MatchingNote/>
  </PartMatching>
  <Replay/>
</Configuration>)";

// Works like the part detection test: the element is bound to the fake sensor, and ReadEdited
// reads a changed document without going through it.
class RoPartMatchingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(RoConfigTestAssembly::Construct(&assembly), kOK);
        sensor.Config().Load(matchingConfig);
        ASSERT_EQ(RoPartMatching_Construct(&matching, sensor.Handle(), kNULL), kOK);
        // From here on a getter or setter can have the sensor read the element; until the first
        // such call the object holds the values of construction.
        sensor.Bind("PartMatching", matching, RoPartMatching_Read, RoPartMatching_Write);
    }
    void TearDown() override
    {
        // The matching object is destroyed before the assembly, with the sensor still alive.
        EXPECT_EQ(kObject_Destroy(matching), kOK);
        EXPECT_EQ(kObject_Destroy(assembly), kOK);
    }
    RoPartMatchingClass* Obj() { return xRoPartMatching_CastRaw(matching); }

    kStatus ReadEdited(const std::string& from, const std::string& to)
    {
        // The document stays in a member, so the element last read remains valid after the
        // function returns, until the next call replaces it.
        read = std::make_unique<Document>(Edited(matchingConfig, from, to));
        return RoPartMatching_Read(matching, read->xml, read->Item("PartMatching"));
    }

    kAssembly assembly = kNULL;
    RoFakeSensor sensor;
    RoPartMatching matching = kNULL;
    std::unique_ptr<Document> read;
};
} // namespace

TEST_F(RoPartMatchingTest, ReadsTheThreeAlgorithms)
{
    EXPECT_TRUE(RoPartMatching_PartMatchingEnabled(matching));
    EXPECT_TRUE(RoPartMatching_EnablePartMatchingUsed(matching));
    // "MatchAlgo" is 1, the bounding box. The settings of the other two algorithms are read all
    // the same, as the edge and ellipse checks show.
    EXPECT_EQ(RoParthMatching_Algorithm(matching), RO_PART_MATCH_ALGORITHM_BOUNDING_BOX);
    EXPECT_STREQ(RoPartMatching_EdgeModelName(matching), "Bracket");
    EXPECT_EQ(RoPartMatching_EdgeQualityDecisionMin(matching), 55);
    EXPECT_EQ(RoPartMatching_BoundingBoxLengthMax(matching), 40);
    EXPECT_EQ(RoPartMatching_BoundingBoxAsymmetryDetectionType(matching), RO_BOX_ASYMMETRY_TYPE_ALONG_LENGTH_AXIS);
    EXPECT_EQ(RoPartMatching_EllipseMinorMax(matching), 9.5);
    EXPECT_EQ(RoPartMatching_EllipseZAngle(matching), -5);
}

// Each missing container fails with kERROR_PARAMETER after the fields before it were read.
TEST_F(RoPartMatchingTest, AMissingContainerFailsAfterTheFieldsBeforeIt)
{
    // One container is taken from each algorithm: "Quality" from the edge, "Width" from the box
    // and "Minor" from the ellipse.
    const std::pair<const char*, const char*> cases[] = {
        {"<Quality><Min>55</Min></Quality>", ""},
        {"<Width><Min>10</Min><Max>20</Max></Width>", ""},
        {"<Minor><Min>5</Min><Max>9.5</Max></Minor>", ""},
    };
    for (auto [from, to] : cases)
        EXPECT_EQ(ReadEdited(from, to), kERROR_PARAMETER) << from;

    const std::string ellipse = matchingConfig;
    const size_t start = ellipse.find("<Ellipse>");
    // find gives the start of the closing tag, so its length is added to make the cut include it.
    // Otherwise a stray "</Ellipse>" would break the XML.
    const size_t end = ellipse.find("</Ellipse>") + strlen("</Ellipse>");
    ASSERT_EQ(ReadEdited(ellipse.substr(start, end - start), ""), kERROR_PARAMETER);
    // The ellipse is read last of the three, so the edge and the box hold the document's values
    // although the read as a whole failed.
    EXPECT_EQ(Obj()->edge.qualityDecisionMin, 55);
    EXPECT_EQ(Obj()->boundingBox.lengthMin, 30);
    EXPECT_EQ(Obj()->boundingBox.asymDetectType, 1);
    // A missing attribute gives another status than a missing container.
    EXPECT_EQ(ReadEdited("<Enabled used=\"1\">", "<Enabled>"), kERROR_NOT_FOUND);
}

TEST_F(RoPartMatchingTest, ABoxWithoutItsOptionalValuesKeepsThem)
{
    // Both values differ from those in the document, 3 against 12.5 and the width axis against the
    // length axis, so keeping them cannot be confused with reading them.
    Obj()->boundingBox.zAngle = 3;
    Obj()->boundingBox.asymDetectType = RO_BOX_ASYMMETRY_TYPE_ALONG_WIDTH_AXIS;
    const std::string text = Edited(Edited(matchingConfig, "<ZAngle>12.5</ZAngle>", ""),
                                    "<AsymmetryDetectionType>1</AsymmetryDetectionType>", "");
    read = std::make_unique<Document>(text);

    ASSERT_EQ(RoPartMatching_Read(matching, read->xml, read->Item("PartMatching")), kOK);
    EXPECT_EQ(Obj()->boundingBox.zAngle, 3);
    EXPECT_EQ(Obj()->boundingBox.asymDetectType, RO_BOX_ASYMMETRY_TYPE_ALONG_WIDTH_AXIS);
    // The ellipse still has its own angle, which shows that the gaps in the box did not stop the
    // read and that the edit removed only the box's "ZAngle".
    EXPECT_EQ(Obj()->ellipse.zAngle, -5);
}

TEST_F(RoPartMatchingTest, TheQualityIsHeldTo0To100)
{
    // The accepted values come first, so the final 100 also shows that -0.1 and 100.1 were refused
    // without being stored or clamped.
    const std::pair<k64f, kStatus> cases[] = {
        {0, kOK}, {100, kOK}, {-0.1, kERROR_PARAMETER}, {100.1, kERROR_PARAMETER}};

    for (auto [value, expected] : cases)
        EXPECT_EQ(RoPartMatching_SetEdgeQualityDecisionMin(matching, value), expected) << value;
    EXPECT_EQ(Obj()->edge.qualityDecisionMin, 100);
}

TEST_F(RoPartMatchingTest, AModelNameThatDoesNotFitChangesNothing)
{
    // The getter brings in the configuration first, so that there is a name which the refused call
    // could have damaged.
    ASSERT_STREQ(RoPartMatching_EdgeModelName(matching), "Bracket");
    // 255 characters is the longest name accepted, 256 bytes with the terminating zero. The name
    // with one more is refused whole and not cut short.
    const std::string fits(255, 'm');

    EXPECT_EQ(RoPartMatching_SetEdgeModelName(matching, (fits + "x").c_str()), kERROR_INCOMPLETE);
    EXPECT_STREQ(Obj()->edge.modelName, "Bracket");
    // A refused name does not count as a change, so it causes no later write.
    EXPECT_FALSE(sensor.configModified);
    EXPECT_EQ(RoPartMatching_SetEdgeModelName(matching, fits.c_str()), kOK);
    EXPECT_EQ(RoPartMatching_EdgeModelName(matching), fits);
}

// Minima may exceed maxima; all three algorithms written, minima first; "used" of "Enabled" not carried back.
TEST_F(RoPartMatchingTest, TheWriteGivesEverySettingAsStored)
{
    // The maximum of the width is 20, so 99 makes a range that no width can meet. The setter takes
    // it, as it does not compare the two ends.
    ASSERT_EQ(RoPartMatching_SetBoundingBoxWidthMin(matching, 99), kOK);
    ASSERT_EQ(RoPartMatching_SetEllipseAsymmetryDetectionType(matching, RO_ELLIPSE_ASYMMETRY_TYPE_ALONG_MINOR_AXIS),
              kOK);
    // The setters only change the object; the sync is what puts the values into the configuration
    // text examined below.
    ASSERT_EQ(RoSensor_SyncConfig(sensor.Handle()), kOK);
    Document stored(sensor.Config().Text());

    EXPECT_EQ(stored.Text("PartMatching/BoundingBox/Acceptance/Width/Min"), "99");
    EXPECT_EQ(stored.Text("PartMatching/Ellipse/AsymmetryDetectionType"), "2");
    kXmlItem width = stored.Item("PartMatching/BoundingBox/Acceptance/Width");
    // The order of the children matters here, so the first child is looked up instead of asking
    // for "Min" by name.
    EXPECT_STREQ(kXml_ItemName(stored.xml, kXml_FirstChild(stored.xml, width)), "Min");
    EXPECT_NE(stored.Item("PartMatching/MatchingNote"), kNULL);
    EXPECT_EQ(RoPartMatching_BoundingBoxWidthMin(matching), 99) << "read back";
    EXPECT_EQ(RoPartMatching_EllipseAsymmetryDetectionType(matching), RO_ELLIPSE_ASYMMETRY_TYPE_ALONG_MINOR_AXIS);
}

TEST_F(RoPartMatchingTest, SettersNeedTheReadyStateAndTheSwitchSyncsFirst)
{
    // Leaves a pending change that the switch setter will have to write before its own.
    ASSERT_EQ(RoPartMatching_SetAlgorithm(matching, RO_PART_MATCH_ALGORITHM_EDGE), kOK);
    const int writes = sensor.Count().configWrites;
    sensor.SetState(RO_STATE_RUNNING);

    EXPECT_EQ(RoPartMatching_SetEllipseMajorMax(matching, 1), kERROR_STATE);
    // The refused calls write nothing, which the count taken before them confirms further down.
    EXPECT_EQ(RoPartMatching_EnablePartMatching(matching, kFALSE), kERROR_STATE);
    sensor.SetState(RO_STATE_READY);
    EXPECT_EQ(RoPartMatching_EnablePartMatching(matching, kFALSE), kOK);
    // The one write is that of the algorithm chosen at the start, stored as "0". Switching the
    // matching off is itself still pending.
    EXPECT_EQ(sensor.Count().configWrites, writes + 1);
    EXPECT_EQ(Document(sensor.Config().Text()).Text("PartMatching/MatchAlgo"), "0");
}

TEST_F(RoPartMatchingTest, AModelNameRefusesControlCharactersXmlForbidsAndBytesThatAreNotUtf8)
{
    // XML 1.0 does not allow the character 0x01 even in escaped form, so a name with it could not
    // be stored in the configuration.
    EXPECT_EQ(RoPartMatching_SetEdgeModelName(matching, "Bracket\x01"), kERROR_PARAMETER);
    // The single byte E9 starts a three-byte sequence in UTF-8, and here the text ends right after
    // it.
    EXPECT_EQ(RoPartMatching_SetEdgeModelName(matching, "Caf\xE9"), kERROR_PARAMETER);
    EXPECT_STREQ(Obj()->edge.modelName, "Bracket");
    EXPECT_FALSE(sensor.configModified);
    // The same letter in valid UTF-8 takes the two bytes C3 A9 and is accepted, so the refusal
    // above concerns the encoding and not characters outside ASCII.
    EXPECT_EQ(RoPartMatching_SetEdgeModelName(matching, "Caf\u00E9"), kOK);
    EXPECT_STREQ(Obj()->edge.modelName, "Caf\xC3\xA9");
}
