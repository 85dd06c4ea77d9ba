// The commands beyond the core, against byte arrays written from the command table: what each keeps in
// the model and reports back.
#include "TestSupport.h"

#include <SensorEmulator/ControlServer.h>

#include <gtest/gtest.h>

using namespace SensorEmulator;
using namespace EmulatorTest;

namespace
{
// Each test gets a fresh model with a running server on it. Test and server share that model, so a
// test can prepare it with Update, talk to it over the socket and read the outcome with Snapshot.
// Member order counts: the server is built from the model, and the connection, declared last, is
// destroyed before the server.
struct CommandSetTest : testing::Test
{
    CommandSetTest() { server.Start(); }

    std::shared_ptr<SensorModel> model = std::make_shared<SensorModel>();
    ControlServer server{model};

    // One connection, opened at first use (after the server has started).
    TcpPeer& peer()
    {
        if (!connection)
            connection = std::make_unique<TcpPeer>(server.Port());
        return *connection;
    }
    std::unique_ptr<TcpPeer> connection;
};

// Status 1 as a little-endian 32-bit number. The refusals below read the same way: 1bfcffff is
// -997, given for arguments that do not fit, 19fcffff is -999, given for something that is not
// there, and 18fcffff is -1000, given when the present state forbids the command.
const Bytes Ok = Hex("01000000");

// One exchange: the command, its arguments, and the status and results expected after the reply's id.
struct Step
{
    uint16_t id;
    Bytes arguments;
    // Begins with the four status bytes; results follow only on success, so a refusal is the
    // status alone.
    Bytes answer;
};

// Runs the steps in order over one connection, so a step sees what the earlier ones left in the
// model. The ASSERT returns from this function only: after a too short reply the remaining steps
// are skipped, but the calling test goes on.
void Exchanges(TcpPeer& peer, std::initializer_list<Step> steps)
{
    for (const Step& step : steps)
    {
        Bytes reply = peer.Exchange(step.id, step.arguments);
        // Six bytes are the size field (4) and the id (2). Without this check a shorter reply
        // would put begin() + 6 beyond its end.
        ASSERT_GE(reply.size(), 6u);
        EXPECT_EQ(Bytes(reply.begin() + 6, reply.end()), step.answer) << CommandName(step.id);
    }
}

TEST_F(CommandSetTest, KeepsTheFlagsItIsGivenAndReportsThemInOneByte)
{
    // The value 2 for quick edit comes back as 2, which shows that the byte is kept as sent and
    // not reduced to 0 or 1.
    Exchanges(peer(), {
                    {Command::SetAutoStartEnabled, Hex("01"), Ok},
                    {Command::GetAutoStartEnabled, {}, Hex("01000000 01")},
                    {Command::SetQuickEditEnabled, Hex("02"), Ok},
                    {Command::GetQuickEditEnabled, {}, Hex("01000000 02")},
                    {Command::SetReplayProtectionEnabled, Hex("01"), Ok},
                    {Command::GetReplayProtectionEnabled, {}, Hex("01000000 01")},
                    {Command::SetRecordingEnabled, Hex("01"), Ok},
                    {Command::GetRecordingEnabled, {}, Hex("01000000 01")},
                    {Command::SetRamImageEnabled, Hex("01"), Ok},
                    {Command::GetRamImageEnabled, {}, Hex("01000000 01")},
                    {Command::Simulate, {}, Hex("01000000 01")},
                    {Command::SetLaserState, Hex("00"), Ok},
                    {Command::SetLeanAndMean, Hex("01"), Ok},
                    {Command::SetIsEmulator, Hex("01"), Ok},
                });
    // The laser, lean and emulator settings are not read back by a command above, so the model
    // itself is asked.
    SensorState s = model->Snapshot();
    EXPECT_EQ(s.autoStartEnabled, 1u);
    EXPECT_EQ(s.quickEditEnabled, 2u);
    EXPECT_EQ(s.laserState, 0u);
    EXPECT_EQ(s.leanAndMean, 1u);
    EXPECT_EQ(s.isEmulator, 1u);
}

TEST_F(CommandSetTest, KeepsSettingsOfEnumerationsAndValues)
{
    // A negative start value shows that the encoder travels as a signed 64-bit number: -5 is fb
    // followed by seven ff bytes.
    model->Update([](SensorState& s) { s.encoder = -5; });
    // A refused set must leave the earlier value alone: reference 2 is refused and 1 is still
    // reported, and voltage setting 2 is refused while setting 1 with 25000 (a8610000) stays. The
    // storage figures are 64-bit: 0x100000 used and 0x0ff00000 free, together 0x10000000, which is
    // 256 MiB.
    Exchanges(peer(), {
                    {Command::GetScanMode, {}, Hex("01000000 02000000")},
                    {Command::GetEncoder, {}, Hex("01000000 fbffffffffffffff")},
                    {Command::ResetEncoder, {}, Ok},
                    {Command::GetEncoder, {}, Hex("01000000 0000000000000000")},
                    {Command::SetAlignmentReference, Hex("01000000"), Ok},
                    {Command::SetAlignmentReference, Hex("02000000"), Hex("1bfcffff")},
                    {Command::GetAlignmentReference, {}, Hex("01000000 01000000")},
                    {Command::SetInputSource, Hex("01000000"), Ok},
                    {Command::GetInputSource, {}, Hex("01000000 01000000")},
                    {Command::SetVoltage, Hex("0100 a8610000"), Ok},
                    {Command::SetVoltage, Hex("0200 00000000"), Hex("1bfcffff")},
                    {Command::GetVoltage, {}, Hex("01000000 0100 a8610000")},
                    {Command::GetUserStorageUsed, {}, Hex("01000000 0000100000000000")},
                    {Command::GetUserStorageFree, {}, Hex("01000000 0000f00f00000000")},
                    {Command::BeginAlignment, {}, Hex("01000000 01000000")},
                    {Command::BeginExposureAutoSet, Hex("01000000"), Hex("01000000 02000000")},
                });
}

TEST_F(CommandSetTest, KeepsFlagsByNameAndRuntimeVariablesWithinTheirRange)
{
    // A flag's value carries its length, so 9 announced with one byte present is refused. There
    // are 16 variables, indexes 0 to 15. The set at 14 writes 7 and -8 into 14 and 15; the read of
    // three from 13 repeats start and count, then gives 0, 7, -8. Start plus count may reach 16
    // but not pass it: 15 + 2 and 16 + 1 are both refused.
    Exchanges(peer(), {
                    {Command::GetFlag, Field("Mode", 256), Hex("19fcffff")},
                    {Command::SetFlag, Join({Field("Mode", 256), Hex("03000000 616263")}), Ok},
                    {Command::GetFlag, Field("Mode", 256), Hex("01000000 03000000 616263")},
                    {Command::SetFlag, Join({Field("Mode", 256), Hex("09000000 61")}), Hex("1bfcffff")},
                    {Command::RuntimeVariableCount, {}, Hex("01000000 10000000")},
                    {Command::SetRuntimeVariables, Hex("0e000000 02000000 07000000 f8ffffff"), Ok},
                    {Command::GetRuntimeVariables, Hex("0d000000 03000000"),
                     Hex("01000000 0d000000 03000000 00000000 07000000 f8ffffff")},
                    {Command::GetRuntimeVariables, Hex("0f000000 02000000"), Hex("1bfcffff")},
                    {Command::SetRuntimeVariables, Hex("10000000 01000000 01000000"), Hex("1bfcffff")},
                });
    // Read after the refused SetFlag, so this also shows that the bad length did not touch the
    // stored value.
    EXPECT_EQ(model->Snapshot().flags.at("Mode"), "abc");
}

TEST_F(CommandSetTest, AssignsChangesAndRemovesBuddies)
{
    // RemoveBuddiesById takes ids, RemoveBuddies takes positions in the list. From 5, 6, 7 the
    // first removal leaves 5, 7. Position 5 is then refused although a buddy with id 5 exists, and
    // position 0 removes that buddy. An id already gone gives -999, an empty list of ids -997.
    Exchanges(peer(), {
                    {Command::AssignBuddies, Hex("03000000 05000000 06000000 07000000"), Ok},
                    {Command::RemoveBuddiesById, Hex("01000000 06000000"), Ok},
                    {Command::RemoveBuddiesById, Hex("01000000 06000000"), Hex("19fcffff")},
                    {Command::RemoveBuddiesById, Hex("00000000"), Hex("1bfcffff")},
                    {Command::RemoveBuddies, Hex("01000000 05000000"), Hex("1bfcffff")},
                    {Command::RemoveBuddies, Hex("01000000 00000000"), Ok},
                });
    // Fatal, because the next line indexes the first element.
    ASSERT_EQ(model->Snapshot().buddies.size(), 1u);
    EXPECT_EQ(model->Snapshot().buddies[0].id, 7u);

    Exchanges(peer(), {{Command::ChangeBuddy, Hex("09000000"), Ok}});
    EXPECT_EQ(model->Snapshot().buddyId, 9);
    // Id 0 means no buddy: it also clears the list, in which 7 was still assigned.
    Exchanges(peer(), {{Command::ChangeBuddy, Hex("00000000"), Ok}});
    EXPECT_TRUE(model->Snapshot().buddies.empty());
}

TEST_F(CommandSetTest, StepsAndSeeksWithinTheRecording)
{
    // No command here makes a recording, so its length is put into the model directly. Three
    // frames give the positions 0 to 2.
    model->Update([](SensorState& s) { s.playbackCount = 3; });
    // Stepping beyond the end is accepted but stops at the last frame: three steps from 0 end at
    // 2. Seeking is strict, and 3, equal to the count, is refused. The position reply holds
    // position, then count; clearing the data sets both to 0.
    Exchanges(peer(), {
                    {Command::PlaybackStep, Hex("00000000"), Ok},
                    {Command::PlaybackStep, Hex("00000000"), Ok},
                    {Command::PlaybackStep, Hex("00000000"), Ok},
                    {Command::PlaybackPosition, {}, Hex("01000000 02000000 03000000")},
                    {Command::PlaybackStep, Hex("01000000"), Ok},
                    {Command::PlaybackSeek, Hex("03000000"), Hex("1bfcffff")},
                    {Command::PlaybackSeek, Hex("00000000"), Ok},
                    {Command::PlaybackPosition, {}, Hex("01000000 00000000 03000000")},
                    {Command::ClearReplayData, {}, Ok},
                    {Command::PlaybackPosition, {}, Hex("01000000 00000000 00000000")},
                });
}

TEST_F(CommandSetTest, AddsToolsMeasurementsAndModels)
{
    const Bytes tool = Join({Field("Profile", 64), Field("Width", 64)});
    // A measurement names its tool by index: with one tool, 0 is accepted and 1 refused. Deleting
    // the new tool twice gives -999 the second time. Edge detection needs the model to exist, so
    // the same request fails before CreateModel and succeeds after it.
    Exchanges(peer(), {
                    {Command::AddTool, tool, Ok},
                    {Command::AddMeasurement, Join({Hex("00000000"), Field("Distance", 64), Field("W", 64)}), Ok},
                    {Command::AddMeasurement, Join({Hex("01000000"), Field("Distance", 64), Field("W", 64)}),
                     Hex("1bfcffff")},
                    {Command::AddNewTool, Join({Field("Surface", 64), Field("Holes", 64)}), Ok},
                    {Command::DeleteNewTool, Join({Field("Surface", 64), Field("Holes", 64)}), Ok},
                    {Command::DeleteNewTool, Join({Field("Surface", 64), Field("Holes", 64)}), Hex("19fcffff")},
                    {Command::DetectModelEdges, Join({Field("Part", 64), Hex("2c01")}), Hex("19fcffff")},
                    {Command::CreateModel, Field("Part", 64), Ok},
                    {Command::DetectModelEdges, Join({Field("Part", 64), Hex("2c01")}), Ok},
                });
    SensorState s = model->Snapshot();
    ASSERT_EQ(s.tools.size(), 1u);
    EXPECT_EQ(s.tools[0].measurements.size(), 1u);
    // The sensitivity bytes 2c01 are 0x012c, which is 300.
    EXPECT_EQ(s.modelEdges.at("Part"), 300);
}

TEST_F(CommandSetTest, TakesARamImageOnlyWhileEnabled)
{
    // Four 32-bit numbers, then the object's bytes up to the end of the frame with no length of
    // their own. The four numbers differ, so the checks of role (the first) and frame (the fourth)
    // would notice a shifted field.
    const Bytes image = Join({Hex("01000000 02000000 03000000 04000000"), Hex("0102030405")});
    Exchanges(peer(), {
                    {Command::WriteRamImage, image, Hex("18fcffff")},
                    {Command::SetRamImageEnabled, Hex("01"), Ok},
                    {Command::WriteRamImage, image, Ok},
                });
    std::optional<RamImage> written = model->Snapshot().ramImage;
    // Fatal, since the lines below dereference the optional.
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->role, 1);
    EXPECT_EQ(written->frame, 4u);
    EXPECT_EQ(written->object, Hex("0102030405"));
}

