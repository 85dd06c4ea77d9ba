// The replay settings, their recording filter and the three conditions, over the fake sensor; the corpus's
// round-trip properties over its "Replay" documents.
#include "RoConfigTestAssembly.h"

#include <ConfigCorpus/Compare.h>
#include <ConfigCorpus/Corpus.h>
#include <ConfigCorpus/Properties.h>
#include <RoFakeSensor/RoFakeSensor.h>
#include <RoRer/Config/RoReplay.h>

#include <BasisTest/kTestAlloc.h>

#include <gtest/gtest.h>

#include <functional>
#include <list>

using ConfigCorpus::Compare;
using ConfigCorpus::Parse;

namespace
{
// A document from its text, destroyed with the holder.
struct Document
{
    // The text is added to the failure message, as a test may read several documents in a loop.
    explicit Document(const std::string& text) { EXPECT_EQ(kXml_FromText(&xml, text.c_str(), kNULL), kOK) << text; }
    // An empty document without a root, for Written to add its own.
    Document() { EXPECT_EQ(kXml_Construct(&xml, kNULL), kOK); }
    ~Document() { kObject_Destroy(xml); }
    kXmlItem Root() const { return kXml_Root(xml); }
    kXml xml = kNULL;
};

// A new "Replay" root in a document of its own, as the sensor's write hands one to the replay.
struct Written : Document
{
    // The base's default constructor has already made xml, so the item can be added. The parent is
    // kNULL, which makes "Replay" the root.
    Written() { EXPECT_EQ(kXml_AddItem(xml, kNULL, "Replay", &item), kOK); }
    ConfigCorpus::Node Node() const { return ConfigCorpus::ToNode(xml, item); }
    kXmlItem item = kNULL;
};

// What a replay writes when nothing was set. The numbers repeat the values checked in
// NewConditionsHoldTheirDefaults, and only the threshold is not 0, so a changed default has to be
// changed in both places.
const char* const defaultFilter = "<Replay><RecordingFilter><ConditionCombineType>0</ConditionCombineType><Conditions>"
                                  "<AnyMeasurement><Enabled>0</Enabled><Result>0</Result></AnyMeasurement>"
                                  "<AnyData><Enabled>0</Enabled><RangeCountCase>0</RangeCountCase>"
                                  "<RangeCountThreshold>1</RangeCountThreshold></AnyData>"
                                  "<Measurement><Enabled>0</Enabled><Result>0</Result><Ids>0</Ids></Measurement>"
                                  "</Conditions></RecordingFilter></Replay>";

// Puts a filter together from the texts of its parts. An empty text leaves that element out, which
// the failing reads use. The combine type is 1 unless given, unlike the default 0, so that a read
// can be seen to have happened.
std::string FilterWith(const std::string& anyMeasurement, const std::string& anyData, const std::string& measurement,
                       const std::string& combine = "<ConditionCombineType>1</ConditionCombineType>")
{
    return "<Replay><RecordingFilter>" + combine + "<Conditions>" + anyMeasurement + anyData + measurement +
           "</Conditions></RecordingFilter></Replay>";
}

// These three conditions differ from the defaults in their values (Enabled 1 for 0, threshold 9
// for 1, id 7 for 0), so a value that was not read shows in the comparison.
const char* const anyMeasurement = "<AnyMeasurement><Enabled>1</Enabled><Result>4</Result></AnyMeasurement>";
const char* const anyData =
    "<AnyData><Enabled>1</Enabled><RangeCountCase>1</RangeCountCase><RangeCountThreshold>9</RangeCountThreshold></AnyData>";
const char* const measurement = "<Measurement><Enabled>1</Enabled><Result>2</Result><Ids>7</Ids></Measurement>";

// A replay over a fake sensor. Tests pass documents straight to the replay through Read and
// WriteNode, without an exchange with the sensor. Writing needs an earlier successful read, so
// tests that want to see the stored values first read an empty "Replay", which changes none of
// them.
class Replay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(RoConfigTestAssembly::Construct(&assembly), kOK);
        // A sensor whose configuration is cached, so that setters and getters leave the replay's element alone.
        sensor.Config().Load("<Configuration version=\"101\"><Replay/></Configuration>");
        ASSERT_EQ(sensor.CacheConfig(), kOK);
        ASSERT_EQ(RoReplay_Construct(&replay, sensor.Handle(), kNULL), kOK);
        // Borrowed: the filter and its conditions belong to the replay, so TearDown destroys the
        // replay alone.
        filter = RoReplay_RecordingFilter(replay);
    }
    // The replay goes before the assembly. The documents in `read` are members and go later still,
    // so the replay never outlives one that it has read.
    void TearDown() override
    {
        EXPECT_EQ(kDestroyRef(&replay), kOK);
        EXPECT_EQ(kObject_Destroy(assembly), kOK);
    }

    // Reads the text; the document stays alive with the fixture, as the sensor keeps the one it read.
    kStatus Read(const std::string& text)
    {
        // Built in place inside the list, so the holder is not copied; a copy would destroy the
        // same xml a second time.
        const Document& document = read.emplace_back(text);
        return RoReplay_Read(replay, document.xml, document.Root());
    }

    // Writes into a new "Replay" item and gives it back for comparison. When a refusal is expected
    // the item is returned as well, so the caller can check that nothing was added to it.
    ConfigCorpus::Node WriteNode(kStatus expected = kOK)
    {
        Written written;
        EXPECT_EQ(RoReplay_Write(replay, written.xml, written.item), expected);
        return written.Node();
    }

    RoReplayAnyMeasurement AnyMeasurement() { return RoRecordingFilter_AnyMeasurement(filter); }
    RoReplayAnyData AnyData() { return RoRecordingFilter_AnyData(filter); }
    RoReplayMeasurement Measurement() { return RoRecordingFilter_Measurement(filter); }

    kAssembly assembly = kNULL;
    RoFakeSensor sensor;
    RoReplay replay = kNULL;
    RoRecordingFilter filter = kNULL;
    // A list and not a vector: growing a vector would move the holders to new memory by copying
    // them, and each copy's destructor would destroy the shared xml.
    std::list<Document> read;
};

