// TCP clients against a peer on loopback: bytes both ways, buffering, waits, peer close, time-outs
// and cancel slices on the manual clock, write faults, state refusals, the loopback seam.
#include "ThreadTestSupport.h"

#include <Basis/Basis.h>
#include <Basis/Io/kTcpClient.h>
#include <BasisTest/kFaultInjection.h>
#include <BasisTest/kTestNetwork.h>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace TestSupport;

namespace
{
// A listening socket on 127.0.0.1 with a port of the system's choice, and the connections it accepts.
class Listener
{
  public:
    // The system completes connections into the backlog by itself, so a client can connect before
    // Accept is called. This lets a test do both steps on one thread.
    explicit Listener(int backlog = 8)
    {
        sockaddr_in local = {};
        socklen_t length = sizeof(local);

        fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port stays 0 from the initializer, which makes bind choose a free one.
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(fd, (sockaddr*)&local, sizeof(local)), 0);
        EXPECT_EQ(listen(fd, backlog), 0);
        // Reads the chosen port back; bind itself doesn't report it.
        getsockname(fd, (sockaddr*)&local, &length);
        port = ntohs(local.sin_port);
    }

    ~Listener()
    {
        close(fd);
    }

    // The next connection, or -1 when none comes within five seconds.
    int Accept()
    {
        pollfd entry = {fd, POLLIN, 0};

        // poll gives 0 on a time-out and -1 on an error, and both become -1 here. Accepting only
        // after a successful poll keeps a missing client from blocking the test forever.
        return (poll(&entry, 1, 5000) == 1) ? accept4(fd, kNULL, kNULL, SOCK_CLOEXEC) : -1;
    }

    int fd;
    // Kept in host byte order, as kTcpClient_Connect takes it.
    k32u port;
};

// A client connected to a listener, with the server side of the connection.
class Connected : public testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_EQ(kTcpClient_Construct(&client, kIP_VERSION_4, kNULL), kOK);
    }

    void TearDown() override
    {
        // A test that closes the server side itself sets `server` to -1, so that the descriptor
        // isn't closed a second time here.
        if (server >= 0)
            close(server);
        EXPECT_EQ(kObject_Destroy(client), kOK);
    }

    // Tests call this themselves instead of SetUp, because buffer sizes are refused once connected
    // and some tests need a client that isn't connected yet. Time-outs are in microseconds, so the
    // connect has five seconds.
    void Connect()
    {
        ASSERT_EQ(kTcpClient_Connect(client, kIpAddress_LoopbackV4(), listener.port, 5000000), kOK);
        server = listener.Accept();
        ASSERT_GE(server, 0);
    }

    void ServerSends(const std::vector<kByte>& bytes)
    {
        ASSERT_EQ(send(server, bytes.data(), bytes.size(), 0), (ssize_t)bytes.size());
    }

    // recv may return any part of what was sent, so this loops until `count` bytes are there. When
    // the peer closes or an error occurs it returns the shorter result, and the caller's
    // comparison then fails.
    std::vector<kByte> ServerReceives(size_t count)
    {
        std::vector<kByte> bytes(count);
        size_t done = 0;

        while (done < count)
        {
            ssize_t got = recv(server, bytes.data() + done, count - done, 0);
            if (got <= 0)
                break;
            done += (size_t)got;
        }
        bytes.resize(done);
        return bytes;
    }

    // Counts the cancel handler's calls; it answers `answer` from the call numbered `abortAt` on.
    static kStatus CountingHandler(kPointer receiver, kPointer, kPointer)
    {
        // The receiver is the fixture that the test passed to kTcpClient_SetCancelHandler.
        Connected* test = static_cast<Connected*>(receiver);
        int call = ++test->handlerCalls;

        // An `abortAt` of 0 switches the numbered refusal off; `abortNow` refuses from the very
        // next call.
        return (test->abortNow || (test->abortAt > 0 && call >= test->abortAt)) ? kERROR_ABORT : kOK;
    }

    Listener listener;
    kTcpClient client = kNULL;
    int server = -1;
    // Atomic because the test thread reads and sets these while a step is blocked on another
    // thread.
    std::atomic<int> handlerCalls{0};
    std::atomic<bool> abortNow{false};
    int abortAt = 0;
};

