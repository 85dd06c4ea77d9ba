// The bridge's command thread on a manual clock: the once-a-second housekeeping and the server watchdog
// with its reconnection warnings while the server refuses. Each test installs the clock before any thread
// of the bridge runs.
#include "CoreTestSupport.h"

#include <RoBridge/RoBridgeLocked.h>

#include <BasisTest/kTestClock.h>

#include <algorithm>

namespace
{
constexpr k64u kStart = 1000 * kSecond;

class RoBridgeWatchdog : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(BasisTest_UseManualClock(kStart), kOK); }
    void TearDown() override { BasisTest_SetTimerSource(kNULL, 1, 1); }
};

// The command thread waits for commands with a time-out once it is done with a turn.
bool ThreadIdle()
{
    return WaitFor([] { return BasisTest_TimedWaiters() >= 1; });
}
} // namespace

TEST_F(RoBridgeWatchdog, UptimeCountsWholeSecondsBetweenHousekeepings)
{
    UploadAssembly assembly;
    Bridge bridge;
    RoBridgeCfg cfg = SensorOnly("10.0.0.1");
    cfg.sensorEnable = kFALSE;
    ASSERT_EQ(RoBridge_ProcessUpdateCfg(bridge.get(), &cfg, kTRUE), kOK);

    // Each step marks its housekeeping with as many polls of the measurement pool, which the
    // housekeeping turns into the update rate.
    struct Step
    {
        k64u advance;
        k32u uptime;
    };
    std::vector<Step> steps = {{1500000, 0}, {1500000, 1}, {1500000, 2}, {2500000, 4}, {1100000, 5}};
    k32u mark = 0;
    for (const Step& step : steps)
    {
        ASSERT_TRUE(ThreadIdle());
        ++mark;
        for (k32u i = 0; i < mark; ++i)
        {
            RoBridgeMeasurementData out{};
            RoBridge_MeasurementDataGet(bridge.get(), &out);
        }
        BasisTest_AdvanceClock(step.advance);
        ASSERT_TRUE(WaitFor([&] { return bridge.Dashboard().measurementUpdateRate == mark; }));
        EXPECT_EQ(bridge.Dashboard().uptime, step.uptime) << mark;
    }
}

// With the server refusing: a connect on every turn, and warnings at the second failed turn, then after
// 10 s, 20 s, 30 s, a minute, 30 minutes and every hour.
TEST_F(RoBridgeWatchdog, WarningsWhileTheServerRefuses)
{
    UploadAssembly assembly;
    BridgeLogLines log;
    Bridge bridge;
    RoBridgeCfg cfg = ServerOnly(RoPeers::FreeTcpPort());
    ASSERT_EQ(RoBridge_ProcessUpdateCfg(bridge.get(), &cfg, kTRUE), kOK);
    FtpClientService* service = bridge->ftpClient;
    auto requested = [&] {
        kBool pending = kFALSE;
        k64u time = 0;
        FtpClient_ConnectPending(service, &pending, &time);
        return pending ? 0 : time;
    };
    ASSERT_TRUE(WaitFor([&] { return requested() == kStart; }));

    std::vector<k64u> warnings; // seconds after the start
    size_t seen = 0;
    k64u now = kStart;
    while (now < kStart + 9200 * kSecond)
    {
        ASSERT_TRUE(ThreadIdle());
        k64u step = now < kStart + 130 * kSecond ? kSecond : 10 * kSecond;
        BasisTest_AdvanceClock(step);
        now += step;
        // Every turn posts one connect, logged only for the first of the series.
        ASSERT_TRUE(WaitFor([&] { return requested() == now; })) << (now - kStart) / kSecond;
        std::vector<std::string> lines = log.Lines();
        for (; seen < lines.size(); ++seen)
            if (lines[seen].rfind("Still trying to reconnect to FTP. Next update in ", 0) == 0)
                warnings.push_back((now - kStart) / kSecond);
        EXPECT_EQ(bridge.Dashboard().ftpState, BRIDGE_DEVICE_STATE_DISCONNECTED);
    }
    ASSERT_EQ(warnings.size(), 8u);
    std::vector<k64u> gaps;
    for (size_t i = 1; i < warnings.size(); ++i)
        gaps.push_back(warnings[i] - warnings[i - 1]);
    EXPECT_EQ(warnings[0], 2u); // the second failed turn
    EXPECT_EQ(std::vector<k64u>(gaps.begin(), gaps.begin() + 4), (std::vector<k64u>{11, 21, 31, 61}));
    for (size_t i = 4; i < gaps.size(); ++i) // 10-s turns from here on
        EXPECT_TRUE(gaps[i] > (i == 4 ? 1800u : 3600u) && gaps[i] <= (i == 4 ? 1810u : 3610u)) << gaps[i];

    std::vector<std::string> texts;
    for (const std::string& line : log.Lines())
        if (line.rfind("Still trying", 0) == 0)
            texts.push_back(line);
    EXPECT_EQ(texts.front(), "Still trying to reconnect to FTP. Next update in 10 seconds...\r\n");
    EXPECT_EQ(texts[4], "Still trying to reconnect to FTP. Next update in 30 minutes...\r\n");
    EXPECT_EQ(texts.back(), "Still trying to reconnect to FTP. Next update in hour...\r\n");
}
