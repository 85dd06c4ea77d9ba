// The profile generation element, bound as a top-level element of the fake sensor's configuration.
#include "RoConfigFixture.h"

#include <RoRer/Config/RoProfileGeneration.h>

#include <cmath>
#include <limits>

using RoConfigTest::Document;
using RoConfigTest::Edited;

namespace
{
// "Length" carries two numbers that are easily confused: its text, 50, is the setting, and its
// "value" attribute, 20, is held apart as the system value. The "note" attribute and the "Unknown"
// element are there for the merge; the element's settings do not include them.
const char* const generationConfig = R"(<Configuration version="101">
  <ProfileGeneration note="n">
    <Type>1</Type>
    <FixedLength>
      <StartTrigger>1</StartTrigger>
      <ExternalInputIndex options="0,1,2" used="1">1</ExternalInputIndex>
      <Length min="10" max="100" value="20">50</Length>
    </FixedLength>
    <VariableLength><MaxLength min="1" max="9">5</MaxLength></VariableLength>
    <Rotational><Circumference min="2" max="8">3</Circumference></Rotational>
    <Unknown a="1"/>
  </ProfileGeneration>
  <Replay/>
</Configuration>)";

// The profile is bound to the sensor's stored configuration, so the public getters read it on
// demand. Tests that need another document call read or write directly and then look at the fields
// through Obj().
class RoProfileGenerationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(RoConfigTestAssembly::Construct(&assembly), kOK);
        sensor.Config().Load(generationConfig);
        ASSERT_EQ(RoProfileGeneration_Construct(&profile, sensor.Handle(), kNULL), kOK);
        // Binding reads nothing yet. The first getter does, and a test that calls none sees the
        // element as it was constructed.
        sensor.Bind("ProfileGeneration", profile, RoProfileGeneration_Read, RoProfileGeneration_Write);
    }
    void TearDown() override
    {
        // The element goes first, as its class comes from the assembly.
        EXPECT_EQ(kObject_Destroy(profile), kOK);
        EXPECT_EQ(kObject_Destroy(assembly), kOK);
    }
    // Shows the held fields without a getter's sync, which could read the sensor's configuration
    // over what a direct read has just stored.
    RoProfileGenerationClass* Obj() { return xRoProfileGeneration_CastRaw(profile); }

    // Writes the element into a new document.
    std::string Written()
    {
        kXml xml = kNULL;
        kXmlItem item = kNULL;
        std::string text;
        EXPECT_EQ(kXml_Construct(&xml, kNULL), kOK);
        // The element is the root of the new document, so the paths used on the result start below
        // it, with "Type" or "FixedLength/Length".
        EXPECT_EQ(kXml_AddItem(xml, kNULL, "ProfileGeneration", &item), kOK);
        EXPECT_EQ(RoProfileGeneration_Write(profile, xml, item), kOK);
        EXPECT_EQ(RoConfigSimulator::ToText(xml, text), kOK);
        kObject_Destroy(xml);
        return text;
    }

    kAssembly assembly = kNULL;
    RoFakeSensor sensor;
    RoProfileGeneration profile = kNULL;
};
} // namespace

TEST_F(RoProfileGenerationTest, ReadsTheElement)
{
    // This first getter causes the read that the rest of the test relies on.
    EXPECT_EQ(RoProfileGeneration_GenerationType(profile), RO_PROFILE_GENERATION_TYPE_FIXED_LENGTH);
    EXPECT_EQ(RoProfileGenerationFixedLength_StartTrigger(profile), RO_PROFILE_GENERATION_START_TRIGGER_DIGITAL);
    EXPECT_EQ(RoProfileGenerationFixedLength_TriggerExternalInputIndex(profile), 1);
    EXPECT_TRUE(RoProfileGenerationFixedLength_TriggerExternalInputIndexUsed(profile));
    EXPECT_EQ(RoProfileGenerationFixedLength_TriggerExternalInputIndexOptionCount(profile), 3u);
    EXPECT_EQ(RoProfileGenerationFixedLength_Length(profile), 50);
    // Comes from the "value" attribute, while the 50 above is the element's text.
    EXPECT_EQ(Obj()->fixedLength.length.systemValue, 20);
    EXPECT_EQ(RoProfileGenerationVariableLength_MaxLengthLimitMax(profile), 9);
    EXPECT_EQ(RoProfileGenerationRotational_CircumferenceLimitMin(profile), 2);
}

