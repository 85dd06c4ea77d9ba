// The data stream: every frame reaches the sensor's handler or the system's data queue whole, in order and
// once, also while the handler is switched and when the stream is cut or slowed; the state rules of
// enabling, calls from inside the handler, sets a full queue refuses, and the ports discovery reports
// meanwhile.
#include "RoStreamsTestSupport.h"
#include "RoTestClock.h"

#include <RoRer/RoRer.h>
#include <RoRer/RoState.h>

#include <atomic>
#include <thread>

using namespace RoStreamsTest;
using SensorEmulator::Fault;
using SensorEmulator::FaultKind;

namespace
{
class RoSensorDataStream : public StreamFixture
{
protected:
    void SetUp() override
    {
        StreamFixture::SetUp();
        SetRunState(SensorEmulator::RunState::Running);
        ASSERT_EQ(Connect(), kOK);
        ASSERT_EQ(RoSensor_KnownState(sensor), RO_STATE_RUNNING);
    }

    // Takes every queued data set into the log under tag 0.
    void DrainDataQueue()
    {
        RoDataSet set = kNULL;
        while (RoSystem_ReceiveData(system, &set, 0) == kOK)
            log.Take(set, 0);
    }

    size_t Queued() { return kMsgQueue_Count(kCast(RoSystem, system)->dataQueue); }

    // Every entry whole, from the device, with frame indexes rising (by one each with `contiguous`).
    void ExpectWholeAndInOrder(const std::vector<FrameLog::Entry>& entries, bool contiguous)
    {
        for (size_t i = 0; i < entries.size(); ++i)
        {
            ASSERT_GE(entries[i].index, 0) << "set " << i << " is not the generator's frame";
            EXPECT_EQ(entries[i].senderId, RoSensor_Id(sensor));
            if (i == 0)
                continue;
            if (contiguous)
                EXPECT_EQ(entries[i].index, entries[i - 1].index + 1) << i;
            else
                EXPECT_GT(entries[i].index, entries[i - 1].index) << i;
        }
    }

    FrameLog log{emulator.Model().Snapshot().frames};
    FrameLog::Tagged first{&log, 1};
    FrameLog::Tagged second{&log, 2};
};

TEST_F(RoSensorDataStream, DeliversEveryFrameOnceWhileTheHandlerIsSwitched)
{
    ASSERT_EQ(RoSensor_SetDataHandler(sensor, FrameLog::Handler, &first), kOK);
    ASSERT_EQ(RoSensor_EnableData(sensor, kTRUE), kOK);
    EXPECT_TRUE(RoSensor_DataEnabled(sensor));
    ASSERT_TRUE(log.WaitForCount(15));
    EXPECT_EQ(Queued(), 0u);

    ASSERT_EQ(RoSensor_SetDataHandler(sensor, FrameLog::Handler, &second), kOK);
    size_t beforeSecond = log.Count();
    ASSERT_TRUE(log.WaitForCount(beforeSecond + 15));

    ASSERT_EQ(RoSensor_SetDataHandler(sensor, kNULL, kNULL), kOK);
    size_t handled = log.Count();
    ASSERT_TRUE(RoTestClock::Eventually([&] { return Queued() >= 15; }));
    ASSERT_EQ(RoSensor_EnableData(sensor, kFALSE), kOK);
    EXPECT_FALSE(RoSensor_DataEnabled(sensor));
    EXPECT_EQ(log.Count(), handled); // nothing reached a handler once it was removed
    DrainDataQueue();

    std::vector<FrameLog::Entry> entries = log.Entries();
    ExpectWholeAndInOrder(entries, true);
    // The handlers in turn, then the queue: each set went to exactly one of them.
    std::vector<int> phases;
    for (const FrameLog::Entry& entry : entries)
        if (phases.empty() || phases.back() != entry.tag)
            phases.push_back(entry.tag);
    EXPECT_EQ(phases, (std::vector<int>{1, 2, 0}));
}

TEST_F(RoSensorDataStream, RefusesEnablingOutsideTheNormalStates)
{
    ASSERT_EQ(RoSensor_EnableData(sensor, kTRUE), kOK);
    ASSERT_TRUE(emulator.Data().WaitForClients(1, 5000ms));

    // Neither READY nor RUNNING: turning data off is refused as well, and the stream stays open.
    SetRunState(SensorEmulator::RunState::Incomplete);
    for (kBool enable : {kFALSE, kTRUE})
    {
        EXPECT_EQ(RoSensor_EnableData(sensor, enable), kERROR_STATE);
        EXPECT_TRUE(RoSensor_DataEnabled(sensor));
        EXPECT_TRUE(RoReceiver_IsOpen(Fields()->data));
    }
    EXPECT_EQ(emulator.Data().Clients(), 1u);

    ASSERT_EQ(RoSensor_Disconnect(sensor), kOK);
    EXPECT_FALSE(RoSensor_DataEnabled(sensor));
    EXPECT_EQ(RoSensor_EnableData(sensor, kTRUE), kERROR_STATE);
    EXPECT_FALSE(RoSensor_DataEnabled(sensor));
}

// A handler that tries to close its own stream: each call is refused at once and the stream goes on.
struct SelfClosingHandler
{
    RoSensor sensor;
    FrameLog* log;
    std::mutex mutex;
    std::vector<kStatus> results;

