// The stream receiver end to end on loopback: a writer thread sends one pre-built set over and over,
// and a receiver with 64 KiB socket and client buffers reads and destroys each set in its handler;
// beside it, a plain recv loop into a preallocated buffer on a socket with the same receive buffer.
// Sets: a 2000 x 2000 uniform surface (8 MB; compare the byte rates) and a 1 x 2048 uniform profile
// (sets per second).
#include "RoReceiverTestAssembly.h"

#include <RoRer/Internal/RoReceiver.h>
#include <SensorEmulator/Rovdat.h>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <semaphore>
#include <thread>

namespace
{
namespace Rovdat = SensorEmulator::Rovdat;

// Used for both of the receiver's buffers and for SO_RCVBUF of the raw socket, so that the two
// sides stay comparable.
constexpr int bufferSize = 65536;

void Require(bool condition)
{
    if (!condition)
        abort();
}

const SensorEmulator::Bytes& SurfaceSet()
{
    // Encoded once, on first use. Being static it also outlives every Writer, which keeps only a
    // reference to it.
    static const SensorEmulator::Bytes bytes = [] {
        std::vector<int16_t> heights(2000 * 2000);
        // The cast wraps: 32767 is followed by -32768. Only the amount of data matters here,
        // 4,000,000 heights of two bytes.
        for (size_t i = 0; i < heights.size(); ++i)
            heights[i] = static_cast<int16_t>(i);
        Rovdat::SurfaceInfo info;
        std::vector<Rovdat::Message> messages{Rovdat::UniformSurface(info, 2000, 2000, heights)};
        return Rovdat::EncodeSet(messages).bytes;
    }();
    return bytes;
}

const SensorEmulator::Bytes& ProfileSet()
{
    static const SensorEmulator::Bytes bytes = [] {
        std::vector<int16_t> heights(2048, 17);
        Rovdat::ProfileInfo info;
        std::vector<Rovdat::Message> messages{Rovdat::UniformProfile(info, 1, 2048, heights)};
        return Rovdat::EncodeSet(messages).bytes;
    }();
    return bytes;
}

// A loopback listener whose one connection is fed the same set until the writer stops.
class Writer
{
public:
    // The port is left at 0, so the system picks a free one and getsockname reads it back. The
    // socket is already listening when the constructor returns, so a client may connect before the
    // thread has reached accept.
    explicit Writer(const SensorEmulator::Bytes& set) : set(set)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        Require(bind(listener, reinterpret_cast<sockaddr*>(&address), length) == 0);
        Require(listen(listener, 1) == 0);
        Require(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0);
        port = ntohs(address.sin_port);
        thread = std::thread([this] { Feed(); });
    }

    ~Writer()
    {
        // The flag must be set before the connection is read. If Feed has accepted but not yet
        // stored its descriptor, the load gives -1 and nothing is shut down, but Feed then finds
        // stop set and leaves its loop.
        stop = true;
        // Wakes the thread if it is still waiting in accept because no client ever came.
        shutdown(listener, SHUT_RDWR);
        int fd = connection.load();
        // Wakes a send that is blocked because the client has stopped reading.
        if (fd >= 0)
            shutdown(fd, SHUT_RDWR);
        thread.join();
        // Closed only after the join, so the thread cannot be using the descriptor any more.
        close(listener);
    }

