// The Ethernet output: its kinds' lists, source operations, settings and the archive's road through it.
#include "RoOutputFixture.h"

#include "../RoLogLines.h"

#include <RoRer/RoSensorConfig.h>
#include <RoTest/CheckRecorder.h>

#include <cmath>
#include <limits>

using RoConfigTest::Document;

// Found by the comparisons of the tests (the record is in the global namespace).
static bool operator==(const RoOutputCompositeSource& a, const RoOutputCompositeSource& b)
{
    // gtest compares inside its own namespace and finds this operator through the record's
    // namespace. Placed in the unnamed namespace below, it would not be found.
    return a.id == b.id && a.dataSource == b.dataSource;
}

namespace
{
// What the pair getters give when there is no such entry. It can't be mistaken for the pair 0-0,
// which the fixture's document offers.
const RoOutputCompositeSource noPair = {-1, -1};

class RoEthernetTest : public RoOutputFixture
{
protected:
    // The document's root is the Ethernet element itself, so paths into it start at the kind, as
    // in "Surfaces", while paths into the stored configuration start at "Output/Ethernet".
    std::string WrittenEthernet() { return Written(Ethernet(), RoEthernet_Write, "Ethernet"); }
};
} // namespace

TEST_F(RoEthernetTest, OfferedAndSelectedIdsAreReadAndOnlyTheSelectionIsWritten)
{
    EXPECT_EQ(RoEthernet_OptionCount(Ethernet(), RO_OUTPUT_SOURCE_SURFACE), 2u);
    EXPECT_EQ(RoEthernet_SourceCount(Ethernet(), RO_OUTPUT_SOURCE_SURFACE), 1u);
    EXPECT_EQ(RoEthernet_SourceAt(Ethernet(), RO_OUTPUT_SOURCE_SURFACE, 0), 1u);
    EXPECT_EQ(RoEthernet_Protocol(Ethernet()), RO_ETHERNET_PROTOCOL_ASCII);

    Document written(WrittenEthernet());
    EXPECT_EQ(written.Text("Surfaces"), "1");
    for (const RoValueNamePair& kind : g_EthernetOutputSourceTypeMap)
    {
        EXPECT_NE(written.Item(kind.name), kNULL) << kind.name;
        EXPECT_EQ(written.Attr(kind.name, "options"), "<none>") << kind.name;
    }
}

// Kinds 9 and 10 take pairs only; a kind outside the table has no lists.
TEST_F(RoEthernetTest, AddSourceTakesOfferedIdsOfThePlainKindsOnly)
{
    // Surfaces offer 0 and 1, so 0 is taken and 7 refused. The section kinds refuse even 0, since
    // a single id can't name a pair, and an event outside the options is refused on this path.
    struct Case
    {
        RoOutputSource kind;
        k32s id;
        kStatus expected;
    } cases[] = {
        {RO_OUTPUT_SOURCE_SURFACE, 0, kOK},
        {RO_OUTPUT_SOURCE_SURFACE, 7, kERROR_PARAMETER},
        {RO_OUTPUT_SOURCE_SECTION, 0, kERROR_PARAMETER},
        {RO_OUTPUT_SOURCE_SECTION_INTENSITY, 0, kERROR_PARAMETER},
        {RO_OUTPUT_SOURCE_NONE, 0, kERROR_PARAMETER},
        {(RoOutputSource)15, 0, kERROR_PARAMETER},
        {RO_OUTPUT_SOURCE_EVENT, 1, kOK},
        {RO_OUTPUT_SOURCE_EVENT, 5, kERROR_PARAMETER},
    };
    for (const Case& c : cases)
    {
        // Plain and pair lists are added up, so a refused call that changed either of them would
        // show.
        const kSize before = RoEthernet_SourceCount(Ethernet(), c.kind) + RoEthernet_CompositeSourceCount(Ethernet(), c.kind);
        EXPECT_EQ(RoEthernet_AddSource(Ethernet(), c.kind, c.id), c.expected) << c.kind << " " << c.id;
        const kSize after = RoEthernet_SourceCount(Ethernet(), c.kind) + RoEthernet_CompositeSourceCount(Ethernet(), c.kind);
        EXPECT_EQ(after, before + (c.expected == kOK ? 1 : 0)) << c.kind << " " << c.id;
    }
    EXPECT_EQ(RoEthernet_AddCompositeSource(Ethernet(), RO_OUTPUT_SOURCE_SECTION, RoOutputCompositeSource{0, 0}), kOK);
    // A pair that isn't offered gives kERROR, whereas the wrong sort of kind gives
    // kERROR_PARAMETER. Callers can tell the two apart.
    EXPECT_EQ(RoEthernet_AddCompositeSource(Ethernet(), RO_OUTPUT_SOURCE_SECTION, RoOutputCompositeSource{0, 1}),
              kERROR);
    EXPECT_EQ(RoEthernet_AddCompositeSource(Ethernet(), RO_OUTPUT_SOURCE_SURFACE, RoOutputCompositeSource{0, 0}),
              kERROR_PARAMETER);
    // The read selection 3-1 comes first and the accepted 0-0 is appended; the refused 0-1 left no
    // trace.
    EXPECT_EQ(Document(WrittenEthernet()).Text("SurfaceSections"), "3-1,0-0");
}

