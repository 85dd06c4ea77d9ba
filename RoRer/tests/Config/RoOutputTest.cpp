// The output element with its serial, analog and digital outputs.
#include "RoOutputFixture.h"

#include <RoTest/CheckRecorder.h>

#include <cmath>
#include <limits>

using RoConfigTest::Document;
using RoConfigTest::Edited;
using RoOutputDocs::Configuration;
using RoOutputDocs::outputElement;

namespace
{
// The tests reach the output by two routes. The inherited helpers go through the fake sensor,
// whose getters and setters may read or write its configuration first, while ReadOutput hands an
// element straight to RoOutput_Read and leaves the sensor out.
class RoOutputTest : public RoOutputFixture
{
protected:
    // Reads the output from the element text directly (the document lives as long as the test object).
    kStatus ReadOutput(const std::string& element)
    {
        // The assignment frees the document of an earlier call, so the read has to follow at once:
        // the output merges from the element it last read, and that element must not lie in a
        // freed document when a write comes.
        read = std::make_unique<Document>(Configuration(element));
        return RoOutput_Read(output, read->xml, read->Item("Output"));
    }

    // Owned here rather than in ReadOutput because a later write still takes the unknown children
    // and attributes from this document.
    std::unique_ptr<Document> read;
};

// Gives the names of the direct children in document order, so a test can compare content and
// order at once. An item without children gives an empty list.
std::vector<std::string> ChildNames(const Document& doc, kXmlItem item)
{
    std::vector<std::string> names;
    for (kXmlItem child = kXml_FirstChild(doc.xml, item); child; child = kXml_NextSibling(doc.xml, child))
        names.emplace_back(kXml_ItemName(doc.xml, child));
    return names;
}
} // namespace

// Each child is required; those before the missing one are read.
TEST_F(RoOutputTest, AMissingChildFailsTheReadAfterTheChildrenBeforeIt)
{
    // The rows stand in the order in which the output reads its children. The expectations below
    // depend on that, since they compare the row's index with each child's place.
    const std::pair<const char*, const char*> cases[] = {
        {"<Ethernet used=\"1\">", "<EthernetGone>"}, {"<Serial used=\"1\">", "<SerialGone>"},
        {"<Analog used=\"1\">", "<AnalogGone>"},     {"<Digital0 used=\"0\">", "<Digital0Gone>"},
        {"<Digital1>", "<Digital1Gone>"}};
    // Runs parallel to the cases: entry i closes the element that row i opens.
    const char* closing[] = {"</Ethernet>", "</Serial>", "</Analog>", "</Digital0>", "</Digital1>"};

    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].first);
        std::string element = Edited(outputElement, cases[i].first, cases[i].second);
        // Takes the bare name out of the new opening tag: "<EthernetGone>" has 14 characters, so
        // substr(1, 12) gives "EthernetGone". The closing tag is then renamed to match, as the
        // text would otherwise not be well-formed XML.
        const std::string name = std::string(cases[i].second).substr(1, strlen(cases[i].second) - 2);
        element = Edited(element, closing[i], "</" + name + ">");
        // Without a new object the values read in the previous round would still be there, and a
        // child that was not reached would look as if it had been read.
        ASSERT_EQ(kObject_Destroy(output), kOK);
        ASSERT_EQ(RoOutput_Construct(&output, sensor.Handle(), kNULL), kOK) << "a fresh output";

        EXPECT_EQ(ReadOutput(element), kERROR);
        // The fields are looked at directly, because a getter could have the sensor read its own,
        // complete configuration. For i = 2, the missing "Analog", the Ethernet protocol is ASCII
        // and the serial protocol 1, while the analog and digital delays are still 0.
        EXPECT_EQ(xRoEthernet_CastRaw(Ethernet())->protocol, i > 0 ? RO_ETHERNET_PROTOCOL_ASCII : 0);
        EXPECT_EQ(xRoSerial_CastRaw(Serial())->protocol, i > 1 ? 1u : 0u);
        EXPECT_EQ(xRoAnalog_CastRaw(Analog())->delay, i > 2 ? 5000 : 0);
        EXPECT_EQ(xRoDigital_CastRaw(Digital(0))->delay, i > 3 ? 300 : 0);
    }
}