TEST_F(Replay, RegistersTheAbstractConditionAndItsClassesWithTheirSlots)
{
    EXPECT_EQ(RO_REPLAY_CONDITION_SLOT_INIT, 9u);
    // The slot functions differ in signature, so they are cast to kFunction and compared as plain
    // addresses.
    struct Case
    {
        kType type;
        kType base;
        kFunction init, name, read, write;
        const char* element;
    } cases[] = {
        {xxRoReplayCondition_type, kTypeOf(kObject), (kFunction)RoReplayCondition_VInit,
         (kFunction)RoReplayCondition_VName, (kFunction)RoReplayCondition_VRead, (kFunction)RoReplayCondition_VWrite, ""},
        {xxRoReplayAnyMeasurement_type, xxRoReplayCondition_type, (kFunction)RoReplayAnyMeasurement_VInit,
         (kFunction)RoReplayAnyMeasurement_VName, (kFunction)RoReplayAnyMeasurement_VRead,
         (kFunction)RoReplayAnyMeasurement_VWrite, "AnyMeasurement"},
        {xxRoReplayAnyData_type, xxRoReplayCondition_type, (kFunction)RoReplayAnyData_VInit,
         (kFunction)RoReplayAnyData_VName, (kFunction)RoReplayAnyData_VRead, (kFunction)RoReplayAnyData_VWrite,
         "AnyData"},
        {xxRoReplayMeasurement_type, xxRoReplayCondition_type, (kFunction)RoReplayMeasurement_VInit,
         (kFunction)RoReplayMeasurement_VName, (kFunction)RoReplayMeasurement_VRead,
         (kFunction)RoReplayMeasurement_VWrite, "Measurement"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(kType_Name(c.type));
        EXPECT_EQ(xkType_CastMin(c.type)->bases[0], c.base);
        // The base must carry the abstract flag and the three classes must not; comparing the two
        // truth values checks both directions at once.
        EXPECT_EQ((kType_Flags(c.type) & kTYPE_FLAGS_ABSTRACT) != 0, c.type == xxRoReplayCondition_type);
        // The table is read as an array of functions. The condition's slots start at 9, as checked
        // above, so 9 to 12 are init, name, read and write in that order. A slot put in before
        // them would shift these indexes.
        kFunction* table = kType_VTable(c.type);
        EXPECT_EQ(table[9], c.init);
        EXPECT_EQ(table[10], c.name);
        EXPECT_EQ(table[11], c.read);
        EXPECT_EQ(table[12], c.write);
        EXPECT_STREQ(RoReplayCondition_Name(c.type), c.element);
    }
    EXPECT_STREQ(kType_Name(xxRoRecordingFilter_type), "RoRecordingFilter");
    EXPECT_STREQ(kType_Name(xxRoReplay_type), "RoReplay");
}

TEST_F(Replay, NewConditionsHoldTheirDefaults)
{
    EXPECT_EQ(RoRecordingFilter_ConditionCombineType(filter), RO_REPLAY_COMBINE_TYPE_ANY);
    EXPECT_FALSE(RoReplayCondition_Enabled(AnyMeasurement()));
    EXPECT_EQ(RoReplayAnyMeasurement_Result(AnyMeasurement()), RO_REPLAY_MEASUREMENT_RESULT_PASS);
    EXPECT_FALSE(RoReplayCondition_Enabled(AnyData()));
    EXPECT_EQ(RoReplayAnyData_RangeCountCase(AnyData()), RO_REPLAY_RANGE_COUNT_CASE_AT_ABOVE);
    EXPECT_EQ(RoReplayAnyData_RangeCountThreshold(AnyData()), 1u);
    EXPECT_FALSE(RoReplayCondition_Enabled(Measurement()));
    EXPECT_EQ(RoReplayMeasurement_Result(Measurement()), RO_REPLAY_MEASUREMENT_RESULT_PASS);
    EXPECT_EQ(RoReplayMeasurement_IdAt(Measurement(), 0), 0u);
}

TEST_F(Replay, WithoutRecordingFilterReadsAndWritesAFullFilterOfDefaults)
{
    // A missing RecordingFilter is no failure. The read can't be left out, since a replay that has
    // read nothing refuses to write.
    ASSERT_EQ(Read("<Replay/>"), kOK);
    EXPECT_EQ(Compare(Parse(defaultFilter), WriteNode()), "");
}

TEST_F(Replay, ReadsAndWritesTheFilterAndKeepsUnknownContentOfReplayOnly)
{
    std::string text = FilterWith(anyMeasurement, anyData, measurement);
    // A replace of length 0 inserts before the match. The note lands inside RecordingFilter,
    // between the combine type and the conditions.
    text.replace(text.find("<Conditions>"), 0, "<FilterNote/>");
    // 8 is the length of "<Replay>", so the whole opening tag is exchanged for one with an
    // attribute.
    text.replace(text.find("<Replay>"), 8, "<Replay mode=\"kept\">");
    text.replace(text.find("</Replay>"), 0, "<ReplayNote kept=\"1\"/>");
    ASSERT_EQ(Read(text), kOK);
    EXPECT_EQ(RoRecordingFilter_ConditionCombineType(filter), RO_REPLAY_COMBINE_TYPE_ALL);
    EXPECT_EQ(RoReplayAnyData_RangeCountThreshold(AnyData()), 9u);
    EXPECT_EQ(RoReplayMeasurement_IdAt(Measurement(), 0), 7u);

    // Built anew from the parts instead of from `text`, so that it holds the additions to Replay
    // but not the note inside the filter.
    std::string expected = FilterWith(anyMeasurement, anyData, measurement);
    expected.replace(expected.find("<Replay>"), 8, "<Replay mode=\"kept\">");
    expected.replace(expected.find("</Replay>"), 0, "<ReplayNote kept=\"1\"/>");
    EXPECT_EQ(Compare(Parse(expected), WriteNode()), ""); // "FilterNote" is gone
}

TEST_F(Replay, MeasurementIdsWinOverSelectionAndAreWrittenAlone)
{
    struct Case
    {
        const char* children;
        // The id expected after the read. The last case relies on the one before it: without
        // either element the 5 read there has to stay, so the order of the cases matters.
        k32u id;
    } cases[] = {
        {"<Selection>5</Selection><Ids>9</Ids>", 9},
        {"<Ids>9</Ids><Selection>5</Selection>", 9},
        {"<Selection>5</Selection>", 5},
        {"", 5}, // neither: the id stays
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.children);
        std::string condition = std::string("<Measurement><Enabled>1</Enabled><Result>3</Result>") + c.children +
                                "</Measurement>";
        ASSERT_EQ(Read(FilterWith(anyMeasurement, anyData, condition)), kOK);
        EXPECT_EQ(RoReplayMeasurement_IdAt(Measurement(), 0), c.id);
        // Whichever element the id came from, it is written as Ids. For the third case, Selection
        // 5 comes back as Ids 5 and no Selection is left.
        std::string written = "<Measurement><Enabled>1</Enabled><Result>3</Result><Ids>" + std::to_string(c.id) +
                              "</Ids></Measurement>";
        EXPECT_EQ(Compare(Parse(FilterWith(anyMeasurement, anyData, written)), WriteNode()), "");
    }
}