TEST_F(RoEthernetTest, AnIdAddedTwiceIsSelectedTwiceAndNothingIsMarked)
{
    ASSERT_EQ(RoEthernet_SourceCount(Ethernet(), RO_OUTPUT_SOURCE_SURFACE), 1u);
    // Taken after the count above has brought the configuration in, so the later comparison sees
    // only writes caused by the addition.
    const int writes = sensor.Count().configWrites;

    EXPECT_EQ(RoEthernet_AddSource(Ethernet(), RO_OUTPUT_SOURCE_SURFACE, 1), kOK);
    // Adding a source changes the list in memory but doesn't mark the configuration, so a sync has
    // no reason to send it. The second 1 appears in the stored text all the same.
    EXPECT_FALSE(sensor.configModified);
    EXPECT_EQ(RoSensor_SyncConfig(sensor.Handle()), kOK);
    EXPECT_EQ(sensor.Count().configWrites, writes) << "nothing sent without a write";
    EXPECT_EQ(Stored().Text("Output/Ethernet/Surfaces"), "1,1");
}

TEST_F(RoEthernetTest, KindsWithoutListsGiveNothingAndRefuseChanges)
{
    // Two kinds without lists: the named "none" and a number outside the table. Getters answer
    // with zero or null, changes with kERROR_PARAMETER.
    for (RoOutputSource kind : {RO_OUTPUT_SOURCE_NONE, (RoOutputSource)15})
    {
        EXPECT_EQ(RoEthernet_OptionCount(Ethernet(), kind), 0u);
        EXPECT_EQ(RoEthernet_SourceCount(Ethernet(), kind), 0u);
        EXPECT_EQ(RoEthernet_OptionAt(Ethernet(), kind, 0), 0u);
        EXPECT_EQ(RoEthernet_SourceAt(Ethernet(), kind, 0), 0u);
        EXPECT_EQ(RoEthernet_RemoveSource(Ethernet(), kind, 0), kERROR_PARAMETER);
        EXPECT_EQ(RoEthernet_ClearSources(Ethernet(), kind), kERROR_PARAMETER);
        EXPECT_EQ(RoEthernet_OptionList(Ethernet(), kind), kNULL);
    }
    // Profiles take plain ids, so their pair side is empty although the kind itself is in use.
    EXPECT_EQ(RoEthernet_CompositeOptionAt(Ethernet(), RO_OUTPUT_SOURCE_PROFILE, 0), noPair);
    EXPECT_EQ(RoEthernet_CompositeOptionCount(Ethernet(), RO_OUTPUT_SOURCE_PROFILE), 0u);
}

TEST_F(RoEthernetTest, AtPastTheCountReportsAndGivesZeroOrTheEmptyPair)
{
    // Two surface ids are offered, and one section and one event are selected, so index 2 and
    // twice index 1 are the first positions past the end.
    EXPECT_EQ(RoEthernet_OptionAt(Ethernet(), RO_OUTPUT_SOURCE_SURFACE, 2), 0u);
    EXPECT_EQ(RoEthernet_CompositeSourceAt(Ethernet(), RO_OUTPUT_SOURCE_SECTION, 1), noPair);
    EXPECT_EQ(RoEthernet_EventAt(Ethernet(), 1), 0);
    // One report for each of the three reads above. Taking them here, before the valid read, ties
    // the number to those calls.
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 3u);
    EXPECT_EQ(RoEthernet_CompositeSourceAt(Ethernet(), RO_OUTPUT_SOURCE_SECTION, 0), (RoOutputCompositeSource{3, 1}));
}