    uint16_t port = 0;

private:
    void Feed()
    {
        int fd = accept(listener, nullptr, nullptr);
        if (fd < 0)
            return;
        // Published so that the destructor can interrupt a blocked send.
        connection = fd;
        while (!stop)
        {
            // A send may take only part of the set, so the offset advances by what was accepted.
            // Sets follow each other with no gap, and stop is checked between sends so that a
            // large set does not delay the shutdown.
            for (size_t sent = 0; sent < set.size() && !stop;)
            {
                // With MSG_NOSIGNAL a client that has closed its end makes send fail, which ends
                // the loop; otherwise SIGPIPE would kill the process.
                ssize_t n = send(fd, set.data() + sent, set.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                {
                    stop = true;
                    break;
                }
                sent += static_cast<size_t>(n);
            }
        }
        close(fd);
    }

    const SensorEmulator::Bytes& set;
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    std::atomic<int> connection{-1};
    std::atomic<bool> stop{false};
    std::thread thread;
};

// Links the receiver's handler to the benchmark loop: the handler releases one permit per set, and
// each iteration takes one.
struct Counter
{
    std::counting_semaphore<> sets{0};

    static kStatus OnMessage(kPointer context, RoReceiver, kSerializer reader)
    {
        kObject set = kNULL;
        kCheck(kSerializer_ReadObject(reader, &set, kNULL));
        // The set is disposed of before the permit is released, so a counted set has been both
        // read and freed.
        kObject_Dispose(set);
        static_cast<Counter*>(context)->sets.release();
        return kOK;
    }
};

void Receive(benchmark::State& state, const SensorEmulator::Bytes& set)
{
    kAssembly assembly = kNULL;
    RoReceiver receiver = kNULL;
    Counter counter;
    Writer writer(set);

    Require(kSuccess(RoReceiverTestAssembly::Construct(&assembly)));
    Require(kSuccess(RoReceiver_Construct(&receiver, kNULL)));
    Require(kSuccess(RoReceiver_SetBuffers(receiver, bufferSize, bufferSize)));
    // The buffers and the handler are in place before opening, because the writer starts sending
    // as soon as it accepts the connection.
    Require(kSuccess(RoReceiver_SetMessageHandler(receiver, Counter::OnMessage, &counter)));
    Require(kSuccess(RoReceiver_Open(receiver, kIpAddress_LoopbackV4(), writer.port)));

    // One iteration is one handled set. The semaphore keeps count when the handler runs ahead, so
    // no set is lost between two acquires.
    for (auto _ : state)
        counter.sets.acquire();

    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * set.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    // The receiver holds a pointer to counter, so it is destroyed here, before the locals go out
    // of scope.
    kObject_Destroy(receiver);
    kObject_Destroy(assembly);
}

// The anchor: the same bytes received with recv into a buffer of one set.
void RawReceive(benchmark::State& state, const SensorEmulator::Bytes& set)
{
    Writer writer(set);
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // Set before connect, because TCP settles its window scaling during the handshake.
    Require(setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bufferSize, sizeof bufferSize) == 0);
    int noDelay = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(writer.port);
    Require(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
    std::vector<uint8_t> buffer(set.size());

    // recv may return any part of a set, so each iteration loops until the buffer is full. As the
    // stream repeats sets of this one size, every iteration starts on a set boundary without
    // reading any header.
    for (auto _ : state)
        for (size_t received = 0; received < buffer.size();)
        {
            ssize_t n = recv(fd, buffer.data() + received, buffer.size() - received, 0);
            Require(n > 0);
            received += static_cast<size_t>(n);
        }

    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * set.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    close(fd);
}

void ReceiverSurface(benchmark::State& state)
{
    Receive(state, SurfaceSet());
}

void RawSurface(benchmark::State& state)
{
    RawReceive(state, SurfaceSet());
}

void ReceiverProfile(benchmark::State& state)
{
    Receive(state, ProfileSet());
}

void RawProfile(benchmark::State& state)
{
    RawReceive(state, ProfileSet());
}
} // namespace

// Real time is used because the benchmark thread mostly waits for data: its own CPU time would
// leave out the waiting and the work of other threads, and overstate the rates.
BENCHMARK(ReceiverSurface)->UseRealTime();
BENCHMARK(RawSurface)->UseRealTime();
BENCHMARK(ReceiverProfile)->UseRealTime();
BENCHMARK(RawProfile)->UseRealTime();

BENCHMARK_MAIN();
