// The bridge's data handler, driven with frames made here: the NG and upload rules, what is handed to the
// upload queue and in which order, the field-bus record and counters, the log lines, and that a frame
// whatever it holds or wherever it fails leaves nothing behind.
#include "FakeSensorService.h"
#include "FrameBuilder.h"
#include "UploadServiceTestSupport.h"

#include <RoBridge/RoBridgeFrame.h>
#include <RoMsgTestAssembly.h>

#include <BasisTest/kFaultInjection.h>
#include <BasisTest/kTestAlloc.h>
#include <Tbx/TbxLog.h>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>

using namespace FrameBuilder;

namespace
{
// Sends built frames through onData and looks at everything the handler can change: the upload
// queue, the field-bus record and its posted buffers, the dashboard and the log. The fixture
// connects one TestBridge to an UploadQueue and a SensorService, and each test alters the settings
// made in SetUp before it calls Run. Files stay queued until Take or TakeNames removes them, and
// the dashboard keeps counting from one Run to the next. Tests with several frames therefore empty
// the queue in between, and either clear the dashboard or compare differences.
constexpr k64u kTime = 123456789;

// The starting point is a connected sensor, uploads for every frame and the CSV as the one file,
// so a stamped frame gives a single upload until a test switches on more.
class RoBridgeOnData : public testing::Test
{
protected:
    void SetUp() override
    {
        // Comes first because the frames' message types must exist before a message can be built.
        ASSERT_EQ(RoMsgTestAssembly::Construct(&assembly), kOK);
        bridge->ftpClient = queue.get();
        bridge->sensorService = &sensor;
        sensor.snapshot.Publish(ConnectedSensorSnapshot());
        RoBridgeCfg& cfg = bridge->cfg;
        cfg.ftpEnable = kTRUE;
        cfg.ftpUploadRule = FTP_UPLOAD_ALWAYS;
        cfg.ftpUploadRec = kFALSE;
        cfg.ftpUploadPic = kFALSE;
        cfg.ftpUploadMeasurement = kTRUE;
        cfg.ftpUploadMeasurementFormat = FTP_UPLOAD_MEASUREMENT_FORMAT_CSV;
        cfg.suppressLog = kTRUE;
    }
    void TearDown() override
    {
        // A test that stopped halfway may leave a fault armed; clearing it first keeps it out of
        // the cleanup and the next test.
        BasisTest_ClearFaults();
        kObject_Destroy(assembly);
    }

    // Hands the frame to the handler, which must take it and say kOK.
    void Run(const std::vector<Message>& messages)
    {
        // The set is not destroyed here, since the handler owns it from the call on, even when a
        // step inside fails. The ASSERT leaves Run alone, not the test that called it.
        RoDataSet set = MakeSet(messages);
        ASSERT_NE(set, kNULL);
        EXPECT_EQ(onData(bridge.get(), kNULL, set), kOK);
    }
    // Runs the frame and says whether the application allocations are back where they were.
    bool RunLeavesNothing(const std::vector<Message>& messages)
    {
        // Counted before Run builds the set, so the set itself must be gone again too. The queue
        // is emptied before the second count because waiting files are still allocated, which also
        // means that the caller can no longer inspect them.
        k64s live = BasisTest_LiveAllocations(kAlloc_App());
        Run(messages);
        queue.Take();
        return BasisTest_LiveAllocations(kAlloc_App()) == live;
    }
    // Filled field-bus buffers waiting in the pool.
    kSize PostedFrames() { return kMsgQueue_Count(bridge->measurementDataQueueBusy); }

