// Delivery of published sets to stream clients, and the faults a stream can carry.
#include "TestSupport.h"

#include <SensorEmulator/StreamServer.h>

#include <gtest/gtest.h>

#include <thread>

using namespace SensorEmulator;
using namespace EmulatorTest;

namespace
{
const Rovdat::Indicator Indicators[] = {{20000, 0, 1}};
const Rovdat::MeasurementRecord Record[] = {{1000, 1, 0}};

// A set of two items: a health message (no block) and an arrayed measurement (with a block).
Rovdat::EncodedSet TwoItemSet()
{
    // The items take 30 and 32 bytes, 62 in all. The fault cases below rely on the first item
    // starting at 0 and the second at 30.
    Rovdat::Message messages[] = {Rovdat::Health(0, Indicators), Rovdat::ArrayedMeasurement(4, 1, 0, Record)};
    return Rovdat::EncodeSet(messages);
}

// Sets with different values have the same length but different bytes, so a test can tell by
// content which set arrived.
Rovdat::EncodedSet HealthSet(int64_t value)
{
    Rovdat::Indicator indicator{20000, 0, value};
    Rovdat::Message health = Rovdat::Health(0, {&indicator, 1});
    return Rovdat::EncodeSet({&health, 1});
}

// Each test gets a server of its own, already started, so clients and armed faults do not carry
// over between tests.
struct Fixture : testing::Test
{
    Fixture() { server.Start(); }

    // A client that the server has registered, so that what is published next reaches it.
    std::unique_ptr<TcpPeer> Connect(size_t clients = 1)
    {
        auto peer = std::make_unique<TcpPeer>(server.Port());
        // A TCP connect can succeed before the server has accepted the client, and a set published
        // in that gap would miss it. The count is the total expected, earlier clients included.
        EXPECT_TRUE(server.WaitForClients(clients, 1s));
        return peer;
    }