TEST_F(RoEthernetTest, EventsHaveTheirOwnUncheckedOperations)
{
    // The order is the point: the event counts don't fetch the configuration and still see empty
    // lists, while the source count after them does and finds the one selected event.
    ASSERT_EQ(RoEthernet_EventCount(Ethernet()), 0u) << "no sync";
    ASSERT_EQ(RoEthernet_EventOptionCount(Ethernet()), 0u);
    ASSERT_EQ(RoEthernet_SourceCount(Ethernet(), RO_OUTPUT_SOURCE_EVENT), 1u);

    // RoEthernet_AddSource would refuse an event outside the options. This call takes it, and it
    // also marks the configuration as modified, which adding a source doesn't.
    EXPECT_EQ(RoEthernet_AddEvent(Ethernet(), (RoEventType)9), kOK) << "not compared with the options";
    EXPECT_TRUE(sensor.configModified);
    // Single events can't be removed through the source operation, only with
    // RoEthernet_RemoveEvent. Clearing, further down, does accept the event kind.
    EXPECT_EQ(RoEthernet_RemoveSource(Ethernet(), RO_OUTPUT_SOURCE_EVENT, 0), kERROR_PARAMETER);
    EXPECT_EQ(RoEthernet_EventAt(Ethernet(), 1), 9);
    // The selection is 1, 9. Removing index 0 moves 9 to the front, which leaves index 1 past the
    // end and makes the next removal fail.
    EXPECT_EQ(RoEthernet_RemoveEvent(Ethernet(), 0), kOK);
    EXPECT_EQ(RoEthernet_EventAt(Ethernet(), 0), 9);
    EXPECT_EQ(RoEthernet_RemoveEvent(Ethernet(), 1), kERROR_PARAMETER);
    EXPECT_EQ(RoEthernet_ClearSources(Ethernet(), RO_OUTPUT_SOURCE_EVENT), kOK);
    EXPECT_EQ(RoEthernet_EventCount(Ethernet()), 0u);
}

// Events are signed: a selected -1 is written as "-1", which the next read takes back.
TEST_F(RoEthernetTest, ANegativeEventIsWrittenAsItReadsBack)
{
    // Brings the configuration in before the event is added, so the new event follows the one that
    // was read.
    ASSERT_EQ(RoEthernet_SourceCount(Ethernet(), RO_OUTPUT_SOURCE_EVENT), 1u);
    ASSERT_EQ(RoEthernet_AddEvent(Ethernet(), (RoEventType)-1), kOK);
    Document written(WrittenEthernet());
    EXPECT_EQ(written.Text("Events"), "1,-1");

    // Parses into the very list that already holds 1 and -1. A count of 2 afterwards, and not 4,
    // shows that the parser empties the list before filling it.
    kArrayList events = RoEthernet_SourceList(Ethernet(), RO_OUTPUT_SOURCE_EVENT);
    ASSERT_EQ(RoEthernet_ParseOutputList(RO_OUTPUT_SOURCE_EVENT, written.Text("Events").c_str(), events), kOK);
    ASSERT_EQ(kArrayList_Count(events), 2u);
    EXPECT_EQ(kArrayList_AsT(events, 1, k32s), -1);
}

TEST_F(RoEthernetTest, ClearAllEmptiesEverySelection)
{
    ASSERT_EQ(RoEthernet_ClearAllSources(Ethernet()), kOK);
    Document stored = Stored();

    for (const RoValueNamePair& kind : g_EthernetOutputSourceTypeMap)
        EXPECT_EQ(stored.Text((std::string("Output/Ethernet/") + kind.name).c_str()), "") << kind.name;
}

