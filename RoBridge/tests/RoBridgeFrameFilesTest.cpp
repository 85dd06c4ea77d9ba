// What the frame handler hands over: remote names of the upload files, the field-bus record's values and
// stamp words, and the hand-over to the upload service.
#include "RoBridgeTestSupport.h"
#include "UploadServiceTestSupport.h"

#include <RoBridge/RoBridgeFrame.h>
#include <RoMsgTestAssembly.h>

#include <RoRer/Messages/RoMessages.h>

#include <BasisTest/kTestAlloc.h>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

namespace
{
// The name as the seven steps build it, written here from their description.
std::string ExpectedName(const RoBridgeCfg& cfg, unsigned long long frame, unsigned long long time, bool ng,
                         const std::string& prefix, const std::string& kind, const std::string& extension)
{
    // The NG folder is used only when sorting is on and the frame failed. An empty NG folder then
    // means no folder at all, without falling back to the normal one.
    std::string folder = (cfg.ftpUploadFilePathFormat == 1 && ng) ? cfg.ftpServerFilePathNG : cfg.ftpServerFilePath;
    std::string name = folder.empty() ? "" : folder + "/";
    if (!prefix.empty())
        name += prefix + "_";
    if (cfg.ftpUploadFileNamePrefix[0])
        name += std::string(cfg.ftpUploadFileNamePrefix) + "_";
    // Frame, time and kind are present in every name, so the optional parts before them bring
    // their own trailing underscore and those after them a leading one.
    name += std::to_string(frame) + "_" + std::to_string(time) + "_" + kind;
    if (cfg.ftpUploadFileNameSuffix[0])
        name += "_" + std::string(cfg.ftpUploadFileNameSuffix);
    if (cfg.ftpUploadFileNameAppendGoodNG)
        name += ng ? "_NG" : "_OK";
    // The cut comes last and leaves 255 characters, one less than the text buffer holds, for the
    // terminator. In an overlong name the extension is therefore what goes first.
    return (name + extension).substr(0, 255);
}

// Starts from the default configuration and overrides the naming fields. The strings are copied
// without a length check, so callers must keep them within the fields; the longest used here are
// 63 characters for a folder and 31 for a prefix or suffix.
RoBridgeCfg Config(const char* folder, const char* ngFolder, k32s sortNg, const char* prefix, const char* suffix,
                   kBool goodNg)
{
    RoBridgeCfg cfg{};
    RoBridge_CfgDefault(&cfg);
    strcpy(cfg.ftpServerFilePath, folder);
    strcpy(cfg.ftpServerFilePathNG, ngFolder);
    cfg.ftpUploadFilePathFormat = sortNg;
    strcpy(cfg.ftpUploadFileNamePrefix, prefix);
    strcpy(cfg.ftpUploadFileNameSuffix, suffix);
    cfg.ftpUploadFileNameAppendGoodNG = goodNg;
    return cfg;
}

// Filling the buffer with x first means that only a terminator written by the call itself can end
// the name.
std::string Name(const RoBridgeCfg& cfg, k64u frame, k64u time, RoDecision decision, const char* prefix,
                 const char* kind, const char* extension)
{
    kText256 name;
    memset(name, 'x', sizeof(name));
    EXPECT_EQ(OnData_RemoteFilePath(&cfg, frame, time, decision, prefix, kind, extension, name), kOK);
    EXPECT_LT(strlen(name), 256u);
    return name;
}
} // namespace

TEST(RoBridgeFrameFiles, RemoteNamesOfTheExamples)
{
    // Sorting is off, so the failed frame stays in "parts" although an NG folder is configured.
    RoBridgeCfg all = Config("parts", "parts_ng", 0, "lineA", "cam1", kTRUE);
    EXPECT_EQ(Name(all, 42, 123456789, RO_DECISION_FAIL, "13", "measurement", ".csv"),
              "parts/13_lineA_42_123456789_measurement_cam1_NG.csv");
    // With the optional parts empty, no stray slash or underscore may remain.
    RoBridgeCfg none = Config("", "", 0, "", "", kFALSE);
    EXPECT_EQ(Name(none, 42, 123456789, RO_DECISION_FAIL, "", "measurement", ".xml"), "42_123456789_measurement.xml");
}

