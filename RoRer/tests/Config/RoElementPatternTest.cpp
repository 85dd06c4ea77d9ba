// The element pattern: lifecycle glue, the read and write tables, and the merge with what was read.
#include "RoConfigFixture.h"

#include <BasisTest/kTestAlloc.h>

#include <cmath>
#include <vector>

using RoConfigTest::Document;
using RoConfigTest::Edited;

namespace
{
// Direct children only, in document order. A name that occurs twice is listed twice, so comparing
// the result checks order and count as well as presence.
std::vector<std::string> ChildNames(kXml xml, kXmlItem item)
{
    std::vector<std::string> names;

    for (kXmlItem child = kXml_FirstChild(xml, item); child; child = kXml_NextSibling(xml, child))
        names.push_back(kXml_ItemName(xml, child));
    return names;
}

// Writes the element into a new "Setup" of a new document.
struct Written
{
    // Uses EXPECT because gtest's ASSERT macros return from the function, which a constructor
    // doesn't allow. A test that counts on a failing write passes the status as expected; the
    // document can still be inspected afterwards.
    explicit Written(RoTestElement element, kStatus expected = kOK)
    {
        EXPECT_EQ(kXml_Construct(&xml, kNULL), kOK);
        EXPECT_EQ(kXml_AddItem(xml, kNULL, "Setup", &item), kOK);
        EXPECT_EQ(RoTestElement_Write(element, xml, item), expected);
    }
    ~Written() { kObject_Destroy(xml); }
    std::vector<std::string> Names() const { return ChildNames(xml, item); }
    // The path may go down several levels from "Setup", as in "Extra/Inner".
    kBool Has(const char* path) const { return kXml_ChildExists(xml, item, path); }

    kXml xml = kNULL;
    kXmlItem item = kNULL;
};
} // namespace

TEST_F(RoConfigFixture, ReadsEveryKindOfRow)
{
    Document doc(RoConfigTest::liveConfig);
    // The checks look at the fields themselves, so they show what the read stored and not what an
    // accessor makes of it.
    RoTestElementClass* obj = xRoTestElement_CastRaw(element);

    ASSERT_EQ(RoTestElement_Read(element, doc.xml, doc.Item("Setup")), kOK);
    EXPECT_EQ(obj->frameRate.value, 100);
    EXPECT_EQ(obj->frameRate.min, 10);
    EXPECT_EQ(obj->frameRate.max, 5000);
    EXPECT_EQ(obj->frameRate.systemValue, 200);
    EXPECT_EQ(obj->frameRateMaxSource, 1);
    EXPECT_EQ(obj->exposure.systemValue, RO_ELEMENT_64F_UNSET);
    EXPECT_TRUE(obj->spacingUsed);
    EXPECT_EQ(kArrayList_Count(obj->modeOptions), 3u);
    EXPECT_EQ(*kArrayList_AtT(obj->modeOptions, 2, k32s), 3);
    EXPECT_EQ(kArrayList_Count(obj->sourceOptions), 3u);
    EXPECT_EQ(obj->count, 5u);
    EXPECT_TRUE(obj->enabled);
    EXPECT_EQ(obj->regionX, 1.5);
    EXPECT_STREQ(obj->name, "first");
}

// A failed read returns the first failure; what was read before it stays, what follows it is untouched.
TEST_F(RoConfigFixture, AFailedReadKeepsWhatWasReadBefore)
{
    // One edit of the live configuration per case, with the status it must give. The two FrameRate
    // cases fail on an attribute after the value was stored, hence 101 with Count untouched. The
    // overlong Name fails last, when Count and the region are already in, so only there is
    // countRead true.
    const struct
    {
        std::string from;
        std::string to;
        kStatus status;
        bool countRead;
    } cases[] = {
        {"<Count>5</Count>", "", kERROR_NOT_FOUND, false},
        {"<Count>5</Count>", "<Count>five</Count>", kERROR_FORMAT, false},
        {"<Count>5</Count>", "<Count>-1</Count>", kERROR_FORMAT, false},
        {"<Name>first</Name>", "<Name>" + std::string(64, 'n') + "</Name>", kERROR_INCOMPLETE, true},
        {" maxSource=\"1\"", "", kERROR_NOT_FOUND, false},
        {"<FrameRate min=\"10\"", "<FrameRate", kERROR_NOT_FOUND, false},
    };
    RoTestElementClass* obj = xRoTestElement_CastRaw(element);

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.to);
        // The element is shared by the cases, so the fields are reset in each one. 0, 77 and -1
        // differ from the document's 101, 5 and 1.5, which tells an untouched field from one that
        // was read.
        obj->frameRate.value = 0;
        obj->count = 77;
        obj->regionX = -1;
        // The inner edit makes the frame rate 101 before the case's own edit is applied. All cases
        // expect it, since the frame rate comes ahead of the places where they fail.
        Document doc(Edited(Edited(RoConfigTest::liveConfig, ">100<", ">101<"), c.from, c.to));

        EXPECT_EQ(RoTestElement_Read(element, doc.xml, doc.Item("Setup")), c.status);
        EXPECT_EQ(obj->frameRate.value, 101);
        EXPECT_EQ(obj->count, c.countRead ? 5u : 77u);
        EXPECT_EQ(obj->regionX, c.countRead ? 1.5 : -1);
    }
}

