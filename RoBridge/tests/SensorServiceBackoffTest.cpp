// The reconnect message's back-off on the platform's manual clock: the first failing connect is logged in
// full, the later ones are quiet, and the message comes at growing intervals.
#include "SensorServiceFixture.h"

#include <BasisTest/kTestClock.h>
#include <RoTestClock.h>
#include <RoBridge/RoBridgeLocked.h>

using namespace SensorServiceTest;

namespace
{
constexpr k64u second = 1000000;
const std::string messagePrefix = "Still trying to reconnect to sensor. Next update in ";

class SensorServiceBackoff : public SensorServiceFixture
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(BasisTest_UseManualClock(1000 * second), kOK);
        SensorServiceFixture::SetUp();
        // Nothing of a connect may wait on the clock: the model is known (no look-up) and discovery is not
        // started (its first cycle is waited for).
        Locked([](SensorService& s) {
            s.discoveryStarted = kTRUE;
            return kStrCopy(s.sensorModel, sizeof(s.sensorModel), "2340");
        });
    }

    void TearDown() override
    {
        SensorServiceFixture::TearDown();
        BasisTest_SetTimerSource(kNULL, 1, 1);
    }

    // A connect to a port where nothing listens, handled. After a connected sensor the disconnect waits for
    // its stream receivers, which wake on the clock: it is moved on in steps of 10 ms meanwhile.
    void FailingConnect(bool afterConnected = false)
    {
        SensorEmulator::SensorPorts nowhere{1, 1, 1, 1};
        ASSERT_EQ(Connect(nowhere), kOK);
        if (afterConnected)
            RoTestClock::AdvanceUntil([&] { return !SensorService_ConnectInProgress(service); }, 10000, 10 * second);
        ASSERT_TRUE(Settled());
        ASSERT_FALSE(Connected());
    }

    // The bridge-log lines since the last call.
    std::vector<std::string> NewLines()
    {
        std::vector<std::string> lines = bridgeLog.Lines();
        std::vector<std::string> added(lines.begin() + (std::ptrdiff_t)seen, lines.end());
        seen = lines.size();
        return added;
    }

    // The back-off messages among the new lines, by their step text.
    std::vector<std::string> NewMessages()
    {
        std::vector<std::string> messages;
        for (const std::string& line : NewLines())
            if (line.rfind(messagePrefix, 0) == 0)
                messages.push_back(line.substr(messagePrefix.size(), line.size() - messagePrefix.size() - 5));
        return messages;
    }

    void SuppressLog(kBool suppress)
    {
        RoBridge_Locked(bridge.get(), [&] {
            bridge->cfg.suppressLog = suppress;
            return kOK;
        });
    }

    size_t seen = 0;
};

TEST_F(SensorServiceBackoff, OnlyTheFirstConnectIsLoggedThenTheMessageBacksOff)
{
    FailingConnect();
    std::vector<std::string> first = NewLines();
    auto has = [&](const std::string& prefix) {
        return std::any_of(first.begin(), first.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    EXPECT_TRUE(has("Sensor service received connect command, " + address));
    EXPECT_TRUE(has("RoSensor_Connect failed:"));

    FailingConnect();
    EXPECT_TRUE(NewLines().empty()) << "a later attempt is quiet";

    EmulatedSensor& emulator = Sensor();
    struct Step
    {
        k64u advance; // seconds on the clock before the attempt
        bool succeeds;
        const char* message; // the step text logged, or none
    };
    const Step steps[] = {{1, false, nullptr},       {1, false, "10 seconds"}, {5, false, nullptr},
                          {6, false, "20 seconds"}, {21, true, "30 seconds"}, {31, false, "a minute"},
                          {61, false, "30 minutes"}, {1801, false, "hour"},   {1000, false, nullptr},
                          {2601, false, "hour"},    {3601, false, "hour"}};
    bool connected = false;
    for (const Step& step : steps)
    {
        ASSERT_EQ(BasisTest_AdvanceClock(step.advance * second), kOK);
        if (step.succeeds)
        {
            ConnectAndSettle(emulator);
            ASSERT_TRUE(Connected()) << "a success does not reset the back-off";
        }
        else
            FailingConnect(connected);
        connected = step.succeeds;
        std::vector<std::string> expected;
        if (step.message)
            expected.push_back(step.message);
        EXPECT_EQ(NewMessages(), expected) << "after " << step.advance << " s";
    }
}

TEST_F(SensorServiceBackoff, SuppressedMessagesStillAdvanceTheStep)
{
    FailingConnect();
    NewLines();
    SuppressLog(kTRUE);
    for (k64u advance : {2u, 11u})
    {
        ASSERT_EQ(BasisTest_AdvanceClock(advance * second), kOK);
        FailingConnect();
        EXPECT_TRUE(NewMessages().empty());
    }
    SuppressLog(kFALSE);
    ASSERT_EQ(BasisTest_AdvanceClock(21 * second), kOK);
    FailingConnect();
    EXPECT_EQ(NewMessages(), std::vector<std::string>{"30 seconds"});
}
} // namespace
