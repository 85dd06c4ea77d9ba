// The accelerator over the fake sensor application library (its folder on the library path): binding,
// attach and detach of sensor objects, the forwarders, and release.
#include "RoAccelProcessSupport.h"
#include "RoAcceleratorTestSupport.h"
#include "RoSensorTestSupport.h"
#include "RoTestClock.h"

#include <FakeSensorAppLib/FakeSensorAppLib.h>
#include <RoRer/RoAccelerator.h>
#include <RoRer/RoRer.h>

#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

using RoAccelProcessTest::Accepts;
using RoAccelProcessTest::FreePort;
using RoControlTest::ManualClock;
using RoControlTest::Pending;
using namespace RoAcceleratorTest;
using namespace std::chrono_literals;

namespace
{
kIpAddress Address(const char* text)
{
    kIpAddress address = {};
    EXPECT_EQ(kIpAddress_Parse(&address, text), kOK);
    return address;
}

bool SameAddressInfo(const RoAddressInfo& a, const RoAddressInfo& b)
{
    return a.useDhcp == b.useDhcp && kIpAddress_Equals(a.address, b.address) && kIpAddress_Equals(a.mask, b.mask) &&
           kIpAddress_Equals(a.gateway, b.gateway);
}

struct SensorPorts
{
    k32u control, upgrade, data, health;
    bool operator==(const SensorPorts&) const = default;
};

k32s References(kObject object)
{
    return kAtomic32s_Get(&((kObjectClass*)object)->refCount);
}

SensorPorts PortsOf(RoSensor sensor)
{
    return {RoSensor_ControlPort(sensor), RoSensor_UpgradePort(sensor), RoSensor_DataPort(sensor),
            RoSensor_HealthPort(sensor)};
}

// What the fake library reported through the update handler.
class Updates
{
  public:
    static kStatus Record(kPointer receiver, kPointer, kPointer args)
    {
        Updates* updates = static_cast<Updates*>(receiver);
        std::lock_guard<std::mutex> guard(updates->lock);
        updates->received.push_back(*static_cast<FakeSensorAppUpdate*>(args));
        return kOK;
    }

    std::vector<FakeSensorAppUpdate> Received()
    {
        std::lock_guard<std::mutex> guard(lock);
        return received;
    }

  private:
    std::mutex lock;
    std::vector<FakeSensorAppUpdate> received;
};

class RoAcceleratorAttach : public testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_EQ(ConstructAssembly(&assembly), kOK);
        ASSERT_EQ(RoSystem_ConstructEx(&system, kNULL), kOK);
        // Health checks are driven by the tests; the system's periodic one would wait beside them on a manual clock.
        ASSERT_EQ(kPeriodic_Stop(kCast(RoSystem, system)->healthCheck), kOK);
        first = MakeSensor(41, "192.0.2.10");
        second = MakeSensor(42, "192.0.2.11");
        xRoAccelerator_EnableTestHost(kTRUE);
        ASSERT_EQ(RoAccelerator_Construct(&accelerator, kNULL), kOK);
        // The server on ports chosen by the test.
        ASSERT_EQ(RoAccelerator_SetControlPort(accelerator, FreePort()), kOK);
        ASSERT_EQ(RoAccelerator_SetUpgradePort(accelerator, FreePort()), kOK);
        ASSERT_EQ(RoAccelerator_SetHealthPort(accelerator, FreePort()), kOK);
        ASSERT_EQ(RoAccelerator_SetPublicDataPort(accelerator, FreePort()), kOK);
    }

    void TearDown() override
    {
        EXPECT_EQ(kDestroyRef(&accelerator), kOK);
        xRoAccelerator_EnableTestHost(kFALSE);
        for (RoSensor& sensor : sensors)
            EXPECT_EQ(kDestroyRef(&sensor), kOK);
        EXPECT_EQ(kDestroyRef(&system), kOK);
        kDestroyRef(&assembly);
    }

    // A sensor with the device id, discovered at the address (DHCP off, a mask and a gateway of its own).
    RoSensor MakeSensor(k32u id, const char* address)
    {
        RoDiscoveryInfo info = {};
        info.id = id;
        info.address = {kFALSE, Address(address), Address("255.255.255.0"), Address("192.0.2.1")};
        info.version = RoRer_Version();
        RoSensor sensor = kNULL;
        EXPECT_EQ(RoSensor_Construct(&sensor, system, &info, kNULL), kOK);
        sensors.push_back(sensor);
        return sensor;
    }

    SensorPorts ServerPorts() const
    {
        return {RoAccelerator_ControlPort(accelerator), RoAccelerator_UpgradePort(accelerator),
                RoAccelerator_PublicDataPort(accelerator), RoAccelerator_HealthPort(accelerator)};
    }

    kAssembly assembly = kNULL;
    RoSystem system = kNULL;
    std::vector<RoSensor> sensors;
    RoSensor first = kNULL;
    RoSensor second = kNULL;
    RoAccelerator accelerator = kNULL;
};