    static kStatus Handle(kPointer context, kObject sender, RoDataSet set)
    {
        auto* self = static_cast<SelfClosingHandler*>(context);
        kStatus disable = RoSensor_EnableData(self->sensor, kFALSE);
        kStatus reopen = RoSensor_EnableData(self->sensor, kTRUE);
        kStatus disconnect = RoSensor_Disconnect(self->sensor);
        {
            std::lock_guard lock(self->mutex);
            self->results.insert(self->results.end(), {disable, reopen, disconnect});
        }
        self->log->Take(set, 1);
        EXPECT_EQ(sender, self->sensor);
        return kOK;
    }
};

TEST_F(RoSensorDataStream, RefusesClosingTheStreamFromInsideItsHandler)
{
    SelfClosingHandler handler{sensor, &log, {}, {}};
    ASSERT_EQ(RoSensor_SetDataHandler(sensor, SelfClosingHandler::Handle, &handler), kOK);
    ASSERT_EQ(RoSensor_EnableData(sensor, kTRUE), kOK);
    ASSERT_TRUE(log.WaitForCount(10));

    ASSERT_EQ(RoSensor_EnableData(sensor, kFALSE), kOK);
    for (kStatus result : handler.results)
        EXPECT_EQ(result, kERROR_STATE);
    EXPECT_TRUE(RoSensor_IsConnected(sensor));
    ExpectWholeAndInOrder(log.Entries(), true);
}

// A handler that fails the n-th set it gets.
struct FailingHandler
{
    FrameLog* log;
    size_t failAt;
    std::atomic<size_t> calls{0};