TEST_F(RoProfileGenerationTest, AMissingContainerFailsWithErrorAfterWhatWasRead)
{
    for (const char* container : {"FixedLength", "VariableLength", "Rotational"})
    {
        SCOPED_TRACE(container);
        std::string text = generationConfig;
        const size_t from = text.find(std::string("<") + container + ">");
        // The closing tag is three characters longer than the name, for the two of "</" and the
        // ">". With "FixedLength" that is 11 + 3 = 14, so the erased range ends right behind the
        // tag.
        const size_t to = text.find(std::string("</") + container + ">") + strlen(container) + 3;
        Document doc(text.erase(from, to - from));
        // Differs from the file's type, so finding the fixed length type afterwards proves that
        // this read stored it before it failed at the container.
        Obj()->type = RO_PROFILE_GENERATION_TYPE_CONTINUOUS;

        EXPECT_EQ(RoProfileGeneration_Read(profile, doc.xml, doc.Item("ProfileGeneration")), kERROR);
        EXPECT_EQ(Obj()->type, RO_PROFILE_GENERATION_TYPE_FIXED_LENGTH) << "stored before";
    }
}

TEST_F(RoProfileGenerationTest, AnAbsentLengthKeepsItsValuesAndIsWrittenWithoutSystemValue)
{
    // The getter loads the sensor's configuration, which gives the record the values that the next
    // read has to keep.
    ASSERT_EQ(RoProfileGenerationFixedLength_Length(profile), 50);
    Document doc(Edited(generationConfig, R"(<Length min="10" max="100" value="20">50</Length>)", ""));

    ASSERT_EQ(RoProfileGeneration_Read(profile, doc.xml, doc.Item("ProfileGeneration")), kOK);
    EXPECT_EQ(Obj()->fixedLength.length.value, 50);
    EXPECT_EQ(Obj()->fixedLength.length.max, 100);
    // The one field that is not kept: without the element the system value is reset to unset, and
    // the write then leaves out the "value" attribute instead of giving the old 20.
    EXPECT_EQ(Obj()->fixedLength.length.systemValue, RO_ELEMENT_64F_UNSET);

    Document written(Written());
    EXPECT_EQ(written.Text("FixedLength/Length"), "50");
    EXPECT_EQ(written.Attr("FixedLength/Length", "min"), "10");
    EXPECT_EQ(written.Attr("FixedLength/Length", "value"), "<none>");
}

TEST_F(RoProfileGenerationTest, TheWriteCarriesTheOfferedInputsAndMergesOneLevel)
{
    // The getter is needed for its read. Without one the option list would be empty and there
    // would be no document to merge "note" and "Unknown" from.
    ASSERT_EQ(RoProfileGeneration_GenerationType(profile), RO_PROFILE_GENERATION_TYPE_FIXED_LENGTH);
    Document written(Written());

    EXPECT_EQ(written.Attr("FixedLength/ExternalInputIndex", "options"), "0,1,2");
    EXPECT_EQ(written.Attr("FixedLength/ExternalInputIndex", "used"), "1");
    EXPECT_EQ(written.Text("FixedLength/ExternalInputIndex"), "1");
    // With kNULL for the path the attribute is looked up on the root, here the element itself.
    EXPECT_EQ(written.Attr(kNULL, "note"), "n");
    EXPECT_EQ(written.Attr("Unknown", "a"), "1");
}