class ConnectedOnClock : public Connected
{
  protected:
    void SetUp() override
    {
        // The manual clock is in place before the client exists, so that none of its waits is
        // measured in real time.
        BasisTest_UseManualClock(clockStart);
        Connected::SetUp();
    }

    void TearDown() override
    {
        // The client is destroyed while the manual clock still holds; only then is the timer
        // source reset for later tests.
        Connected::TearDown();
        BasisTest_SetTimerSource(kNULL, 0, 0);
    }

    // Waits until the handler has been called `count` times and the step waits in its next slice
    // (five real seconds at most), then checks that no further call came.
    bool HandlerCalled(int count)
    {
        // Uses the real clock as its limit, since the manual one stands still while this polls.
        auto giveUp = std::chrono::steady_clock::now() + 5s;

        while (handlerCalls < count && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(1ms);
        WaitForTimedWaiters(1);
        // Leaves a surplus call time to show up; the comparison below is for equality, so one call
        // too many fails as well.
        std::this_thread::sleep_for(20ms);
        return handlerCalls == count;
    }
};

std::vector<kByte> RandomBytes(size_t count)
{
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<kByte> bytes(count);

    for (kByte& byte : bytes)
        byte = (kByte)random();
    return bytes;
}

// A listener whose backlog is full, so that a further connection attempt is left unanswered.
struct FullListener
{
    // A backlog of 0 still leaves room for one completed connection. The filler takes that place
    // and is never accepted.
    FullListener() : listener(0)
    {
        filler = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in to = {};
        to.sin_family = AF_INET;
        to.sin_port = htons((uint16_t)listener.port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(connect(filler, (sockaddr*)&to, sizeof(to)), 0);
    }

    ~FullListener()
    {
        close(filler);
    }

    Listener listener;
    int filler;
};
} // namespace

TEST_F(Connected, CarriesBytesBothWays)
{
    Connect();
    const char request[] = "request";
    ASSERT_EQ(kStream_Write(client, request, sizeof(request)), kOK);
    // The count is 8, the seven letters and the terminator, and it includes bytes that are still
    // buffered: it is checked before the flush.
    EXPECT_EQ(kStream_BytesWritten(client), sizeof(request));
    // Small writes stay in the client's buffer, so without the flush the server would wait for
    // them.
    ASSERT_EQ(kStream_Flush(client), kOK);
    EXPECT_EQ(ServerReceives(sizeof(request)), std::vector<kByte>(request, request + sizeof(request)));

    ServerSends({1, 2, 3, 4, 5});
    kByte reply[5] = {};
    ASSERT_EQ(kStream_Read(client, reply, sizeof(reply)), kOK);
    EXPECT_EQ(std::vector<kByte>(reply, reply + 5), (std::vector<kByte>{1, 2, 3, 4, 5}));
    EXPECT_EQ(kStream_BytesRead(client), 5u);
    EXPECT_NE(kTcpClient_Socket(client), kNULL);
}

TEST_F(Connected, LargeTransfersPassThroughSmallBuffersUnchanged)
{
    // Must come before Connect; a connected client refuses new buffer sizes with kERROR_STATE.
    ASSERT_EQ(kTcpClient_SetReadBuffers(client, -1, 4096), kOK);
    ASSERT_EQ(kTcpClient_SetWriteBuffers(client, -1, 4096), kOK);
    Connect();

    // The server echoes whatever it receives.
    const size_t total = 1 << 20;
    std::thread echo([&] {
        std::vector<kByte> block(10000);
        size_t done = 0;
        while (done < total)
        {
            ssize_t got = recv(server, block.data(), block.size(), 0);
            if (got <= 0)
                return;
            send(server, block.data(), (size_t)got, 0);
            done += (size_t)got;
        }
    });

    // Writes and reads in pieces of several sizes: inside the buffer, across it, larger than it.
    std::vector<kByte> sent = RandomBytes(total), received(total);
    // Writing needs a thread of its own. If one thread wrote the whole megabyte before reading,
    // the echoed bytes would fill the buffers on the way back, the echo would stop receiving, and
    // both sides would block.
    std::thread writer([&] {
        // The first two pieces fill the 4096-byte buffer exactly, the third is as large as the
        // buffer, and 50000 is far beyond it.
        const size_t pieces[] = {1, 4095, 4096, 7, 50000, 3};
        size_t done = 0;
        for (size_t i = 0; done < total; ++i)
        {
            // Trims the last piece. One round is 58202 bytes, so 18 rounds leave 940; after the
            // piece of 1, the piece of 4095 is cut to 939.
            size_t count = std::min(pieces[i % kCountOf(pieces)], total - done);
            ASSERT_EQ(kStream_Write(client, sent.data() + done, count), kOK);
            done += count;
        }
        // Sends the tail that is still buffered; without it the reader would wait for bytes that
        // never leave the client.
        ASSERT_EQ(kStream_Flush(client), kOK);
    });
    // These sizes differ from the writer's, so reads don't line up with the writes that produced
    // the bytes.
    const size_t pieces[] = {3, 10000, 1, 4096, 65536};
    size_t done = 0;
    for (size_t i = 0; done < total; ++i)
    {
        size_t count = std::min(pieces[i % kCountOf(pieces)], total - done);
        ASSERT_EQ(kStream_Read(client, received.data() + done, count), kOK);
        done += count;
    }
    writer.join();
    echo.join();

    // A plain comparison, because EXPECT_EQ would try to print the vectors on failure.
    EXPECT_TRUE(sent == received);
    EXPECT_EQ(kStream_BytesRead(client), total);
    EXPECT_EQ(kStream_BytesWritten(client), total);
}

TEST_F(Connected, WaitCountsBytesAlreadyBuffered)
{
    Connect();
    std::vector<kByte> twoSets = {1, 1, 1, 1, 2, 2, 2, 2};
    ServerSends(twoSets);

    ASSERT_EQ(kTcpClient_Wait(client, 5000000), kOK);
    kByte first[4] = {};
    // Asks for half of what was sent, but the client takes in more than it hands out.
    ASSERT_EQ(kStream_Read(client, first, 4), kOK);
    ASSERT_EQ(first[0], 1);

    // The second set sits in the client's buffer; the socket itself has nothing more.
    EXPECT_EQ(kTcpClient_Wait(client, 0), kOK);
    // Once these four bytes are read, both buffer and socket are empty, and the next wait times
    // out.
    kByte second[4] = {};
    ASSERT_EQ(kStream_Read(client, second, 4), kOK);
    EXPECT_EQ(second[3], 2);
    EXPECT_EQ(kTcpClient_Wait(client, 0), kERROR_TIMEOUT);
}

TEST_F(Connected, PeerCloseFailsAPendingRead)
{
    Connect();
    kByte buffer[16];
    auto read = std::async(std::launch::async, [&] { return kStream_Read(client, buffer, sizeof(buffer)); });
    EXPECT_TRUE(StaysBlocked(read));

    // Two of the 16 bytes arrive before the close. A read delivers the full count or fails, so it
    // ends with an error and not with a short success.
    ServerSends({9, 9});
    close(server);
    server = -1;
    ASSERT_TRUE(Completes(read));
    EXPECT_EQ(read.get(), kERROR_NETWORK);

    EXPECT_EQ(kTcpClient_Wait(client, 0), kOK); // readable: the next read reports the close
    EXPECT_EQ(kStream_Read(client, buffer, 1), kERROR_NETWORK);
}

TEST_F(Connected, WriteToAClosedPeerFails)
{
    Connect();
    close(server);
    server = -1;

    // The first writes after the close may succeed, as they only hand bytes to the system; the
    // failure shows after the peer has answered with a reset. Hence up to 100 blocks of 64 KiB,
    // each flushed so that it really leaves the client.
    std::vector<kByte> block(64 * 1024, 7);
    kStatus status = kOK;
    for (int i = 0; i < 100 && kSuccess(status); ++i)
    {
        status = kStream_Write(client, block.data(), block.size());
        if (kSuccess(status))
            status = kStream_Flush(client);
    }
    EXPECT_EQ(status, kERROR_NETWORK);
}

TEST_F(Connected, FailedWriteKeepsTheBytesForTheNextFlush)
{
    Connect();
    ASSERT_EQ(kStream_Write(client, "abc", 3), kOK);
    // The fault strikes the flush and not the write before it, which only filled the buffer.
    ASSERT_EQ(BasisTest_InjectFault("kTcpClient_Write", 0, kERROR_NETWORK), kOK);

    EXPECT_EQ(kStream_Flush(client), kERROR_NETWORK);
    ASSERT_EQ(kStream_Write(client, "def", 3), kOK);
    ASSERT_EQ(kStream_Flush(client), kOK);
    // "abc" survives the failed flush and goes out ahead of "def", once and in order.
    EXPECT_EQ(ServerReceives(6), (std::vector<kByte>{'a', 'b', 'c', 'd', 'e', 'f'}));
}

TEST_F(Connected, NotConnectedRefusesEveryStep)
{
    kByte byte = 0;

    EXPECT_EQ(kStream_Read(client, &byte, 1), kERROR_STATE);
    EXPECT_EQ(kStream_Write(client, &byte, 1), kERROR_STATE);
    EXPECT_EQ(kStream_Flush(client), kERROR_STATE);
    EXPECT_EQ(kTcpClient_Wait(client, 0), kERROR_STATE);
    // There is no socket object to hand out until a connect succeeds.
    EXPECT_EQ(kTcpClient_Socket(client), kNULL);

    Connect();
    // A connected client must not drop its connection for a second connect.
    EXPECT_EQ(kTcpClient_Connect(client, kIpAddress_LoopbackV4(), listener.port, 0), kERROR_STATE);
    EXPECT_EQ(kTcpClient_SetReadBuffers(client, -1, 100), kERROR_STATE);
    EXPECT_EQ(kTcpClient_SetWriteBuffers(client, -1, 100), kERROR_STATE);
}

TEST_F(Connected, RefusedConnectionFailsWithNetwork)
{
    k32u closedPort = 0;
    {
        // Listens just long enough to learn a port number. At the end of the scope the port is
        // closed, so the connect is refused at once instead of timing out.
        Listener gone;
        closedPort = gone.port;
    }
    EXPECT_EQ(kTcpClient_Connect(client, kIpAddress_LoopbackV4(), closedPort, 5000000), kERROR_NETWORK);
    EXPECT_EQ(kTcpClient_Socket(client), kNULL);

    // The client can connect after a failure.
    Connect();
}

TEST_F(Connected, LoopbackSeamRefusesOtherDestinations)
{
    kIpAddress outside = {};
    ASSERT_EQ(kIpAddress_Parse(&outside, "192.0.2.1"), kOK);
    // This must hold before the connect below; otherwise the attempt would go out to a real
    // network.
    ASSERT_TRUE(BasisTest_LoopbackNetworkEnabled());

    EXPECT_EQ(kTcpClient_Connect(client, outside, 80, 5000000), kERROR_NETWORK);
    EXPECT_EQ(kTcpClient_Socket(client), kNULL);
}

TEST_F(ConnectedOnClock, ConnectTimesOutOnTheClock)
{
    // An unanswered connect is the only kind that blocks; an ordinary loopback connect ends before
    // the clock could matter.
    FullListener full;

    auto connect = std::async(std::launch::async, [&] {
        return kTcpClient_Connect(client, kIpAddress_LoopbackV4(), full.listener.port, 1000000);
    });
    ASSERT_TRUE(WaitForTimedWaiters(1));
    BasisTest_AdvanceClock(999999);
    EXPECT_TRUE(StaysBlocked(connect));
    BasisTest_AdvanceClock(1);
    ASSERT_TRUE(Completes(connect));
    EXPECT_EQ(connect.get(), kERROR_TIMEOUT);
    // The abandoned attempt leaves no socket behind, as after a refused connection.
    EXPECT_EQ(kTcpClient_Socket(client), kNULL);
}

TEST_F(ConnectedOnClock, HandlerIsAskedAfterEachSliceWithoutProgress)
{
    ASSERT_EQ(kTcpClient_SetCancelHandler(client, CountingHandler, this), kOK);
    Connect();
    // Set after Connect and before the read starts, so that the refusal falls on the third query
    // of the read.
    abortAt = 3;

    // A read without time-out: the waiter seen is its first slice.
    kByte byte = 0;
    auto read = std::async(std::launch::async, [&] { return kStream_Read(client, &byte, 1); });
    ASSERT_TRUE(WaitForTimedWaiters(1));
    BasisTest_AdvanceClock(kTCP_CLIENT_CANCEL_QUERY_INTERVAL - 1);
    // One microsecond short of the interval the handler hasn't been asked; the next advance
    // completes the slice and brings the first call.
    EXPECT_TRUE(HandlerCalled(0));
    BasisTest_AdvanceClock(1);
    EXPECT_TRUE(HandlerCalled(1));
    BasisTest_AdvanceClock(kTCP_CLIENT_CANCEL_QUERY_INTERVAL);
    EXPECT_TRUE(HandlerCalled(2));
    EXPECT_TRUE(StaysBlocked(read));

    // Ends the third slice: the third call reaches `abortAt`, and its kERROR_ABORT becomes the
    // status of the read.
    BasisTest_AdvanceClock(kTCP_CLIENT_CANCEL_QUERY_INTERVAL);
    ASSERT_TRUE(Completes(read));
    EXPECT_EQ(read.get(), kERROR_ABORT);
    EXPECT_EQ(handlerCalls, 3);
}

TEST_F(ConnectedOnClock, StepsThatEndWithinTheirFirstSliceNeverAskTheHandler)
{
    ASSERT_EQ(kTcpClient_SetCancelHandler(client, CountingHandler, this), kOK);
    // From here any query would end its step with kERROR_ABORT, so a step that succeeds or times
    // out wasn't cancelled.
    abortNow = true;
    Connect(); // connects at once on loopback

    // A wait whose time-out ends the first slice.
    auto wait = std::async(std::launch::async,
                           [&] { return kTcpClient_Wait(client, kTCP_CLIENT_CANCEL_QUERY_INTERVAL); });
    ASSERT_TRUE(WaitForTimedWaiters(2));
    BasisTest_AdvanceClock(kTCP_CLIENT_CANCEL_QUERY_INTERVAL);
    ASSERT_TRUE(Completes(wait));
    // When time-out and slice end together, the time-out wins and the handler isn't asked.
    EXPECT_EQ(wait.get(), kERROR_TIMEOUT);

    // A read whose bytes come within the first slice.
    kByte byte = 0;
    auto read = std::async(std::launch::async, [&] { return kStream_Read(client, &byte, 1); });
    ASSERT_TRUE(WaitForTimedWaiters(1));
    // Stops one microsecond before the slice ends, so that the arriving byte and not the clock
    // finishes the read.
    BasisTest_AdvanceClock(kTCP_CLIENT_CANCEL_QUERY_INTERVAL - 1);
    ServerSends({42});
    ASSERT_TRUE(Completes(read));
    EXPECT_EQ(read.get(), kOK);
    EXPECT_EQ(byte, 42);

    ASSERT_EQ(kStream_Write(client, "x", 1), kOK);
    ASSERT_EQ(kStream_Flush(client), kOK);
    EXPECT_EQ(handlerCalls, 0);
}

TEST_F(ConnectedOnClock, ReadAndWriteTimeOutsEndBlockedSteps)
{
    ASSERT_EQ(kTcpClient_SetReadTimeout(client, 2000000), kOK);
    ASSERT_EQ(kTcpClient_SetWriteTimeout(client, 2000000), kOK);
    // Small buffers make the large write below block sooner.
    ASSERT_EQ(kTcpClient_SetWriteBuffers(client, 4096, 4096), kOK);
    Connect();

    kByte byte = 0;
    auto read = std::async(std::launch::async, [&] { return kStream_Read(client, &byte, 1); });
    ASSERT_TRUE(WaitForTimedWaiters(1));
    BasisTest_AdvanceClock(1999999);
    EXPECT_TRUE(StaysBlocked(read));
    BasisTest_AdvanceClock(1);
    // The read ends at exactly 2000000. The connection stays usable, as the write below runs on
    // the same client.
    ASSERT_TRUE(Completes(read));
    EXPECT_EQ(read.get(), kERROR_TIMEOUT);

    // The server reads nothing, so a large write fills every buffer on the way and blocks.
    std::vector<kByte> block(32 << 20, 1);
    auto write = std::async(std::launch::async, [&] { return kStream_Write(client, block.data(), block.size()); });
    ASSERT_TRUE(WaitForTimedWaiters(1));
    BasisTest_AdvanceClock(2000000);
    ASSERT_TRUE(Completes(write));
    EXPECT_EQ(write.get(), kERROR_TIMEOUT);
}