TEST_F(RoOutputTest, TheChildrenAreWrittenInOrderWithTheUnknownOnesAfter)
{
    ASSERT_EQ(ReadOutput(outputElement), kOK);
    Document written(Written(output, RoOutput_Write, "Output"));

    // "Digital2" is no child the output knows, so it comes after the five it writes itself.
    EXPECT_EQ(ChildNames(written, written.root),
              (std::vector<std::string>{"Ethernet", "Serial", "Analog", "Digital0", "Digital1", "Digital2"}));
    // An unknown child is carried over whole, with its attribute and its own child, and so is the
    // unknown attribute "note" of the output element.
    EXPECT_EQ(written.Attr("Digital2", "kept"), "1");
    EXPECT_EQ(written.Text("Digital2/Event"), "0");
    EXPECT_EQ(written.Attr(kNULL, "note"), "o");
}

TEST_F(RoOutputTest, AWriteBeforeAnyReadIsRefusedAndAddsNothing)
{
    // The target is built by hand so that the status of the write and the untouched item can both
    // be checked.
    kXml xml = kNULL;
    kXmlItem item = kNULL;
    ASSERT_EQ(kXml_Construct(&xml, kNULL), kOK);
    ASSERT_EQ(kXml_AddItem(xml, kNULL, "Output", &item), kOK);

    // The state is tested before anything is added, so a caller whose write is refused keeps an
    // item without half-written children.
    EXPECT_EQ(RoOutput_Write(output, xml, item), kERROR_STATE);
    EXPECT_EQ(kXml_ChildCount(xml, item), 0u);
    kObject_Destroy(xml);
}

// Counts come from "used" (1 when absent); DigitalAt takes the position.
TEST_F(RoOutputTest, CountsFollowTheUsedAttributes)
{
    // Taking the attribute away from "Serial" puts the default to the test: the count of 1 below
    // comes from its absence.
    ASSERT_EQ(ReadOutput(Edited(outputElement, "<Serial used=\"1\">", "<Serial>")), kOK);

    EXPECT_EQ(RoOutput_EthernetCount(output), 1u);
    EXPECT_EQ(RoOutput_SerialCount(output), 1u);
    EXPECT_EQ(RoOutput_AnalogCount(output), 1u);
    // "Digital0" has used="0" and adds nothing, "Digital1" has no "used" and adds 1. The count is
    // therefore a sum and does not say which position is the used one.
    EXPECT_EQ(RoOutput_DigitalCount(output), 1u);
    EXPECT_EQ(RoOutput_DigitalAt(output, 0), Digital(0)) << "\"Digital0\", though it is the unused one";
    EXPECT_EQ(RoOutput_SerialAt(output, 0), Serial());
    // Position 0 raised no check for either kind. The empty list also makes sure that the two
    // failures counted at the end come from the two calls below.
    EXPECT_TRUE(RoTest::TakeCheckFailures().empty());

    EXPECT_EQ(RoOutput_DigitalAt(output, 1), Digital(1)) << "past the used count: reported, still given";
    // Position 2 has no object behind it, so here the result is kNULL, whereas position 1 is past
    // the count but still names an existing output.
    EXPECT_EQ(RoOutput_DigitalAt(output, 2), kNULL);
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 2u);
}

