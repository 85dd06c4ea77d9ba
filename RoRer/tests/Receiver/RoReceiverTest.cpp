// The stream receiver against the sensor emulator's data stream: delivery in every write pattern, the
// end of the thread on failures, closing in each state, the setters and reopening.
#include "RoReceiverTestSupport.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <numeric>
#include <thread>

namespace
{
using namespace RoReceiverTest;
using SensorEmulator::Delivery;
using SensorEmulator::Fault;
using SensorEmulator::FaultKind;
using Clock = std::chrono::steady_clock;

class StreamReceiver : public Fixture
{
};

// The indexes from, from + 1 and so on: Range(3, 2) is {3, 4}, and a count of 0 gives an empty
// vector.
std::vector<uint64_t> Range(uint64_t from, uint64_t count)
{
    std::vector<uint64_t> indexes(count);
    std::iota(indexes.begin(), indexes.end(), from);
    return indexes;
}

std::chrono::milliseconds Since(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

// The first half of set `index`'s bytes: the handler that starts reading it blocks for the rest.
SensorEmulator::Rovdat::EncodedSet HalfSet(uint64_t index)
{
    SensorEmulator::Rovdat::EncodedSet set = NumberedSet(index);
    set.bytes.resize(set.bytes.size() / 2);
    return set;
}

// Linux lists each thread of the process as an entry of /proc/self/task; the names "." and ".."
// are skipped.
size_t ThreadCount()
{
    size_t count = 0;
    DIR* tasks = opendir("/proc/self/task");
    while (dirent* entry = readdir(tasks))
        count += entry->d_name[0] != '.' ? 1 : 0;
    closedir(tasks);
    return count;
}

// Polls for states that offer no wait of their own, such as a falling client count. The condition
// is tested before the clock, so it runs at least once even with a time-out of zero.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds timeout)
{
    Clock::time_point end = Clock::now() + timeout;
    while (!condition())
    {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// A loopback port on which nothing listens.
k32u ClosedPort()
{
    // The port is left 0, so bind picks a free one and getsockname reads it back. The socket never
    // listens, so connecting to that port is refused.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), length);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}
} // namespace

TEST_F(StreamReceiver, ThousandSetsArriveWholeAndInOrder)
{
    OpenToStream();
    PublishNumbered(0, 1000);

    ASSERT_TRUE(recorder.WaitForSets(1000, 30s));
    // The wait only counts sets; comparing the indexes is what shows that none was lost, repeated
    // or out of order.
    EXPECT_EQ(recorder.Indexes(), Range(0, 1000));
    EXPECT_EQ(recorder.Ended(), kOK);
}

TEST_F(StreamReceiver, SetsWrittenInPiecesArriveWholeAndInOrder)
{
    struct Case
    {
        const char* name;
        Delivery delivery;
        std::chrono::microseconds gap;
        uint64_t sets;
    };
    // Split cuts after every item size, control word, block size and block.
    const Case cases[] = {{"split", Delivery::Split, 1ms, 20}, {"trickle", Delivery::Trickle, 100us, 8}};

    OpenToStream();
    // Both cases share one connection and one recorder, so the numbering runs on: split sends 0 to
    // 19, trickle 20 to 27, and the waits are for 20 and then 28 sets in total.
    uint64_t first = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        stream.SetDelivery(c.delivery, c.gap);
        PublishNumbered(first, c.sets);
        first += c.sets;
        ASSERT_TRUE(recorder.WaitForSets(first, 20s));
    }
    EXPECT_EQ(recorder.Indexes(), Range(0, first));
    EXPECT_EQ(recorder.Ended(), kOK);
}

TEST_F(StreamReceiver, TwoSetsInOneWriteArriveWithoutFurtherTraffic)
{
    OpenToStream();
    SensorEmulator::Rovdat::EncodedSet both = NumberedSet(0);
    SensorEmulator::Rovdat::EncodedSet second = NumberedSet(1);
    // Joining the bytes makes a single Publish carry both sets.
    both.bytes.insert(both.bytes.end(), second.bytes.begin(), second.bytes.end());
    stream.Publish(both);

    // The second set lies in the client's buffer after the first read; nothing more comes.
    ASSERT_TRUE(recorder.WaitForSets(2, 1s));
    EXPECT_EQ(recorder.Indexes(), Range(0, 2));
}

TEST_F(StreamReceiver, SlowPeerLosesNothing)
{
    OpenToStream();
    // Pauses longer than the 100 ms wait slices: waits that time out keep the thread going.
    stream.InjectFault(Fault::Late(250ms, 3));
    PublishNumbered(0, 6);

    ASSERT_TRUE(recorder.WaitForSets(6, 5s));
    EXPECT_EQ(recorder.Indexes(), Range(0, 6));
    // Still kOK, so no wait that timed out reached the handler as a failed read.
    EXPECT_EQ(recorder.Ended(), kOK);
}

TEST_F(StreamReceiver, HandlerFailureEndsTheThreadAndTheReceiverStaysOpen)
{
    // kERROR_TIMEOUT is among the cases because a wait that times out keeps the thread going; the
    // same status returned by the handler must end it.
    for (kStatus failure : {kERROR_TIMEOUT, kERROR, kERROR_ABORT})
    {
        SCOPED_TRACE(failure);
        // The handler's context is this local recorder, so the receiver is closed at the end of
        // the pass, before the recorder goes out of scope.
        Recorder failing;
        failing.afterSet = [&](RoReceiver, uint64_t) { return failure; };
        ASSERT_EQ(RoReceiver_SetMessageHandler(receiver, Recorder::OnMessage, &failing), kOK);
        ASSERT_EQ(RoReceiver_Open(receiver, kIpAddress_LoopbackV4(), stream.Port()), kOK);
        ASSERT_TRUE(stream.WaitForClients(1, 2s));

        PublishNumbered(0, 1);
        ASSERT_TRUE(failing.WaitForEnd(2s));
        // These two sets would raise the call count if the thread were still running; the pause
        // gives it time to take them.
        PublishNumbered(1, 2);
        std::this_thread::sleep_for(300ms);

        EXPECT_EQ(failing.Calls(), 1u);
        EXPECT_EQ(failing.Ended(), failure);
        EXPECT_TRUE(RoReceiver_IsOpen(receiver));
        ASSERT_EQ(RoReceiver_Close(receiver), kOK);
        // A client left over from this pass would satisfy the next pass's WaitForClients(1) before
        // the new connection is accepted.
        ASSERT_TRUE(WaitUntil([&] { return stream.Clients() == 0; }, 2s));
    }
}

TEST_F(StreamReceiver, PeerClosingMidSetEndsTheThreadAfterTheWholeSets)
{
    OpenToStream();
    PublishNumbered(0, 3);
    ASSERT_TRUE(recorder.WaitForSets(3, 2s));
    stream.InjectFault(Fault::Make(FaultKind::CloseMidway));
    PublishNumbered(3, 1);

    // The partial set is disposed by the reader; leak checkers see it.
    ASSERT_TRUE(recorder.WaitForEnd(2s));
    EXPECT_EQ(recorder.Indexes(), Range(0, 3));
    EXPECT_EQ(recorder.Ended(), kERROR_NETWORK);
    EXPECT_TRUE(RoReceiver_IsOpen(receiver));
    // Three calls read whole sets; the fourth began set 3 and failed when the connection closed,
    // which left kERROR_NETWORK and no index.
    EXPECT_EQ(recorder.Calls(), 4u);
}

TEST_F(StreamReceiver, IdleReceiverClosesWithinOneWaitSlice)
{
    OpenToStream();
    // Long enough for the thread to go through two idle 100 ms slices and be inside a third.
    std::this_thread::sleep_for(250ms);

    Clock::time_point start = Clock::now();
    ASSERT_EQ(RoReceiver_Close(receiver), kOK);
    // One 100 ms slice plus 50 ms of slack.
    EXPECT_LT(Since(start), 150ms);
    EXPECT_FALSE(RoReceiver_IsOpen(receiver));
    EXPECT_EQ(recorder.Calls(), 0u);
    EXPECT_TRUE(WaitUntil([&] { return stream.Clients() == 0; }, 2s));
    // Closing a closed receiver succeeds.
    EXPECT_EQ(RoReceiver_Close(receiver), kOK);
}

TEST_F(StreamReceiver, ClosingDuringAHalfSentSetAbortsTheHandler)
{
    OpenToStream();
    stream.Publish(HalfSet(0));
    // The recorder counts a call before it reads, so this shows a handler at work on the half set.
    // Waiting for a set would run into its time-out, as the second half never comes.
    ASSERT_TRUE(recorder.WaitForCalls(1, 2s));
    // Gives the reader time to use up the bytes it has and block.
    std::this_thread::sleep_for(250ms);

    Clock::time_point start = Clock::now();
    ASSERT_EQ(RoReceiver_Close(receiver), kOK);
    EXPECT_LT(Since(start), 500ms);
    EXPECT_EQ(recorder.Ended(), kERROR_ABORT);
    EXPECT_TRUE(recorder.Indexes().empty());
}

TEST_F(StreamReceiver, OwnersCancelQueryAbortsABlockedRead)
{
    struct Owner
    {
        // Atomic because the query runs on the receiver's thread while the test changes the answer
        // and reads the sender.
        std::atomic<kStatus> answer{kOK};
        std::atomic<kPointer> sender{kNULL};

        static kStatus Query(kPointer context, kPointer sender, kPointer)
        {
            Owner* owner = static_cast<Owner*>(context);
            owner->sender = sender;
            return owner->answer;
        }
    } owner;
    // Set before opening, as an open receiver refuses the setter.
    ASSERT_EQ(RoReceiver_SetCancelHandler(receiver, Owner::Query, &owner), kOK);
    OpenToStream();
    stream.Publish(HalfSet(0));
    ASSERT_TRUE(recorder.WaitForCalls(1, 2s));
    // While the query answers kOK the read stays blocked across several wait slices. That ties the
    // later end to the changed answer and not to a read that timed out.
    std::this_thread::sleep_for(250ms);
    EXPECT_EQ(recorder.Ended(), kOK);

    owner.answer = kERROR_ABORT;
    ASSERT_TRUE(recorder.WaitForEnd(1s));
    EXPECT_EQ(recorder.Ended(), kERROR_ABORT);
    EXPECT_EQ(owner.sender.load(), receiver);
    // The abort ends the thread only; the receiver still has to be closed.
    EXPECT_TRUE(RoReceiver_IsOpen(receiver));
}

TEST_F(StreamReceiver, SettersAreRefusedWhileOpen)
{
    // The fields are read directly, to show that a refused setter changed nothing.
    RoReceiverClass* obj = xRoReceiver_CastRaw(receiver);
    kCallbackFx query = [](kPointer, kPointer, kPointer) -> kStatus { return kOK; };
    int context = 0;

    // A size of zero or less is expected to leave its field alone: (4096, 0) sets the socket size
    // and keeps the client size at -1, and (-1, 8192) below keeps 4096 and sets 8192.
    ASSERT_EQ(RoReceiver_SetBuffers(receiver, 0, -5), kOK);
    EXPECT_EQ(obj->socketBufferSize, -1);
    EXPECT_EQ(obj->clientBufferSize, -1);
    ASSERT_EQ(RoReceiver_SetBuffers(receiver, 4096, 0), kOK);
    EXPECT_EQ(obj->socketBufferSize, 4096);
    EXPECT_EQ(obj->clientBufferSize, -1);
    ASSERT_EQ(RoReceiver_SetBuffers(receiver, -1, 8192), kOK);
    ASSERT_EQ(RoReceiver_SetCancelHandler(receiver, query, &context), kOK);
    OpenToStream();

    EXPECT_EQ(RoReceiver_SetBuffers(receiver, 100, 100), kERROR_STATE);
    EXPECT_EQ(RoReceiver_SetCancelHandler(receiver, kNULL, kNULL), kERROR_STATE);
    EXPECT_EQ(RoReceiver_SetMessageHandler(receiver, kNULL, kNULL), kERROR_STATE);
    EXPECT_EQ(obj->socketBufferSize, 4096);
    EXPECT_EQ(obj->clientBufferSize, 8192);
    EXPECT_EQ(obj->onCancel, query);
    EXPECT_EQ(obj->onCancelContext, &context);
    EXPECT_EQ(obj->onMessageContext, &recorder);

    // The sets still reach the handler.
    PublishNumbered(0, 2);
    ASSERT_TRUE(recorder.WaitForSets(2, 2s));
}

TEST_F(StreamReceiver, OpenWithoutHandlerConnectsNothing)
{
    EXPECT_FALSE(RoReceiver_IsOpen(receiver));
    EXPECT_EQ(RoReceiver_Close(receiver), kOK);

    EXPECT_EQ(RoReceiver_Open(receiver, kIpAddress_LoopbackV4(), stream.Port()), kERROR_STATE);
    EXPECT_FALSE(RoReceiver_IsOpen(receiver));
    std::this_thread::sleep_for(100ms);
    // Not even a short-lived connection was made: the missing handler is found before connecting.
    EXPECT_EQ(stream.Accepted(), 0u);
}

TEST_F(StreamReceiver, RefusedConnectionLeavesTheReceiverClosed)
{
    // Starting from a working connection shows that a failed open does not fall back to the
    // earlier one.
    OpenToStream();

    EXPECT_EQ(RoReceiver_Open(receiver, kIpAddress_LoopbackV4(), ClosedPort()), kERROR_NETWORK);
    EXPECT_FALSE(RoReceiver_IsOpen(receiver));
    // The earlier connection was closed first.
    EXPECT_TRUE(WaitUntil([&] { return stream.Clients() == 0; }, 2s));
}

TEST_F(StreamReceiver, ReopeningToAnotherStreamDeliversOnlyTheNewOne)
{
    SensorEmulator::StreamServer other;
    other.Start();
    OpenToStream();
    PublishNumbered(0, 1);
    ASSERT_TRUE(recorder.WaitForSets(1, 2s));

    ASSERT_EQ(RoReceiver_Open(receiver, kIpAddress_LoopbackV4(), other.Port()), kOK);
    ASSERT_TRUE(other.WaitForClients(1, 2s));
    // Once the first stream has no client, set 100 goes to nobody, and only set 200 can arrive.
    ASSERT_TRUE(WaitUntil([&] { return stream.Clients() == 0; }, 2s));
    PublishNumbered(100, 1);
    other.Publish(NumberedSet(200));

    ASSERT_TRUE(recorder.WaitForSets(2, 2s));
    // Time for a stray set 100 to show up in the list.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(recorder.Indexes(), (std::vector<uint64_t>{0, 200}));
}

TEST_F(StreamReceiver, ClosingOrReopeningFromTheHandlerIsRefused)
{
    // Filled on the receiver's thread without a lock. The recorder runs the action before it
    // counts the set under its mutex, so both entries are in place once WaitForSets(2) returns.
    std::vector<kStatus> statuses;
    recorder.afterSet = [&](RoReceiver self, uint64_t index) {
        statuses.push_back(index == 0 ? RoReceiver_Close(self)
                                      : RoReceiver_Open(self, kIpAddress_LoopbackV4(), stream.Port()));
        // The refusals are not passed on, as a failing result would end the thread before set 1.
        return kOK;
    };
    OpenToStream();
    PublishNumbered(0, 2);

    ASSERT_TRUE(recorder.WaitForSets(2, 2s));
    EXPECT_EQ(statuses, (std::vector<kStatus>{kERROR_STATE, kERROR_STATE}));
    // The refused open made no second connection.
    EXPECT_EQ(stream.Accepted(), 1u);
    EXPECT_TRUE(RoReceiver_IsOpen(receiver));
    EXPECT_EQ(recorder.Ended(), kOK);
}

TEST_F(StreamReceiver, DestroyingLeavesNoThreadOrConnection)
{
    // Taken with the stream started and the receiver not yet open, so the receiver's thread is not
    // in the baseline.
    size_t before = ThreadCount();
    OpenToStream();
    PublishNumbered(0, 1);
    ASSERT_TRUE(recorder.WaitForSets(1, 2s));

    // Destroyed through the field itself, because TearDown calls kDestroyRef on it again and
    // expects kOK.
    ASSERT_EQ(kDestroyRef(&receiver), kOK);
    EXPECT_TRUE(WaitUntil([&] { return stream.Clients() == 0; }, 2s));
    EXPECT_TRUE(WaitUntil([&] { return ThreadCount() == before; }, 2s)) << ThreadCount() << " " << before;
}
