// The system's sensor lists against emulated sensors: what discovery puts online, the look-ups, sensors
// added by address, sensors that stop answering, discovery started twice, and how long health sets wait
// while the online list is rebuilt.
#include "RoSystemTestSupport.h"

#include <Basis/BasisLib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>

using namespace RoSystemTest;
using namespace std::chrono_literals;
using SensorEmulator::Fault;
namespace Command = SensorEmulator::Command;

namespace
{
class RoSystemLists : public SystemFixture
{
protected:
    // One enumeration cycle of the system's discovery client, handed to the system's discovery handler.
    void DiscoveryCycle(RoSystem system)
    {
        RoDiscovery discovery = kCast(RoSystem, system)->discovery;
        kArrayList list = kNULL;
        ASSERT_EQ(kArrayList_Construct(&list, kTypeOf(RoDiscoveryInfo), 0, kNULL), kOK);
        ASSERT_EQ(RoDiscovery_Enumerate(discovery, list), kOK);
        EXPECT_EQ(RoSystem_OnDiscovery(system, discovery, list), kOK);
        kObject_Destroy(list);
    }
};

std::atomic<int> assertions{0};
kStatus CountAssertion(const kChar*, k32s)
{
    ++assertions;
    return kOK;
}

TEST_F(RoSystemLists, ListTheDiscoveredSensorsAndFindThem)
{
    AddEmulator(5001);
    AddEmulator(5002);
    RoSystem system = DiscoveringSystem();

    ASSERT_EQ(RoSystem_SensorCount(system), 2u);
    RoSensor second = kNULL;
    ASSERT_EQ(RoSystem_FindSensorById(system, 5002, &second), kOK);
    EXPECT_EQ(RoSensor_Id(second), 5002u);

    // By address: the first online sensor whose address member matches.
    RoSensor byAddress = kNULL;
    kIpAddress ip = Address();
    ASSERT_EQ(RoSystem_FindSensorByIpAddress(system, &ip, &byAddress), kOK);
    EXPECT_EQ(byAddress, RoSystem_SensorAt(system, 0));

    // No match leaves the handle as it was.
    RoSensor untouched = second;
    EXPECT_EQ(RoSystem_FindSensorById(system, 9999, &untouched), kERROR_NOT_FOUND);
    kIpAddress other = ip;
    other.address[3] ^= 0x80;
    EXPECT_EQ(RoSystem_FindSensorByIpAddress(system, &other, &untouched), kERROR_NOT_FOUND);
    EXPECT_EQ(untouched, second);

    // An index at the count is reported and yields no sensor.
    BasisAssertFx previous = BasisLib_SetAssertHandler(CountAssertion);
    EXPECT_EQ(RoSystem_SensorAt(system, 2), kNULL);
    BasisLib_SetAssertHandler(previous);
    EXPECT_EQ(assertions.load(), 1);
}

TEST_F(RoSystemLists, KeepAnAddedSensorOutOfTheLists)
{
    EmulatedSensor& emulator = AddEmulator(5001);
    RoSystem system = DiscoveringSystem();
    SensorEmulator::SensorPorts ports = emulator.Ports();
    RoAddressInfo addressInfo = {kFALSE, Address(), Address(), Address()};
    RoPortInfo portInfo = {ports.control, ports.upgrade, 8000, ports.data, ports.health};

    RoSensor added = kNULL;
    ASSERT_EQ(RoSystem_AddSensor(system, &addressInfo, &portInfo, &added), kOK);
    EXPECT_EQ(RoSensor_ControlPort(added), ports.control);
    EXPECT_EQ(RoSensor_DataPort(added), ports.data);

    // The discovered object of the same device stays the only one counted and found.
    EXPECT_EQ(RoSystem_SensorCount(system), 1u);
    EXPECT_NE(Online(system, 5001), kNULL);
    EXPECT_NE(Online(system, 5001), added);
    ASSERT_EQ(RoSystem_Refresh(system), kOK);
    EXPECT_EQ(RoSystem_SensorCount(system), 1u);
    EXPECT_NE(Online(system, 5001), added);
    EXPECT_EQ(kObject_Destroy(added), kOK);
}

TEST_F(RoSystemLists, DropASensorThatStopsAnsweringAtTheRefreshAfterItsThirdSilentCycle)
{
    EmulatedSensor& emulator = AddEmulator(5001);
    RoSystem system = DiscoveringSystem();
    RoSensor sensor = Online(system, 5001);
    ASSERT_NE(sensor, kNULL);
    EXPECT_FALSE(RoSystem_HasChanges(system));

    emulator.Model().Update([](SensorState& s) { s.rebooting = true; }); // discovery falls silent
    for (int cycle = 1; cycle <= 2; ++cycle)
    {
        DiscoveryCycle(system);
        EXPECT_EQ(RoSensor_KnownState(sensor), RO_STATE_ONLINE) << "cycle " << cycle;
    }
    DiscoveryCycle(system);
    EXPECT_EQ(RoSensor_KnownState(sensor), RO_STATE_OFFLINE);

    // Periodic cycles leave the online list alone; the rebuild drops the sensor.
    EXPECT_EQ(RoSystem_SensorCount(system), 1u);
    EXPECT_TRUE(RoSystem_HasChanges(system));
    ASSERT_EQ(RoSystem_RefreshSensorList(system), kOK);
    EXPECT_EQ(RoSystem_SensorCount(system), 0u);
    EXPECT_FALSE(RoSystem_HasChanges(system));

    // Answering again, the device comes back as a new object.
    emulator.Model().Update([](SensorState& s) { s.rebooting = false; });
    ASSERT_EQ(RoSystem_Refresh(system), kOK);
    EXPECT_EQ(RoSystem_SensorCount(system), 1u);
}

TEST_F(RoSystemLists, FindNothingWithoutAnInterface)
{
    AddEmulator(5001);
    RoSystem system = kNULL;
    ASSERT_EQ(RoSystem_ConstructEx(&system, kNULL), kOK);
    systems.push_back(system);

    EXPECT_EQ(RoSystem_SensorCount(system), 0u);
    ASSERT_EQ(RoSystem_Refresh(system), kOK);
    EXPECT_EQ(RoSystem_SensorCount(system), 0u);
    k64u time = 0;
    EXPECT_EQ(RoSystem_Timestamp(system, &time), kERROR_NOT_FOUND);
}

TEST_F(RoSystemLists, StartDiscoveryOnlyOnce)
{
    AddEmulator(5001);
    RoSystem system = kNULL;
    ASSERT_EQ(RoSystem_ConstructEx(&system, kNULL), kOK);
    systems.push_back(system);
    ASSERT_EQ(RoSystem_SetAllDiscoveryInterface(system, kTRUE), kOK);

    ASSERT_EQ(RoSystem_StartDiscovery(system), kOK);
    EXPECT_EQ(RoSystem_SensorCount(system), 1u);

    // The second start refreshes nothing: a sensor that appeared since stays unlisted.
    AddEmulator(5002);
    EXPECT_EQ(RoSystem_StartDiscovery(system), kERROR_STATE);
    EXPECT_EQ(RoSystem_SensorCount(system), 1u);
    EXPECT_EQ(Online(system, 5002), kNULL);
}

// RoSensor_State reads the information under the state lock while the list is rebuilt, so the sensors'
// receiver threads wait for the lock with their health sets. The longest gap between health sets during
// a rebuild whose information read takes 500 ms is reported.
TEST_F(RoSystemLists, MeasureHowLongHealthSetsWaitWhileTheListIsRebuilt)
{
    constexpr auto readDelay = 500ms;
    EmulatedSensor& emulator = AddEmulator(5001, {}, true);
    RoSystem system = DiscoveringSystem();
    RoSensor sensor = Online(system, 5001);
    ASSERT_NE(sensor, kNULL);
    ASSERT_EQ(RoSensor_Connect(sensor), kOK);

    struct Arrivals
    {
        std::mutex mutex;
        std::vector<std::chrono::steady_clock::time_point> times;
    } arrivals;
    auto onHealth = [](kPointer receiver, kObject, RoDataSet set) {
        auto* log = static_cast<Arrivals*>(receiver);
        std::lock_guard<std::mutex> lock(log->mutex);
        log->times.push_back(std::chrono::steady_clock::now());
        return kObject_Dispose(set);
    };
    ASSERT_EQ(RoSystem_SetHealthHandler(system, onHealth, &arrivals), kOK);
    std::this_thread::sleep_for(300ms);

    emulator.Control().InjectFault(Command::GetStates, Fault::Late(readDelay));
    ASSERT_EQ(RoSensor_InvalidateInfo(sensor), kOK);
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(RoSystem_RefreshSensorList(system), kOK);
    auto end = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(RoSystem_SetHealthHandler(system, kNULL, kNULL), kOK);

    std::chrono::steady_clock::duration longestGap{};
    for (size_t i = 1; i < arrivals.times.size(); ++i)
    {
        if (arrivals.times[i] >= start)
            longestGap = std::max(longestGap, arrivals.times[i] - arrivals.times[i - 1]);
    }
    auto ms = [](auto d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
    std::cout << "rebuild " << ms(end - start) << " ms; longest gap between health sets " << ms(longestGap)
              << " ms (sets every 100 ms)\n";
    RecordProperty("RebuildMs", std::to_string(ms(end - start)));
    RecordProperty("LongestHealthGapMs", std::to_string(ms(longestGap)));
    EXPECT_GE(end - start, readDelay);
    // The sets wait for the lock, none is lost: they arrive once the rebuild has ended.
    EXPECT_LT(longestGap, readDelay + 1s);
}
} // namespace