TEST_F(RoEthernetTest, PiecesThatDoNotParseAreSkipped)
{
    // The empty piece and "x" are dropped. 2 and 5 stay although only 0 and 1 are offered: a read
    // doesn't compare the selection with the options, as RoEthernet_AddSource does.
    Edit("<Surfaces options=\"0,1\">1</Surfaces>", "<Surfaces options=\"0,1\">2,,x,5</Surfaces>");
    // "7" has no second half and is dropped, leaving 1-0 and 3-2, neither of them among the
    // offered pairs.
    Edit("<SurfaceSections options=\"0-0,3-1\">3-1</SurfaceSections>",
         "<SurfaceSections options=\"0-0,3-1\">1-0,7,3-2</SurfaceSections>");

    ASSERT_EQ(RoEthernet_SourceCount(Ethernet(), RO_OUTPUT_SOURCE_SURFACE), 2u);
    EXPECT_EQ(RoEthernet_SourceAt(Ethernet(), RO_OUTPUT_SOURCE_SURFACE, 0), 2u);
    EXPECT_EQ(RoEthernet_SourceAt(Ethernet(), RO_OUTPUT_SOURCE_SURFACE, 1), 5u);
    ASSERT_EQ(RoEthernet_CompositeSourceCount(Ethernet(), RO_OUTPUT_SOURCE_SECTION), 2u);
    EXPECT_EQ(RoEthernet_CompositeSourceAt(Ethernet(), RO_OUTPUT_SOURCE_SECTION, 0), (RoOutputCompositeSource{1, 0}));
    EXPECT_EQ(RoEthernet_CompositeSourceAt(Ethernet(), RO_OUTPUT_SOURCE_SECTION, 1), (RoOutputCompositeSource{3, 2}));
}

TEST_F(RoEthernetTest, AnAbsentKindKeepsItsListsAndIsStillWritten)
{
    // The first count makes sure the lists were filled from the document before the element is
    // taken out of it; otherwise there would be nothing to keep.
    ASSERT_EQ(RoEthernet_OptionCount(Ethernet(), RO_OUTPUT_SOURCE_TRACHEID), 2u);
    Edit("<Tracheids options=\"0,1\">0</Tracheids>", "");

    EXPECT_EQ(RoEthernet_OptionCount(Ethernet(), RO_OUTPUT_SOURCE_TRACHEID), 2u);
    EXPECT_EQ(RoEthernet_SourceCount(Ethernet(), RO_OUTPUT_SOURCE_TRACHEID), 1u);
    EXPECT_EQ(Stored().Text("Output/Ethernet/Tracheids"), "0");
}

TEST_F(RoEthernetTest, WithoutTimeoutEnabledTheTimeoutIsKeptAndWritten)
{
    // Both elements go before anything has been read, so the values checked below are those the
    // object started with: enabled, available and 10 seconds rather than the document's 2.5.
    Edit("<TimeoutEnabled used=\"0\">0</TimeoutEnabled>\n      <Timeout>2.5</Timeout>", "");

    EXPECT_TRUE(RoEthernet_TimeoutEnabled(Ethernet()));
    EXPECT_TRUE(RoEthernet_TimeoutEnabledIsAvailable(Ethernet()));
    EXPECT_EQ(RoEthernet_Timeout(Ethernet()), 10.0);
    Document written(WrittenEthernet());
    EXPECT_EQ(written.Text("TimeoutEnabled"), "1");
    EXPECT_EQ(written.Text("Timeout"), "10");
}

TEST_F(RoEthernetTest, TimeoutEnabledReadsItsAvailabilityAndNeedsTheTimeout)
{
    EXPECT_FALSE(RoEthernet_TimeoutEnabledIsAvailable(Ethernet()));
    EXPECT_EQ(RoEthernet_Timeout(Ethernet()), 2.5);

    // Timeout is optional only together with TimeoutEnabled. With TimeoutEnabled present and
    // Timeout removed, the read fails.
    Document doc(RoOutputDocs::Configuration(
        RoConfigTest::Edited(RoOutputDocs::outputElement, "<Timeout>2.5</Timeout>", "")));
    EXPECT_EQ(RoEthernet_Read(Ethernet(), doc.xml, doc.Item("Output/Ethernet")), kERROR_NOT_FOUND);
}