    kAssembly assembly = kNULL;
    UploadQueue queue;
    SensorService sensor;
    // Declared last and so destroyed first, while the queue and the sensor service it points to
    // still exist.
    TestBridge bridge{4, 2};
};

// Results (id, decision) of one measurement message each.
std::vector<Message> Results(const std::vector<std::pair<k16u, k8u>>& results)
{
    // The value is 1.5 throughout, which leaves ids and decisions as the only things that can make
    // a rule hold.
    std::vector<Message> messages;
    for (const auto& [id, decision] : results)
        messages.push_back(Measurement(id, {{1.5, decision}}));
    return messages;
}

// A frame of the results with a stamp (frame 42).
std::vector<Message> Frame(const std::vector<std::pair<k16u, k8u>>& results)
{
    std::vector<Message> messages = Results(results);
    // The stamp supplies both numbers of the file name, hence 42_123456789_ in the expected names.
    messages.insert(messages.begin(), Stamp(42, kTime));
    return messages;
}
} // namespace

// Patterns of results against the rules. The expected flags are for the rules any failed (0), all failed
// (1), the specific id failed (2), always (3, upload rule only) and an unknown value (7).
TEST_F(RoBridgeOnData, NgAndUploadRules)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<k16u, k8u>> results;
        // Serves as the id of the upload rule and of the NG rule alike.
        k32u ruleId;
        std::vector<bool> holds; // rules 0, 1, 2, 3, 7
    };
    // With id 5 deciding 0 and later 1, the last one counts for rule 2, which does not hold, while
    // rule 0 still sees the failures. An empty frame does not count as all failed. The id 65536 +
    // 5 would become 5 if cut to 16 bits and match the failed result; it must be compared whole
    // and so match nothing.
    std::vector<Case> cases = {
        {"no measurement", {}, 5, {false, false, false, true, false}},
        {"all pass", {{5, 1}, {6, 1}}, 5, {false, false, false, true, false}},
        {"one fails, not the id", {{5, 1}, {6, 0}}, 5, {true, false, false, true, false}},
        {"all fail", {{5, 0}, {6, 0}}, 5, {true, true, true, true, false}},
        {"duplicate id, the last passes", {{5, 0}, {6, 1}, {5, 1}}, 5, {true, false, false, true, false}},
        {"duplicate id, the last fails", {{5, 1}, {5, 0}}, 5, {true, false, true, true, false}},
        {"decision 2 counts as a pass", {{5, 2}}, 5, {false, false, false, true, false}},
        {"id absent", {{6, 0}}, 5, {true, true, false, true, false}},
        {"id above 65535", {{5, 0}}, 65536 + 5, {true, true, false, true, false}},
    };
    // The position in this list, not the rule number, indexes holds: rule 7 is at index 4.
    const std::vector<k32s> rules = {0, 1, 2, 3, 7};
    RoBridgeCfg& cfg = bridge->cfg;
    // The verdict shows twice in a name, as the folder good or bad and as the ending OK or NG.
    cfg.ftpUploadFileNameAppendGoodNG = kTRUE;
    cfg.ftpUploadFilePathFormat = FTP_UPLOAD_FILE_PATH_FORMAT_SORT_NG;
    strcpy(cfg.ftpServerFilePath, "good");
    strcpy(cfg.ftpServerFilePathNG, "bad");
    for (const Case& test : cases)
    {
        cfg.ftpUploadMeasurementId = cfg.ftpMeasurementFailedId = test.ruleId;
        for (size_t r = 0; r < rules.size(); ++r)
        {
            SCOPED_TRACE(std::string(test.name) + ", rule " + std::to_string(rules[r]));

            // The upload rule, with the NG rule off.
            cfg.ftpUploadRule = rules[r];
            // A value that no NG rule has, so even a frame full of failures is named good and OK,
            // and the upload rule alone is tested.
            cfg.ftpMeasurementFailedRule = 7;
            // The counter runs on through all the cases, so the difference is compared.
            k32u met = bridge->dashboard.ftpUploadRuleMetCount;
            Run(Frame(test.results));
            EXPECT_EQ(bridge->dashboard.ftpUploadRuleMetCount - met, test.holds[r] ? 1u : 0u);
            std::vector<std::string> names = queue.TakeNames();
            EXPECT_EQ(names, test.holds[r] ? std::vector<std::string>{"good/42_123456789_measurement_OK.csv"}
                                           : std::vector<std::string>{});

            // The NG rule, with every frame uploaded.
            if (rules[r] == FTP_UPLOAD_ALWAYS)
                continue;
            // A file now comes out whatever the results are, and its name tells whether the NG
            // rule held.
            cfg.ftpUploadRule = FTP_UPLOAD_ALWAYS;
            cfg.ftpMeasurementFailedRule = rules[r];
            Run(Frame(test.results));
            EXPECT_EQ(queue.TakeNames(), std::vector<std::string>{test.holds[r] ? "bad/42_123456789_measurement_NG.csv"
                                                                                : "good/42_123456789_measurement_OK.csv"});
        }
    }
}

