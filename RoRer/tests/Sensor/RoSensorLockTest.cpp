// The state lock: re-entrant for its holder, shared by the sensors of one system, apart for two systems.
#include "RoSensorTestSupport.h"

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
} // namespace