// The platform's clock stands still from before the system's threads run until after they end.
class RoAcceleratorAttachOnManualClock : public RoAcceleratorAttach
{
  protected:
    void SetUp() override
    {
        clock.emplace();
        RoAcceleratorAttach::SetUp();
    }
    void TearDown() override
    {
        RoAcceleratorAttach::TearDown();
        clock.reset();
    }

    std::optional<ManualClock> clock;
};

TEST_F(RoAcceleratorAttach, PointsTheSensorAtTheServerAndDetachGivesItsAddressBack)
{
    Updates updates;
    ASSERT_EQ(RoAccelerator_SetAcceleratorUpdateHandler(accelerator, Updates::Record, &updates), kOK);
    const RoAddressInfo before = *RoSensor_AddressInfo(first);
    const SensorPorts chosen = ServerPorts();

    ASSERT_EQ(RoAccelerator_Attach(accelerator, first), kOK);
    EXPECT_EQ(RoAccelerator_Sensor(accelerator), first);
    EXPECT_TRUE(RoAccelerator_IsAttached(accelerator, first));

    // 127.0.0.1 with the server's ports; DHCP flag, mask and gateway stay.
    const RoAddressInfo attached = *RoSensor_AddressInfo(first);
    EXPECT_TRUE(kIpAddress_Equals(attached.address, kIpAddress_LoopbackV4()));
    EXPECT_TRUE(SameAddressInfo({before.useDhcp, attached.address, before.mask, before.gateway}, attached));
    EXPECT_EQ(PortsOf(first), ServerPorts());
    EXPECT_EQ(ServerPorts(), chosen);
    ASSERT_EQ(updates.Received().size(), 1u);
    EXPECT_EQ(updates.Received()[0].sensorId, 41u);
    EXPECT_TRUE(updates.Received()[0].serving);

    // The sensor object talks to the emulated sensor behind the server.
    ASSERT_EQ(RoSensor_Connect(first), kOK);
    EXPECT_TRUE(RoSensor_IsConnected(first));

    ASSERT_EQ(RoAccelerator_Detach(accelerator, first), kOK);
    EXPECT_EQ(RoAccelerator_Sensor(accelerator), kNULL);
    EXPECT_FALSE(RoSensor_IsConnected(first));
    EXPECT_TRUE(SameAddressInfo(*RoSensor_AddressInfo(first), before));
    EXPECT_TRUE(kIpAddress_Equals(kCast(RoControl, RoSensor_Control(first))->remoteAddress, before.address));
    EXPECT_EQ(PortsOf(first), chosen);
    EXPECT_FALSE(Accepts((k16u)chosen.control));
    ASSERT_EQ(updates.Received().size(), 2u);
    EXPECT_FALSE(updates.Received()[1].serving);

    // Attach and detach may repeat, on the same ports.
    ASSERT_EQ(RoAccelerator_Attach(accelerator, second), kOK);
    EXPECT_EQ(PortsOf(second), chosen);
    EXPECT_EQ(RoAccelerator_Detach(accelerator, second), kOK);
}

TEST_F(RoAcceleratorAttach, RefusesASecondSensorAndTheSameOneTwice)
{
    const RoAddressInfo secondBefore = *RoSensor_AddressInfo(second);
    const SensorPorts secondPorts = PortsOf(second);

    EXPECT_EQ(RoAccelerator_Attach(accelerator, kNULL), kERROR);
    EXPECT_EQ(RoAccelerator_Detach(accelerator, first), kERROR_NOT_FOUND);
    ASSERT_EQ(RoAccelerator_Attach(accelerator, first), kOK);

    EXPECT_EQ(RoAccelerator_Attach(accelerator, first), kERROR_ALREADY_EXISTS);
    EXPECT_EQ(RoAccelerator_Attach(accelerator, second), kERROR_BUSY);
    EXPECT_EQ(RoAccelerator_Detach(accelerator, second), kERROR_NOT_FOUND);
    EXPECT_EQ(RoAccelerator_Sensor(accelerator), first);
    EXPECT_TRUE(RoAccelerator_IsAttached(accelerator, first));
    EXPECT_FALSE(RoAccelerator_IsAttached(accelerator, second));
    EXPECT_FALSE(RoAccelerator_IsAttached(accelerator, kNULL));
    EXPECT_TRUE(SameAddressInfo(*RoSensor_AddressInfo(second), secondBefore));
    EXPECT_EQ(PortsOf(second), secondPorts);
    EXPECT_EQ(RoSensor_Connect(first), kOK);
}