TEST_F(Replay, ReadFailuresKeepWhatWasReadBefore)
{
    struct Case
    {
        std::string text;
        kStatus status;
        // Tells whether the read got as far as AnyMeasurement before it failed, seen by its result
        // changing.
        bool anyMeasurementRead;
    } cases[] = {
        {FilterWith(anyMeasurement, "", measurement), kERROR, true},
        {FilterWith("", anyData, measurement), kERROR, false},
        {"<Replay><RecordingFilter><ConditionCombineType>1</ConditionCombineType></RecordingFilter></Replay>", kERROR,
         false},
        {FilterWith(anyMeasurement, anyData, measurement, ""), kERROR_NOT_FOUND, false},
        {FilterWith(anyMeasurement, anyData, measurement, "<ConditionCombineType>x</ConditionCombineType>"),
         kERROR_FORMAT, false},
        {FilterWith(anyMeasurement, "<AnyData><Enabled>1</Enabled><RangeCountCase>1</RangeCountCase></AnyData>",
                    measurement),
         kERROR_NOT_FOUND, true},
        {FilterWith(anyMeasurement, anyData, "<Measurement><Result>1</Result></Measurement>"), kERROR_NOT_FOUND, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Set back before each case, or the result stored by an earlier case would look as if this
        // one had read it.
        ASSERT_EQ(RoReplayAnyMeasurement_SetResult(AnyMeasurement(), RO_REPLAY_MEASUREMENT_RESULT_PASS), kOK);
        EXPECT_EQ(Read(c.text), c.status);
        EXPECT_EQ(RoReplayAnyMeasurement_Result(AnyMeasurement()),
                  c.anyMeasurementRead ? RO_REPLAY_MEASUREMENT_RESULT_FAIL_OR_INVALID : RO_REPLAY_MEASUREMENT_RESULT_PASS);
    }
}

TEST_F(Replay, StoresValuesUncheckedAndRefusesOnlyAnotherIdIndex)
{
    EXPECT_EQ(RoRecordingFilter_SetConditionCombineType(filter, 7), kOK);
    EXPECT_EQ(RoReplayAnyData_SetRangeCountThreshold(AnyData(), 0), kOK);
    EXPECT_EQ(RoReplayAnyData_RangeCountThreshold(AnyData()), 0u);
    EXPECT_EQ(RoReplayCondition_Enable(Measurement(), kTRUE), kOK);
    EXPECT_TRUE(RoReplayCondition_Enabled(Measurement()));
    // Reading an empty "Replay" makes writing possible and leaves the values set above alone: the
    // 7 is still there in the output.
    ASSERT_EQ(Read("<Replay/>"), kOK);
    ConfigCorpus::Node written = WriteNode();
    // The first child of Replay is RecordingFilter, and its first child is ConditionCombineType.
    EXPECT_EQ(written.children[0].children[0].text, "7");

    // The list of one: no synchronisation outside index 0, and another index refused before the state test.
    sensor.SetState(RO_STATE_RUNNING);
    // With a change pending, a call that synchronises would show in the sensor's exchange counts.
    ASSERT_EQ(RoSensor_SetConfigModified(sensor.Handle()), kOK);
    const int exchanges = sensor.Count().configWrites + sensor.Count().configReads;
    EXPECT_EQ(RoReplayMeasurement_IdCount(Measurement()), 1u);
    EXPECT_EQ(RoReplayMeasurement_IdAt(Measurement(), 1), 0u);
    // The sensor is running, yet the answer is not kERROR_STATE: the index is tested first. Index
    // 0 in the same state does give kERROR_STATE, as the next test shows.
    EXPECT_EQ(RoReplayMeasurement_SetIdAt(Measurement(), 1, 4), kERROR_PARAMETER);
    EXPECT_EQ(sensor.Count().configWrites + sensor.Count().configReads, exchanges);
}

TEST_F(Replay, SettersOfASensorThatIsNotReadyChangeNothing)
{
    sensor.SetState(RO_STATE_RUNNING);
    // Every value passed here differs from the default, for example 50 against a threshold of 1,
    // so a setter that stored it in spite of its refusal would show in the final comparison.
    const std::function<kStatus()> setters[] = {
        [&] { return RoRecordingFilter_SetConditionCombineType(filter, RO_REPLAY_COMBINE_TYPE_ALL); },
        [&] { return RoReplayCondition_Enable(AnyData(), kTRUE); },
        [&] { return RoReplayAnyMeasurement_SetResult(AnyMeasurement(), RO_REPLAY_MEASUREMENT_RESULT_FAIL); },
        [&] { return RoReplayAnyData_SetRangeCountCase(AnyData(), RO_REPLAY_RANGE_COUNT_CASE_BELOW); },
        [&] { return RoReplayAnyData_SetRangeCountThreshold(AnyData(), 50); },
        [&] { return RoReplayMeasurement_SetResult(Measurement(), RO_REPLAY_MEASUREMENT_RESULT_VALID); },
        [&] { return RoReplayMeasurement_SetIdAt(Measurement(), 0, 3); },
    };
    for (const auto& set : setters)
        EXPECT_EQ(set(), kERROR_STATE);
    EXPECT_FALSE(RoSensor_ConfigModified(sensor.Handle()));
    // Needed only so that the replay may write; it carries no values that could hide a change.
    ASSERT_EQ(Read("<Replay/>"), kOK);
    EXPECT_EQ(Compare(Parse(defaultFilter), WriteNode()), ""); // every value as constructed
}

TEST_F(Replay, WriteRefusesBeforeAReadAndAfterTheSensorsDocumentLostTheReplay)
{
    // Nothing has been read yet, so the write is refused and the item stays empty.
    EXPECT_TRUE(WriteNode(kERROR_STATE).children.empty());

    // From here on the sensor itself calls the replay's read, which lets the replay learn that a
    // new configuration has no "Replay".
    sensor.Bind("Replay", replay, RoReplay_Read, RoReplay_Write);
    sensor.Config().Load("<Configuration version=\"101\">" + FilterWith(anyMeasurement, anyData, measurement) +
                         "</Configuration>");
    ASSERT_EQ(sensor.ReadConfig(), kOK);
    EXPECT_EQ(WriteNode().children.size(), 1u);

    sensor.Config().Load("<Configuration version=\"101\"><Setup/></Configuration>");
    ASSERT_EQ(sensor.ReadConfig(), kOK);
    EXPECT_TRUE(WriteNode(kERROR_STATE).children.empty()); // the element read before lies in a freed document
    // Only writing is withdrawn: the values of the earlier read can still be asked for.
    EXPECT_EQ(RoReplayAnyData_RangeCountThreshold(AnyData()), 9u);
}

TEST(ReplayConstruction, FailingAllocationsLeaveNothing)
{
    kAssembly assembly = kNULL;
    ASSERT_EQ(RoConfigTestAssembly::Construct(&assembly), kOK);
    RoFakeSensor sensor;
    // Pass n lets n - 1 allocations succeed and fails the next, so each allocation of the
    // constructor fails once. The loop ends with the first pass in which no allocation is refused.
    for (k64s n = 1;; ++n)
    {
        // A new allocator for each pass, so that its count starts from 0.
        kAlloc alloc = kNULL;
        ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);
        kTestAlloc_FailGetAfter(alloc, n - 1, kERROR_MEMORY);
        RoReplay replay = kNULL;
        kStatus status = RoReplay_Construct(&replay, sensor.Handle(), alloc);
        // The count goes beyond n - 1 only if the failing allocation was asked for. With five
        // allocations, pass 5 counts 5 > 4 and was refused; pass 6 counts 5 > 5, which is false,
        // and the construction succeeded.
        bool refused = kTestAlloc_GetCount(alloc) > n - 1;
        if (refused)
        {
            EXPECT_EQ(status, kERROR_MEMORY) << n;
            EXPECT_EQ(replay, kNULL) << n;
        }
        // Matters for the last pass, where a replay exists: it has to go before the live
        // allocations are counted. The allocator follows only after that count.
        kDestroyRef(&replay);
        EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0) << n;
        kObject_Destroy(alloc);
        if (!refused)
        {
            EXPECT_EQ(n, 6); // the replay, the filter and its three conditions, then success
            break;
        }
    }
    EXPECT_EQ(kObject_Destroy(assembly), kOK);
}