TEST(RoBridgeFrameFiles, RemoteNamesFollowTheirSteps)
{
    // Lengths chosen to force the cut. With the last frame: folder and slash 64, frame prefix 64,
    // configured prefix 32, two 20-digit numbers with their underscores 42, together 202. Only 53
    // of the 200 characters of the kind still fit, and the suffix, the _NG and the extension are
    // lost.
    std::string longFolder(63, 'f'), longPrefix(31, 'p');
    // The second to fourth entries sort by decision: once with both folders, once without an NG
    // folder and once without a normal one, so an empty folder is met for failed and for passed
    // frames.
    std::vector<RoBridgeCfg> configs = {
        Config("", "", 0, "", "", kFALSE),           Config("parts", "bad", 1, "", "", kFALSE),
        Config("parts", "", 1, "lineA", "", kTRUE),  Config("", "bad", 1, "", "cam1", kTRUE),
        Config(longFolder.c_str(), longFolder.c_str(), 1, longPrefix.c_str(), longPrefix.c_str(), kTRUE),
    };
    struct Frame
    {
        k64u frame, time;
        RoDecision decision;
        std::string prefix, kind, extension;
    };
    std::string longKind(200, 'k');
    std::vector<Frame> frames = {
        {42, 123456789, RO_DECISION_PASS, "", "data", ".rec"},
        {42, 123456789, RO_DECISION_FAIL, "13", "surface_height_picture", ".png"},
        {18446744073709551615ull, 18446744073709551615ull, RO_DECISION_FAIL, std::string(63, '9'), longKind, ".bmp"},
    };
    // Combines five configurations with three frames and compares the 15 names with the
    // independent construction in ExpectedName.
    for (const RoBridgeCfg& cfg : configs)
        for (const Frame& f : frames)
            EXPECT_EQ(Name(cfg, f.frame, f.time, f.decision, f.prefix.c_str(), f.kind.c_str(), f.extension.c_str()),
                      ExpectedName(cfg, f.frame, f.time, f.decision == RO_DECISION_FAIL, f.prefix, f.kind, f.extension))
                << cfg.ftpServerFilePath << " " << f.kind.size();
}

TEST(RoBridgeFrameFiles, FieldBusValuesAndStampWords)
{
    TestBridge bridge(4);
    struct Case
    {
        k32u id;
        k64f value;
        k32s stored;
    };
    // The lowest double stands for an invalid measurement.
    const k64f invalid = std::numeric_limits<k64f>::lowest();
    // Values are stored in thousandths: 2147483.648 becomes 2147483648, one above the 32-bit
    // maximum, and is stored as the minimum, as the invalid value is. 0.0005 becomes 0.5 and is
    // cut to 0. The minimum is written as a subtraction because 2147483648 does not fit an int
    // literal.
    std::vector<Case> cases = {{0, 2147483.648, -2147483647 - 1}, {1, invalid, -2147483647 - 1}, {2, -1.5, -1500},
                               {3, 0.0005, 0}};
    for (const Case& test : cases)
    {
        ASSERT_EQ(RoBridge_OnMeasurement(bridge.get(), test.id, test.value, 1), kOK);
        EXPECT_EQ(bridge->measurementData.measurements[test.id], test.stored) << test.value;
        EXPECT_EQ(bridge->measurementData.decisions[test.id], 1);
    }
    EXPECT_EQ(RoBridge_OnMeasurement(bridge.get(), 4, 1.0, 0), kOK); // at the item count: ignored
    EXPECT_EQ(RoBridge_OnMeasurement(nullptr, 0, 1.0, 0), kERROR);

    // Nearly every byte differs, so swapped halves or mixed-up fields would show. The negative
    // field checks the sign extension.
    RoStamp stamp{0x0102030405060708ull, 0x1112131415161718ull, -2, 0x2122232425262728ll, 0x3132333435363738ull,
                  0x41424344, 0, 0, 0x5152535455565758ull};
    k32u before = bridge->dashboard.frameCount;
    ASSERT_EQ(RoBridge_OnStamp(bridge.get(), &stamp), kOK);
    // Each 64-bit field takes two words, high half first: 0x0102030405060708 gives 0x01020304,
    // 0x05060708, and -2 gives 0xFFFFFFFF, 0xFFFFFFFE. The 32-bit field 0x41424344 is widened, so
    // its high word is 0.
    const k32u expected[14] = {0x01020304, 0x05060708, 0x11121314, 0x15161718, 0xFFFFFFFF, 0xFFFFFFFE, 0x21222324,
                               0x25262728, 0x31323334, 0x35363738, 0,          0x41424344, 0x51525354, 0x55565758};
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(bridge->measurementData.stampData[i], expected[i]) << i;
    // One stamp counts as one frame on the dashboard.
    EXPECT_EQ(bridge->dashboard.frameCount, before + 1);
    EXPECT_EQ(RoBridge_OnStamp(nullptr, &stamp), kERROR);
    EXPECT_EQ(RoBridge_OnMeasurementPost(bridge.get()), kOK);
}