TEST_F(RoBridgeOnData, UploadsOffStillFeedTheFieldBus)
{
    bridge->cfg.ftpEnable = kFALSE;
    bridge->cfg.ftpUploadRec = kTRUE;
    bridge->dashboard = {};
    std::vector<Message> frame = {Stamp(0x100000007ull, kTime), Stamp(8, kTime + 1),
                                  Measurement(1, {{-1.5, 0}}), Surface(4, 4)};
    EXPECT_TRUE(RunLeavesNothing(frame));
    EXPECT_EQ(bridge->dashboard.ftpUploadRuleMetCount, 0u);
    EXPECT_EQ(bridge->dashboard.ftpClientArchiveRequestCount, 0u);
    // Counted per stamp message, not per set: this single set holds two stamps.
    EXPECT_EQ(bridge->dashboard.frameCount, 2u);
    // The field bus carries whole thousandths, so -1.5 becomes -1500.
    EXPECT_EQ(bridge->measurementData.measurements[1], -1500);
    EXPECT_EQ(bridge->measurementData.decisions[1], 0);
    EXPECT_EQ(bridge->measurementData.stampData[1], 8u); // the last stamp's frame index, low word
    // The record above is filled even so, but no buffer is posted for a frame that uploads
    // nothing.
    EXPECT_EQ(PostedFrames(), 0u);
}

TEST_F(RoBridgeOnData, WithoutStampTimeTheRuleCountsButNothingIsUploaded)
{
    bridge->cfg.ftpUploadRec = kTRUE;
    bridge->cfg.ftpUploadPic = kTRUE;
    // Two ways to lack a time: no stamp at all, and a stamp whose time is 0.
    for (std::vector<Message> frame : {std::vector<Message>{Measurement(1, {{2.0, 0}}), Surface(3, 3)},
                                       std::vector<Message>{Stamp(5, 0), Measurement(1, {{2.0, 0}}), Surface(3, 3)}})
    {
        k32u met = bridge->dashboard.ftpUploadRuleMetCount;
        EXPECT_TRUE(RunLeavesNothing(frame));
        EXPECT_EQ(bridge->dashboard.ftpUploadRuleMetCount, met + 1);
        EXPECT_EQ(bridge->dashboard.ftpClientArchiveRequestCount, 0u);
        EXPECT_EQ(PostedFrames(), 0u);
        EXPECT_EQ(bridge->measurementData.measurements[1], 2000);
    }
}

