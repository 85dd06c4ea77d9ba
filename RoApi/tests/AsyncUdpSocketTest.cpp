// The asynchronous UDP socket against a plain system socket on loopback.
#include "AsyncTestSupport.h"

#include <BasisTest/kFaultInjection.h>
#include <RoApi/Async/AsyncUdpSocket.h>
#include <RoApi/Exceptions/Exception.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <random>

using namespace AsyncTest;
using Bytes = std::vector<kByte>;
using Strings = std::vector<std::string>;

namespace
{
// Copies the characters without a terminator; an empty text gives an empty datagram, which the
// tests send as well.
Bytes ToBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

std::string ToText(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

kIpEndPoint Loopback(k32u port)
{
    return {kIpAddress_LoopbackV4(), port};
}

// A system UDP socket on 127.0.0.1 with a port of its own.
class Peer
{
public:
    Peer() : fd(socket(AF_INET, SOCK_DGRAM, 0))
    {
        // Port 0 lets the system choose a free port, and getsockname reads the choice back, so
        // tests running side by side do not collide on a fixed number.
        sockaddr_in address = Address(0);
        bind(fd, (sockaddr*)&address, sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(fd, (sockaddr*)&address, &length);
        port = ntohs(address.sin_port);
    }

    ~Peer()
    {
        close(fd);
    }

    // The destructor closes the descriptor, so a copy would close it a second time.
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    k32u Port() const
    {
        return port;
    }

    void Send(k32u toPort, const Bytes& data) const
    {
        sockaddr_in address = Address(toPort);
        // A datagram goes out whole, so the count sent must equal the size given, 0 for an empty
        // one. ASSERT_EQ returns from this function only; the calling test goes on.
        ASSERT_EQ(sendto(fd, data.data(), data.size(), 0, (sockaddr*)&address, sizeof(address)), (ssize_t)data.size());
    }

    // The next datagram within the time-out.
    std::optional<std::string> Receive(int timeoutMs = 5000) const
    {
        pollfd entry = {fd, POLLIN, 0};
        // poll gives 0 on a time-out and -1 on an error, and both become nullopt. An empty
        // datagram arrives as "" instead, so the tests can tell it from silence.
        if (poll(&entry, 1, timeoutMs) != 1)
            return std::nullopt;

        // Ample for the short texts sent to the peer; recv would cut a longer datagram to this
        // size.
        char buffer[4096];
        ssize_t size = recv(fd, buffer, sizeof(buffer), 0);
        return size < 0 ? std::nullopt : std::optional<std::string>(std::string(buffer, size));
    }

private:
    static sockaddr_in Address(k32u port)
    {
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        // The socket functions expect port and address in network byte order, hence the conversion
        // here and ntohs in the constructor.
        address.sin_port = htons((uint16_t)port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    int fd;
    k32u port = 0;
};

// A socket on its own loop, bound to a free loopback port.
struct Bound
{
    Bound()
    {
        // Binds but does not start: handlers are set before Start, and some tests need the socket
        // in its unstarted state. Port 0 asks for a free port, which the tests read from Port().
        socket.Bind(kIpAddress_LoopbackV4(), 0);
    }

    // Declared before the socket, so it is built first and destroyed last, as the socket refers to
    // it.
    Ro::AsyncLoop loop;
    Ro::AsyncUdpSocket socket{loop};
};
} // namespace

// Both datagrams are read in one step, before anything the first handler queued on the loop.
TEST(AsyncUdpSocket, DatagramsWaitingTogetherAreDeliveredInOneReadStepInArrivalOrder)
{
    Bound bound;
    Peer peer;
    Ro::AsyncRunner runner(bound.loop);
    Record record;
    std::vector<kIpEndPoint> senders;
    std::vector<k64u> packetInfos;
    bound.socket.SetDataHandler([&](const kIpEndPoint& sender, const Bytes& data) {
        record.Add("data " + ToText(data));
        senders.push_back(sender);
        // Goes to the back of the loop's queue. Were the datagrams read in separate steps, this
        // entry could land between "extended one" and "data two".
        runner.Run([&] { record.Add("queued by the handler"); });
    });
    bound.socket.SetDataHandlerEx([&](const kIpEndPoint&, const Bytes& data, k64u& packetInfo) {
        record.Add("extended " + ToText(data));
        packetInfos.push_back(packetInfo);
    });
    bound.socket.Start();
    {
        // Holds the loop thread until both datagrams have been sent, so that one read step finds
        // them together.
        Gate gate(bound.loop);
        peer.Send(bound.socket.Port(), ToBytes("one"));
        peer.Send(bound.socket.Port(), ToBytes("two"));
    }
    // Each datagram leaves three entries, one from each handler and one from the queued function:
    // 2 * 3 = 6.
    ASSERT_TRUE(WaitUntil([&] { return record.Size() == 6; }));
    bound.socket.Stop();

    EXPECT_EQ(record.Items(), (Strings{"data one", "extended one", "data two", "extended two", "queued by the handler",
                                       "queued by the handler"}));
    for (const kIpEndPoint& sender : senders)
    {
        EXPECT_TRUE(kIpAddress_Equals(sender.address, kIpAddress_LoopbackV4()));
        EXPECT_EQ(sender.port, peer.Port());
    }
    // The destination 127.0.0.1 in the lower 32 bits, first octet lowest.
    for (k64u packetInfo : packetInfos)
        EXPECT_EQ(packetInfo & 0xFFFFFFFF, 0x0100007Fu);
}

TEST(AsyncUdpSocket, DatagramLongerThanTheReadCapacityIsDroppedNotCut)
{
    Bound bound;
    Peer peer;
    Record record;
    bound.socket.SetDataHandler([&](const kIpEndPoint&, const Bytes& data) { record.Add(std::to_string(data.size())); });
    bound.socket.Start();

    // One byte over the capacity goes first, then exactly the capacity, then nothing. When the
    // last two are recorded, the long one has already been passed over; if it had been cut
    // instead, 1600 would appear twice.
    peer.Send(bound.socket.Port(), Bytes(Ro::AsyncUdpSocket::ReadCapacity + 1, 'x'));
    peer.Send(bound.socket.Port(), Bytes(Ro::AsyncUdpSocket::ReadCapacity, 'y'));
    peer.Send(bound.socket.Port(), Bytes());
    ASSERT_TRUE(WaitUntil([&] { return record.Size() == 2; }));
    bound.socket.Stop();

    EXPECT_EQ(record.Items(), (Strings{"1600", "0"}));
}

TEST(AsyncUdpSocket, SendsReachThePeerInOrder)
{
    Bound bound;
    Peer peer;
    bound.socket.Start();

    // The empty text checks that a datagram without content is sent too and not taken for nothing
    // to do.
    for (const char* text : {"first", "second", ""})
        bound.socket.SendTo(Loopback(peer.Port()), ToBytes(text));

    EXPECT_EQ(peer.Receive(), "first");
    EXPECT_EQ(peer.Receive(), "second");
    EXPECT_EQ(peer.Receive(), "");
}

// The first datagram finds no room three times over (busy, time-out, busy): it and the two queued behind it wait
// until the socket reports it can write, then go out in order.
TEST(AsyncUdpSocket, SendsHeldUpByAFullSocketResumeInOrder)
{
    Bound bound;
    Peer peer;
    bound.socket.Start();
    // Set up before the first send, so the refusals meet A; B and C must then queue behind it and
    // not go straight out while it waits.
    for (kStatus status : {kERROR_BUSY, kERROR_TIMEOUT, kERROR_BUSY})
        BasisTest_InjectFault("kUdpClient_WriteTo", 0, status);

    for (const char* text : {"A", "B", "C"})
        bound.socket.SendTo(Loopback(peer.Port()), ToBytes(text));

    EXPECT_EQ(peer.Receive(), "A");
    EXPECT_EQ(peer.Receive(), "B");
    EXPECT_EQ(peer.Receive(), "C");
}

// Two threads send while sends held up by a full socket resume on the loop thread: every datagram arrives, and
// each thread's in the order it sent them.
TEST(AsyncUdpSocket, SendsFromSeveralThreadsAllArriveEachInOrder)
{
    constexpr int perThread = 100;
    Bound bound;
    Peer peer;
    std::vector<std::string> received;
    // Reads while the others send, because UDP drops what does not fit the peer's receive buffer.
    // It ends after 200 datagrams or after five seconds of silence, so a loss shows as a short
    // count and not as a hang.
    std::thread reader([&] {
        while (received.size() < 2 * perThread)
        {
            std::optional<std::string> next = peer.Receive();
            if (!next)
                return;
            received.push_back(*next);
        }
    });
    bound.socket.Start();
    // The skip counts spread the busy answers over the 200 sends, so direct and resumed sends mix
    // while both threads are active.
    for (k32u skip : {10, 40, 70, 100, 130})
        BasisTest_InjectFault("kUdpClient_WriteTo", skip, kERROR_BUSY);

    std::vector<std::thread> senders;
    // The name is captured by value, since the loop variable changes while the thread runs. The
    // texts are a0, a1 and so on, which tells the reader both the sender and the order.
    for (const char* name : {"a", "b"})
        senders.emplace_back([&, name] {
            for (int i = 0; i < perThread; ++i)
                bound.socket.SendTo(Loopback(peer.Port()), ToBytes(name + std::to_string(i)));
        });
    for (std::thread& sender : senders)
        sender.join();
    reader.join();

    ASSERT_EQ(received.size(), 2u * perThread);
    for (const char* name : {"a", "b"})
    {
        // The two threads may interleave in any way, so the order is checked for each one: pick
        // the texts with its letter, strip the letter and compare with 0 to 99.
        std::vector<std::string> fromOne;
        for (const std::string& text : received)
            if (text[0] == name[0])
                fromOne.push_back(text.substr(1));
        std::vector<std::string> sent;
        for (int i = 0; i < perThread; ++i)
            sent.push_back(std::to_string(i));
        EXPECT_EQ(fromOne, sent) << name;
    }
}

TEST(AsyncUdpSocket, SendFailingForAnotherReasonLosesOnlyThatDatagram)
{
    Bound bound;
    Peer peer;
    bound.socket.Start();
    // Unlike busy and time-out, this status does not keep the datagram for another attempt; the
    // next one must still go out.
    BasisTest_InjectFault("kUdpClient_WriteTo", 0, kERROR_NETWORK);

    bound.socket.SendTo(Loopback(peer.Port()), ToBytes("lost"));
    bound.socket.SendTo(Loopback(peer.Port()), ToBytes("sent"));

    EXPECT_EQ(peer.Receive(), "sent");
    // A short wait is enough to show that the lost datagram does not follow later.
    EXPECT_EQ(peer.Receive(100), std::nullopt);
}

TEST(AsyncUdpSocket, OperationsInTheWrongStateThrowStateError)
{
    // The function name is what the exception must give as its source, so it also shows which call
    // refused. The two Bind rows cover both overloads.
    struct Case
    {
        const char* function;
        bool started;
        std::function<void(Ro::AsyncUdpSocket&)> operation;
    };
    const Case table[] = {
        {"Ro::AsyncUdpSocket::Bind", true,
         [](Ro::AsyncUdpSocket& socket) { socket.Bind(Loopback(0)); }},
        {"Ro::AsyncUdpSocket::Bind", true,
         [](Ro::AsyncUdpSocket& socket) { socket.Bind(kIpAddress_AnyV4(), 0); }},
        {"Ro::AsyncUdpSocket::EnableBroadcast", true, [](Ro::AsyncUdpSocket& socket) { socket.EnableBroadcast(true); }},
        {"Ro::AsyncUdpSocket::EnableReuseAddress", true,
         [](Ro::AsyncUdpSocket& socket) { socket.EnableReuseAddress(true); }},
        {"Ro::AsyncUdpSocket::Start", true, [](Ro::AsyncUdpSocket& socket) { socket.Start(); }},
        {"Ro::AsyncUdpSocket::SendTo", false,
         [](Ro::AsyncUdpSocket& socket) { socket.SendTo(Loopback(9), ToBytes("early")); }},
    };

    for (const Case& row : table)
    {
        // Starting changes the socket for good within a row, so each row gets a new one.
        Bound bound;
        const k32u port = bound.socket.Port();
        if (row.started)
            bound.socket.Start();
        try
        {
            row.operation(bound.socket);
            ADD_FAILURE() << row.function << ": no exception";
        }
        catch (const Ro::Exception& exception)
        {
            EXPECT_EQ(exception.Status(), kERROR_STATE) << row.function;
            EXPECT_STREQ(exception.Source(), row.function);
        }
        // A refused operation, above all a second Bind, must leave the socket on the port it had.
        EXPECT_EQ(bound.socket.Port(), port) << row.function;
    }
}

TEST(AsyncUdpSocket, SendBeforeStartQueuesNothing)
{
    Bound bound;
    Peer peer;
    // Had this datagram been queued despite the exception, it would go out on Start and arrive
    // ahead of "after start".
    EXPECT_THROW(bound.socket.SendTo(Loopback(peer.Port()), ToBytes("early")), Ro::Exception);

    bound.socket.Start();
    bound.socket.SendTo(Loopback(peer.Port()), ToBytes("after start"));

    EXPECT_EQ(peer.Receive(), "after start");
    EXPECT_EQ(peer.Receive(100), std::nullopt);
}

// Stop returns within 100 ms wherever the worker is in its wait, and a stopped socket starts again.
TEST(AsyncUdpSocket, StopReturnsWithin100Milliseconds)
{
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    const auto limit = 500ms; // sanitizer builds run several times slower
#else
    const auto limit = 100ms;
#endif
    Bound bound;
    Peer peer;
    Record record;
    bound.socket.SetDataHandler([&](const kIpEndPoint&, const Bytes& data) { record.Add(ToText(data)); });
    // The fixed seed makes the generator repeat its sequence from run to run. Delays of 0 to 60 ms
    // make Stop fall at different points of the worker's wait.
    std::mt19937 random(14);
    std::uniform_int_distribution<int> delayMs(0, 60);

    for (int round = 0; round < 8; ++round)
    {
        bound.socket.Start();
        peer.Send(bound.socket.Port(), ToBytes(std::to_string(round)));
        // One datagram arrives per round, so the size must be round + 1. This shows that a
        // restarted socket receives again and keeps the handler set before the first Start.
        ASSERT_TRUE(WaitUntil([&] { return record.Size() == (size_t)round + 1; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));

        auto begin = std::chrono::steady_clock::now();
        bound.socket.Stop();
        EXPECT_LT(std::chrono::steady_clock::now() - begin, limit) << "round " << round;
    }

    // Stopping a stopped socket, or one never started, returns at once.
    Ro::AsyncUdpSocket neverStarted(bound.loop);
    // The bound socket was stopped in the last round, the other has not been started or bound.
    // With no worker to wait for, the bound is 10 ms and not the limit above.
    for (Ro::AsyncUdpSocket* socket : {&bound.socket, &neverStarted})
    {
        auto begin = std::chrono::steady_clock::now();
        socket->Stop();
        EXPECT_LT(std::chrono::steady_clock::now() - begin, 10ms);
    }
}
