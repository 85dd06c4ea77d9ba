// Sockets on loopback: binding to free and taken ports, and waits for read and write readiness.
#include "ThreadTestSupport.h"

#include <Basis/Basis.h>
#include <Basis/Io/kSocket.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace TestSupport;

namespace
{
// Binds to loopback; the default port 0 leaves the choice to the system. The checks are EXPECT
// because a gtest ASSERT can't be used in a function that returns a value, so a failed step is
// recorded and the handle is still returned. The caller destroys the socket.
kSocket BoundSocket(kSocketType type, k32u port = 0)
{
    kSocket socket = kNULL;

    EXPECT_EQ(kSocket_Construct(&socket, kIP_VERSION_4, type, kNULL), kOK);
    EXPECT_EQ(kSocket_Bind(socket, kIpAddress_LoopbackV4(), port), kOK);
    return socket;
}

k32u PortOf(kSocket socket)
{
    // Asks the socket itself, since a bind to port 0 doesn't tell the caller which port was taken.
    kIpEndPoint endPoint = {};

    EXPECT_EQ(kSocket_LocalEndPoint(socket, &endPoint), kOK);
    return endPoint.port;
}

// Sends one datagram to 127.0.0.1:port from a plain system socket.
void SendDatagram(k32u port)
{
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to = {};

    to.sin_family = AF_INET;
    // The system call wants the port as 16 bits in network byte order, while the library hands out
    // ports in host order.
    to.sin_port = htons((uint16_t)port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(sendto(fd, "x", 1, 0, (sockaddr*)&to, sizeof(to)), 1);
    close(fd);
}
} // namespace

TEST(kSocket, BindToPortZeroTakesAFreePort)
{
    kSocket socket = BoundSocket(kSOCKET_TYPE_UDP);
    kIpEndPoint endPoint = {};

    ASSERT_EQ(kSocket_LocalEndPoint(socket, &endPoint), kOK);
    EXPECT_NE(endPoint.port, 0u);
    EXPECT_TRUE(kIpAddress_Equals(endPoint.address, kIpAddress_LoopbackV4()));
    // The handle is a system descriptor, for which 0 is a valid value.
    EXPECT_GE(kSocket_Handle(socket), 0);
    EXPECT_EQ(kObject_Destroy(socket), kOK);
}

TEST(kSocket, BindToATakenPortFailsUnlessBothReuseIt)
{
    kSocket first = BoundSocket(kSOCKET_TYPE_TCP);
    kSocket second = kNULL;
    k32u port = PortOf(first);

    ASSERT_EQ(kSocket_Construct(&second, kIP_VERSION_4, kSOCKET_TYPE_TCP, kNULL), kOK);
    // The any address includes loopback, so the two binds collide although their addresses differ.
    EXPECT_EQ(kSocket_Bind(second, kIpAddress_AnyV4(), port), kERROR_NETWORK);
    // A failed bind leaves a constructed object behind, which still has to be destroyed.
    EXPECT_EQ(kObject_Destroy(second), kOK);
    EXPECT_EQ(kObject_Destroy(first), kOK);

    kSocket a = kNULL, b = kNULL;
    ASSERT_EQ(kSocket_Construct(&a, kIP_VERSION_4, kSOCKET_TYPE_UDP, kNULL), kOK);
    ASSERT_EQ(kSocket_Construct(&b, kIP_VERSION_4, kSOCKET_TYPE_UDP, kNULL), kOK);
    // Both sockets need the option, and before their bind, because the system looks at it while
    // binding.
    ASSERT_EQ(kSocket_EnableReuseAddress(a, kTRUE), kOK);
    ASSERT_EQ(kSocket_EnableReuseAddress(b, kTRUE), kOK);
    ASSERT_EQ(kSocket_Bind(a, kIpAddress_AnyV4(), 0), kOK);
    EXPECT_EQ(kSocket_Bind(b, kIpAddress_LoopbackV4(), PortOf(a)), kOK);
    EXPECT_EQ(kObject_Destroy(a), kOK);
    EXPECT_EQ(kObject_Destroy(b), kOK);
}

TEST(kSocket, WaitReportsAWaitingDatagramAsReadable)
{
    kSocket socket = BoundSocket(kSOCKET_TYPE_UDP);

    // A UDP socket with room to send is writable at once, so this time-out also shows that a new
    // socket waits for reading only.
    EXPECT_EQ(kSocket_Wait(socket, 0), kERROR_TIMEOUT);
    EXPECT_EQ(kSocket_Events(socket), 0);

    SendDatagram(PortOf(socket));
    // The time-out is in microseconds: up to five seconds for the datagram to arrive.
    ASSERT_EQ(kSocket_Wait(socket, 5000000), kOK);
    EXPECT_EQ(kSocket_Events(socket), kSOCKET_EVENT_READ);

    ASSERT_EQ(kSocket_SetEvents(socket, kSOCKET_EVENT_READ | kSOCKET_EVENT_WRITE), kOK);
    // The datagram was never received, so the socket is still readable and now reports both
    // events.
    ASSERT_EQ(kSocket_Wait(socket, 0), kOK);
    EXPECT_EQ(kSocket_Events(socket), kSOCKET_EVENT_READ | kSOCKET_EVENT_WRITE);
    EXPECT_EQ(kObject_Destroy(socket), kOK);
}

TEST(kSocket, WaitForWritingAloneSkipsReadability)
{
    kSocket socket = BoundSocket(kSOCKET_TYPE_UDP);

    SendDatagram(PortOf(socket));
    ASSERT_EQ(kSocket_SetEvents(socket, kSOCKET_EVENT_WRITE), kOK);
    ASSERT_EQ(kSocket_Wait(socket, 0), kOK);
    // The datagram makes the socket readable too, but only the events asked for are reported.
    EXPECT_EQ(kSocket_Events(socket), kSOCKET_EVENT_WRITE);
    // The value 4 lies outside the read and write flags.
    EXPECT_EQ(kSocket_SetEvents(socket, 4), kERROR_PARAMETER);
    EXPECT_EQ(kObject_Destroy(socket), kOK);
}

// A fixture name of its own is needed because gtest doesn't allow TEST and TEST_F in one suite,
// and kSocket is used with TEST.
class SocketOnClock : public ManualClock
{
};

TEST_F(SocketOnClock, WaitTimesOutOnTheClock)
{
    kSocket socket = BoundSocket(kSOCKET_TYPE_UDP);

    auto wait = std::async(std::launch::async, [&] { return kSocket_Wait(socket, 100000); });
    // The clock may move only once the wait is registered; an earlier advance would not count
    // towards its time-out.
    ASSERT_TRUE(WaitForTimedWaiters(1));
    BasisTest_AdvanceClock(99999);
    EXPECT_TRUE(StaysBlocked(wait));
    // 99999 + 1 reaches the 100000 of the time-out exactly, so the wait must end here and no
    // sooner.
    BasisTest_AdvanceClock(1);
    ASSERT_TRUE(Completes(wait));
    EXPECT_EQ(wait.get(), kERROR_TIMEOUT);
    EXPECT_EQ(kObject_Destroy(socket), kOK);
}

TEST(kSocket, UnknownVersionOrTypeIsRefused)
{
    kSocket socket = kNULL;

    EXPECT_EQ(kSocket_Construct(&socket, 5, kSOCKET_TYPE_UDP, kNULL), kERROR_PARAMETER);
    // A refused construct leaves the handle null, so there is nothing to destroy.
    EXPECT_EQ(socket, kNULL);
    EXPECT_EQ(kSocket_Construct(&socket, kIP_VERSION_4, 7, kNULL), kERROR_PARAMETER);
    EXPECT_EQ(socket, kNULL);
}