// One frame with every file on: pictures in surface order (the second named with its number), then the
// recording, the XML and the CSV, each with the frame's name and the log setting.
TEST_F(RoBridgeOnData, HandOverOrderAndCounts)
{
    RoBridgeCfg& cfg = bridge->cfg;
    cfg.ftpUploadRec = kTRUE;
    cfg.ftpUploadPic = kTRUE;
    cfg.ftpUploadMeasurementFormat = FTP_UPLOAD_MEASUREMENT_FORMAT_XML_AND_CSV;
    strcpy(cfg.ftpUploadFileNamePrefix, "lineA");
    bridge->dashboard = {};
    const k64f invalid = std::numeric_limits<k64f>::lowest();
    // The stamp stands third, behind a surface and a measurement, so naming must not depend on its
    // coming first. Id 4 has two results in one message, which must become two CSV rows.
    std::vector<Message> frame = {Surface(3, 4, 1), Measurement(4, {{2.5, 1}, {invalid, 0}}),
                                  Stamp(0x1234567890ull, kTime), Surface(2, 2, 2, 1), Measurement(0, {{0.0005, 1}})};
    // 0x1234567890 keeps its low word 0x34567890, which is 878082192.
    const std::string name = "lineA_878082192_123456789_"; // frame index modulo 2^32
    struct Format
    {
        k32s format;
        const char* extension;
        std::string signature;
    };
    for (const Format& format : {Format{1, ".bmp", "BM"}, Format{2, ".png", "\x89PNG"}})
    {
        // The same frame runs once per format, so the totals after the loop are for two frames.
        cfg.ftpUploadPicFormat = format.format;
        Run(frame);
        std::vector<UploadQueue::File> files = queue.Take();
        std::vector<std::string> names;
        for (const UploadQueue::File& file : files)
        {
            names.push_back(file.name);
            EXPECT_TRUE(file.suppressLog);
        }
        EXPECT_EQ(names, (std::vector<std::string>{name + "surface_height_picture" + format.extension,
                                                   name + "surface_height_picture_2" + format.extension,
                                                   name + "data.rec", name + "measurement.xml",
                                                   name + "measurement.csv"}));
        // Stops here if a file is lacking, since the checks below index all five.
        ASSERT_EQ(files.size(), 5u);
        EXPECT_EQ(files[0].bytes.substr(0, format.signature.size()), format.signature);
        // The surfaces differ in size, so equal bytes would mean that one of them was drawn twice.
        EXPECT_NE(files[0].bytes, files[1].bytes);
        EXPECT_GT(files[2].bytes.size(), 6u);
        EXPECT_NE(files[3].bytes.find("<ID>4</ID>"), std::string::npos); // id 4 is past the field bus's 4 slots
        // The lowest double's digits are not spelled out: head ends within its first ones, tail
        // begins at its decimals and goes on with the row of the later message.
        const std::string head = "ID,Value,Decision\n4,2.500000,1\n4,-179769", tail = ".000000,0\n0,0.000500,1\n";
        EXPECT_EQ(files[4].bytes.substr(0, head.size()), head);
        EXPECT_EQ(files[4].bytes.substr(files[4].bytes.size() - tail.size()), tail);
    }
    EXPECT_EQ(bridge->dashboard.frameCount, 2u);
    EXPECT_EQ(bridge->dashboard.ftpUploadRuleMetCount, 2u);
    // Two frames of five files each; RefusedHandOverIsCountedNowhereAndFreed shows that a refused
    // file is not counted.
    EXPECT_EQ(bridge->dashboard.ftpClientArchiveRequestCount, 10u);
    EXPECT_EQ(PostedFrames(), 2u);

    const k32u words[2] = {0x12, 0x34567890};
    EXPECT_EQ(bridge->measurementData.stampData[0], words[0]); // the stamp words keep all 64 bits
    EXPECT_EQ(bridge->measurementData.stampData[1], words[1]);
    // 0.0005 is half a thousandth and is stored as 0, not rounded up to 1.
    EXPECT_EQ(bridge->measurementData.measurements[0], 0);

    // A single surface keeps the plain name; a format other than 1 or 2 builds no picture.
    cfg.ftpUploadRec = kFALSE;
    cfg.ftpUploadMeasurement = kFALSE;
    // The format is still 2 from the last pass of the loop, hence the .png below.
    Run({Stamp(1, 2), Surface(2, 2)});
    EXPECT_EQ(queue.TakeNames(), std::vector<std::string>{"lineA_1_2_surface_height_picture.png"});
    for (k32s format : {0, 3})
    {
        cfg.ftpUploadPicFormat = format;
        Run({Stamp(1, 2), Surface(2, 2)});
        EXPECT_TRUE(queue.TakeNames().empty());
    }
}

