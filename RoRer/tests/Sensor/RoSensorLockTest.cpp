// The state lock: re-entrant for its holder, shared by the sensors of one system, apart for two systems;
// the ports it guards.
#include "RoSensorTestSupport.h"

#include <RoRer/RoRer.h>

#include <atomic>
#include <thread>

using namespace RoSensorTest;

namespace
{
using RoSensorLock = SensorFixture;

TEST_F(RoSensorLock, LetItsHolderReadTheStateOfASensorOfTheSameSystem)
{
    ASSERT_EQ(RoSystem_LockState(system), kOK);
    Pending read([&] {
        // Another thread would block; the holder reads at once.
        return (kStatus)RoSensor_State(sensor);
    });
    EXPECT_FALSE(read.EndsWithin(100ms));
    EXPECT_EQ(RoSensor_State(sensor), RO_STATE_ONLINE);
    ASSERT_EQ(RoSystem_UnlockState(system), kOK);
    EXPECT_TRUE(read.EndsWithin(5s));
    EXPECT_EQ(read.Result(), (kStatus)RO_STATE_ONLINE);
}

TEST_F(RoSensorLock, SerialiseSensorsOfOneSystemButNotOfTwo)
{
    RoSensor sibling = kNULL, stranger = kNULL;
    RoSystem other = kNULL;
    ASSERT_EQ(RoSensor_Construct(&sibling, system, kNULL, kNULL), kOK);
    ASSERT_EQ(RoSystem_ConstructEx(&other, kNULL), kOK);
    ASSERT_EQ(RoSensor_Construct(&stranger, other, kNULL, kNULL), kOK);

    ASSERT_EQ(RoSensor_LockState(sensor), kOK);
    Pending ofSibling([&] { return (kStatus)RoSensor_KnownState(sibling); });
    Pending ofStranger([&] { return (kStatus)RoSensor_KnownState(stranger); });
    EXPECT_TRUE(ofStranger.EndsWithin(5s));
    EXPECT_FALSE(ofSibling.EndsWithin(100ms));
    ASSERT_EQ(RoSensor_UnlockState(sensor), kOK);
    EXPECT_TRUE(ofSibling.EndsWithin(5s));
    EXPECT_EQ(ofSibling.Result(), (kStatus)RO_STATE_ONLINE);

    // Both systems' sensors read from two threads at once.
    std::vector<std::thread> readers;
    for (RoSensor target : {sensor, sibling, stranger})
        readers.emplace_back([target] {
            for (int i = 0; i < 1000; ++i)
            {
                RoSensor_CheckHealth(target);
                RoSensor_UpdateDiscoveryCycle(target);
                RoSensor_KnownState(target);
            }
        });
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(kCast(RoSensor, sibling)->discoveryCount, 1000u);

    EXPECT_EQ(kDestroyRef(&sibling), kOK);
    EXPECT_EQ(kDestroyRef(&stranger), kOK);
    EXPECT_EQ(kDestroyRef(&other), kOK);
}

// Discovery writes the ports on its thread while another (the accelerator manager's worker) sets them and
// reads them back: each read is one writer's port.
TEST_F(RoSensorLock, GuardThePortsThatDiscoveryAndAnotherThreadWrite)
{
    RoDiscoveryInfo info = {};
    info.id = RoSensor_Id(sensor);
    kIpAddress_Parse(&info.address.address, "192.168.1.20");
    info.ports = {3190, 3192, 80, 3196, 3194};
    info.version = RoRer_Version();
    info.opMode = RO_DISCOVERY_OP_MODE_STANDALONE;

    std::atomic<bool> discovering{true};
    std::thread discovery([&] {
        while (discovering)
            EXPECT_EQ(RoSensor_UpdateDiscoveryInfo(sensor, &info), kOK);
    });
    for (int i = 0; i < 1000; ++i)
    {
        EXPECT_EQ(RoSensor_SetControlPort(sensor, 4190), kOK);
        EXPECT_EQ(RoSensor_SetUpgradePort(sensor, 4192), kOK);
        EXPECT_EQ(RoSensor_SetHealthPort(sensor, 4194), kOK);
        EXPECT_EQ(RoSensor_SetDataPort(sensor, 4196), kOK);
        for (auto [port, theirs] : {std::pair{RoSensor_ControlPort(sensor), 3190u},
                                    {RoSensor_UpgradePort(sensor), 3192u},
                                    {RoSensor_HealthPort(sensor), 3194u},
                                    {RoSensor_DataPort(sensor), 3196u}})
            EXPECT_TRUE(port == theirs || port == theirs + 1000) << port;
    }
    discovering = false;
    discovery.join();
}
} // namespace