TEST_F(RoConfigFixture, AbsentOptionalSettingsKeepTheirValuesOrTakeTheirDefaults)
{
    // Enabled is set to 0 here so that the field is false before the second read; finding it true
    // afterwards can then only come from the default.
    Document full(Edited(RoConfigTest::liveConfig, "<Count>5</Count>", "<Count>5</Count><Enabled>0</Enabled>"));
    // "Setup" is itself the root here, which is why the read below is given bare.root and not an
    // item looked up by name.
    Document bare(R"(<Setup><Trigger><FrameRate min="1" max="2" maxSource="0">1</FrameRate></Trigger><Count>6</Count></Setup>)");
    RoTestElementClass* obj = xRoTestElement_CastRaw(element);

    // The order matters: the full document puts in the values that the bare one must then either
    // keep or replace by defaults.
    ASSERT_EQ(RoTestElement_Read(element, full.xml, full.Item("Setup")), kOK);
    ASSERT_FALSE(obj->enabled);
    ASSERT_EQ(RoTestElement_Read(element, bare.xml, bare.root), kOK);

    EXPECT_EQ(obj->exposure.value, 500);
    EXPECT_EQ(obj->exposure.max, 1000);
    // The bare FrameRate is present but has no system value, so the 200 of the first read is
    // replaced by the unset marker. Exposure is absent altogether and keeps its value and limits.
    EXPECT_EQ(obj->frameRate.systemValue, RO_ELEMENT_64F_UNSET);
    EXPECT_EQ(obj->mode, 1);
    EXPECT_EQ(kArrayList_Count(obj->modeOptions), 3u);
    EXPECT_EQ(obj->regionX, 1.5);
    EXPECT_STREQ(obj->name, "first");
    EXPECT_TRUE(obj->enabled) << "default stored";
    EXPECT_FALSE(obj->spacingUsed) << "default stored";
}

TEST_F(RoConfigFixture, OptionListsAreRefilledAtEveryRead)
{
    Document first(RoConfigTest::liveConfig);
    // Of the four pieces of "7,x,,9", the "x" and the empty one give no number and are left out,
    // so 7 and 9 remain.
    Document second(Edited(RoConfigTest::liveConfig, "options=\"0,1,3\"", "options=\"7,x,,9\""));
    RoTestElementClass* obj = xRoTestElement_CastRaw(element);

    ASSERT_EQ(RoTestElement_Read(element, first.xml, first.Item("Setup")), kOK);
    ASSERT_EQ(RoTestElement_Read(element, second.xml, second.Item("Setup")), kOK);
    // A list that was only appended to would hold five entries here, the 0, 1 and 3 of the first
    // read followed by 7 and 9.
    ASSERT_EQ(kArrayList_Count(obj->modeOptions), 2u);
    EXPECT_EQ(*kArrayList_AtT(obj->modeOptions, 0, k32s), 7);
    EXPECT_EQ(*kArrayList_AtT(obj->modeOptions, 1, k32s), 9);
}

TEST_F(RoConfigFixture, WritingBeforeAnyReadWritesTheKnownSettingsAlone)
{
    Written written(element);

    // Compared as a whole list, so the written order is fixed too. Nothing has been read yet,
    // hence no unknown child follows "Name".
    EXPECT_EQ(written.Names(), (std::vector<std::string>{"Count", "Trigger", "Exposure", "Spacing", "Mode", "Source",
                                                         "Enabled", "Region", "Name"}));
    EXPECT_EQ(ChildNames(written.xml, kXml_Child(written.xml, written.item, "Trigger")),
              std::vector<std::string>{"FrameRate"});
    EXPECT_FALSE(kXml_AttrExists(written.xml, kXml_Child(written.xml, written.item, "Exposure"), "value"))
        << "an unset system value is not written";
}

// The merge restores the element's unknown attributes and whole unknown children after the written ones;
// content one level down, inside a child the writer produced, is not restored.
TEST_F(RoConfigFixture, TheWriteMergesOneLevelOfWhatWasRead)
{
    Document doc(RoConfigTest::liveConfig);
    ASSERT_EQ(RoTestElement_Read(element, doc.xml, doc.Item("Setup")), kOK);

    Written written(element);
    EXPECT_EQ(written.Names(), (std::vector<std::string>{"Count", "Trigger", "Exposure", "Spacing", "Mode", "Source",
                                                         "Enabled", "Region", "Name", "Extra"}));
    EXPECT_TRUE(written.Has("Extra/Inner"));
    EXPECT_TRUE(kXml_AttrExists(written.xml, written.item, "unknownAttr"));
    EXPECT_FALSE(written.Has("Trigger/Unknown"));
    // Limits and option lists are read but not written: the writer leaves them out, and as they
    // sit inside children it produced, the merge doesn't bring them back either.
    EXPECT_FALSE(kXml_AttrExists(written.xml, kXml_Child(written.xml, written.item, "Mode"), "options"));
    EXPECT_FALSE(kXml_AttrExists(written.xml, kXml_Child(written.xml, written.item, "Trigger/FrameRate"), "min"));
}

