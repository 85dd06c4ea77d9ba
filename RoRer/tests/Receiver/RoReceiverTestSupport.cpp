/*
 * Runs a receiver against an emulated stream whose sets carry their own check data. NumberedSet
 * puts an index in the stamp and derives the heights from it, and IndexOf recomputes them on
 * arrival. The receiver calls Recorder::OnMessage, which reads a set, runs the test's action and
 * stores the index or the failure under a mutex, while the test waits on the matching condition
 * variable. Fixture sets the handler before it opens the receiver.
 */
#include "RoReceiverTestSupport.h"
#include "RoReceiverTestAssembly.h"

#include <RoRer/Messages/RoMessages.h>

namespace RoReceiverTest
{
namespace Rovdat = SensorEmulator::Rovdat;

namespace
{
// Set 2, column 5 gives 2 * 31 + 5 = 67. The cast keeps 16 bits, so large indexes wrap, alike when
// sending and when checking.
int16_t Height(uint64_t index, uint32_t column)
{
    return static_cast<int16_t>(index * 31 + column);
}

// The index of a set of NumberedSet, or -1 when the set is not one whole.
int64_t IndexOf(RoDataSet set)
{
    // Checked before items 0 and 1 are used as stamp and profile, the order NumberedSet writes.
    if (RoDataSet_Count(set) != 2)
        return -1;
    uint64_t index = RoStampMsg_At(RoDataSet_At(set, 0), 0)->frameIndex;
    RoUniformProfileMsg profile = RoDataSet_At(set, 1);
    kSize width = RoUniformProfileMsg_Width(profile);
    // With a width of 0 the loop below would compare nothing and accept the set.
    if (RoUniformProfileMsg_Count(profile) != 1 || width == 0)
        return -1;
    for (kSize column = 0; column < width; ++column)
        if (RoUniformProfileMsg_At(profile, 0)[column] != Height(index, static_cast<uint32_t>(column)))
            return -1;
    return static_cast<int64_t>(index);
}
} // namespace

Rovdat::EncodedSet NumberedSet(uint64_t index, uint32_t width)
{
    Rovdat::Stamp stamp;
    stamp.frameIndex = index;
    std::vector<int16_t> heights(width);
    for (uint32_t column = 0; column < width; ++column)
        heights[column] = Height(index, column);
    Rovdat::ProfileInfo info;
    info.xResolution = 100;
    info.zResolution = 50;
    std::vector<Rovdat::Message> messages{Rovdat::StampMsg(0, std::span(&stamp, 1)),
                                          Rovdat::UniformProfile(info, 1, width, heights)};
    return Rovdat::EncodeSet(messages);
}

kStatus Recorder::OnMessage(kPointer context, RoReceiver receiver, kSerializer reader)
{
    return static_cast<Recorder*>(context)->Handle(receiver, reader);
}

kStatus Recorder::Handle(RoReceiver receiver, kSerializer reader)
{
    {
        std::lock_guard lock(mutex);
        // Counted before the read, so WaitForCalls also sees a handler that is blocked in it.
        ++calls;
    }
    changed.notify_all();

    RoDataSet set = kNULL;
    kStatus status = kSerializer_ReadObject(reader, &set, kNULL);
    if (!kSuccess(status))
        return Finish(status);

    int64_t index = IndexOf(set);
    // The index is worked out first, as it is read from the set's own messages.
    kObject_Dispose(set);
    if (index < 0)
        return Finish(kERROR_FORMAT);
    // The action runs before the set is counted, so a test that waits for the count sees its effects.
    kStatus result = afterSet ? afterSet(receiver, static_cast<uint64_t>(index)) : kOK;
    {
        std::lock_guard lock(mutex);
        indexes.push_back(static_cast<uint64_t>(index));
    }
    // A set counts even if the action failed: its index is stored before the failure ends the
    // thread.
    return Finish(result);
}

kStatus Recorder::Finish(kStatus status)
{
    // Success is not stored, so an earlier failure stays visible and WaitForEnd can take anything
    // but kOK as the end.
    if (!kSuccess(status))
    {
        std::lock_guard lock(mutex);
        ended = status;
    }
    changed.notify_all();
    return status;
}

std::vector<uint64_t> Recorder::Indexes()
{
    std::lock_guard lock(mutex);
    return indexes;
}

kStatus Recorder::Ended()
{
    std::lock_guard lock(mutex);
    return ended;
}

size_t Recorder::Calls()
{
    std::lock_guard lock(mutex);
    return calls;
}

bool Recorder::WaitForSets(size_t count, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex);
    // The total counts from the recorder's creation, and sets already there satisfy the wait at
    // once.
    return changed.wait_for(lock, timeout, [&] { return indexes.size() >= count; });
}

bool Recorder::WaitForEnd(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, timeout, [&] { return ended != kOK; });
}

bool Recorder::WaitForCalls(size_t count, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, timeout, [&] { return calls >= count; });
}

void Fixture::SetUp()
{
    // The receiver's type is registered by this assembly, so it comes before the receiver.
    ASSERT_EQ(RoReceiverTestAssembly::Construct(&assembly), kOK);
    ASSERT_EQ(RoReceiver_Construct(&receiver, kNULL), kOK);
    stream.Start();
}

void Fixture::TearDown()
{
    // Destroyed first, which ends its thread before the stream stops and the recorder goes away.
    EXPECT_EQ(kDestroyRef(&receiver), kOK);
    stream.Stop();
    kDestroyRef(&assembly);
}

void Fixture::OpenToStream()
{
    ASSERT_EQ(RoReceiver_SetMessageHandler(receiver, Recorder::OnMessage, &recorder), kOK);
    ASSERT_EQ(RoReceiver_Open(receiver, kIpAddress_LoopbackV4(), stream.Port()), kOK);
    // Sets published before the stream has taken the connection would miss this client.
    ASSERT_TRUE(stream.WaitForClients(1, 2s));
}

void Fixture::PublishNumbered(uint64_t from, uint64_t count)
{
    for (uint64_t index = from; index < from + count; ++index)
        stream.Publish(NumberedSet(index));
}

} // namespace RoReceiverTest