TEST_F(CommandSetTest, CountsItsResetsLogClearsAndFactoryRestores)
{
    // The connection and the counters outlive Reset and RestoreFactory: the later steps use the
    // same socket, and the log clear made before them is still counted at the end. User 7 does not
    // exist and is refused. The schedule commands carry a 16-bit number, a signed 64-bit one (-3
    // and 10), then one byte for digital or a signed 32-bit value (-4) for analog.
    Exchanges(peer(), {
                    {Command::ClearLog, {}, Ok},
                    {Command::Reset, {}, Ok},
                    {Command::RestoreFactory, Hex("01"), Ok},
                    {Command::ChangePassword, Join({Hex("01000000"), Field("new", 64)}), Ok},
                    {Command::ChangePassword, Join({Hex("07000000"), Field("new", 64)}), Hex("1bfcffff")},
                    {Command::Trigger, {}, Ok},
                    {Command::ClearMeasurementStats, {}, Ok},
                    {Command::ClearAlignment, {}, Ok},
                    {Command::BeginSnapshot, {}, Ok},
                    {Command::ScheduleDigital, Hex("0200 fdffffffffffffff 01"), Ok},
                    {Command::ScheduleAnalog, Hex("0200 0a00000000000000 fcffffff"), Ok},
                });
    SensorState s = model->Snapshot();
    EXPECT_EQ(s.logClears, 1u);
    EXPECT_EQ(s.resets, 1u);
    // One entry for each restore, holding the flag that came with it.
    EXPECT_EQ(s.factoryRestores, std::vector<bool>{true});
    EXPECT_EQ(s.passwords.at(User::Admin), "new");
    EXPECT_EQ(s.triggers, 1u);
}
} // namespace
