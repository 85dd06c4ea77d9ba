// Every command of the command set against the emulated sensor: the request bytes the sensor receives
// and the outputs its canned reply gives, then the time-out of each on the manual clock. Ids, argument
// encodings and time-outs are written here from the protocol's command table, not taken from the code's.
#include "RoControlTestSupport.h"

#include "RoMsgTestSupport.h"

#include <cstring>

using namespace RoControlTest;
using namespace SensorEmulator;

namespace
{
// What the calls of the table store, checked by the rows.
struct Outputs
{
    k32s s32 = 0;
    // Filled from little-endian replies: the bytes 08 07 up to 01 must come out as
    // 0x0102030405060708.
    k64u u64 = 0;
    k64s s64 = 0;
    kBool flag = kFALSE;
    // Widened from 32-bit values on the wire. The first also takes the runtime variable count.
    kSize first = 0, second = 0;
    RoVoltageSetting voltage = 0;
    k32u u32 = 0;
    // The reply bytes 65 03 become 0x65030000, with the first byte topmost.
    kVersion version = 0;
    // Longer than the 64-byte name fields of the replies, so a full field fits.
    kChar text[80] = {};
    // Three entries, matching the count of 3 that the GetRuntimeVariables row asks for; a larger
    // count there needs a larger array here.
    k32s values[3] = {};
    // Allocated by the ReadFile call and released in TearDown.
    kByte* data = kNULL;
    kSize size = 0;
    // The three objects below are made in SetUp for each test, so a row may use them only inside
    // its functions and not while the table is being built.
    kArrayList list = kNULL;
    kString string = kNULL;
    kImage image = kNULL;
};
// Shared at file scope because the rows are created before any fixture exists, which leaves their
// functions no test object to capture.
Outputs out;

// One row of the table serves two tests: the first uses the arguments, results and check, the
// second only the id, the time-out and the call.
struct CommandCase
{
    const char* name;
    uint16_t id;
    k64u timeout;
    Bytes arguments;
    Bytes results;
    std::function<kStatus(RoControl)> call;
    // Commands without outputs keep this empty function, so the test can call it without asking
    // whether there is one.
    std::function<void()> check = [] {};
};

// GoogleTest finds this function by its name and prints the row's name instead of a dump of its
// bytes.
void PrintTo(const CommandCase& c, std::ostream* os)
{
    *os << c.name;
}

// Takes each item as zero-terminated text. That holds only after a call has filled the list with
// names, since SetUp creates it with integer items.
std::vector<std::string> Names(kArrayList list)
{
    std::vector<std::string> names;
    for (kSize i = 0; i < kArrayList_Count(list); ++i)
        names.emplace_back((const kChar*)kArrayList_At(list, i));
    return names;
}

const Bytes F64 = Field("", 64);

// Computed while the test runs, because the image does not exist when the table is built.
Bytes Kdat6OfTheImage()
{
    return RoMsgTestAssembly::WriteDat6(out.image);
}

std::vector<CommandCase> Cases()
{
    // Time-outs are in microseconds, so 15 * s is fifteen seconds and the s / 2 of Login is
    // 500,000.
    const k64u s = 1000000;
    return {
        {"Start", 0x100D, 15 * s, {}, {}, [](RoControl c) { kCheck(RoControl_BeginStart(c)); return RoControl_EndStart(c); }},
        {"ScheduledStart", 0x100F, 15 * s, Hex("feffffffffffffff"), {},
         [](RoControl c) { kCheck(RoControl_BeginScheduledStart(c, -2)); return RoControl_EndScheduledStart(c); }},
        {"Stop", 0x1001, 15 * s, {}, {}, [](RoControl c) { kCheck(RoControl_BeginStop(c)); return RoControl_EndStop(c); }},
        {"Snapshot", 0x4528, 5 * s, {}, {},
         [](RoControl c) { kCheck(RoControl_BeginSnapshot(c)); return RoControl_EndSnapshot(c); }},
        {"Alignment", 0x4600, 15 * s, {}, Hex("07000000"),
         [](RoControl c) { kCheck(RoControl_BeginAlignment(c)); return RoControl_EndAlignment(c); }},
        {"ExposureAutoSet", 0x4601, 5 * s, Hex("01000000"), Hex("07000000"),
         [](RoControl c) {
             // kCheck returns from the function with the error if the begin call fails, so the end
             // call never waits for a reply to a request that was not sent. The buddy role goes
             // out as 1.
             kCheck(RoControl_BeginExposureAutoSet(c, RO_ROLE_BUDDY));
             return RoControl_EndExposureAutoSet(c);
         }},
        {"GetScanMode", 0x1005, 3 * s, {}, Hex("03000000"), [](RoControl c) { return RoControl_GetScanMode(c, &out.s32); },
         [] { EXPECT_EQ(out.s32, 3); }},
        {"WriteFile", 0x1006, 300 * s, Join({Field("f.txt", 64), Hex("03000000 616263")}), {},
         [](RoControl c) { return RoControl_WriteFile(c, "f.txt", "abc", 3); }},
        {"ReadFile", 0x1007, 15 * s, Field("f.txt", 64), Hex("03000000 616263"),
         [](RoControl c) { return RoControl_ReadFile(c, "f.txt", &out.data, &out.size, kNULL); },
         [] {
             // The size is asserted first, so the comparison never reads beyond a shorter buffer.
             ASSERT_EQ(out.size, 3u);
             EXPECT_EQ(memcmp(out.data, "abc", 3), 0);
         }},
        {"DeleteFile", 0x1008, 15 * s, Field("f.txt", 64), {}, [](RoControl c) { return RoControl_DeleteFile(c, "f.txt"); }},
        {"GetTimestamp", 0x100A, 1 * s, {}, Hex("0807060504030201"),
         [](RoControl c) { return RoControl_GetTimestamp(c, &out.u64); }, [] { EXPECT_EQ(out.u64, 0x0102030405060708u); }},
        {"ReadFileList", 0x101A, 3 * s, Field("cfg", 64), Join({Hex("02000000"), Field("a.cfg", 64), Field("b.cfg", 64)}),
         [](RoControl c) { return RoControl_ReadFileList(c, out.list, "cfg"); },
         [] { EXPECT_EQ(Names(out.list), (std::vector<std::string>{"a.cfg", "b.cfg"})); }},
        {"CopyFile", 0x101B, 15 * s, Join({Field("a", 64), Field("b", 64)}), {},
         [](RoControl c) { return RoControl_CopyFile(c, "a", "b"); }},
        {"GetEncoder", 0x101C, 1 * s, {}, Hex("fbffffffffffffff"), [](RoControl c) { return RoControl_GetEncoder(c, &out.s64); },
         [] { EXPECT_EQ(out.s64, -5); }},
        {"ResetEncoder", 0x101E, 1 * s, {}, {}, [](RoControl c) { return RoControl_ResetEncoder(c); }},
        {"GetUserStorageUsed", 0x1021, 15 * s, {}, Hex("0000100000000000"),
         [](RoControl c) { return RoControl_GetUserStorageUsed(c, &out.u64); }, [] { EXPECT_EQ(out.u64, 1u << 20); }},
        {"GetUserStorageFree", 0x1022, 15 * s, {}, Hex("0000200000000000"),
         [](RoControl c) { return RoControl_GetUserStorageFree(c, &out.u64); }, [] { EXPECT_EQ(out.u64, 2u << 20); }},
        {"Login", 0x4003, s / 2, Join({Hex("01000000"), Field("pw", 64)}), {},
         [](RoControl c) { return RoControl_Login(c, RO_USER_ADMIN, "pw"); }},
        {"ChangePassword", 0x4004, 3 * s, Join({Hex("02000000"), Field("new", 64)}), {},
         [](RoControl c) { return RoControl_ChangePassword(c, RO_USER_TECH, "new"); }},
        {"ChangeBuddy", 0x4005, 10 * s, Hex("4d000000"), {}, [](RoControl c) { return RoControl_ChangeBuddy(c, kTRUE, 77); }},
        {"AssignBuddies", 0x4011, 10 * s, Hex("02000000 05000000 06000000"), {},
         [](RoControl c) {
             // A list is sent as its count followed by its items, each in 32 bits: 2, 5, 6.
             const k32u ids[] = {5, 6};
             return RoControl_AssignBuddies(c, ids, 2);
         }},
        {"RemoveBuddiesById", 0x4012, 10 * s, Hex("01000000 05000000"), {},
         [](RoControl c) {
             // The count is sent even for a single id, giving 1 and then 5.
             const k32u ids[] = {5};
             return RoControl_RemoveBuddiesById(c, ids, 1);
         }},
        {"RemoveBuddies", 0x4013, 10 * s, Hex("02000000 00000000 02000000"), {},
         [](RoControl c) {
             // The indexes are kSize in the call but 32 bits wide in the request, so 0 and 2 go
             // out as eight bytes after the count. They are positions, not the ids used by the row
             // before.
             const kSize indexes[] = {0, 2};
             return RoControl_RemoveBuddies(c, indexes, 2);
         }},
        {"GetDefaultJob", 0x4100, 1 * s, {}, Field("A.job", 64),
         [](RoControl c) { return RoControl_GetDefaultJob(c, out.text, sizeof(out.text)); },
         [] { EXPECT_STREQ(out.text, "A.job"); }},
        {"SetDefaultJob", 0x4101, 15 * s, Field("A.job", 64), {}, [](RoControl c) { return RoControl_SetDefaultJob(c, "A.job"); }},
        {"ClearAlignment", 0x4102, 3 * s, {}, {}, [](RoControl c) { return RoControl_ClearAlignment(c); }},
        {"SetAlignmentReference", 0x4103, 5 * s, Hex("01000000"), {},
         [](RoControl c) { return RoControl_SetAlignmentReference(c, RO_ALIGNMENT_REF_DYNAMIC); }},
        {"GetAlignmentReference", 0x4104, 3 * s, {}, Hex("01000000"),
         [](RoControl c) { return RoControl_GetAlignmentReference(c, &out.s32); }, [] { EXPECT_EQ(out.s32, 1); }},
        {"Reset", 0x4300, 3 * s, {}, {}, [](RoControl c) { return RoControl_Reset(c); }},
        {"RestoreFactory", 0x4301, 30 * s, Hex("01"), {}, [](RoControl c) { return RoControl_RestoreFactory(c, kTRUE); }},
        {"PlaybackStep", 0x4501, 1 * s, Hex("01000000"), {},
         [](RoControl c) { return RoControl_PlaybackStep(c, RO_SEEK_DIRECTION_BACKWARD); }},
        {"PlaybackPosition", 0x4502, 3 * s, {}, Hex("04000000 09000000"),
         [](RoControl c) { return RoControl_PlaybackPosition(c, &out.first, &out.second); },
         [] {
             // Different numbers in the reply, 4 and 9, catch outputs stored the wrong way round.
             EXPECT_EQ(out.first, 4u);
             EXPECT_EQ(out.second, 9u);
         }},
        {"PlaybackSeek", 0x4503, 1 * s, Hex("05000000"), {}, [](RoControl c) { return RoControl_PlaybackSeek(c, 5); }},
        {"Trigger", 0x4510, 1 * s, {}, {}, [](RoControl c) { return RoControl_Trigger(c); }},
        {"GetProtocolVersion", 0x4511, 1 * s, {}, Hex("65 03"),
         [](RoControl c) { return RoControl_GetProtocolVersion(c, &out.version); },
         [] { EXPECT_EQ(out.version, 0x65030000u); }},
        {"GetLoadedJob", 0x4512, 1 * s, {}, Join({Field("L.job", 64), Hex("01")}),
         [](RoControl c) { return RoControl_GetLoadedJob(c, out.text, sizeof(out.text), &out.flag); },
         [] {
             // The name fills a fixed 64 bytes in the reply and the flag is the single byte after
             // it, so a wrong field width would spoil the flag.
             EXPECT_STREQ(out.text, "L.job");
             EXPECT_EQ(out.flag, 1);
         }},
        {"ClearReplayData", 0x4513, 1 * s, {}, {}, [](RoControl c) { return RoControl_ClearReplayData(c); }},
        {"SetRecordingEnabled", 0x4516, 1 * s, Hex("01"), {}, [](RoControl c) { return RoControl_SetRecordingEnabled(c, kTRUE); }},
        {"GetRecordingEnabled", 0x4517, 1 * s, {}, Hex("01"),
         [](RoControl c) { return RoControl_GetRecordingEnabled(c, &out.flag); }, [] { EXPECT_TRUE(out.flag); }},
        {"ScheduleDigital", 0x4518, 1 * s, Hex("0200 fdffffffffffffff 01"), {},
         [](RoControl c) { return RoControl_ScheduleDigital(c, 2, -3, 1); }},
        {"ScheduleAnalog", 0x4519, 1 * s, Hex("0200 0a00000000000000 fcffffff"), {},
         [](RoControl c) { return RoControl_ScheduleAnalog(c, 2, 10, -4); }},
        {"Simulate", 0x4522, 1 * s, {}, Hex("01"), [](RoControl c) { return RoControl_Simulate(c, &out.flag); },
         [] { EXPECT_TRUE(out.flag); }},
        {"SetInputSource", 0x4523, 60 * s, Hex("01000000"), {},
         [](RoControl c) { return RoControl_SetInputSource(c, RO_INPUT_SOURCE_RECORDING); }},
        {"GetInputSource", 0x4524, 3 * s, {}, Hex("01000000"),
         [](RoControl c) { return RoControl_GetInputSource(c, &out.s32); }, [] { EXPECT_EQ(out.s32, 1); }},
        {"ClearMeasurementStats", 0x4526, 1 * s, {}, {}, [](RoControl c) { return RoControl_ClearMeasurementStats(c); }},
        {"SetAutoStartEnabled", 0x452B, 5 * s, Hex("01"), {}, [](RoControl c) { return RoControl_SetAutoStartEnabled(c, kTRUE); }},
        {"GetAutoStartEnabled", 0x452C, 1 * s, {}, Hex("01"),
         [](RoControl c) { return RoControl_GetAutoStartEnabled(c, &out.flag); }, [] { EXPECT_TRUE(out.flag); }},
        {"SetReplayProtectionEnabled", 0x452D, 1 * s, Hex("00"), {},
         [](RoControl c) { return RoControl_SetReplayProtectionEnabled(c, kFALSE); }},
        {"GetReplayProtectionEnabled", 0x452E, 1 * s, {}, Hex("00"),
         [](RoControl c) { return RoControl_GetReplayProtectionEnabled(c, &out.flag); }, [] { EXPECT_FALSE(out.flag); }},
        {"SetIsEmulator", 0x452F, 60 * s, Hex("01"), {}, [](RoControl c) { return RoControl_SetIsEmulator(c, kTRUE); }},
        {"AddTool", 0x4530, 1 * s, Join({Field("Type", 64), Field("Name", 64)}), {},
         [](RoControl c) { return RoControl_AddTool(c, "Type", "Name"); }},
        {"AddMeasurement", 0x4531, 1 * s, Join({Hex("03000000"), Field("MT", 64), Field("MN", 64)}), {},
         [](RoControl c) { return RoControl_AddMeasurement(c, 3, "MT", "MN"); }},
        {"GetFlag", 0x4533, 10 * s, Field("Flag", 256), Hex("03000000 616263"),
         [](RoControl c) { return RoControl_GetFlag(c, "Flag", out.string); },
         [] {
             // The text is sent as a 32-bit length and its characters without a terminator. The
             // string started as "old", so a length of 3 also shows that it was replaced and not
             // appended to.
             EXPECT_EQ(kString_Length(out.string), 3u);
             EXPECT_STREQ(kString_Chars(out.string), "abc");
         }},
        {"SetFlag", 0x4534, 10 * s, Join({Field("Flag", 256), Hex("03000000 78797a")}), {},
         [](RoControl c) { return RoControl_SetFlag(c, "Flag", "xyz"); }},
        {"GetRuntimeVariables", 0x4535, 1 * s, Hex("02000000 03000000"),
         Hex("02000000 03000000 01000000 feffffff 03000000"),
         [](RoControl c) { return RoControl_GetRuntimeVariables(c, 2, 3, out.values); },
         [] {
             // The reply repeats the 2 and the 3 of the request before the values, so these must
             // be skipped. The bytes fe ff ff ff are -2, which shows that the values are read as
             // signed.
             EXPECT_EQ(out.values[0], 1);
             EXPECT_EQ(out.values[1], -2);
             EXPECT_EQ(out.values[2], 3);
         }},
        {"SetRuntimeVariables", 0x4536, 1 * s, Hex("02000000 02000000 07000000 f8ffffff"), {},
         [](RoControl c) {
             // Here the values follow the two leading numbers: 7 goes out as 07000000 and -8 as
             // f8ffffff.
             const k32s values[] = {7, -8};
             return RoControl_SetRuntimeVariables(c, 2, 2, values);
         }},
        {"RuntimeVariableCount", 0x4537, 1 * s, {}, Hex("10000000"),
         [](RoControl c) { return RoControl_RuntimeVariableCount(c, &out.first); }, [] { EXPECT_EQ(out.first, 16u); }},
        {"SetVoltage", 0x4538, 1 * s, Hex("0100 a8610000"), {},
         [](RoControl c) { return RoControl_SetVoltage(c, RO_VOLTAGE_24, 25000); }},
        {"GetVoltage", 0x4539, 1 * s, {}, Hex("0100 a8610000"),
         [](RoControl c) { return RoControl_GetVoltage(c, &out.voltage, &out.u32); },
         [] {
             // The setting takes two bytes and the amount four: 25000 is 0x61A8, sent as a8 61 00
             // 00.
             EXPECT_EQ(out.voltage, RO_VOLTAGE_24);
             EXPECT_EQ(out.u32, 25000u);
         }},
        {"SetQuickEditEnabled", 0x4540, 1 * s, Hex("01"), {}, [](RoControl c) { return RoControl_SetQuickEditEnabled(c, kTRUE); }},
        {"GetQuickEditEnabled", 0x4541, 1 * s, {}, Hex("01"),
         [](RoControl c) { return RoControl_GetQuickEditEnabled(c, &out.flag); }, [] { EXPECT_TRUE(out.flag); }},
        {"AddNewTool", 0x4542, 1 * s, Join({Field("Type", 64), Field("Name", 64)}), {},
         [](RoControl c) { return RoControl_AddNewTool(c, "Type", "Name"); }},
        {"DeleteNewTool", 0x4543, 1 * s, Join({Field("Type", 64), Field("Name", 64)}), {},
         [](RoControl c) { return RoControl_DeleteNewTool(c, "Type", "Name"); }},
        {"SetLaserState", 0x4544, 1 * s, Hex("00"), {}, [](RoControl c) { return RoControl_SetLaserState(c, kFALSE); }},
        {"CreateModel", 0x4602, 5 * s, Field("Part", 64), {}, [](RoControl c) { return RoControl_CreateModel(c, "Part"); }},
        {"DetectModelEdges", 0x4604, 1 * s, Join({Field("Part", 64), Hex("2c01")}), {},
         [](RoControl c) { return RoControl_DetectModelEdges(c, "Part", 300); }},
        {"ListDirectory", 0x4605, 1 * s, Join({Field("mdl", 64), Field("_live.job", 64), Hex("01")}),
         Join({Hex("01000000"), Field("Sample.mdl", 64)}),
         [](RoControl c) { return RoControl_ListDirectory(c, "mdl", "_live.job", kTRUE, out.list); },
         [] { EXPECT_EQ(Names(out.list), (std::vector<std::string>{"Sample.mdl"})); }},
        {"SetRamImageEnabled", 0x4606, 1 * s, Hex("01"), {}, [](RoControl c) { return RoControl_SetRamImageEnabled(c, kTRUE); }},
        {"GetRamImageEnabled", 0x4607, 1 * s, {}, Hex("01"),
         [](RoControl c) { return RoControl_GetRamImageEnabled(c, &out.flag); }, [] { EXPECT_TRUE(out.flag); }},
        {"WriteRamImage", 0x4608, 10 * s, Hex("01000000 02000000 03000000 04000000"), {},
         [](RoControl c) { return RoControl_WriteRamImage(c, RO_ROLE_BUDDY, 2, 3, 4, out.image); }},
        {"SetLeanAndMean", 0x4609, 1 * s, Hex("01"), {}, [](RoControl c) { return RoControl_SetLeanAndMean(c, kTRUE); }},
        {"SetSecurityLevel", 0x460A, 15 * s, Hex("01000000"), {},
         [](RoControl c) { return RoControl_SetSecurityLevel(c, RO_SECURITY_BASIC); }},
        {"SetDataTime", 0x4610, 1 * s, Hex("efcdab8967452301"), {},
         [](RoControl c) { return RoControl_SetDataTime(c, 0x0123456789ABCDEF); }},
    };
}

// Runs each row on a connected client with fresh outputs, so that nothing a former row stored can
// satisfy a check.
class RoControlCommands : public Fixture, public testing::WithParamInterface<CommandCase>
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // Cleared before the objects are built. The former test's TearDown has already released
        // what the old values pointed to.
        out = Outputs{};
        // The item type is not the one the name lists need, so a call that fills this list has to
        // set the type itself.
        ASSERT_EQ(kArrayList_Construct(&out.list, kTypeOf(k32u), 0, kNULL), kOK);
        ASSERT_EQ(kString_Construct(&out.string, "old", kNULL), kOK);
        ASSERT_EQ(kImage_Construct(&out.image, kTypeOf(k8u), 3, 2, kNULL), kOK);
        ASSERT_EQ(Open(), kOK);
        // Drops what was received while connecting, so the count of one request below concerns the
        // row's own call even if opening uses the same command.
        server.ClearRequests();
    }

    void TearDown() override
    {
        // The ReadFile row passes a null allocator, and its buffer is returned to the
        // application's allocator here.
        kAlloc_Free(kAlloc_App(), out.data);
        kDestroyRef(&out.list);
        kDestroyRef(&out.string);
        kDestroyRef(&out.image);
        Fixture::TearDown();
    }
};

