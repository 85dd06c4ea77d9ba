// The emulated sensor gives a written configuration back the attributes it owns.
#include <SensorEmulator/ConfigDecoration.h>

#include <gtest/gtest.h>

using namespace SensorEmulator;

namespace
{
Bytes Of(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

std::string Text(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The sensor's own copy, from which missing attributes are taken. The attribute note is there as
// one that must not be carried over, and the single Section lets a test write more elements than
// are stored.
const std::string stored = R"(<Configuration version="101">
  <Output>
    <Ethernet used="1"><Surfaces options="0,1">1</Surfaces></Ethernet>
    <Analog><CurrentMin min="4" max="20" note="n">5</CurrentMin></Analog>
  </Output>
  <Sections><Section xMin="-1" xMax="1"/></Sections>
</Configuration>)";
} // namespace

// Stored attributes fill gaps only; text and attributes that were written win. CurrentMin keeps
// its 7 and gains min and max. The second Section has no stored counterpart, so it takes xMax from
// the first and keeps its own xMin of -2.
TEST(ConfigDecoration, GivesBackTheOwnedAttributesAWrittenElementLacks)
{
    const std::string written = R"(<Configuration version="101"><Output><Ethernet><Surfaces>0,1</Surfaces></Ethernet>)"
                                R"(<Analog><CurrentMin>7</CurrentMin></Analog></Output>)"
                                R"(<Sections><Section/><Section xMin="-2"/></Sections></Configuration>)";
    const std::string decorated = Text(DecorateConfiguration(Of(stored), Of(written)));

    // Fragments are searched for, not the whole document, because a changed configuration is
    // written out anew with its own layout, such as the space before the closing slash of Section.
    EXPECT_NE(decorated.find(R"(<Ethernet used="1">)"), std::string::npos) << decorated;
    EXPECT_NE(decorated.find(R"(<Surfaces options="0,1">0,1</Surfaces>)"), std::string::npos) << decorated;
    EXPECT_NE(decorated.find(R"(<CurrentMin min="4" max="20">7</CurrentMin>)"), std::string::npos)
        << "not the other attributes: " << decorated;
    EXPECT_NE(decorated.find(R"(<Section xMin="-1" xMax="1" />)"), std::string::npos) << decorated;
    EXPECT_NE(decorated.find(R"(<Section xMin="-2" xMax="1" />)"), std::string::npos)
        << "an added element takes the first of its name; a written value stays: " << decorated;
}

TEST(ConfigDecoration, KeepsTheWrittenBytesWhenThereIsNothingToDo)
{
    // A complete document, one that does not parse, and one whose root differs from the stored
    // root. Stored has no space before the slash in its Section, so writing it out anew would show
    // as a difference.
    const std::string cases[] = {stored, "<Configuration><Output>", "<Other><Output/></Other>"};

    for (const std::string& written : cases)
        EXPECT_EQ(Text(DecorateConfiguration(Of(stored), Of(written))), written);
    // A stored side that cannot be parsed offers nothing to copy, so the written bytes pass
    // through.
    EXPECT_EQ(Text(DecorateConfiguration(Of("not xml"), Of(stored))), stored);
}

// The read-only trigger rates come back whole after the written children; a written one stays; the prefilter's
// expected sum and custom values are the sensor's too.
TEST(ConfigDecoration, GivesBackTheOwnedElementsAWrittenElementLacks)
{
    // The stored rates are 100 and 240, and the written document has only the second, as 250. So
    // one rate must be added and the other left alone.
    const std::string master = R"(<Configuration version="101"><Setup><Trigger><Units>0</Units>)"
                               R"(<TracheidRate>100</TracheidRate><FrameDataRate>240</FrameDataRate></Trigger>)"
                               R"(<Coefficients sum="1" userValue="0.5,0.5">1,1</Coefficients></Setup></Configuration>)";
    const std::string written = R"(<Configuration version="101"><Setup><Trigger><Units>1</Units>)"
                                R"(<FrameDataRate>250</FrameDataRate></Trigger><Coefficients>2</Coefficients>)"
                                R"(</Setup></Configuration>)";
    const std::string decorated = Text(DecorateConfiguration(Of(master), Of(written)));

    // The line breaks and two-space indents are part of the expectation: they fix that the added
    // rate comes last, directly before the closing Trigger tag.
    EXPECT_NE(decorated.find("<Units>1</Units>\n      <FrameDataRate>250</FrameDataRate>\n      "
                             "<TracheidRate>100</TracheidRate>\n    </Trigger>"),
              std::string::npos)
        << decorated;
    // The stored rate must neither replace the written 250 nor appear as a second element beside
    // it.
    EXPECT_EQ(decorated.find("240"), std::string::npos) << decorated;
    EXPECT_NE(decorated.find(R"(<Coefficients sum="1" userValue="0.5,0.5">2</Coefficients>)"), std::string::npos)
        << decorated;
}

// A writer puts its typed parameters before the unclassed elements it carries: an element meets the stored one of
// its name and "type" at its occurrence, not the one that stood at its place.
TEST(ConfigDecoration, MatchesSiblingsOfOneNameByTheirType)
{
    // The order of the two Area elements is reversed between the documents. Matched by place, the
    // written Region would meet the untyped Area, which has no ZAngle, and the attribute used
    // would be lost.
    const std::string master = R"(<Parameters><Area label="Area"><X>1</X></Area>)"
                               R"(<Area type="Region" label="Area"><ZAngle used="1">30</ZAngle></Area></Parameters>)";
    const std::string written = R"(<Parameters><Area type="Region"><ZAngle>30</ZAngle></Area>)"
                                R"(<Area><X>1</X></Area></Parameters>)";
    const std::string decorated = Text(DecorateConfiguration(Of(master), Of(written)));

    EXPECT_NE(decorated.find(R"(<ZAngle used="1">30</ZAngle>)"), std::string::npos) << decorated;
}