// Never read: every setting from construction, the three records with "value" 0, nothing merged.
TEST_F(RoProfileGenerationTest, ANeverReadElementWritesItsInitialValues)
{
    // No getter may come before this line, as it would read the configuration.
    Document written(Written());

    EXPECT_EQ(written.Text("Type"), "0");
    EXPECT_EQ(written.Attr("FixedLength/ExternalInputIndex", "options"), "");
    EXPECT_EQ(written.Attr("FixedLength/ExternalInputIndex", "used"), "0");
    for (const char* path : {"FixedLength/Length", "VariableLength/MaxLength", "Rotational/Circumference"})
        EXPECT_EQ(written.Attr(path, "value"), "0") << path;
    EXPECT_EQ(written.Item("Unknown"), kNULL);
}

TEST_F(RoProfileGenerationTest, AnOptionTextOfMoreThan127CharactersFailsTheRead)
{
    // Starts at 1 character and grows by 2, so after 63 rounds it has exactly 127 and ends in a
    // whole option. The second document adds a "9" to make it 128, the first length that is
    // refused.
    std::string options = "0";
    while (options.size() < 127)
        options += ",1";
    Document fits(Edited(generationConfig, "\"0,1,2\"", "\"" + options.substr(0, 127) + "\""));
    Document longer(Edited(generationConfig, "\"0,1,2\"", "\"" + options.substr(0, 127) + "9\""));

    EXPECT_EQ(RoProfileGeneration_Read(profile, fits.xml, fits.Item("ProfileGeneration")), kOK);
    EXPECT_EQ(RoProfileGeneration_Read(profile, longer.xml, longer.Item("ProfileGeneration")), kERROR_INCOMPLETE);
}

// Held limits, both included; a NaN is refused and the length kept.
TEST_F(RoProfileGenerationTest, LengthSettersHoldToTheLimits)
{
    // The limits are those of the file, 10 to 100. The order matters: the two accepted values come
    // first, so the three refused ones have a known value to leave alone.
    const std::pair<k64f, kStatus> cases[] = {{10, kOK},
                                              {100, kOK},
                                              {9.5, kERROR_PARAMETER},
                                              {100.5, kERROR_PARAMETER},
                                              {std::numeric_limits<k64f>::quiet_NaN(), kERROR_PARAMETER}};

    for (auto [value, expected] : cases)
        EXPECT_EQ(RoProfileGenerationFixedLength_SetLength(profile, value), expected) << value;
    // 100 is the last value accepted; neither 9.5, 100.5 nor the NaN replaced it.
    EXPECT_EQ(Obj()->fixedLength.length.value, 100);
    // 9 is above the circumference's maximum of 8, but equals the maximum of the variable length
    // below, where it is accepted.
    EXPECT_EQ(RoProfileGenerationRotational_SetCircumference(profile, 9), kERROR_PARAMETER);
    EXPECT_EQ(RoProfileGenerationVariableLength_SetMaxLength(profile, 9), kOK);
}

TEST_F(RoProfileGenerationTest, SettersNeedTheReadyState)
{
    // The values set below are all acceptable in themselves, 50 for instance lies within 10 to
    // 100, so the state is the sole reason for the refusals. A refused setter must not mark the
    // configuration as modified either.
    sensor.SetState(RO_STATE_RUNNING);

    EXPECT_EQ(RoProfileGenerationFixedLength_SetStartTrigger(profile, RO_PROFILE_GENERATION_START_TRIGGER_DIGITAL),
              kERROR_STATE);
    EXPECT_EQ(RoProfileGeneration_SetGenerationType(profile, RO_PROFILE_GENERATION_TYPE_ROTATIONAL), kERROR_STATE);
    EXPECT_EQ(RoProfileGenerationFixedLength_SetLength(profile, 50), kERROR_STATE);
    EXPECT_FALSE(sensor.configModified);
}

TEST_F(RoProfileGenerationTest, AStartTriggerOfTwoIsStored)
{
    EXPECT_EQ(RoProfileGenerationFixedLength_SetStartTrigger(profile, (RoProfileGenerationStartTrigger)2), kOK);
    EXPECT_EQ(RoProfileGenerationFixedLength_StartTrigger(profile), 2);
    // Checked in the stored configuration too, so the 2 has gone through the write and not just
    // into the held field.
    EXPECT_EQ(Document(sensor.Config().Text()).Text("ProfileGeneration/FixedLength/StartTrigger"), "2");
}
