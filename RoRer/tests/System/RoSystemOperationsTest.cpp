// Operations on all online sensors against emulated sensors: two-phase commands, exposure auto-set in its
// two passes, and the reset whose waits share one budget.
#include "RoSystemTestSupport.h"

#include <BasisTest/kTestClock.h>

#include <atomic>
#include <mutex>

using namespace RoSystemTest;
using namespace std::chrono_literals;
using SensorEmulator::ByteReader;
using SensorEmulator::CapturedRequest;
using SensorEmulator::Reply;
using SensorEmulator::Session;
namespace Command = SensorEmulator::Command;

namespace
{
class RoSystemOperations : public SystemFixture
{
protected:
    // Discovered and connected sensors, one per emulator.
    RoSystem ConnectedSystem()
    {
        RoSystem system = DiscoveringSystem();
        EXPECT_EQ(RoSystem_SensorCount(system), emulators.size());
        EXPECT_EQ(RoSystem_Connect(system), kOK);
        return system;
    }

    static std::vector<int32_t> RolesBegun(EmulatedSensor& emulator)
    {
        std::vector<int32_t> roles;
        for (const CapturedRequest& request : emulator.Control().Requests(Command::BeginExposureAutoSet))
            roles.push_back(static_cast<int32_t>(request.arguments.at(0) | request.arguments.at(1) << 8 |
                                                 request.arguments.at(2) << 16 | request.arguments.at(3) << 24));
        return roles;
    }
};

TEST_F(RoSystemOperations, StartSendsEveryBeginBeforeWaitingForAnyEnd)
{
    EmulatedSensor& first = AddEmulator(6001);
    EmulatedSensor& second = AddEmulator(6002);
    EmulatedSensor& skipped = AddEmulator(6003);
    RoSystem system = ConnectedSystem();
    ASSERT_EQ(RoSensor_Disconnect(Online(system, 6003)), kOK);

    // The first sensor answers its begin only once the second has received its own (or after 3 s).
    std::atomic<bool> secondBegunFirst{false};
    first.Control().SetHandler(Command::BeginStart, [&](Session&, ByteReader&) {
        secondBegunFirst = second.Control().WaitForRequests(Command::BeginStart, 1, 3s);
        first.Model().Update([](SensorState& s) { s.runState = SensorEmulator::RunState::Running; });
        return Reply{};
    });

    ASSERT_EQ(RoSystem_Start(system), kOK);
    EXPECT_TRUE(secondBegunFirst);
    EXPECT_EQ(second.Control().Requests(Command::BeginStart).size(), 1u);
    EXPECT_EQ(skipped.Control().Requests(Command::BeginStart).size(), 0u); // not connected
    EXPECT_EQ(RoSensor_State(Online(system, 6001)), RO_STATE_RUNNING);

    // The first normal sensor answers for the system's time stamp.
    k64u time = 0;
    EXPECT_EQ(RoSystem_Timestamp(system, &time), kOK);
    EXPECT_EQ(first.Control().Requests(Command::GetTimestamp).size() + second.Control().Requests(Command::GetTimestamp).size(),
              1u);

    // Stop: connected, responsive sensors; the running ones and the ready one alike.
    ASSERT_EQ(RoSystem_Stop(system), kOK);
    EXPECT_EQ(first.Control().Requests(Command::BeginStop).size(), 1u);
    EXPECT_EQ(second.Control().Requests(Command::BeginStop).size(), 1u);
    EXPECT_EQ(skipped.Control().Requests(Command::BeginStop).size(), 0u);
}

TEST_F(RoSystemOperations, AutoSetTheExposureOfAMainSensorWithABuddyTwice)
{
    EmulatedSensor& main = AddEmulator(6001, [](SensorState& s) { s.buddies.push_back({6002, 1, {}}); });
    EmulatedSensor& buddy = AddEmulator(6002, [](SensorState& s) {
        s.role = RO_ROLE_BUDDY;
        s.buddyId = 6001;
    });
    EmulatedSensor& alone = AddEmulator(6003);
    // The main sensor drives its buddy: the buddy's own object stays disconnected.
    RoSystem system = DiscoveringSystem();
    ASSERT_EQ(RoSensor_Connect(Online(system, 6001)), kOK);
    ASSERT_EQ(RoSensor_Connect(Online(system, 6003)), kOK);

    ASSERT_EQ(RoSystem_StartExposureAutoSet(system), kOK);
    EXPECT_EQ(RolesBegun(main), (std::vector<int32_t>{RO_ROLE_MAIN, RO_ROLE_BUDDY}));
    EXPECT_EQ(RolesBegun(alone), (std::vector<int32_t>{RO_ROLE_MAIN}));
    EXPECT_TRUE(RolesBegun(buddy).empty());

    // The main sensor's buddy object is the one the system has online.
    EXPECT_EQ(RoSensor_Buddy(Online(system, 6001)), Online(system, 6002));
    EXPECT_EQ(RoSensor_Buddy(Online(system, 6003)), kNULL);
}

TEST_F(RoSystemOperations, RemovingABuddyInvalidatesTheBuddysObject)
{
    EmulatedSensor& main = AddEmulator(6001, [](SensorState& s) { s.buddies.push_back({6002, 1, {}}); });
    AddEmulator(6002, [](SensorState& s) { s.role = RO_ROLE_BUDDY; });
    RoSystem system = DiscoveringSystem();
    ASSERT_EQ(RoSensor_Connect(Online(system, 6001)), kOK);
    RoSensor buddy = Online(system, 6002);
    kCast(RoSensor, buddy)->role = RO_ROLE_BUDDY; // as its last information read left it

    ASSERT_EQ(RoSensor_RemoveBuddy(Online(system, 6001)), kOK);
    EXPECT_EQ(main.Control().Requests(Command::RemoveBuddies).size(), 1u);
    EXPECT_EQ(kCast(RoSensor, buddy)->role, -1);
}

// A clock that runs `speed` times faster than real time from the moment the speed is set; installed before
// the test builds anything, removed after its tear-down.
class FastClock
{
public:
    FastClock()
    {
        base = Real();
        baseVirtual = base;
        BasisTest_SetTimerSource(Now, 1, 1);
    }
    ~FastClock() { BasisTest_SetTimerSource(kNULL, 1, 1); }