// Offline by its discovery history, the sensor never comes online: -993 after 180 s, with the server
// started, the sensor shared and pointed at it, for a detach to undo.
TEST_F(RoAcceleratorAttachOnManualClock, TimesOutWhenTheSensorStaysOfflineAndLeavesTheStepsToDetach)
{
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        ASSERT_EQ(RoSensor_UpdateDiscoveryInfo(first, kNULL), kOK);
        ASSERT_EQ(RoSensor_UpdateDiscoveryCycle(first), kOK);
    }
    ASSERT_EQ(RoSensor_State(first), RO_STATE_OFFLINE);
    const RoAddressInfo before = *RoSensor_AddressInfo(first);

    Pending attach([&] { return RoAccelerator_Attach(accelerator, first); });
    // Pointed at the server, the attach waits for the sensor from then on.
    ASSERT_TRUE(RoTestClock::Eventually([&] {
        RoAddressInfo now = {};
        return kSuccess(RoSensor_Address(first, &now)) && kIpAddress_Equals(now.address, kIpAddress_LoopbackV4());
    }));
    // Still waiting a step short of the time-out; ended by the step that reaches it, or by the next one (its
    // wait's own slice). The end is awaited in real time, so a slow machine never sees the clock run past it.
    constexpr k64u step = 1000000;
    const k64u waited = RoTestClock::AdvanceUntil([&] { return attach.EndsWithin(0ms); }, step,
                                                  RO_ACCELERATOR_ONLINE_TIMEOUT - step);
    EXPECT_EQ(waited, RO_ACCELERATOR_ONLINE_TIMEOUT - step) << "ended before its time-out";
    EXPECT_FALSE(attach.EndsWithin(50ms)) << "ended before its time-out";
    BasisTest_AdvanceClock(step);
    if (!attach.EndsWithin(2s))
        BasisTest_AdvanceClock(step);
    ASSERT_TRUE(attach.EndsWithin(5s));
    EXPECT_EQ(attach.Result(), kERROR_TIMEOUT);

    EXPECT_EQ(RoAccelerator_Sensor(accelerator), first);
    EXPECT_TRUE(kIpAddress_Equals(RoSensor_AddressInfo(first)->address, kIpAddress_LoopbackV4()));
    EXPECT_EQ(PortsOf(first), ServerPorts());
    EXPECT_TRUE(Accepts((k16u)ServerPorts().control));

    ASSERT_EQ(RoAccelerator_Detach(accelerator, first), kOK);
    EXPECT_TRUE(SameAddressInfo(*RoSensor_AddressInfo(first), before));
    EXPECT_FALSE(Accepts((k16u)ServerPorts().control));
}

TEST_F(RoAcceleratorAttach, ForwardsTheServersAddressAndPorts)
{
    struct Case
    {
        const char* name;
        kStatus (*set)(RoAccelerator, k32u);
        k32u (*get)(RoAccelerator);
    } cases[] = {
#define xCASE(NAME) {#NAME, RoAccelerator_Set##NAME##Port, RoAccelerator_##NAME##Port},
        RO_ACCELERATOR_PORTS(xCASE)
#undef xCASE
    };
    k32u port = 5100;
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.set(accelerator, ++port), kOK) << c.name;
        EXPECT_EQ(c.get(accelerator), port) << c.name;
    }
    for (const Case& c : cases)
        EXPECT_EQ(c.get(accelerator), 5101u + (k32u)(&c - cases)) << c.name << " kept apart from the others";

    const kIpAddress platform = Address("192.0.2.50");
    EXPECT_EQ(RoAccelerator_SetIpAddress(accelerator, platform), kOK);
    EXPECT_TRUE(kIpAddress_Equals(RoAccelerator_IpAddress(accelerator), platform));
}

TEST_F(RoAcceleratorAttach, RunningIsAFlagOfItsOwn)
{
    EXPECT_FALSE(RoAccelerator_IsRunning(accelerator));
    EXPECT_EQ(RoAccelerator_Start(accelerator), kOK);
    EXPECT_TRUE(RoAccelerator_IsRunning(accelerator));
    EXPECT_FALSE(Accepts((k16u)ServerPorts().control));
    EXPECT_EQ(RoAccelerator_Stop(accelerator), kOK);
    EXPECT_FALSE(RoAccelerator_IsRunning(accelerator));
}

// Release with a sensor attached: the sensor's reference is given back, the server ends, and the library
// leaves the process.
TEST_F(RoAcceleratorAttach, ReleaseLeavesNoLibraryMapped)
{
    ASSERT_TRUE(IsLibraryLoaded());
    ASSERT_EQ(RoAccelerator_Attach(accelerator, first), kOK);
    const k16u control = (k16u)ServerPorts().control;
    EXPECT_EQ(References(first), 2);

    ASSERT_EQ(kDestroyRef(&accelerator), kOK);
    EXPECT_EQ(References(first), 1);
    EXPECT_FALSE(Accepts(control));
    EXPECT_FALSE(IsLibraryLoaded());
}
} // namespace