TEST_F(RoBridgeOnData, PrefixMeasurementNamesTheFiles)
{
    RoBridgeCfg& cfg = bridge->cfg;
    cfg.ftpUploadFileNamePrefixMeasurement = kTRUE;
    cfg.ftpUploadFileNamePrefixMeasurementId = 3;
    // Id 3 has two results and the last one gives the prefix, rounded to a whole number: 12.6
    // becomes 13.
    Run({Stamp(42, kTime), Measurement(3, {{1.0, 1}, {12.6, 1}})});
    EXPECT_EQ(queue.TakeNames(), std::vector<std::string>{"13_42_123456789_measurement.csv"});
    Run({Stamp(42, kTime), Measurement(2, {{12.6, 1}})}); // the id absent: no prefix
    EXPECT_EQ(queue.TakeNames(), std::vector<std::string>{"42_123456789_measurement.csv"});
}

TEST_F(RoBridgeOnData, RefusedHandOverIsCountedNowhereAndFreed)
{
    RoBridgeCfg& cfg = bridge->cfg;
    cfg.ftpUploadRec = kTRUE;
    cfg.ftpUploadPic = kTRUE;
    cfg.ftpUploadMeasurementFormat = FTP_UPLOAD_MEASUREMENT_FORMAT_XML_AND_CSV;
    // A limit this small makes the queue refuse every file of the frame.
    kMsgQueue_SetMaxSize(queue.get()->commandQueue, 1);
    bridge->dashboard = {};
    EXPECT_TRUE(RunLeavesNothing({Stamp(1, kTime), Surface(8, 8), Measurement(1, {{1.0, 0}})}));
    EXPECT_EQ(bridge->dashboard.ftpClientArchiveRequestCount, 0u);
    EXPECT_EQ(bridge->dashboard.ftpUploadRuleMetCount, 1u);
    EXPECT_EQ(PostedFrames(), 1u); // the frame went on to its end
}

TEST_F(RoBridgeOnData, RecordingWithoutLiveJobOrModel)
{
    bridge->cfg.ftpUploadRec = kTRUE;
    bridge->cfg.ftpUploadMeasurement = kFALSE;
    struct Case
    {
        const char* name;
        bool job;
        bool model;
        std::vector<std::string> kit, platform;
        bool emptyRec;
    };
    // Without a job the recording is still queued, but holds no bytes, and a second line goes to
    // the platform log alone. Without a model the recording does have content, and both logs get
    // the same line.
    std::vector<Case> cases = {
        {"no job",
         false,
         true,
         {"Job not retrieved, reconnect to sensor."},
         {"Job not retrieved, reconnect to sensor.", "Job not retrieved, rec file not saved."},
         true},
        {"no model",
         true,
         false,
         {"Model not retrieved, reconnect to sensor."},
         {"Model not retrieved, reconnect to sensor."},
         false},
        {"both", true, true, {}, {}, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // A copy is edited, so the shared connected snapshot stays as it is for the next case.
        auto snapshot = std::make_shared<RoBridgeSensorSnapshot>(*ConnectedSensorSnapshot());
        if (!test.job)
            snapshot->liveJob.clear();
        if (!test.model)
            snapshot->sensorModel[0] = 0;
        sensor.snapshot.Publish(snapshot);
        // A new collector for each case, so that lines of an earlier one cannot mix in.
        OperatorLogLines log;
        Run({Stamp(1, kTime), Surface(2, 2)});
        EXPECT_EQ(log.kit, test.kit);
        EXPECT_EQ(log.platform, test.platform);
        std::vector<UploadQueue::File> files = queue.Take();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].name, "1_123456789_data.rec");
        EXPECT_EQ(files[0].bytes.empty(), test.emptyRec);
    }
}