// The sensor replaced its document by one without the element: the element read before lies in freed
// memory. The next write merges nothing from it, and a writer that needs what was read refuses.
TEST_F(RoConfigFixture, AfterTheSensorDroppedTheElementNothingIsMergedFromIt)
{
    // Caches the document that has the element first, so that there is something read to be
    // dropped by the second call.
    ASSERT_EQ(RoSensor_CacheConfig(Sensor()), kOK);
    // The opening and the closing tag are both renamed, which keeps the document well formed while
    // "Setup" can no longer be found in it.
    sensor->Config().Load(
        Edited(Edited(RoConfigTest::liveConfig, "<Setup unknownAttr", "<Gone unknownAttr"), "</Setup>", "</Gone>"));
    // Clearing the flag makes the next call fetch the document again; with the cache still valid
    // the replacement would go unnoticed.
    sensor->configValid = kFALSE;
    ASSERT_EQ(RoSensor_CacheConfig(Sensor()), kOK);

    Written written(element);
    EXPECT_FALSE(written.Has("Extra"));
    EXPECT_FALSE(kXml_AttrExists(written.xml, written.item, "unknownAttr"));
    // Unlike the ordinary write, which just succeeded without a merge, this writer has nothing to
    // fall back on when the read element is gone.
    EXPECT_EQ(RoTestElement_WriteReadOnly(element, written.xml, written.item), kERROR_STATE);
    EXPECT_EQ(RoTestElement_Count(element), 5u) << "values are kept";
}

TEST_F(RoConfigFixture, AWriterThatNeedsWhatWasReadRefusesBeforeAnyRead)
{
    Written written(element);

    EXPECT_EQ(RoTestElement_WriteReadOnly(element, written.xml, written.item), kERROR_STATE);
}

// Every allocation of construction failing in turn: the failure, a null handle and nothing left allocated.
TEST_F(RoConfigFixture, ConstructionReleasesWhatItBuiltOnEveryAllocationFailure)
{
    kAlloc alloc = kNULL;
    ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);

    kStatus status = kERROR;
    k64s successes = 0;
    // Pass n lets n allocations succeed and fails the next, until construction gets through. The
    // increment also runs after the successful pass, so the final number counts passes: three
    // allocations would give failures at 0, 1 and 2, success at 3, and end at 4.
    for (; !kSuccess(status); ++successes)
    {
        // Starts as a non-null value, so that finding kNULL after a failure proves the constructor
        // set it.
        RoTestElement built = (RoTestElement)&status;

        ASSERT_EQ(kTestAlloc_FailGetAfter(alloc, successes, kERROR_MEMORY), kOK);
        status = RoTestElement_Construct(&built, Sensor(), alloc);
        if (kSuccess(status))
            EXPECT_EQ(kObject_Destroy(built), kOK);
        else
        {
            EXPECT_EQ(status, kERROR_MEMORY) << successes;
            EXPECT_EQ(built, kNULL) << successes;
        }
        // Holds for the successful pass as well, because the element was destroyed just above.
        EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0) << successes;
    }
    EXPECT_GE(successes, 3) << "instance and two lists";
    EXPECT_EQ(kObject_Destroy(alloc), kOK);
}

// A release that fails stops at once: what follows the failing child is not released.
TEST_F(RoConfigFixture, ReleaseStopsAtTheFirstFailure)
{
    kAlloc alloc = kNULL;
    RoTestElement built = kNULL;
    ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);
    ASSERT_EQ(RoTestElement_Construct(&built, Sensor(), alloc), kOK);
    RoTestElementClass* obj = xRoTestElement_CastRaw(built);
    // The handles are kept apart because a release nulls the fields, and the first list has to be
    // freed by hand later.
    const kArrayList modeOptions = obj->modeOptions;
    const kArrayList sourceOptions = obj->sourceOptions;

    ASSERT_EQ(kTestAlloc_FailFree(alloc, kTRUE, kERROR_MEMORY), kOK);
    // The source list is released first. Its free fails, so the mode list isn't touched and its
    // field keeps the handle.
    EXPECT_EQ(RoTestElement_VRelease(built), kERROR_MEMORY);
    EXPECT_EQ(obj->sourceOptions, kNULL) << "nulled whatever the result";
    EXPECT_EQ(obj->modeOptions, modeOptions) << "not reached";

    ASSERT_EQ(kTestAlloc_FailFree(alloc, kFALSE, kOK), kOK);
    // The field was nulled although the memory wasn't given back, so the second release can't
    // reach this block. The saved handle frees it here; the second release then takes the mode
    // list, and the instance's own block comes last because VRelease leaves it allocated.
    EXPECT_EQ(kAlloc_Free(alloc, sourceOptions), kOK) << "the list whose release failed (empty: one block)";
    EXPECT_EQ(RoTestElement_VRelease(built), kOK);
    EXPECT_EQ(kAlloc_Free(alloc, built), kOK);
    EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0);
    EXPECT_EQ(kObject_Destroy(alloc), kOK);
}
