// Opening a receiver to a peer that never accepts: the 1 s connection time-out, and the cancel queries
// that abort the connect early.
#include "RoReceiverTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
using namespace RoReceiverTest;
using Clock = std::chrono::steady_clock;

// A loopback listener whose queue of one is taken by a connection of its own, so further connections
// are never answered.
class FullListener
{
public:
    FullListener()
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(listener, reinterpret_cast<sockaddr*>(&address), length);
        listen(listener, 0);
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        connect(filler, reinterpret_cast<sockaddr*>(&address), length);
    }
    ~FullListener()
    {
        close(filler);
        close(listener);
    }

    k32u port = 0;

private:
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    int filler = socket(AF_INET, SOCK_STREAM, 0);
};

class RoReceiverConnectTest : public Fixture
{
protected:
    kStatus OpenTimed(k32u port, std::chrono::milliseconds* elapsed)
    {
        EXPECT_EQ(RoReceiver_SetMessageHandler(receiver, Recorder::OnMessage, &recorder), kOK);
        Clock::time_point start = Clock::now();
        kStatus status = RoReceiver_Open(receiver, kIpAddress_LoopbackV4(), port);
        *elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        return status;
    }

    FullListener silent;
};

kStatus Abort(kPointer, kPointer, kPointer)
{
    return kERROR_ABORT;
}
} // namespace

TEST_F(RoReceiverConnectTest, NoAcceptWithinOneSecondFailsTheOpen)
{
    std::chrono::milliseconds elapsed{};

    EXPECT_EQ(OpenTimed(silent.port, &elapsed), kERROR_TIMEOUT);
    EXPECT_FALSE(RoReceiver_IsOpen(receiver));
    EXPECT_GE(elapsed, 950ms);
    EXPECT_LT(elapsed, 1500ms);
}

TEST_F(RoReceiverConnectTest, OwnersCancelQueryAbortsTheConnect)
{
    std::chrono::milliseconds elapsed{};
    ASSERT_EQ(RoReceiver_SetCancelHandler(receiver, Abort, kNULL), kOK);

    EXPECT_EQ(OpenTimed(silent.port, &elapsed), kERROR_ABORT);
    EXPECT_FALSE(RoReceiver_IsOpen(receiver));
    EXPECT_LT(elapsed, 500ms);

    // A working stream still opens with the same query: it is not asked while nothing blocks.
    ASSERT_EQ(RoReceiver_Open(receiver, kIpAddress_LoopbackV4(), stream.Port()), kOK);
    ASSERT_TRUE(stream.WaitForClients(1, 2s));
    stream.Publish(NumberedSet(7));
    EXPECT_TRUE(recorder.WaitForSets(1, 2s));
}