    StreamServer server;
};

using StreamServerTest = Fixture;

TEST_F(StreamServerTest, DeliversEachSetWholeToEveryClientInOrder)
{
    auto first = Connect(1);
    auto second = Connect(2);
    Rovdat::EncodedSet a = TwoItemSet();
    Rovdat::EncodedSet b = HealthSet(0);
    server.Publish(a);
    server.Publish(b);
    Bytes both = Join({a.bytes, b.bytes});
    // Reading both sets as one block shows a swapped order, a gap or interleaved bytes as a
    // mismatch.
    EXPECT_EQ(first->Receive(both.size()), both);
    EXPECT_EQ(second->Receive(both.size()), both);
    // Deliveries count per client: two sets to two clients make four.
    EXPECT_TRUE(server.WaitForSetsDelivered(4, 1s));
}

TEST_F(StreamServerTest, DeliversTheSameBytesOneByteOrOnePieceAtATime)
{
    Rovdat::EncodedSet set = TwoItemSet();
    std::vector<std::unique_ptr<TcpPeer>> peers;
    for (Delivery delivery : {Delivery::Trickle, Delivery::Split})
    {
        server.SetDelivery(delivery, 200us);
        // Earlier peers stay connected, so the expected client count grows by one each round.
        peers.push_back(Connect(peers.size() + 1));
        server.Publish(set);
        EXPECT_EQ(peers.back()->Receive(set.bytes.size()), set.bytes);
    }
}

TEST_F(StreamServerTest, ForgetsAClientThatLeaves)
{
    auto peer = Connect();
    peer.reset();
    auto deadline = std::chrono::steady_clock::now() + 1s;
    // The server notices the closed connection in its own time, so the count is polled for up to a
    // second.
    while (server.Clients() != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(server.Clients(), 0u);
}

TEST_F(StreamServerTest, KeepsAFaultForASetThatSomeoneReceives)
{
    // The fault must outlast the first set, which has no receiver, and use itself up on the
    // second. Reading the set with value 2 first proves both.
    server.InjectFault(Fault::Make(FaultKind::NoReply));
    server.Publish(HealthSet(0)); // nobody listens
    auto peer = Connect();
    server.Publish(HealthSet(1)); // dropped by the fault
    Rovdat::EncodedSet next = HealthSet(2);
    server.Publish(next);
    EXPECT_EQ(peer->Receive(next.bytes.size()), next.bytes);
}

struct StreamFaultCase
{
    const char* name;
    Fault fault;
    // A function, because the set it works on is only built inside the test.
    std::function<Bytes(const Rovdat::EncodedSet&)> expected; // what the faulty set turns into
    // Set when the fault ends the connection, so nothing can follow the expected bytes.
    bool closes = false;
};

void PrintTo(const StreamFaultCase& c, std::ostream* os)
{
    *os << c.name;
}

// Fixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class StreamFaults : public Fixture, public testing::WithParamInterface<StreamFaultCase>
{
};

TEST_P(StreamFaults, ChangeTheNextSet)
{
    const StreamFaultCase& c = GetParam();
    server.InjectFault(c.fault);
    auto peer = Connect();
    Rovdat::EncodedSet set = TwoItemSet();
    Rovdat::EncodedSet after = HealthSet(7);
    server.Publish(set);
    server.Publish(after);
    Bytes expected = c.expected(set);
    if (c.closes)
    {
        EXPECT_EQ(peer->ReceiveUntilClosed(), expected);
        return;
    }
    // The untouched second set proves that the fault hit one set only and that the stream goes on
    // after it.
    EXPECT_EQ(peer->Receive(expected.size() + after.bytes.size()), Join({expected, after.bytes}));
}

// Overwrites bytes without growing the array, so at plus the number of values must stay within it.
// It works on a copy and leaves the caller's set as it was.
Bytes Patched(Bytes bytes, size_t at, std::initializer_list<uint8_t> values)
{
    std::copy(values.begin(), values.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
}

// Offset 0 holds the first item's size and offset 4 its control word. The patched id keeps a zero
// high byte because the first of two items carries no last-item flag. A size of 5 is less than the
// 6-byte header, and a cut after 9 bytes falls inside the first item's body.
INSTANTIATE_TEST_SUITE_P(
    Stream, StreamFaults,
    testing::Values(
        StreamFaultCase{"Delay", Fault::Late(100ms), [](const Rovdat::EncodedSet& s) { return s.bytes; }},
        StreamFaultCase{"Drop", Fault::Make(FaultKind::NoReply), [](const Rovdat::EncodedSet&) { return Bytes{}; }},
        StreamFaultCase{"UnknownId", Fault::Make(FaultKind::WrongId),
                        [](const Rovdat::EncodedSet& s) { return Patched(s.bytes, 4, {13, 0x00}); }},
        StreamFaultCase{"ChosenUnknownId", Fault::Amount(FaultKind::WrongId, 37),
                        [](const Rovdat::EncodedSet& s) { return Patched(s.bytes, 4, {37, 0x00}); }},
        StreamFaultCase{"ShortItemSize", Fault::Make(FaultKind::ShortItemSize),
                        [](const Rovdat::EncodedSet& s) { return Patched(s.bytes, 0, {5, 0, 0, 0}); }},
        StreamFaultCase{"Truncated", Fault::Amount(FaultKind::Truncated, 3),
                        [](const Rovdat::EncodedSet& s) {
                            Bytes bytes(s.bytes.begin(), s.bytes.end() - 3);
                            size_t last = s.itemStarts.back();
                            // The last item's size is rewritten to match the cut: 62 - 3 = 59
                            // bytes remain, and 59 - 30 = 29. One byte can hold the size only
                            // while it is below 256.
                            return Patched(bytes, last, {static_cast<uint8_t>(bytes.size() - last), 0, 0, 0});
                        }},
        StreamFaultCase{"Garbage", Fault::Amount(FaultKind::Garbage, 10),
                        [](const Rovdat::EncodedSet&) {
                            Bytes garbage(10);
                            FillGarbage(garbage.data(), garbage.size(), 0);
                            return garbage;
                        }},
        StreamFaultCase{"CloseMidway", Fault::Amount(FaultKind::CloseMidway, 9),
                        [](const Rovdat::EncodedSet& s) { return Bytes(s.bytes.begin(), s.bytes.begin() + 9); },
                        true}),
    [](const testing::TestParamInfo<StreamFaultCase>& info) { return std::string(info.param.name); });

TEST_F(StreamServerTest, FaultsItCannotCarryAreRefused)
{
    // The refusal comes from InjectFault itself, before anything is published.
    EXPECT_THROW(server.InjectFault(Fault::Make(FaultKind::Duplicate)), std::invalid_argument);
    EXPECT_THROW(server.InjectFault(Fault::Failing(-1)), std::invalid_argument);
}

TEST_F(StreamServerTest, ProducesSetsAtItsPeriod)
{
    // A separate server, because the fixture's is already running and this one gets its producer
    // before Start.
    StreamServer produced;
    // Atomic because the producer counts up while the test thread reads.
    std::atomic<int> calls{0};
    produced.SetProducer(
        [&]() -> std::optional<Rovdat::EncodedSet> {
            ++calls;
            return HealthSet(calls);
        },
        10ms);
    produced.Start();
    TcpPeer peer(produced.Port());
    // Only its length matters: health sets have the same size whatever their value, so 90 bytes
    // mean three sets.
    Rovdat::EncodedSet any = HealthSet(0);
    EXPECT_TRUE(peer.Receive(any.bytes.size() * 3).has_value());
    produced.Stop();
    int stoppedAt = calls;
    // Five periods pass, enough for a producer still running to show itself in the count.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(calls, stoppedAt);
}
} // namespace