// The replay as a corpus model: its "Replay" element read and written as the sensor does.
class ReplayModel : public ConfigCorpus::Model
{
public:
    // The sensor is held by reference and must outlive the model.
    explicit ReplayModel(RoFakeSensor& sensor) : sensor(sensor) {}
    kStatus Construct(kAlloc allocator) override { return RoReplay_Construct(&replay, sensor.Handle(), allocator); }
    kStatus Read(kXml document) override
    {
        return RoReplay_Read(replay, document, ConfigCorpus::Find(document, "Replay"));
    }
    // Makes a whole document, with "Replay" below a "Configuration" root, so that Read can find
    // the element again in what was written. The document is handed to the caller through
    // `written`.
    kStatus Write(kXml* written) override
    {
        kXmlItem root = kNULL, item = kNULL;
        kCheck(kXml_Construct(written, kNULL));
        kCheck(kXml_AddItem(*written, kNULL, "Configuration", &root));
        kCheck(kXml_AddItem(*written, root, "Replay", &item));
        return RoReplay_Write(replay, *written, item);
    }
    void Release() override { EXPECT_EQ(kDestroyRef(&replay), kOK); }
    // The five objects that a replay consists of, which are also its five allocations.
    std::vector<kObject> Objects() override
    {
        RoRecordingFilter filter = RoReplay_RecordingFilter(replay);
        return {replay, filter, RoRecordingFilter_AnyMeasurement(filter), RoRecordingFilter_AnyData(filter),
                RoRecordingFilter_Measurement(filter)};
    }

private:
    RoFakeSensor& sensor;
    RoReplay replay = kNULL;
};