// A failure injected at each step of the recording ends the frame there: what was handed over stays
// queued, nothing is left allocated, the later phases' times are not written.
TEST_F(RoBridgeOnData, FailingStepsEndTheFrameCleanly)
{
    RoBridgeCfg& cfg = bridge->cfg;
    cfg.ftpUploadRec = kTRUE;
    cfg.ftpUploadPic = kTRUE;
    cfg.ftpUploadMeasurementFormat = FTP_UPLOAD_MEASUREMENT_FORMAT_XML_AND_CSV;
    std::vector<Message> frame = {Stamp(1, kTime), Surface(2, 3, 1), Surface(2, 3, 2, 1), Measurement(1, {{1.0, 0}})};
    struct Case
    {
        const char* point;
        // Calls of the point that succeed before the fault strikes: with 1, the first surface gets
        // through and its picture is uploaded.
        k32u skip;
        std::vector<std::string> uploaded;
        // Whether processTime5 is written before the frame ends.
        bool secondPassEnded;
    };
    const std::string pictures[2] = {"1_123456789_surface_height_picture.png",
                                     "1_123456789_surface_height_picture_2.png"};
    std::vector<Case> cases = {
        {"RsReplayBuffer_Construct", 0, {}, false},
        {"RsReplayInfo_Construct", 0, {}, false},
        {"RvSurfaceMsg_ConstructSimple", 0, {}, false},
        {"RvSurfaceMsg_ConstructSimple", 1, {pictures[0]}, false},
        {"kMsgInfo_Construct", 0, {pictures[0], pictures[1]}, true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(test.point) + " after " + std::to_string(test.skip));
        // Marks a time as not written; 0 would not do, as a short phase can really take 0.
        for (k64s* time : {&bridge->dashboard.processTime1, &bridge->dashboard.processTime5,
                           &bridge->dashboard.processTime6})
            *time = -1;
        size_t posted = PostedFrames();
        BasisTest_InjectFault(test.point, test.skip, kERROR_MEMORY);
        k64s live = BasisTest_LiveAllocations(kAlloc_App());
        Run(frame);
        BasisTest_ClearFaults();
        // Taken before the allocations are counted, because the pictures queued before the fault
        // still hold memory.
        EXPECT_EQ(queue.TakeNames(), test.uploaded);
        EXPECT_EQ(BasisTest_LiveAllocations(kAlloc_App()), live);
        EXPECT_GE(bridge->dashboard.processTime1, 0);
        EXPECT_EQ(bridge->dashboard.processTime5 >= 0, test.secondPassEnded);
        EXPECT_EQ(bridge->dashboard.processTime6, -1);
        // A frame cut short posts no field-bus buffer, though its earlier uploads stay valid.
        EXPECT_EQ(PostedFrames(), posted);
    }

    // The same frame without a fault writes every phase's time and uploads all five files.
    Run(frame);
    EXPECT_EQ(queue.TakeNames().size(), 5u);
    for (k64s time : {bridge->dashboard.processTime1, bridge->dashboard.processTime2, bridge->dashboard.processTime3,
                      bridge->dashboard.processTime4, bridge->dashboard.processTime5, bridge->dashboard.processTime6,
                      bridge->dashboard.processTime7})
        EXPECT_GE(time, 0);
}

TEST_F(RoBridgeOnData, NullBridgeOrSetIsTakenAndDestroyed)
{
    k64s live = BasisTest_LiveAllocations(kAlloc_App());
    // The set is made within the call and nobody else holds it, so the handler must destroy it
    // even without a bridge.
    EXPECT_EQ(onData(kNULL, kNULL, MakeSet({Stamp(1, kTime), Surface(2, 2)})), kOK);
    EXPECT_EQ(onData(bridge.get(), kNULL, kNULL), kOK);
    // A lone stamp message: a real object, but not a set. It must be destroyed as well and not
    // read as one.
    kObject notASet = Make(Stamp(1, kTime));
    EXPECT_EQ(onData(bridge.get(), kNULL, notASet), kOK);
    EXPECT_EQ(BasisTest_LiveAllocations(kAlloc_App()), live);
    EXPECT_TRUE(queue.TakeNames().empty());
}

