// TCP clients in real time on loopback: a connection that does not come times out on time, and a
// blocked connect or read ends within 150 ms of its cancel handler starting to refuse.
#include <Basis/Basis.h>
#include <Basis/Io/kTcpClient.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <future>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace
{
// A listening socket on 127.0.0.1; with a backlog of 0 and one connection waiting, it answers no
// further connection attempt.
struct Listener
{
    explicit Listener(bool full)
    {
        sockaddr_in local = {};
        socklen_t length = sizeof(local);

        fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(fd, (sockaddr*)&local, sizeof(local)), 0);
        EXPECT_EQ(listen(fd, full ? 0 : 8), 0);
        getsockname(fd, (sockaddr*)&local, &length);
        port = ntohs(local.sin_port);

        if (full)
        {
            filler = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            EXPECT_EQ(connect(filler, (sockaddr*)&local, sizeof(local)), 0);
        }
    }

    ~Listener()
    {
        if (filler >= 0)
            close(filler);
        close(fd);
    }

    int fd = -1;
    int filler = -1;
    k32u port = 0;
};

struct Cancel
{
    std::atomic<bool> refuse{false};

    static kStatus Handler(kPointer receiver, kPointer, kPointer)
    {
        return static_cast<Cancel*>(receiver)->refuse ? kERROR_ABORT : kOK;
    }
};

// Runs `step` on a thread, lets it block for 250 ms, then makes the handler refuse; returns the
// step's status and how long it took to end after that.
template <class Step>
std::pair<kStatus, Clock::duration> CancelAfterBlocking(Cancel& cancel, Step step)
{
    auto result = std::async(std::launch::async, step);

    EXPECT_EQ(result.wait_for(250ms), std::future_status::timeout);
    Clock::time_point refused = Clock::now();
    cancel.refuse = true;
    EXPECT_EQ(result.wait_for(5s), std::future_status::ready);
    return {result.get(), Clock::now() - refused};
}
} // namespace

TEST(kTcpClientTiming, ConnectThatIsNotAnsweredTimesOut)
{
    Listener full(true);
    kTcpClient client = kNULL;

    ASSERT_EQ(kTcpClient_Construct(&client, kIP_VERSION_4, kNULL), kOK);
    Clock::time_point start = Clock::now();
    EXPECT_EQ(kTcpClient_Connect(client, kIpAddress_LoopbackV4(), full.port, 200000), kERROR_TIMEOUT);
    Clock::duration took = Clock::now() - start;

    EXPECT_GE(took, 200ms);
    EXPECT_LT(took, 350ms);
    EXPECT_EQ(kObject_Destroy(client), kOK);
}

TEST(kTcpClientTiming, CancelEndsABlockedConnectWithin150ms)
{
    Listener full(true);
    Cancel cancel;
    kTcpClient client = kNULL;

    ASSERT_EQ(kTcpClient_Construct(&client, kIP_VERSION_4, kNULL), kOK);
    ASSERT_EQ(kTcpClient_SetCancelHandler(client, Cancel::Handler, &cancel), kOK);
    auto [status, took] = CancelAfterBlocking(
        cancel, [&] { return kTcpClient_Connect(client, kIpAddress_LoopbackV4(), full.port, 5000000); });

    EXPECT_EQ(status, kERROR_ABORT);
    EXPECT_LT(took, 150ms);
    EXPECT_EQ(kObject_Destroy(client), kOK);
}

TEST(kTcpClientTiming, CancelEndsABlockedReadWithin150ms)
{
    Listener listener(false);
    Cancel cancel;
    kTcpClient client = kNULL;
    kByte byte = 0;

    ASSERT_EQ(kTcpClient_Construct(&client, kIP_VERSION_4, kNULL), kOK);
    ASSERT_EQ(kTcpClient_SetCancelHandler(client, Cancel::Handler, &cancel), kOK);
    ASSERT_EQ(kTcpClient_Connect(client, kIpAddress_LoopbackV4(), listener.port, 5000000), kOK);

    auto [status, took] = CancelAfterBlocking(cancel, [&] { return kStream_Read(client, &byte, 1); });

    EXPECT_EQ(status, kERROR_ABORT);
    EXPECT_LT(took, 150ms);
    EXPECT_EQ(kObject_Destroy(client), kOK);
}
