// The accelerator manager's monitor in real time: a process that ends at once is noticed and restarted
// about every 5 s.
#include "RoAccelMgrSupport.h"

#include <chrono>
#include <thread>

using namespace RoAccelMgrTest;

namespace
{
using RoAcceleratorMgrRealTime = Fixture;

TEST_F(RoAcceleratorMgrRealTime, NoticesAnExitedProcessWithinTwoPasses)
{
    setenv("RO_FAKE_PROCESS_MODE", "exit", 1);
    ASSERT_NO_FATAL_FAILURE(Discover({7}));
    ASSERT_NO_FATAL_FAILURE(StartManager());
    RoAcceleratorMgrSensorParam param = Automatic();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(RoAcceleratorMgr_Accelerate(manager, 7, &param), kOK);

    // The first pass comes within 5 s of the start; when that is within the start's 1 s grace, the next.
    bool restarted = false;
    while (!restarted && std::chrono::steady_clock::now() - start < std::chrono::seconds(12))
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        restarted = Logged("processing command <Restart> for sensor 7") > 0;
    }
    ASSERT_TRUE(restarted);
    const auto noticed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(noticed, std::chrono::seconds(1));
    EXPECT_LE(noticed, std::chrono::seconds(11));
    ASSERT_TRUE(updates.WaitFor(7, RO_ACCELERATOR_MGR_EVENT_PROCESS_STOPPED));
    EXPECT_EQ(updates.Count(7, RO_ACCELERATOR_MGR_EVENT_PROCESS_STOPPED), 1u);
}
} // namespace