TEST_F(RoEthernetTest, TheTimeoutSetterRefusesNegativeValuesAndNaN)
{
    // NaN needs its own case because comparisons with it are false, so a plain test for values
    // below zero would let it through. Zero is the lowest value accepted.
    const std::pair<k64f, kStatus> cases[] = {
        {-0.5, kERROR_PARAMETER}, {std::numeric_limits<k64f>::quiet_NaN(), kERROR_PARAMETER}, {0.0, kOK}, {3, kOK}};

    for (auto [value, expected] : cases)
        EXPECT_EQ(RoEthernet_SetTimeout(Ethernet(), value), expected) << value;
    EXPECT_EQ(xRoEthernet_CastRaw(Ethernet())->timeout, 3);
}

// Setters store and mark without a state test; the texts are copied.
TEST_F(RoEthernetTest, SettersStoreAndMarkInAnyState)
{
    ASSERT_EQ(RoEthernet_Protocol(Ethernet()), RO_ETHERNET_PROTOCOL_ASCII);
    sensor.SetState(RO_STATE_RUNNING);
    // Changed right after the setter returns: had only the pointer been kept, the stored text
    // would not be ";".
    std::string delimiter = ";";

    EXPECT_EQ(RoEthernet_SetAsciiDelimiter(Ethernet(), delimiter.c_str()), kOK);
    delimiter = "changed";
    EXPECT_EQ(RoEthernet_SetEIPEndianOutputType(Ethernet(), RO_ENDIAN_TYPE_LITTLE), kOK);
    EXPECT_TRUE(sensor.configModified);
    sensor.SetState(RO_STATE_READY);

    Document stored = Stored();
    EXPECT_EQ(stored.Text("Output/Ethernet/Ascii/Delimiter"), ";");
    // The enumeration is written as its number, here 1 for little endian, not as a name.
    EXPECT_EQ(stored.Text("Output/Ethernet/EIP/EndianOutputType"), "1");
    EXPECT_EQ(stored.Text("Output/Ethernet/Modbus/BufferEnabled"), "0");
}

TEST_F(RoEthernetTest, UnknownContentAndTheUsedAttributeComeBack)
{
    Edit("<Ethernet used=\"1\">", "<Ethernet used=\"0\" extra=\"e\">");
    ASSERT_EQ(RoEthernet_Protocol(Ethernet()), RO_ETHERNET_PROTOCOL_ASCII);
    // An output marked as unused isn't counted, yet its handle still reads and writes.
    EXPECT_EQ(RoOutput_EthernetCount(output), 0u);
    Document written(WrittenEthernet());

    EXPECT_EQ(written.Attr(kNULL, "used"), "0");
    EXPECT_EQ(written.Attr(kNULL, "extra"), "e");
    // The writer doesn't produce Profinet, so the merge returns that child whole, with the unknown
    // note inside it.
    EXPECT_NE(written.Item("Profinet/ProfinetNote"), kNULL);
    EXPECT_EQ(written.Text("Ptp/Enabled"), "1");
    // The last child by index. Merged children come after the written ones, so a restored element
    // has to be at the end.
    EXPECT_EQ(kXml_ItemName(written.xml, kXml_ChildAt(written.xml, written.root, kXml_ChildCount(written.xml, written.root) - 1)),
              std::string("Ptp"));
    // TimeoutEnabled is written by the element, and the merge doesn't go inside such children, so
    // the attribute that was read is missing here.
    EXPECT_EQ(written.Attr("TimeoutEnabled", "used"), "<none>");
}

TEST_F(RoEthernetTest, TheProfinetSettingsAreReadOnly)
{
    EXPECT_STREQ(RoEthernet_ProfinetDeviceName(Ethernet()), "line-3");
    const kIpAddress* address = RoEthernet_ProfinetIpAddress(Ethernet());
    ASSERT_NE(address, nullptr);
    // The array keeps the parts in the order they are written: index 0 is the first part and index
    // 3 the last.
    EXPECT_EQ(address->address[0], 192);
    EXPECT_EQ(address->address[3], 10);
    EXPECT_EQ(RoEthernet_ProfinetSubnetMask(Ethernet())->address[2], 255);
    EXPECT_EQ(RoEthernet_ProfinetGateway(Ethernet())->address[3], 1);
    Document written(WrittenEthernet());
    EXPECT_EQ(kXml_ChildCount(written.xml, written.Item("Profinet")), 5u) << "the read element, merged whole";
}