    static kStatus Handle(kPointer context, kObject, RoDataSet set)
    {
        auto* self = static_cast<FailingHandler*>(context);
        self->log->Take(set, 1);
        return ++self->calls == self->failAt ? kERROR : kOK;
    }
};

TEST_F(RoSensorDataStream, AFailingHandlerEndsTheStreamUntilDataIsEnabledAgain)
{
    FailingHandler handler{&log, 3};
    ASSERT_EQ(RoSensor_SetDataHandler(sensor, FailingHandler::Handle, &handler), kOK);
    ASSERT_EQ(RoSensor_EnableData(sensor, kTRUE), kOK);
    ASSERT_TRUE(log.WaitForCount(3));
    std::this_thread::sleep_for(100ms); // many frames' time
    EXPECT_EQ(handler.calls.load(), 3u);
    EXPECT_EQ(Queued(), 0u);

    ASSERT_EQ(RoSensor_EnableData(sensor, kTRUE), kOK);
    EXPECT_TRUE(log.WaitForCount(10));
    ASSERT_EQ(RoSensor_EnableData(sensor, kFALSE), kOK);
    ExpectWholeAndInOrder(log.Entries(), false);
}

TEST_F(RoSensorDataStream, DropsAndCountsFramesAFullQueueRefusesAndKeepsRunning)
{
    ASSERT_EQ(RoSensor_EnableData(sensor, kTRUE), kOK);
    RoDataSet set = kNULL;
    ASSERT_EQ(RoSystem_ReceiveData(system, &set, 5000000), kOK);
    kSize setSize = kObject_Size(set);
    log.Take(set, 0);
    // Room for four frames, all of one size.
    ASSERT_EQ(kMsgQueue_SetMaxSize(kCast(RoSystem, system)->dataQueue, 4 * setSize), kOK);
    DrainDataQueue();

    ASSERT_TRUE(RoTestClock::Eventually([&] { return RoSystem_DroppedDataCount(system) >= 10; }));
    EXPECT_LE(Queued(), 4u);

    // Still running: with room again, frames are queued once more.
    DrainDataQueue();
    ASSERT_TRUE(RoTestClock::Eventually([&] { return Queued() >= 2; }));
    ASSERT_EQ(RoSensor_EnableData(sensor, kFALSE), kOK);
    DrainDataQueue();
    ExpectWholeAndInOrder(log.Entries(), false);
    EXPECT_EQ(RoSystem_DroppedHealthCount(system), 0u);
}

TEST_F(RoSensorDataStream, LosesNothingAcceptedWhenTheStreamIsCutOrSlowed)
{
    struct Case
    {
        const char* name;
        Fault fault;
        bool cuts;
        bool handler;
    } cases[] = {
        {"cut midway, handler", Fault::Amount(FaultKind::CloseMidway, 300), true, true},
        {"cut midway, queue", Fault::Amount(FaultKind::CloseMidway, 300), true, false},
        {"delayed, handler", Fault::Late(300ms, 2), false, true},
        {"delayed, queue", Fault::Late(300ms, 2), false, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        FrameLog caseLog{emulator.Model().Snapshot().frames};
        FrameLog::Tagged tagged{&caseLog, 1};
        auto received = [&] { return caseLog.Count() + Queued(); };

        ASSERT_EQ(RoSensor_SetDataHandler(sensor, test.handler ? FrameLog::Handler : kNULL, &tagged), kOK);
        ASSERT_EQ(RoSensor_EnableData(sensor, kTRUE), kOK);
        ASSERT_TRUE(RoTestClock::Eventually([&] { return received() >= 5; }));

        emulator.Data().InjectFault(test.fault);
        if (test.cuts)
        {
            ASSERT_TRUE(emulator.Data().WaitForClients(0, 5000ms));
            std::this_thread::sleep_for(100ms); // the sets sent before the cut are read
            size_t beforeReopen = received();
            std::this_thread::sleep_for(100ms); // twenty frames' time
            EXPECT_EQ(received(), beforeReopen); // the stream is dead until data is enabled again
            ASSERT_EQ(RoSensor_EnableData(sensor, kTRUE), kOK);
        }
        size_t before = received();
        ASSERT_TRUE(RoTestClock::Eventually([&] { return received() >= before + 20; }));
        ASSERT_EQ(RoSensor_EnableData(sensor, kFALSE), kOK);

        RoDataSet set = kNULL;
        while (RoSystem_ReceiveData(system, &set, 0) == kOK)
            caseLog.Take(set, 0);
        ExpectWholeAndInOrder(caseLog.Entries(), !test.cuts);
    }
}

// Discovery writes the sensor's address and ports on its own thread, under the state lock, while streams
// are opened on the caller's: each opening takes what discovery reported.
TEST_F(RoSensorDataStream, StreamsOpenOnThePortsDiscoveryReportsMeanwhile)
{
    SensorEmulator::SensorPorts ports = emulator.Ports();
    RoDiscoveryInfo info = {};
    info.id = RoSensor_Id(sensor);
    info.address.address = Loopback();
    info.discoveryServerAddress = Loopback();
    info.ports = {ports.control, ports.upgrade, 0xFFFF, ports.data, ports.health};
    info.version = RoRer_Version();
    info.opMode = RO_DISCOVERY_OP_MODE_STANDALONE;
    // Ports nothing listens on, until discovery reports the emulator's.
    ASSERT_EQ(RoSensor_SetDataPort(sensor, 1), kOK);
    ASSERT_EQ(RoSensor_SetHealthPort(sensor, 1), kOK);
    ASSERT_EQ(RoSensor_UpdateDiscoveryInfo(sensor, &info), kOK);

    std::atomic<bool> discovering{true};
    std::thread discovery([&] {
        while (discovering)
        {
            EXPECT_EQ(RoSensor_UpdateDiscoveryInfo(sensor, &info), kOK);
            std::this_thread::sleep_for(100us);
        }
    });
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(RoSensor_EnableData(sensor, kTRUE), kOK);
        EXPECT_EQ(RoSensor_EnableHealth(sensor, kTRUE), kOK);
    }
    discovering = false;
    discovery.join();

    EXPECT_TRUE(emulator.Data().WaitForClients(1, 5000ms));
    EXPECT_TRUE(emulator.Health().WaitForClients(1, 5000ms));
}
} // namespace
