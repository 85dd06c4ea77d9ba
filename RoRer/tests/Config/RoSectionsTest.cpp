// The surface sections, bound as a top-level element of the fake sensor's configuration.
#include "RoConfigFixture.h"

#include <RoRer/Config/RoSections.h>

#include <cmath>
#include <limits>
#include <vector>

using RoConfigTest::Document;
using RoConfigTest::Edited;

namespace
{
// Builds one Section element for the documents below. Passing "" as start leaves StartPoint out
// altogether, which two tests use to tell a kept section from a new one. The note attribute and
// the three attributes of SpacingInterval are there to be read or ignored;
// TheWriteHoldsTheSectionsAlone counts that the model writes none of them back.
std::string SectionXml(int id, const std::string& name, const std::string& start = "<StartPoint><X>1</X><Y>2</Y></StartPoint>")
{
    return "<Section id=\"" + std::to_string(id) + "\" note=\"n\"><Name>" + name + "</Name>" + start +
           "<EndPoint><X>3</X><Y>4</Y></EndPoint><CustomSpacingIntervalEnabled>1</CustomSpacingIntervalEnabled>"
           "<SpacingInterval min=\"0.1\" max=\"1\" value=\"0.2\">0.5</SpacingInterval></Section>";
}

// Wraps the sections in a whole configuration, with the four limits as attributes of
// SurfaceSections, one attribute the model has no accessor for here, and a sibling element after
// it.
std::string SectionsConfig(const std::string& sections)
{
    return "<Configuration version=\"101\"><SurfaceSections xMin=\"-10\" xMax=\"10\" yMin=\"-20\" yMax=\"20\" "
           "extra=\"x\">" +
           sections + "</SurfaceSections><Replay/></Configuration>";
}

// The ids 0, 4, 2 are neither sorted nor equal to their positions, so a test that confuses a
// position with an id fails, and the id chosen by an add differs from the count and from the
// highest id plus one.
const std::string threeSections = SectionXml(0, "a") + SectionXml(4, "b") + SectionXml(2, "c");

class RoSectionsTest : public ::testing::Test
{
protected:
    // Nothing is read from the sensor here: the list stays empty until the first access that needs
    // the configuration. Tests that look at the raw list must therefore cache first or expect 0
    // sections.
    void SetUp() override
    {
        ASSERT_EQ(RoConfigTestAssembly::Construct(&assembly), kOK);
        sensor.Config().Load(SectionsConfig(threeSections));
        ASSERT_EQ(RoSections_Construct(&sections, sensor.Handle(), kNULL), kOK);
        sensor.Bind("SurfaceSections", sections, RoSections_Read, RoSections_Write);
    }
    // The sections are released before the assembly, the reverse of SetUp. The fake sensor is a
    // member and so outlives both, which matters because the sections were constructed with its
    // handle.
    void TearDown() override
    {
        EXPECT_EQ(kObject_Destroy(sections), kOK);
        EXPECT_EQ(kObject_Destroy(assembly), kOK);
    }
    // The sensor holds another document and nothing is cached.
    void Reload(const std::string& text)
    {
        sensor.Config().Load(text);
        sensor.configValid = kFALSE;
    }
    // Goes through the public accessors, so the first call also brings in the sensor's document.
    // The ids come in list order, unsorted.
    std::vector<k16s> Ids()
    {
        std::vector<k16s> ids;
        for (kSize i = 0; i < RoSections_SectionCount(sections); ++i)
            ids.push_back(RoSection_Id(RoSections_SectionAt(sections, i)));
        return ids;
    }
    Document Stored() { return Document(sensor.Config().Text()); }

    kAssembly assembly = kNULL;
    RoFakeSensor sensor;
    RoSections sections = kNULL;
};
} // namespace

TEST_F(RoSectionsTest, ReadsLimitsAndSections)
{
    EXPECT_EQ(Ids(), (std::vector<k16s>{0, 4, 2}));
    EXPECT_EQ(RoSections_XLimitMin(sections), -10);
    EXPECT_EQ(RoSections_YLimitMax(sections), 20);

    // Index 1 is a position: it finds the section whose id is 4.
    RoSection second = RoSections_SectionAt(sections, 1);
    kText128 name = "";
    EXPECT_EQ(RoSection_Name(second, name, sizeof(name)), kOK);
    EXPECT_STREQ(name, "b");
    EXPECT_EQ(RoSection_EndPoint(second).y, 4);
    EXPECT_TRUE(RoSection_CustomSpacingIntervalEnabled(second));
    // One SpacingInterval element feeds three getters: its text 0.5 is the interval in use, its
    // max attribute 1 the upper limit, its value attribute 0.2 the system's own value.
    EXPECT_EQ(RoSection_SpacingInterval(second), 0.5);
    EXPECT_EQ(RoSection_SpacingIntervalLimitMax(second), 1);
    EXPECT_EQ(RoSection_SpacingIntervalSystemValue(second), 0.2);
}