// RoBridge_OnMemory takes over the memory object whatever the outcome, so the caller must not
// destroy it afterwards, not even when the bridge is null and the call returns kERROR.
TEST(RoBridgeFrameFiles, HandOverWithoutUploadServiceCountsAndFreesTheMemory)
{
    TestBridge bridge;
    // Taken after the bridge is built, so a difference at the end can come only from the memory
    // objects of the loop.
    k64s live = BasisTest_LiveAllocations(kAlloc_App());
    k32u before = bridge->dashboard.ftpClientArchiveRequestCount;
    for (RoBridge* target : {bridge.get(), (RoBridge*)nullptr})
    {
        kMemory memory = kNULL;
        ASSERT_EQ(kMemory_Construct(&memory, kNULL), kOK);
        EXPECT_EQ(RoBridge_OnMemory(target, "a.rec", memory, kFALSE), target ? kOK : kERROR);
    }
    // Only the call with a real bridge is counted; the null one has no dashboard to count on.
    EXPECT_EQ(bridge->dashboard.ftpClientArchiveRequestCount, before + 1);
    EXPECT_EQ(BasisTest_LiveAllocations(kAlloc_App()), live);
}

TEST(RoBridgeFrameFiles, GridPresent)
{
    // Makes the message types known, so it is constructed before the first message and destroyed
    // after the last data set.
    kAssembly assembly = kNULL;
    ASSERT_EQ(RoMsgTestAssembly::Construct(&assembly), kOK);
    struct Message
    {
        RoDataMessageType type;
        RoDataSource source;
    };
    // A message of the type from the source, as the sensor sends it.
    auto make = [](const Message& m) {
        // The source lies at a different place in each message class, so each case constructs its
        // own class and casts to it before setting the field.
        kObject msg = kNULL;
        switch (m.type)
        {
        case RO_DATA_MESSAGE_TYPE_PROFILE:
            RoProfilePointCloudMsg_Construct(&msg, kNULL);
            xRoProfilePointCloudMsg_CastRaw(msg)->source = m.source;
            break;
        case RO_DATA_MESSAGE_TYPE_RESAMPLED_PROFILE:
            RoUniformProfileMsg_Construct(&msg, kNULL);
            xRoUniformProfileMsg_CastRaw(msg)->source = m.source;
            break;
        case RO_DATA_MESSAGE_TYPE_SURFACE:
            RoUniformSurfaceMsg_Construct(&msg, kNULL);
            xRoUniformSurfaceMsg_CastRaw(msg)->source = m.source;
            break;
        case RO_DATA_MESSAGE_TYPE_SURFACE_POINT_CLOUD:
            RoSurfacePointCloudMsg_Construct(&msg, kNULL);
            xRoSurfacePointCloudMsg_CastRaw(msg)->source = m.source;
            break;
        // Stands for the intensity message, the one remaining type in the table.
        default:
            RoSurfaceIntensityMsg_Construct(&msg, kNULL);
            xRoSurfaceIntensityMsg_CastRaw(msg)->source = m.source;
            break;
        }
        return msg;
    };
    struct Case
    {
        std::vector<Message> messages;
        kBool grid;
    };
    // The limit lies between source 99, which does not count, and 100, which does. One matching
    // message is enough, even behind another that does not match, and an empty set has no grid.
    std::vector<Case> cases = {
        {{}, kFALSE},
        {{{RO_DATA_MESSAGE_TYPE_SURFACE, 0}, {RO_DATA_MESSAGE_TYPE_PROFILE, 99}}, kFALSE},
        {{{RO_DATA_MESSAGE_TYPE_SURFACE, 0}, {RO_DATA_MESSAGE_TYPE_SURFACE, 100}}, kTRUE},
        {{{RO_DATA_MESSAGE_TYPE_PROFILE, 101}}, kTRUE},
        {{{RO_DATA_MESSAGE_TYPE_RESAMPLED_PROFILE, 100}}, kTRUE},
        {{{RO_DATA_MESSAGE_TYPE_SURFACE_POINT_CLOUD, 100}}, kTRUE},
        {{{RO_DATA_MESSAGE_TYPE_SURFACE_INTENSITY, 100}}, kFALSE}, // intensities are not looked at
    };
    for (const Case& test : cases)
    {
        RoDataSet set = kNULL;
        ASSERT_EQ(RoDataSet_Construct(&set, kNULL), kOK);
        for (const Message& m : test.messages)
            ASSERT_EQ(RoDataSet_Add(set, make(m)), kOK);
        EXPECT_EQ(GridPresent(set), test.grid) << test.messages.size();
        kObject_Destroy(set);
    }
    kObject_Destroy(assembly);
}