    static void SetSpeed(k64u newSpeed)
    {
        std::lock_guard<std::mutex> lock(mutex);
        k64u real = Real();
        baseVirtual += (real - base) * speed;
        base = real;
        speed = newSpeed;
    }

private:
    static k64u Real()
    {
        auto now = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<k64u>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
    }
    static k64u Now()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return baseVirtual + (Real() - base) * speed;
    }

    static inline std::mutex mutex;
    static inline k64u base = 0;
    static inline k64u baseVirtual = 0;
    static inline k64u speed = 1;
};

class RoSystemReset : public RoSystemOperations
{
protected:
    FastClock clock;
};

// Three sensors back after 30 s, 50 s and 500 s of the clock: the first two reconnect, and the third waits
// only for what is left of the one 90 s budget (with a budget of its own it would wait until 140 s).
TEST_F(RoSystemReset, ShareOneBudgetAmongTheWaits)
{
    constexpr k64u speed = 50;
    for (auto [id, reboot] : {std::pair{6001u, 600ms}, {6002u, 1000ms}, {6003u, 10000ms}})
        AddEmulator(id, [time = reboot](SensorState& s) { s.rebootTime = time; });
    RoSystem system = ConnectedSystem();

    FastClock::SetSpeed(speed);
    k64u start = kTimer_Now();
    kStatus status = RoSystem_Reset(system, kTRUE);
    k64u elapsed = kTimer_Now() - start;
    FastClock::SetSpeed(1);

    EXPECT_EQ(status, kERROR_TIMEOUT);
    EXPECT_GE(elapsed, RO_SYSTEM_RESET_BUDGET);
    // Halfway between the shared budget's end (90 s) and a budget of the third sensor's own (140 s): the clock's
    // 25 s are half a real second, which a slow (sanitizer) build spends after the budget's end.
    EXPECT_LT(elapsed, RO_SYSTEM_RESET_BUDGET + 25000000);
    for (auto [id, connected] : {std::pair{6001u, true}, {6002u, true}, {6003u, false}})
        EXPECT_EQ(RoSensor_IsConnected(Online(system, id)), connected) << id;
    for (const auto& emulator : emulators)
        EXPECT_EQ(emulator->Model().Snapshot().resets, 1u);
}
} // namespace