// The list is reconciled by position: kept objects are re-read, surplus ones destroyed.
TEST_F(RoSectionsTest, ARereadKeepsTheObjectsOfPositionsThatStillExist)
{
    RoSection first = RoSections_SectionAt(sections, 0);
    RoSection second = RoSections_SectionAt(sections, 1);

    // Three sections shrink to two, and the ids change from 0 and 4 to 7 and 8. The handles taken
    // above stay the same because position decides which object is re-read, not id.
    Reload(SectionsConfig(SectionXml(7, "x") + SectionXml(8, "y", "")));
    ASSERT_EQ(RoSensor_CacheConfig(sensor.Handle()), kOK);

    ASSERT_EQ(RoSections_SectionCount(sections), 2u);
    EXPECT_EQ(RoSections_SectionAt(sections, 0), first);
    EXPECT_EQ(RoSections_SectionAt(sections, 1), second);
    EXPECT_EQ(Ids(), (std::vector<k16s>{7, 8}));
    EXPECT_EQ(RoSection_StartPoint(second).x, 1) << "no StartPoint: kept";
}

TEST_F(RoSectionsTest, ANewSectionWithoutStartPointStartsAtTheOrigin)
{
    // The list has not been read before this reload, so position 0 gets a newly constructed
    // section. Had the first document been read already, the section there would have been kept
    // along with its start point of 1, 2.
    Reload(SectionsConfig(SectionXml(3, "x", "")));

    ASSERT_EQ(RoSections_SectionCount(sections), 1u);
    kPoint64f start = RoSection_StartPoint(RoSections_SectionAt(sections, 0));
    EXPECT_EQ(start.x, 0);
    EXPECT_EQ(start.y, 0);
}

TEST_F(RoSectionsTest, ASectionThatFailsToReadIsNotAppended)
{
    // The second section lacks more than its StartPoint, whose absence alone is tolerated; another
    // missing element gives the error. The good section before it stays in the list although the
    // read as a whole fails.
    Reload(SectionsConfig(SectionXml(0, "a") + "<Section id=\"1\"><Name>b</Name></Section>"));

    EXPECT_EQ(RoSensor_CacheConfig(sensor.Handle()), kERROR_NOT_FOUND);
    EXPECT_EQ(kArrayList_Count(xRoSections_CastRaw(sections)->sections), 1u);
}

TEST_F(RoSectionsTest, NewIds)
{
    // The expected ids follow a candidate that starts at 0 and takes each id in turn: an id at or
    // above it moves it to that id plus one, a lower one moves it up by one. So {5, 0} goes 6, 7,
    // and {-5} goes from 0 to 1. {32767} passes the 16-bit range and wraps to -32768.
    const struct
    {
        std::vector<k16s> ids;
        k16s expected;
    } cases[] = {
        {{}, 0}, {{0, 1, 2}, 3}, {{5}, 6}, {{5, 0}, 7}, {{0, 0}, 2}, {{32767}, -32768}, {{-5}, 1},
    };

    for (const auto& c : cases)
        EXPECT_EQ(RoSections_NewId(c.ids.data(), c.ids.size()), c.expected) << ::testing::PrintToString(c.ids);
}

TEST_F(RoSectionsTest, AddWritesTheNewSectionAtOnce)
{
    RoSection added = kNULL;

    // By the rule of NewIds, the ids 0, 4, 2 move the candidate through 1 and 5 to 6.
    ASSERT_EQ(RoSections_AddSection(sections, &added), kOK);
    EXPECT_EQ(Ids(), (std::vector<k16s>{0, 4, 2, 6})) << "ids out of order: past the running maximum";
    EXPECT_EQ(RoSections_SectionAt(sections, 3), added);
    EXPECT_EQ(sensor.Count().configWrites, 1);
    EXPECT_EQ(sensor.Count().infoReads, 1);
    EXPECT_EQ(kXml_ChildCount(Stored().xml, Stored().Item("SurfaceSections")), 4u);
}