// A hand-over that the upload queue refuses shows in no counter, so the operator's log tells it: at most a
// line a second naming the file and its size, with the count of those refused since the line before; the
// bridge's housekeeping tells the count once the second has passed.
TEST(RoBridgeFrameFiles, RefusedHandOversAreLoggedOnceASecondWithTheCountOfTheRest)
{
    // The manual clock runs in microseconds, so this is one second.
    const k64u second = 1000000;
    ASSERT_EQ(BasisTest_UseManualClock(1000 * second), kOK);
    TestUploadService service;
    RoBridge* bridge = service.bridge.get();
    // The client is attached by hand, which makes RoBridge_OnMemory pass files to this service.
    bridge->ftpClient = service.get();
    ASSERT_EQ(FtpClient_Connect(service.get(), "127.0.0.1", "0.0.0.0", 1, "u", "p", FTP_CLIENT_CONNECTION_TYPE_STANDARD,
                                1, kTRUE),
              kOK); // a queue of 1 MiB; the server is not there
    // 2 << 20 is 2097152 bytes, twice the queue's size, so the file is refused even when the queue
    // is empty.
    const std::string tooBig(2 << 20, 'x');
    OperatorLogLines log;
    // A refused file still returns kOK, so the status does not tell the caller about it.
    auto handOver = [&](const char* name, const std::string& bytes) {
        EXPECT_EQ(RoBridge_OnMemory(bridge, name, MemoryOf(bytes), kTRUE), kOK);
    };
    auto advance = [](k64u microseconds) { ASSERT_EQ(BasisTest_AdvanceClock(microseconds), kOK); };

    const k32u requests = bridge->dashboard.ftpClientArchiveRequestCount;
    // At 0 s a.rec is refused and logged at once, with a count of 0. b.rec follows within the same
    // second and is only counted, as is c.png at 0.5 s.
    handOver("a.rec", tooBig);
    handOver("b.rec", tooBig);
    advance(second / 2);
    handOver("c.png", tooBig);
    RoBridgeUploadRefusals_Flush(&bridge->uploadRefusals); // half a second after the line: not yet
    advance(second / 2);
    // At 1.0 s the second has passed, so the two counted refusals are told and the count starts
    // again at 0.
    RoBridgeUploadRefusals_Flush(&bridge->uploadRefusals);
    RoBridgeUploadRefusals_Flush(&bridge->uploadRefusals); // nothing more to tell
    advance(second / 5);
    // At 1.2 s, only 0.2 s after the line written by the flush. That line restarted the second as
    // well, so d.xml is counted and not logged.
    handOver("d.xml", tooBig);
    advance(4 * second / 5);
    // At 2.0 s, exactly one second after the last line, which is long enough. e.csv gets its own
    // line and reports d.xml as the 1 before it.
    handOver("e.csv", tooBig);
    handOver("small.csv", "fits");

    const std::vector<std::string> expected = {
        "Upload refused (upload queue full): a.rec, 2097152 bytes, and 0 more refused since the last such line",
        "Upload refused: 2 more refused since the last such line",
        "Upload refused (upload queue full): e.csv, 2097152 bytes, and 1 more refused since the last such line"};
    EXPECT_EQ(log.kit, expected);
    EXPECT_EQ(log.platform, expected);
    // Five refused files and one accepted: only small.csv reaches the request counter.
    EXPECT_EQ(bridge->dashboard.ftpClientArchiveRequestCount, requests + 1);
    bridge->ftpClient = kNULL; // the service is destroyed by its own holder
}