TEST_F(RoEthernetTest, AMalformedProfinetAddressFailsTheReadAndIsLogged)
{
    const std::string element =
        RoConfigTest::Edited(RoOutputDocs::outputElement, "<SubnetMask>255.255.255.0", "<SubnetMask>255.255.x.0");
    Document doc(RoOutputDocs::Configuration(element));
    RoLogLines log;

    const kStatus status = RoEthernet_Read(Ethernet(), doc.xml, doc.Item("Output/Ethernet"));
    EXPECT_FALSE(kSuccess(status));
    // The status is taken from the call and put into the expected line, so the test fixes that the
    // logged number is the returned one without fixing which error it is.
    const std::string expected =
        "RoEthernet_ReadProfinet: error " + std::to_string(status) + " reading Profinet configuration";
    const auto lines = log.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], expected);
}

// The corpus's limit documents: 8,191 characters read, 8,192 fail with the text reader's status.
TEST_F(RoEthernetTest, ListTextsAreBoundedBy8192Characters)
{
    // With its terminating null, a text of 8,191 characters takes 8,192. The limit is checked
    // separately for the offered ids and for the selection.
    const std::pair<const char*, kStatus> cases[] = {{"limits/ethernet-options-8191.cfg", kOK},
                                                     {"limits/ethernet-options-8192.cfg", kERROR_INCOMPLETE},
                                                     {"limits/ethernet-selection-8191.cfg", kOK},
                                                     {"limits/ethernet-selection-8192.cfg", kERROR_INCOMPLETE}};

    for (auto [document, expected] : cases)
    {
        Document doc(RoOutputDocs::CorpusText(document));
        EXPECT_EQ(RoEthernet_Read(Ethernet(), doc.xml, doc.Item("Output/Ethernet")), expected) << document;
    }
}

TEST_F(RoEthernetTest, ASelectionThatDoesNotFitFailsTheWrite)
{
    // Every id has ten digits, so 400 of them with 399 commas make 4,399 characters, well within
    // what a read accepts.
    std::string options;
    for (int i = 0; i < 400; ++i)
        options += (i ? "," : "") + std::to_string(1000000000 + i);
    Edit("<Surfaces options=\"0,1\">1</Surfaces>", "<Surfaces options=\"" + options + "\"></Surfaces>");
    ASSERT_EQ(RoEthernet_OptionCount(Ethernet(), RO_OUTPUT_SOURCE_SURFACE), 400u);
    // One round would still fit. Two rounds select 800 ids, 8,000 digits and 799 commas, together
    // 8,799 characters and past the limit. This relies on an id being accepted twice.
    for (int round = 0; round < 2; ++round)
    {
        for (kSize i = 0; i < 400; ++i)
            ASSERT_EQ(RoEthernet_AddSource(Ethernet(), RO_OUTPUT_SOURCE_SURFACE,
                                           (k32s)RoEthernet_OptionAt(Ethernet(), RO_OUTPUT_SOURCE_SURFACE, i)),
                      kOK);
    }

    kXml xml = kNULL;
    kXmlItem item = kNULL;
    ASSERT_EQ(kXml_Construct(&xml, kNULL), kOK);
    ASSERT_EQ(kXml_AddItem(xml, kNULL, "Ethernet", &item), kOK);
    EXPECT_EQ(RoEthernet_Write(Ethernet(), xml, item), kERROR_PARAMETER);
    kObject_Destroy(xml);
}