// A sensor that is not ready does not stop the add; its synchronisation fails, and the section stays for the
// next read to reconcile.
TEST_F(RoSectionsTest, AddOnASensorThatIsNotReadyReturnsTheRefusedWrite)
{
    RoSection added = kNULL;
    sensor.SetState(RO_STATE_RUNNING);

    // The output handle stays null although a fourth section is in the list, so a caller cannot
    // take a null handle to mean that nothing was added. The modified mark also stays, leaving the
    // write pending.
    EXPECT_EQ(RoSections_AddSection(sections, &added), kERROR_STATE);
    EXPECT_EQ(added, kNULL);
    EXPECT_EQ(kArrayList_Count(xRoSections_CastRaw(sections)->sections), 4u);
    EXPECT_TRUE(sensor.configModified);
}

// Nothing changes a list that was not read: a failed cache is returned first.
TEST_F(RoSectionsTest, AddAndClearReturnAFailedCacheWithTheListUnchanged)
{
    // A failure is armed for one read, hence the second arming before the clear.
    sensor.FailNextConfigRead(kERROR_NOT_FOUND);
    EXPECT_EQ(RoSections_AddSection(sections, kNULL), kERROR_NOT_FOUND);
    sensor.FailNextConfigRead(kERROR_NOT_FOUND);
    EXPECT_EQ(RoSections_Clear(sections), kERROR_NOT_FOUND);

    // The raw list is counted because the public count would start a read that now succeeds and
    // would fill in the three sections.
    EXPECT_EQ(kArrayList_Count(xRoSections_CastRaw(sections)->sections), 0u);
    EXPECT_FALSE(sensor.configModified);
}

TEST_F(RoSectionsTest, RemoveAndClear)
{
    EXPECT_EQ(RoSections_RemoveSection(sections, 3), kERROR_PARAMETER);
    // The argument is a position: removing 1 takes out the section with id 4. Positions run from 0
    // to 2 here, so the 3 above is refused.
    EXPECT_EQ(RoSections_RemoveSection(sections, 1), kOK);
    EXPECT_EQ(Ids(), (std::vector<k16s>{0, 2}));
    EXPECT_EQ(RoSections_Clear(sections), kOK);
    EXPECT_EQ(RoSections_SectionCount(sections), 0u);
    EXPECT_EQ(kXml_ChildCount(Stored().xml, Stored().Item("SurfaceSections")), 0u);
    // One write each for the removal and the clear; the refused removal sent nothing.
    EXPECT_EQ(sensor.Count().configWrites, 2);
}

// Clearing on a sensor that refuses writes would leave the emptied list marked, and the next successful
// synchronisation would delete every section: it is refused with nothing changed.
TEST_F(RoSectionsTest, RemoveAndClearRefuseASensorThatIsNotReady)
{
    // Reading while the sensor is ready loads the three sections, so the raw count at the end
    // shows a list left whole and not one that was never filled.
    ASSERT_EQ(RoSensor_CacheConfig(sensor.Handle()), kOK);
    sensor.SetState(RO_STATE_RUNNING);

    EXPECT_EQ(RoSections_RemoveSection(sections, 0), kERROR_STATE);
    EXPECT_EQ(RoSections_Clear(sections), kERROR_STATE);
    EXPECT_EQ(kArrayList_Count(xRoSections_CastRaw(sections)->sections), 3u);
    EXPECT_FALSE(sensor.configModified);
}

TEST_F(RoSectionsTest, TheWriteHoldsTheSectionsAlone)
{
    ASSERT_EQ(RoSection_SetName(RoSections_SectionAt(sections, 0), "renamed"), kOK);
    ASSERT_EQ(RoSensor_SyncConfig(sensor.Handle()), kOK);

    // The fake's simulator gives limits back to elements that had them; look at what the model wrote.
    kXml xml = kNULL;
    kXmlItem item = kNULL;
    ASSERT_EQ(kXml_Construct(&xml, kNULL), kOK);
    ASSERT_EQ(kXml_AddItem(xml, kNULL, "SurfaceSections", &item), kOK);
    ASSERT_EQ(RoSections_Write(sections, xml, item), kOK);
    // The limits and the extra attribute belong to the sensor's document and are left out here, as
    // are note and the interval's min, max and value further down.
    EXPECT_EQ(kXml_AttrCount(xml, item), 0u);
    EXPECT_EQ(kXml_ChildCount(xml, item), 3u);
    kXmlItem first = kXml_FirstChild(xml, item);
    EXPECT_EQ(kXml_AttrCount(xml, first), 1u) << "id only";
    EXPECT_EQ(kXml_AttrCount(xml, kXml_Child(xml, first, "SpacingInterval")), 0u);
    kText128 name = "";
    EXPECT_EQ(kXml_ChildText(xml, first, "Name", name, sizeof(name)), kOK);
    EXPECT_STREQ(name, "renamed");
    kObject_Destroy(xml);
}