// The serial output is built on its own and never read, so the text written shows the values that
// construction gives.
TEST_F(RoOutputTest, AFreshSerialWritesTheSelcomDelayOf3000)
{
    RoSerial serial = kNULL;
    ASSERT_EQ(RoSerial_Construct(&serial, sensor.Handle(), kNULL), kOK);

    Document written(Written(serial, RoSerial_Write, "Serial"));
    EXPECT_EQ(written.Text("Selcom/Delay"), "3000");
    EXPECT_EQ(written.Text("Measurements"), "");
    EXPECT_EQ(written.Text("Ascii/StandardFormatMode"), "0");
    kObject_Destroy(serial);
}

TEST_F(RoOutputTest, SerialOptionChecksGiveError)
{
    EXPECT_EQ(RoSerial_ProtocolOptionCount(Serial()), 2u);
    // A value outside the offered options gives kERROR, unlike a number outside its limits, which
    // gives kERROR_PARAMETER in the analog and digital tests.
    EXPECT_EQ(RoSerial_SetProtocol(Serial(), 2), kERROR);
    EXPECT_EQ(RoSerial_SetProtocol(Serial(), 0), kOK);
    EXPECT_EQ(RoSerial_SetSelcomRate(Serial(), 4800), kERROR);
    EXPECT_EQ(RoSerial_SetSelcomFormat(Serial(), RO_SELCOM_FORMAT_SLS), kOK);
    EXPECT_EQ(RoSerial_AddSource(Serial(), 3), kERROR);
    // Id 2 is offered and already selected. Adding does not look for duplicates, so the selection
    // grows from "2" to "2,2".
    EXPECT_EQ(RoSerial_AddSource(Serial(), 2), kOK);
    EXPECT_EQ(RoSerial_SourceCount(Serial()), 2u) << "selected twice";

    Document stored = Stored();
    EXPECT_EQ(stored.Text("Output/Serial/Protocol"), "0");
    EXPECT_EQ(stored.Text("Output/Serial/Measurements"), "2,2");
    // The unknown child of "Serial" survives a write that follows a change.
    EXPECT_NE(stored.Item("Output/Serial/SerialNote"), kNULL);
}

// Read directly: the sensor's configuration is made valid first, so that no getter reads it again.
TEST_F(RoOutputTest, SerialKeepsWhatItsElementLacks)
{
    ASSERT_EQ(RoSerial_SelcomRate(Serial()), 115200u);
    // The "Ascii" element is left open on purpose: the first document adds a format mode before
    // closing it and the second closes it at once, so the two differ in that one element.
    const std::string ascii = "<Ascii><Delimiter>,</Delimiter><Terminator>t</Terminator><InvalidValue>i</InvalidValue>"
                              "<CustomDataFormat>f</CustomDataFormat><CustomFormatEnabled>1</CustomFormatEnabled>";
    Document first(Configuration(Edited(outputElement, "<SerialNote/>", ascii + "<StandardFormatMode>1</StandardFormatMode></Ascii>")));
    Document second(Configuration(Edited(outputElement, "<SerialNote/>", ascii + "</Ascii>")));
    Document third(Configuration(Edited(outputElement, "<SerialNote/>", "<Ascii><Delimiter>,</Delimiter></Ascii>")));

    // The order matters. The first read sets the mode to 1, which a fresh serial output does not
    // have, so finding 1 after the second read proves that the missing element left the field
    // alone.
    ASSERT_EQ(RoSerial_Read(Serial(), first.xml, first.Item("Output/Serial")), kOK);
    ASSERT_EQ(RoSerial_Read(Serial(), second.xml, second.Item("Output/Serial")), kOK);
    EXPECT_STREQ(RoSerial_AsciiTerminator(Serial()), "t");
    EXPECT_EQ(RoSerial_AsciiStandardFormat(Serial()), RS_ASCII_FORMAT_MODE_ENCODER_AND_FRAME) << "kept";
    EXPECT_EQ(RoSerial_SelcomDelay(Serial()), 3000u) << "no \"Delay\" in \"Selcom\"";
    EXPECT_EQ(Document(Written(Serial(), RoSerial_Write, "Serial")).Text("Ascii/StandardFormatMode"), "1");
    EXPECT_EQ(RoSerial_Read(Serial(), third.xml, third.Item("Output/Serial")), kERROR_NOT_FOUND)
        << "a present \"Ascii\" needs its texts";
}