// The archive's connect step: every offered id of the kinds 4, 3, 7 and 6 added, then one write.
TEST_F(RoEthernetTest, TheArchiveRoadSelectsEveryOfferedSourceAndKeepsTheRest)
{
    sensor.Config().Load(RoOutputDocs::CorpusText("archive-road.cfg"));
    // The new document is only picked up once the cached one is declared invalid. The output's
    // handle is then fetched through the sensor after the read.
    sensor.configValid = kFALSE;
    ASSERT_EQ(RoSensor_ReadConfig(sensor.Handle()), kOK);
    RoEthernet ethernet = RoOutput_Ethernet(RoSensor_Output(sensor.Handle()));

    for (RoOutputSource kind : {RO_OUTPUT_SOURCE_SURFACE, RO_OUTPUT_SOURCE_PROFILE, RO_OUTPUT_SOURCE_SURFACE_INTENSITY,
                                RO_OUTPUT_SOURCE_PROFILE_INTENSITY})
    {
        // Adding to the selection doesn't change the options, so the count stays the same while
        // the loop runs. The results aren't checked here; a refused id would be missing from the
        // stored texts below.
        for (kSize i = 0; i < RoEthernet_OptionCount(ethernet, kind); ++i)
            RoEthernet_AddSource(ethernet, kind, (k32s)RoEthernet_OptionAt(ethernet, kind, i));
    }
    Document stored = Stored();

    // Duplicates would be written twice, so "0,1" for the surfaces also shows that their selection
    // was empty before the loop. The last three kinds weren't touched.
    const std::pair<const char*, const char*> expected[] = {
        {"Surfaces", "0,1"}, {"Profiles", "0,1"}, {"SurfaceIntensities", "0,1"}, {"ProfileIntensities", "1"},
        {"Videos", ""},      {"Measurements", ""}, {"Events", ""}};
    for (auto [kind, text] : expected)
        EXPECT_EQ(stored.Text((std::string("Output/Ethernet/") + kind).c_str()), text) << kind;
    EXPECT_EQ(stored.Attr("Output/Ethernet/Surfaces", "options"), "0,1") << "the sensor's, given back";
    // The kept items sit at different depths, inside Ethernet, inside Output and at the top, so
    // the merge is checked at each of these levels.
    for (const char* kept : {"Output/Ethernet/EthernetNote", "Output/Ethernet/Ptp", "Output/OutputNote", "ArchiveNote"})
        EXPECT_NE(stored.Item(kept), kNULL) << kept;
}

// The ASCII texts refuse a control character XML forbids and bytes that are not UTF-8 with kERROR_PARAMETER,
// keeping what they had; the serial output's texts too.
TEST_F(RoEthernetTest, AsciiTextsRefuseControlCharactersXmlForbidsAndBytesThatAreNotUtf8)
{
    ASSERT_EQ(RoEthernet_SetAsciiDelimiter(Ethernet(), ";"), kOK);
    ASSERT_EQ(RoSerial_SetAsciiTerminator(Serial(), "%r%n"), kOK);
    // Cleared after the valid texts were set, so that a refused call that still marked the
    // configuration would be noticed.
    sensor.configModified = kFALSE;

    EXPECT_EQ(RoEthernet_SetAsciiDelimiter(Ethernet(), "\x1e"), kERROR_PARAMETER);
    // The bad character comes after valid text: the whole string is refused, not cut off before
    // it.
    EXPECT_EQ(RoEthernet_SetAsciiCustomDataFormat(Ethernet(), "%time\x07"), kERROR_PARAMETER);
    EXPECT_EQ(RoSerial_SetAsciiTerminator(Serial(), "\x03"), kERROR_PARAMETER);
    // In UTF-8 the byte E9 opens a three-byte sequence and C3 a two-byte one. Both strings end
    // right there, so the sequences are incomplete.
    EXPECT_EQ(RoEthernet_SetAsciiDelimiter(Ethernet(), "Caf\xE9"), kERROR_PARAMETER);
    EXPECT_EQ(RoSerial_SetAsciiTerminator(Serial(), "\xC3"), kERROR_PARAMETER);
    EXPECT_FALSE(sensor.configModified);
    EXPECT_STREQ(RoEthernet_AsciiDelimiter(Ethernet()), ";");
    EXPECT_STREQ(RoSerial_AsciiTerminator(Serial()), "%r%n");

    // Carriage return and line feed are control characters that XML does allow, so the check can't
    // simply refuse everything below a space.
    EXPECT_EQ(RoEthernet_SetAsciiTerminator(Ethernet(), "\r\n"), kOK);
    // Encoded as C3 97, the same lead byte that was refused alone above, now with its second byte.
    // The test needs the compiler to encode string literals as UTF-8.
    EXPECT_EQ(RoEthernet_SetAsciiDelimiter(Ethernet(), "x\u00D7y"), kOK);
    EXPECT_STREQ(RoEthernet_AsciiDelimiter(Ethernet()), "x\xC3\x97y");
}