TEST_F(RoSectionsTest, SpacingIntervalIsHeldToItsLimits)
{
    RoSection section = RoSections_SectionAt(sections, 0);
    // The neighbouring doubles just outside 0.1 and 1 show that the limits are compared exactly,
    // with no tolerance. NaN compares false with both limits, so a test that only looks for values
    // below or above them would let it through.
    const k64f outside[] = {std::nextafter(0.1, 0.0), std::nextafter(1.0, 2.0),
                            std::numeric_limits<k64f>::quiet_NaN()};

    EXPECT_EQ(RoSection_SetSpacingInterval(section, 0.1), kOK);
    EXPECT_EQ(RoSection_SetSpacingInterval(section, 1), kOK);
    for (k64f value : outside)
        EXPECT_EQ(RoSection_SetSpacingInterval(section, value), kERROR_PARAMETER) << value;
}

TEST_F(RoSectionsTest, BeforeAnyReadOnlyZeroSpacingIsAccepted)
{
    // This section never saw a document, and the results fit limits that are both still 0: 0 lies
    // between them, 0.5 does not. It is not in the list, so the test destroys it itself.
    RoSection lone = kNULL;
    ASSERT_EQ(RoSection_Construct(&lone, sensor.Handle(), 9, kNULL), kOK);

    EXPECT_EQ(RoSection_SetSpacingInterval(lone, 0.5), kERROR_PARAMETER);
    EXPECT_EQ(RoSection_SetSpacingInterval(lone, 0), kOK);
    EXPECT_EQ(kObject_Destroy(lone), kOK);
}

TEST_F(RoSectionsTest, SetIdIdAndSpacingIntervalSendNothing)
{
    ASSERT_EQ(RoSensor_CacheConfig(sensor.Handle()), kOK);
    RoSection section = RoSections_SectionAt(sections, 0);

    EXPECT_EQ(RoSection_SetId(section, 11), kOK);
    EXPECT_FALSE(sensor.configModified);
    // With the cache invalid, a synchronising getter would read the document again and bring back
    // id 0. The 11 and the single config read show that these two getters return the held values
    // directly.
    sensor.configValid = kFALSE;
    EXPECT_EQ(RoSection_Id(section), 11);
    EXPECT_EQ(RoSection_SpacingInterval(section), 0.5);
    EXPECT_EQ(sensor.Count().configReads, 1);
}

TEST_F(RoSectionsTest, SynchronisedSettersReturnAFailedSync)
{
    RoSection section = RoSections_SectionAt(sections, 0);
    ASSERT_EQ(RoSection_SetName(section, "n"), kOK);
    // The setter sends what is pending before it stores its own value. The name set above is
    // pending, so its write meets this failure and the point is never stored.
    sensor.FailNextConfigWrite(kERROR_NOT_FOUND);

    const kPoint64f point = {5, 6};
    EXPECT_EQ(RoSection_SetStartPoint(section, point), kERROR_NOT_FOUND);
    EXPECT_EQ(RoSection_StartPoint(section).x, 1) << "nothing stored; the getter's sync wrote the name";
}

// A name holding a control character XML forbids or bytes that are not UTF-8 is refused with kERROR_PARAMETER,
// nothing changed.
TEST_F(RoSectionsTest, ANameRefusesControlCharactersXmlForbidsAndBytesThatAreNotUtf8)
{
    RoSection section = RoSections_SectionAt(sections, 0);
    ASSERT_EQ(RoSection_SetName(section, "kept"), kOK);
    // Sending the valid name clears the modified mark, so the check below speaks for the refused
    // names alone.
    ASSERT_EQ(RoSensor_SyncConfig(sensor.Handle()), kOK);

    EXPECT_EQ(RoSection_SetName(section, "bad\x1b"), kERROR_PARAMETER);
    // In UTF-8 the byte E9 opens a three-byte sequence, and here nothing follows it.
    EXPECT_EQ(RoSection_SetName(section, "Caf\xE9"), kERROR_PARAMETER);
    EXPECT_FALSE(sensor.configModified);
    EXPECT_STREQ(xRoSection_CastRaw(section)->name, "kept");
}