TEST_F(RoOutputTest, TheAnalogSelectionHoldsAtMostOneId)
{
    ASSERT_EQ(RoAnalog_Source(Analog()), 2u) << "the sensor's configuration valid, so no getter reads it again";
    // Two ids are refused, an empty text is a valid empty selection, and one id is taken as it is.
    const std::pair<const char*, kStatus> cases[] = {{"3,4", kERROR_PARAMETER}, {"", kOK}, {"3", kOK}};

    for (auto [text, expected] : cases)
    {
        Document doc(Configuration(Edited(outputElement, "<Measurement options=\"1,2,3\">2</Measurement>",
                                          std::string("<Measurement options=\"1,2,3\">") + text + "</Measurement>")));
        EXPECT_EQ(RoAnalog_Read(Analog(), doc.xml, doc.Item("Output/Analog")), expected) << text;
        if (expected == kOK)
        {
            // atoi gives 0 for the empty text, so one expectation covers both accepted cases: ""
            // gives source 0 and "3" gives source 3.
            EXPECT_EQ(RoAnalog_Source(Analog()), (k32u)atoi(text)) << "nothing selected gives 0";
        }
    }
    // An absent element is not the same as an empty one: "" above means no selection, while here
    // the read fails.
    Document without(Configuration(Edited(outputElement, "<Measurement options=\"1,2,3\">2</Measurement>", "")));
    EXPECT_EQ(RoAnalog_Read(Analog(), without.xml, without.Item("Output/Analog")), kERROR_NOT_FOUND);
}

TEST_F(RoOutputTest, TheAnalogSourceNeedsTheReadyStateAndAnOfferedId)
{
    EXPECT_EQ(RoAnalog_SetSource(Analog(), 3), kOK);
    EXPECT_EQ(RoAnalog_Source(Analog()), 3u);
    // The element offers 1, 2 and 3, so 4 is refused although the state is right.
    EXPECT_EQ(RoAnalog_SetSource(Analog(), 4), kERROR);
    sensor.SetState(RO_STATE_RUNNING);
    // Id 1 is on offer, which leaves the running state as the only reason for the refusal.
    EXPECT_EQ(RoAnalog_SetSource(Analog(), 1), kERROR_STATE);
    sensor.SetState(RO_STATE_READY);
    EXPECT_EQ(Stored().Text("Output/Analog/Measurement"), "3");
    EXPECT_EQ(RoAnalog_ClearSource(Analog()), kOK);
    EXPECT_EQ(Stored().Text("Output/Analog/Measurement"), "");
}

// Range against the limits, both included; a NaN is refused. An element never read has limits 0.
TEST_F(RoOutputTest, AnalogCurrentSettersHoldToTheLimits)
{
    // "CurrentMin" has the limits 4 and 20. Comparisons with a NaN are false, so a check that only
    // asks whether a value is below the minimum or above the maximum would let it through; the
    // last row guards against that.
    const std::pair<k64f, kStatus> cases[] = {{20, kOK},
                                              {4, kOK},
                                              {20.5, kERROR_PARAMETER},
                                              {3.5, kERROR_PARAMETER},
                                              {std::numeric_limits<k64f>::quiet_NaN(), kERROR_PARAMETER}};

    for (auto [value, expected] : cases)
        EXPECT_EQ(RoAnalog_SetCurrentMin(Analog(), value), expected) << value;
    // With both limits at 0 the only value accepted is 0 itself.
    EXPECT_EQ(RoAnalog_SetCurrentMax(Analog(), 0.5), kERROR_PARAMETER) << "no \"CurrentMax\": limits 0";
    EXPECT_EQ(RoAnalog_SetCurrentMax(Analog(), 0), kOK);
    EXPECT_EQ(RoAnalog_CurrentMinLimitMax(Analog()), 20);
}