// Random frames: message kinds (bare messages claiming a type among them), sizes down to 0, sources of
// grid and camera, steps, order, and random settings. No crash, nothing left allocated.
TEST_F(RoBridgeOnData, RandomFramesLeaveNothingBehind)
{
    // The seed is fixed, so the frame number printed on a failure can be reached again by another
    // run.
    std::mt19937 random(20261217);
    // Gives 0 to n - 1, so n must be above 0.
    auto pick = [&](int n) { return (int)(random() % (unsigned)n); };
    const RoDataMessageType types[] = {RO_DATA_MESSAGE_TYPE_STAMP,
                                       RO_DATA_MESSAGE_TYPE_MEASUREMENT,
                                       RO_DATA_MESSAGE_TYPE_SURFACE,
                                       RO_DATA_MESSAGE_TYPE_SURFACE_POINT_CLOUD,
                                       RO_DATA_MESSAGE_TYPE_SURFACE_INTENSITY,
                                       RO_DATA_MESSAGE_TYPE_RESAMPLED_PROFILE,
                                       RO_DATA_MESSAGE_TYPE_PROFILE,
                                       RO_DATA_MESSAGE_TYPE_PROFILE_INTENSITY,
                                       RO_DATA_MESSAGE_TYPE_UNKNOWN,
                                       (RoDataMessageType)40};
    const RoDataSource sources[] = {0, 1, 2, 3, 5, 100, 101, -1};
    const RoDataStep steps[] = {RO_DATA_STEP_NONE, RO_DATA_STEP_PROFILE, RO_DATA_STEP_SURFACE, RO_DATA_STEP_SECTION};
    RoBridgeCfg& cfg = bridge->cfg;
    k64s live = BasisTest_LiveAllocations(kAlloc_App());
    size_t uploads = 0, closed = 0;
    for (int frame = 0; frame < 1000; ++frame)
    {
        cfg.ftpUploadRule = pick(5);
        cfg.ftpMeasurementFailedRule = pick(4);
        cfg.ftpUploadRec = pick(2);
        cfg.ftpUploadPic = pick(2);
        cfg.ftpUploadPicFormat = pick(4);
        cfg.ftpUploadMeasurementFormat = pick(4);
        cfg.autoColorScale = pick(2);
        cfg.ftpUploadFileNamePrefixMeasurement = pick(2);
        std::shared_ptr<RoBridgeSensorSnapshot> snapshot =
            std::make_shared<RoBridgeSensorSnapshot>(*ConnectedSensorSnapshot());
        if (pick(4) == 0)
            snapshot->liveJob.clear();
        if (pick(2))
            snapshot->sensorIds = {777};
        sensor.snapshot.Publish(snapshot);

        std::vector<Message> messages;
        for (int i = pick(7); i > 0; --i)
        {
            Message m{types[pick(10)], sources[pick(8)], (kSize)pick(4), (kSize)pick(5), pick(50), steps[pick(4)]};
            m.frameIndex = random();
            // About one message in three gets time 0, which as a stamp gives the frame no time to
            // upload under.
            m.time = pick(3) ? random() : 0;
            m.id = (k16u)pick(8);
            // Up to two results, from -100.0 to 99.9, with decisions 0, 1 or 2.
            for (int r = pick(3); r > 0; --r)
                m.results.push_back({m.id, (random() % 2000) / 10.0 - 100, (k8u)pick(3)});
            messages.push_back(m);
        }
        // Three frames in four get one more stamp, at any place including the very end; the added
        // 1 keeps a draw of 0 from becoming a missing time.
        if (pick(4))
            messages.insert(messages.begin() + pick((int)messages.size() + 1), Stamp(random(), 1 + random()));
        // Still -1 after Run when the frame ended early, which is how closed counts the others.
        bridge->dashboard.processTime6 = -1;
        Run(messages);
        uploads += queue.Take().size();
        closed += bridge->dashboard.processTime6 >= 0;
        // Run records its failures and goes on, so this ends the loop at the first bad frame and
        // names it.
        ASSERT_FALSE(HasFailure()) << "frame " << frame;
    }
    EXPECT_EQ(BasisTest_LiveAllocations(kAlloc_App()), live);
    // Both lower bounds keep the test from passing on frames that all stop early or upload
    // nothing.
    EXPECT_GT(closed, 100u); // frames that ran to their end
    EXPECT_GT(uploads, 150u);
}
