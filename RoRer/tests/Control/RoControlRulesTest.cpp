// The rules of single commands beyond their bytes: arguments refused before sending, flag results, the
// clear-log reply read by the next command, End halves without a reply of their own, the commands an
// incompatible sensor still receives, and the password left nowhere in the client.
#include "RoControlTestSupport.h"

#include <cstring>

using namespace RoControlTest;
using namespace SensorEmulator;

namespace
{
using RoControlRules = Fixture;

// One row for each call whose arguments the client must refuse by itself, with kERROR_PARAMETER
// and no request sent.
struct RefusedCase
{
    // Becomes the suffix of the test's name, so it must be unique in the table and made of letters
    // and digits.
    const char* name;
    std::function<kStatus(RoControl)> call;
};

// googletest finds this overload through the argument's namespace and prints the name in failure
// messages instead of the struct's raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

class RoControlRefusals : public Fixture, public testing::WithParamInterface<RefusedCase>
{
};

TEST_P(RoControlRefusals, RefuseBadArgumentsWithoutSending)
{
    ASSERT_EQ(Open(), kOK);
    // Opening sends requests of its own (the probe, then the version command), so they are dropped
    // here and the empty list below speaks for the refused call alone.
    server.ClearRequests();

    EXPECT_EQ(GetParam().call(control), kERROR_PARAMETER);
    EXPECT_TRUE(server.Requests().empty());
}

// Gives the flag case a valid string to write to, which leaves the null name as its only bad
// argument. The case calls it from inside its lambda, so the string is constructed while the test
// runs, after SetUp has built the assembly, and not during static initialisation.
kString AnyString()
{
    static kString string = kNULL;
    if (!string)
        kString_Construct(&string, "", kNULL);
    return string;
}

// Removing buddies is refused both for a count of 0 and for a count of 2 without a list. Assigning
// with a null list and a count of 0 is legal, as the next test shows.
INSTANTIATE_TEST_SUITE_P(
    Arguments, RoControlRefusals,
    testing::Values(
        RefusedCase{"RemoveNoBuddyById", [](RoControl c) { return RoControl_RemoveBuddiesById(c, kNULL, 0); }},
        RefusedCase{"RemoveNoBuddy", [](RoControl c) { return RoControl_RemoveBuddies(c, kNULL, 0); }},
        RefusedCase{"RemoveBuddiesOfNoList", [](RoControl c) { return RoControl_RemoveBuddiesById(c, kNULL, 2); }},
        RefusedCase{"GetRuntimeVariablesIntoNothing",
                    [](RoControl c) { return RoControl_GetRuntimeVariables(c, 0, 2, kNULL); }},
        RefusedCase{"SetRuntimeVariablesFromNothing",
                    [](RoControl c) { return RoControl_SetRuntimeVariables(c, 0, 2, kNULL); }},
        RefusedCase{"RuntimeVariableCountIntoNothing", [](RoControl c) { return RoControl_RuntimeVariableCount(c, kNULL); }},
        RefusedCase{"SetFlagWithoutName", [](RoControl c) { return RoControl_SetFlag(c, kNULL, "v"); }},
        RefusedCase{"GetFlagWithoutName", [](RoControl c) { return RoControl_GetFlag(c, kNULL, AnyString()); }},
        RefusedCase{"SetFlagWithoutValue", [](RoControl c) { return RoControl_SetFlag(c, "f", kNULL); }},
        RefusedCase{"GetFlagIntoNothing", [](RoControl c) { return RoControl_GetFlag(c, "f", kNULL); }},
        RefusedCase{"GetScanModeIntoNothing", [](RoControl c) { return RoControl_GetScanMode(c, kNULL); }},
        RefusedCase{"GetRecordingEnabledIntoNothing", [](RoControl c) { return RoControl_GetRecordingEnabled(c, kNULL); }},
        RefusedCase{"ReadFileIntoNothing",
                    [](RoControl c) { return RoControl_ReadFile(c, "_live.cfg", kNULL, kNULL, kNULL); }},
        RefusedCase{"WriteFileFromNothing", [](RoControl c) { return RoControl_WriteFile(c, "f", kNULL, 4); }}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// Both calls succeed with nothing to name: the assignment sends its count of 0, and the removal
// sends id 0 in place of the 77 it was given.
TEST_F(RoControlRules, SendCountZeroForAnEmptyAssignmentAndIdZeroForARemovedBuddy)
{
    ASSERT_EQ(Open(), kOK);
    // One buddy is there beforehand, so the empty list at the end must come from the commands.
    model->Update([](SensorState& s) { s.buddies = {{5, 1}}; });

    EXPECT_EQ(RoControl_AssignBuddies(control, kNULL, 0), kOK);
    EXPECT_EQ(RoControl_ChangeBuddy(control, kFALSE, 77), kOK);

    // Four zero bytes are the whole argument, a 32-bit count with no ids behind it. If the command
    // never arrived, at(0) throws and the test fails.
    EXPECT_EQ(server.Requests(Command::AssignBuddies).at(0).arguments, Hex("00000000"));
    EXPECT_EQ(server.Requests(Command::ChangeBuddy).at(0).arguments, Hex("00000000"));
    EXPECT_TRUE(model->Snapshot().buddies.empty());
}

struct FlagCase
{
    const char* name;
    // A pointer to member lets one loop set a different field of the sensor's state for each
    // getter.
    uint32_t SensorState::*field;
    std::function<kStatus(RoControl, kBool*)> get;
    kBool expected;
};

// The sensor holds 2, neither 0 nor 1. Five getters turn it into kTRUE, while the recording getter
// gives kFALSE and is therefore checked apart from the table.
TEST_F(RoControlRules, ReadAFlagByteOfTwoAsTrueExceptTheRecordingFlag)
{
    const FlagCase cases[] = {
        {"AutoStart", &SensorState::autoStartEnabled, RoControl_GetAutoStartEnabled, kTRUE},
        {"QuickEdit", &SensorState::quickEditEnabled, RoControl_GetQuickEditEnabled, kTRUE},
        {"ReplayProtection", &SensorState::replayProtectionEnabled, RoControl_GetReplayProtectionEnabled, kTRUE},
        {"RamImage", &SensorState::ramImageEnabled, RoControl_GetRamImageEnabled, kTRUE},
        {"Simulate", &SensorState::simulateBufferValid, RoControl_Simulate, kTRUE},
    };
    ASSERT_EQ(Open(), kOK);
    for (const FlagCase& c : cases)
    {
        model->Update([&](SensorState& s) { s.*c.field = 2; });
        // Starts at 7, neither kTRUE nor kFALSE, so a getter that returns kOK without storing a
        // value fails the comparison.
        kBool flag = 7;
        EXPECT_EQ(c.get(control, &flag), kOK) << c.name;
        EXPECT_EQ(flag, c.expected) << c.name;
    }
    model->Update([](SensorState& s) { s.recordingEnabled = 2; });
    kBool recording = 7;
    EXPECT_EQ(RoControl_GetRecordingEnabled(control, &recording), kOK);
    EXPECT_FALSE(recording);
}

// ClearLog returns once its command is sent, so its kOK says nothing about the sensor's answer.
// The next command reads that answer first. With -999 injected, ClearLog still gives kOK, the
// following GetScanMode returns -999 unsent, and the one after that works again.
TEST_F(RoControlRules, LeaveTheClearLogReplyToTheNextCommand)
{
    ASSERT_EQ(Open(), kOK);
    RoMode mode = 0;

    EXPECT_EQ(RoControl_ClearLog(control), kOK);
    EXPECT_EQ(RoControl_GetScanMode(control, &mode), kOK);
    // The mode started at 0, so 2 shows that GetScanMode went on to its own reply after reading
    // the clear-log one.
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(model->Snapshot().logClears, 1u);

    server.InjectFault(Command::ClearLog, Fault::Failing(-999));
    EXPECT_EQ(RoControl_ClearLog(control), kOK);
    EXPECT_EQ(RoControl_GetScanMode(control, &mode), -999);
    EXPECT_EQ(Received(Command::GetScanMode), 1u); // the command after the failed reply was not sent
    EXPECT_EQ(RoControl_GetScanMode(control, &mode), kOK);
}

TEST_F(RoControlRules, EndWithoutAReplyOfItsOwnAfterAnotherCommand)
{
    ASSERT_EQ(Open(), kOK);
    RoMode mode = 0;
    // Created after Open, which thus runs on the real clock. From here on a wait ends by time only
    // when the test advances the clock.
    ManualClock clock;

    // The start's reply is read by the command begun after it; its End then waits in vain.
    ASSERT_EQ(RoControl_BeginStart(control), kOK);
    ASSERT_EQ(RoControl_GetScanMode(control, &mode), kOK);
    EXPECT_EQ(EndsAtItsTimeout(clock, 3000000, [&] { return RoControl_EndStart(control); }), kERROR_TIMEOUT);

    // Installed only after the time-out check, because a handler that answers kERROR_ABORT at once
    // would cut that wait short. The GetScanMode below still succeeds with it in place, as its
    // replies arrive before the handler is asked.
    auto cancel = [](kPointer, kPointer, kPointer) -> kStatus { return kERROR_ABORT; };
    ASSERT_EQ(RoControl_SetCancelHandler(control, cancel, kNULL), kOK);
    ASSERT_EQ(RoControl_BeginStop(control), kOK);
    ASSERT_EQ(RoControl_GetScanMode(control, &mode), kOK);
    Pending end([&] { return RoControl_EndStop(control); });
    EXPECT_TRUE(clock.WaitForWaiters());
    // 100000 µs is one slice of the wait. The handler is asked when it has passed, so the End
    // stops far short of its 3000000 µs time-out.
    clock.Advance(100000);
    EXPECT_TRUE(end.EndsWithin(5s));
    EXPECT_EQ(end.Result(), kERROR_ABORT);
}

TEST_F(RoControlRules, SendOnlyTheUncheckedCommandsToAnIncompatibleSensor)
{
    // Must be set before Open, which is when the client learns the version. It accepts major 101,
    // so 102 makes it incompatible, yet the opening itself succeeds.
    model->Update([](SensorState& s) { s.protocolMajor = 102; });
    ASSERT_EQ(Open(), kOK);
    ASSERT_FALSE(RoControl_IsCompatible(control));
    server.ClearRequests();
    RoMode mode = 0;

    EXPECT_EQ(RoControl_Reset(control), kOK);
    EXPECT_EQ(RoControl_RestoreFactory(control, kFALSE), kOK);
    EXPECT_EQ(RoControl_ResetEncoder(control), kOK);
    EXPECT_EQ(RoControl_ClearAlignment(control), kOK);
    EXPECT_EQ(RoControl_BeginStop(control), kOK);
    EXPECT_EQ(RoControl_EndStop(control), kOK);
    EXPECT_EQ(RoControl_Login(control, RO_USER_ADMIN, ""), kERROR_STATE);
    EXPECT_EQ(RoControl_GetScanMode(control, &mode), kERROR_STATE);
    EXPECT_EQ(RoControl_BeginStart(control), kERROR_STATE);
    EXPECT_EQ(RoControl_SetFlag(control, "f", "v"), kERROR_STATE);

    std::vector<uint64_t> sent;
    for (const CapturedRequest& request : server.Requests())
        sent.push_back(request.id);
    // Six calls succeeded but five ids arrived, since EndStop only reads the reply to BeginStop.
    // The four calls answered with kERROR_STATE left no request.
    EXPECT_EQ(sent, (std::vector<uint64_t>{Command::Reset, Command::RestoreFactory, Command::ResetEncoder,
                                           Command::ClearAlignment, Command::BeginStop}));
    EXPECT_EQ(server.Requests(Command::RestoreFactory).at(0).arguments, Hex("00"));
    EXPECT_EQ(model->Snapshot().resets, 1u);
}

// Compares raw bytes and does not stop at zeros, as a buffer is no C string. Adding in the loop
// condition avoids an unsigned wrap: for a size of 4 and a text of 11, 4 - 11 would be huge, while
// 0 + 11 <= 4 ends the loop at once.
bool Holds(const kByte* memory, kSize size, const char* text)
{
    kSize length = strlen(text);
    for (kSize i = 0; i + length <= size; ++i)
    {
        if (memcmp(memory + i, text, length) == 0)
            return true;
    }
    return false;
}

TEST_F(RoControlRules, KeepNoCopyOfASentPassword)
{
    const char* password = "s3cret-Pa55";
    model->Update([&](SensorState& s) { s.passwords[User::Admin] = password; });
    ASSERT_EQ(Open(), kOK);

    EXPECT_EQ(RoControl_Login(control, RO_USER_ADMIN, password), kOK);
    EXPECT_EQ(RoControl_ChangePassword(control, RO_USER_ADMIN, "n3w-Pa55"), kOK);
    // Proves that the new password did travel to the sensor, so the searches below do not pass
    // merely because nothing was sent.
    EXPECT_EQ(model->Snapshot().passwords[User::Admin], "n3w-Pa55");

    RoControlChannel* channel = ControlChannel();
    kSerializerClass* serializer = kCast(kSerializer, channel->serializer);
    // A sent buffer may have moved to the free list with its bytes still in it, so both lists are
    // walked. Each buffer is searched over its full capacity, since old bytes can lie beyond the
    // part in use.
    for (xkSerializerBuffer* list : {serializer->activeBuffers, serializer->freeBuffers})
    {
        for (xkSerializerBuffer* buffer = list; buffer; buffer = buffer->next)
        {
            EXPECT_FALSE(Holds(buffer->data, buffer->capacity, password));
            EXPECT_FALSE(Holds(buffer->data, buffer->capacity, "n3w-Pa55"));
        }
    }
    // Outgoing bytes also have the stream's own write buffer to rest in, so it is searched in the
    // same way.
    kStreamClass* client = kCast(kStream, channel->client);
    EXPECT_FALSE(Holds(client->writeBuffer, client->writeCapacity, password));
    EXPECT_FALSE(Holds(client->writeBuffer, client->writeCapacity, "n3w-Pa55"));
}
} // namespace