TEST_F(RoOutputTest, AnalogLimitGettersOfTheRangeGiveItsValues)
{
    // Despite its name this getter gives the set value 4.5 and not the lower limit, which is 4.
    // The limits of the setting have getters of their own, such as RoAnalog_CurrentMinLimitMax.
    EXPECT_EQ(RoAnalog_CurrentLimitMin(Analog()), 4.5);
    EXPECT_EQ(RoAnalog_CurrentLimitMin(Analog()), RoAnalog_CurrentMin(Analog()));
    ASSERT_EQ(RoAnalog_SetCurrentMax(Analog(), 0), kOK);
    EXPECT_EQ(RoAnalog_CurrentLimitMax(Analog()), RoAnalog_CurrentMax(Analog()));
}

TEST_F(RoOutputTest, AnalogWritesItsSwitchesAsNumbersAndNoLimits)
{
    // Reading the delay first brings the sensor's configuration into the object; the write below
    // then has the document's values to show.
    ASSERT_EQ(RoAnalog_Delay(Analog()), 5000);
    Document written(Written(Analog(), RoAnalog_Write, "Analog"));

    EXPECT_EQ(written.Text("ScheduleEnabled"), "1");
    EXPECT_EQ(written.Text("CurrentInvalidEnabled"), "1");
    EXPECT_EQ(written.Text("CurrentMin"), "4.5");
    EXPECT_EQ(written.Attr("CurrentMin", "min"), "<none>");
    EXPECT_EQ(written.Attr("Measurement", "options"), "<none>");
    EXPECT_EQ(written.Attr(kNULL, "used"), "1");
}

TEST_F(RoOutputTest, DigitalWithoutMeasurementsKeepsItsListsAndWritesAnEmptyOne)
{
    // The "Event" line is part of the text replaced because it tells the two digital outputs
    // apart: 2 belongs to "Digital1" and 1 to "Digital0".
    Edit("<Measurements options=\"\"></Measurements>\n      <Event>2</Event>", "<Event>2</Event>");
    ASSERT_EQ(RoDigital_OptionCount(Digital(1)), 0u);
    Document written(Written(Digital(1), RoDigital_Write, "Digital1"));

    EXPECT_EQ(written.Text("Measurements"), "");
    EXPECT_EQ(written.Text("Inverted"), "0") << "always written";
    EXPECT_EQ(written.Text("PulseWidth"), "0");

    // "Digital0" had its options 1, 2, 3 and the selection 2 read before this edit, so losing the
    // element now must leave both lists as they were. "Digital1" lost it before its first read and
    // had nothing to keep.
    Edit("<Measurements options=\"1,2,3\">2</Measurements>\n      <Event>1</Event>", "<Event>1</Event>");
    EXPECT_EQ(RoDigital_OptionCount(Digital(0)), 3u) << "kept";
    EXPECT_EQ(RoDigital_SourceAt(Digital(0), 0), 2u);
}

TEST_F(RoOutputTest, DigitalPulseWidthLimitsAreInclusiveAndNotWritten)
{
    // The refused values come last, so the stored 1000 further down also shows that 0 and 1001 did
    // not replace the last accepted width.
    const std::pair<k32u, kStatus> cases[] = {{1, kOK}, {1000, kOK}, {0, kERROR_PARAMETER}, {1001, kERROR_PARAMETER}};

    for (auto [value, expected] : cases)
        EXPECT_EQ(RoDigital_SetPulseWidth(Digital(0), value), expected) << value;
    // "Digital1" has no "PulseWidth", so 1 is already too large and 0 is the only width it takes.
    EXPECT_EQ(RoDigital_SetPulseWidth(Digital(1), 1), kERROR_PARAMETER) << "never read: limits 0";
    EXPECT_EQ(RoDigital_SetPulseWidth(Digital(1), 0), kOK);

    Document stored = Stored();
    EXPECT_EQ(stored.Text("Output/Digital0/PulseWidth"), "1000");
    Document written(Written(Digital(0), RoDigital_Write, "Digital0"));
    EXPECT_EQ(written.Attr("PulseWidth", "min"), "<none>");
    EXPECT_EQ(written.Attr("Measurements", "options"), "<none>");
}