// Nothing of "Replay" is the sensor's: what the replay wrote is what the sensor gives back.
kStatus Unchanged(kXml, kXml written, kXml* decorated)
{
    kCheck(kXml_Construct(decorated, kNULL));
    // The written tree is copied into a document of its own, so the two can be destroyed
    // separately.
    return kXml_CopyItem(*decorated, kNULL, kNULL, written, kXml_Root(written), kNULL);
}

TEST(ReplayProperties, HoldOverTheCorpusReplayDocuments)
{
    kAssembly assembly = kNULL;
    ASSERT_EQ(RoConfigTestAssembly::Construct(&assembly), kOK);
    {
        // Sensor and model live in an inner block, so both are gone before the assembly is
        // destroyed below.
        RoFakeSensor sensor;
        ReplayModel model(sensor);
        // The recording filter is written whole, without a merge: its unknown children are not kept.
        const ConfigCorpus::MergeLevel level = {"Replay", {"RecordingFilter"}, {}};
        ConfigCorpus::ExpectIdentity(model, Unchanged, "full-feature.cfg", "Replay");
        for (const char* document : {"full-feature.cfg", "unknown-below.cfg"})
            ConfigCorpus::ExpectUnknownContentOneLevel(model, document, "Replay", {level});
        ConfigCorpus::ExpectFixpoint(model, Unchanged, "full-feature.cfg", "Replay");
        ConfigCorpus::ExpectRereadConstructsNothing(model, "full-feature.cfg");
        ConfigCorpus::ExpectNoLeakAfterRelease(model, "full-feature.cfg");
        // The same number as in the construction test: five refused allocations and the pass that
        // succeeds. The model hands the allocator to Construct alone; its Write builds the
        // document with kNULL.
        EXPECT_EQ(ConfigCorpus::ExpectAllocationFailuresClean(model, "full-feature.cfg"), 6);
    }
    EXPECT_EQ(kObject_Destroy(assembly), kOK);
}
} // namespace
