// Helpers of the receiver tests: numbered sets as the sensor emulator writes them, and a fixture with
// the emulator's data stream, a receiver and a message handler that reads each set through the reader
// and records what it read.
#ifndef RO_RER_TESTS_RECEIVER_RO_RECEIVER_TEST_SUPPORT_H
#define RO_RER_TESTS_RECEIVER_RO_RECEIVER_TEST_SUPPORT_H

#include <RoRer/Internal/RoReceiver.h>
#include <SensorEmulator/StreamServer.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace RoReceiverTest
{
using namespace std::chrono_literals;

// Set number `index`: a stamp carrying the index as its frame index, and one profile of `width` heights
// that are a function of the index.
SensorEmulator::Rovdat::EncodedSet NumberedSet(uint64_t index, uint32_t width = 16);

// What the handler read: the index of every set it read whole and with the heights of its number, in
// order, and the status with which it ended the thread (kOK while it has not).
class Recorder
{
public:
    // Called for each set read whole, before it is counted; its status is the handler's. Set it before
    // the receiver opens.
    std::function<kStatus(RoReceiver receiver, uint64_t index)> afterSet;

    static kStatus OnMessage(kPointer context, RoReceiver receiver, kSerializer reader);

    std::vector<uint64_t> Indexes();
    kStatus Ended();
    size_t Calls();
    bool WaitForSets(size_t count, std::chrono::milliseconds timeout);
    bool WaitForEnd(std::chrono::milliseconds timeout);
    bool WaitForCalls(size_t count, std::chrono::milliseconds timeout);

private:
    kStatus Handle(RoReceiver receiver, kSerializer reader);
    kStatus Finish(kStatus status);

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<uint64_t> indexes;
    kStatus ended = kOK;
    size_t calls = 0;
};

class Fixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the receiver to the stream with the recorder as its handler and waits for the emulator to
    // see the connection.
    void OpenToStream();
    void PublishNumbered(uint64_t from, uint64_t count);

    kAssembly assembly = kNULL;
    RoReceiver receiver = kNULL;
    SensorEmulator::StreamServer stream;
    Recorder recorder;
};

} // namespace RoReceiverTest

#endif