TEST_F(RoOutputTest, DigitalSourcesAreCheckedAgainstTheOffer)
{
    EXPECT_EQ(RoDigital_AddSource(Digital(0), 7), kERROR);
    EXPECT_EQ(RoDigital_AddSource(Digital(0), 2), kOK);
    EXPECT_EQ(RoDigital_SourceCount(Digital(0)), 2u);
    // Adding takes an id but removing takes a position. The selection holds two entries, so
    // position 5 is out of range, and removing position 0 from "2,2" leaves "2".
    EXPECT_EQ(RoDigital_RemoveSource(Digital(0), 5), kERROR_PARAMETER);
    EXPECT_EQ(RoDigital_RemoveSource(Digital(0), 0), kOK);
    EXPECT_EQ(RoDigital_SetOutputInverted(Digital(0), kFALSE), kOK);
    Document stored = Stored();
    EXPECT_EQ(stored.Text("Output/Digital0/Measurements"), "2");
    EXPECT_EQ(stored.Text("Output/Digital0/Inverted"), "0");
    EXPECT_EQ(RoDigital_ClearSources(Digital(0)), kOK);
    EXPECT_EQ(RoDigital_SourceCount(Digital(0)), 0u);
}

// The corpus's limit documents for the serial and digital selections.
TEST_F(RoOutputTest, SelectionTextsAreBoundedBy8192Characters)
{
    // The longest text accepted has 8191 characters; one more gives kERROR_INCOMPLETE instead of a
    // shortened selection.
    const std::pair<const char*, kStatus> cases[] = {{"limits/serial-selection-8191.cfg", kOK},
                                                     {"limits/serial-selection-8192.cfg", kERROR_INCOMPLETE},
                                                     {"limits/digital-selection-8191.cfg", kOK},
                                                     {"limits/digital-selection-8192.cfg", kERROR_INCOMPLETE}};

    for (auto [document, expected] : cases)
    {
        Document doc(RoOutputDocs::CorpusText(document));
        // One output reads all four documents in turn, so the third row also shows that a failed
        // read does not spoil the next one.
        EXPECT_EQ(RoOutput_Read(output, doc.xml, doc.Item("Output")), expected) << document;
    }
}

// The sensor read a document without "Output": the element read before lies in a freed document, so the
// output refuses to write rather than merge from it.
TEST_F(RoOutputTest, AfterADocumentWithoutOutputTheWriteIsRefused)
{
    // The getter has the output read the original document, which gives it an element to lose in
    // the next steps.
    ASSERT_EQ(RoEthernet_Protocol(Ethernet()), RO_ETHERNET_PROTOCOL_ASCII);
    sensor.Config().Load(Configuration(""));
    // Loading a text does not by itself make the sensor read again. The cleared flag marks what it
    // holds as out of date before the read is asked for.
    sensor.configValid = kFALSE;
    ASSERT_EQ(RoSensor_ReadConfig(sensor.Handle()), kOK);

    kXml xml = kNULL;
    kXmlItem item = kNULL;
    ASSERT_EQ(kXml_Construct(&xml, kNULL), kOK);
    ASSERT_EQ(kXml_AddItem(xml, kNULL, "Output", &item), kOK);
    // The output was read once, yet it ends in the same state as one that never was: the write is
    // refused and adds nothing.
    EXPECT_EQ(RoOutput_Write(output, xml, item), kERROR_STATE);
    EXPECT_EQ(kXml_ChildCount(xml, item), 0u);
    kObject_Destroy(xml);
}