TEST_P(RoControlCommands, SendTheirArgumentsAndReadTheirResults)
{
    const CommandCase& c = GetParam();
    Bytes results = c.results;
    // Installed after Open(), so the canned reply cannot disturb the connection's own exchange.
    // The handler keeps its own copy of the bytes.
    server.SetHandler(c.id, [results](Session&, ByteReader&) { return Reply{Status::Ok, results}; });

    // A failure ends the test here, because the outputs mean nothing unless the call succeeded.
    ASSERT_EQ(c.call(control), kOK);
    c.check();

    std::vector<CapturedRequest> requests = server.Requests(c.id);
    // Asserted and not merely expected, since the first request is accessed below.
    ASSERT_EQ(requests.size(), 1u);
    Bytes expected = c.arguments;
    // The row for 0x4608 lists only the four leading numbers; the image's serialised form is added
    // here, where the image exists.
    if (c.id == 0x4608)
        expected = Join({expected, Kdat6OfTheImage()});
    EXPECT_EQ(requests[0].arguments, expected);
}

TEST_P(RoControlCommands, WaitForTheirReplyUntilTheirTimeout)
{
    const CommandCase& c = GetParam();
    // Only this command goes unanswered, and only once the connection is up, so the time-out
    // measured is the command's own.
    server.InjectFault(c.id, Fault::Make(FaultKind::NoReply));
    // Time is moved by hand, so even the 300 seconds of WriteFile need not pass in reality.
    ManualClock clock;

    // The whole call is measured, so for the commands with a begin and an end the two together
    // must finish at the one time-out.
    EXPECT_EQ(EndsAtItsTimeout(clock, c.timeout, [&] { return c.call(control); }), kERROR_TIMEOUT);
}

// The row names become part of the test names, so they have to be unique and limited to letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, RoControlCommands, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });
} // namespace
