/*
 * Streams encoded sets to the connected TCP clients. Publish copies a set, with the next pending
 * fault if there is one, into each client's queue and raises that client's wake signal; the
 * connection's thread, running Serve, takes sets off the queue and Send writes them whole, at the
 * set's cuts or byte by byte. An optional producer thread calls Publish periodically and has to be
 * set before Start. One mutex guards the client map, queues, delivery settings and delivered
 * count, and it is not held while a set is written to a socket.
 */
#include <SensorEmulator/StreamServer.h>

#include "Net.h"
#include "TcpServer.h"

#include <algorithm>
#include <deque>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>

namespace SensorEmulator
{
namespace
{
constexpr uint16_t UnknownMessageId = 13;
constexpr uint32_t UndersizedItem = 5;
constexpr uint32_t DefaultGarbage = 64;

// Lists the kinds Send and Distort act on, so another kind throws in the caller of InjectFault
// instead of passing through Send without effect.
void CheckSupported(FaultKind kind)
{
    switch (kind)
    {
    case FaultKind::Delay:
    case FaultKind::NoReply:
    case FaultKind::WrongId:
    case FaultKind::Truncated:
    case FaultKind::ShortItemSize:
    case FaultKind::Garbage:
    case FaultKind::CloseMidway:
        return;
    default:
        throw std::invalid_argument("fault kind not supported on a stream");
    }
}

// Zero counts as not given, so a fault can't ask for an explicit zero.
uint32_t Or(uint32_t value, uint32_t fallback)
{
    return value != 0 ? value : fallback;
}

// Writes little-endian and drops what would fall past the end, so the size stays the same: 0x0102
// with width 2 is stored as 02 01.
void Patch(Bytes& bytes, size_t at, uint64_t value, size_t width)
{
    for (size_t i = 0; i < width && at + i < bytes.size(); ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Applies a fault that changes the set's bytes, keeping the cuts within them.
void Distort(Rovdat::EncodedSet& set, const Fault& fault)
{
    // Without an item there is no header to change, and the set goes out as it is.
    if (set.itemStarts.empty())
        return;
    Bytes& bytes = set.bytes;
    size_t first = set.itemStarts.front();
    if (fault.kind == FaultKind::WrongId)
    {
        // The control field follows the 4-byte size. Its top bit is kept and the other 15 are
        // replaced: 0x8005 with the default id 13 becomes 0x800D.
        uint16_t control = static_cast<uint16_t>(LoadLittleEndian(&bytes[first + 4], 2));
        Patch(bytes, first + 4, (control & 0x8000) | (Or(fault.value, UnknownMessageId) & 0x7FFF), 2);
    }
    else if (fault.kind == FaultKind::ShortItemSize)
    {
        // Only the stated size changes, not the item's bytes. The default of 5 is less than the 6
        // bytes that size and control take.
        Patch(bytes, first, Or(fault.value, UndersizedItem), 4);
    }
    else if (fault.kind == FaultKind::Truncated)
    {
        size_t last = set.itemStarts.back();
        // The cut comes out of the last item's body, behind its 6 header bytes. A 20-byte item
        // with a fault value of 50 loses 14 bytes and keeps 6.
        size_t body = bytes.size() - last - 6;
        size_t cut = std::min<size_t>(Or(fault.value, 1), body);
        bytes.resize(bytes.size() - cut);
        // The size is rewritten to match what is left, so a reader still finds the start of the
        // next set.
        Patch(bytes, last, bytes.size() - last, 4);
        // Send slices the bytes at these cuts, and one beyond the new end would reach outside
        // them.
        std::erase_if(set.cuts, [&](size_t at) { return at >= bytes.size(); });
    }
}
} // namespace

// State of one connection, shared by the clients map and its Serve thread. The queue is used under
// the server's mutex; wake tells the thread's poll that something was queued.
struct StreamServer::Client
{
    std::deque<Outgoing> queue;
    Net::StopSignal wake;
};

StreamServer::StreamServer(std::string address, uint16_t port)
{
    server = std::make_unique<TcpServer>(std::move(address), port,
                                         [this](int fd, uint64_t connection, const Net::StopSignal& stop) {
                                             Serve(fd, connection, stop);
                                         });
}

StreamServer::~StreamServer()
{
    // The connection and producer threads call into this object, so they have to end before its
    // members are destroyed.
    Stop();
}

void StreamServer::SetProducer(Producer produce, std::chrono::microseconds every)
{
    if (every.count() <= 0)
        throw std::invalid_argument("producer period must be positive");
    // Produce reads producer and period without a lock, so neither may change while its thread
    // runs.
    if (producerThread.joinable())
        throw std::logic_error("producer set while the stream runs");
    producer = std::move(produce);
    period = every;
}

void StreamServer::Start()
{
    {
        std::lock_guard lock(mutex);
        // Cleared before the server accepts; after an earlier Stop, Serve would otherwise turn new
        // connections away.
        stopping = false;
    }
    server->Start();
    if (producer && !producerThread.joinable())
    {
        producerStop = std::make_unique<Net::StopSignal>();
        producerThread = std::thread(&StreamServer::Produce, this, std::cref(*producerStop));
    }
}

void StreamServer::Stop()
{
    if (producerThread.joinable())
    {
        producerStop->Raise();
        producerThread.join();
    }
    // The stop signal wakes every client thread; the flag keeps a connection accepted meanwhile out.
    server->Stop([this] {
        std::lock_guard lock(mutex);
        stopping = true;
    });
}

uint16_t StreamServer::Port() const
{
    return server->Port();
}

void StreamServer::Publish(const Rovdat::EncodedSet& set)
{
    std::lock_guard lock(mutex);
    if (clients.empty())
        return; // nobody receives it, and a fault waits for a set that someone does
    std::optional<Fault> fault = faults.Take(0);
    for (auto& [connection, client] : clients)
    {
        // A client that reads too slowly misses new sets once MaxQueuedSets are waiting, which
        // bounds its queue and spares the others the wait.
        if (client->queue.size() >= MaxQueuedSets)
            continue;
        client->queue.push_back({set, fault});
        client->wake.Raise();
    }
}

void StreamServer::SetDelivery(Delivery mode, std::chrono::microseconds pause)
{
    std::lock_guard lock(mutex);
    delivery = mode;
    gap = pause;
}

void StreamServer::InjectFault(const Fault& fault)
{
    CheckSupported(fault.kind);
    faults.Add(0, fault);
}

size_t StreamServer::Clients() const
{
    std::lock_guard lock(mutex);
    return clients.size();
}

bool StreamServer::WaitForClients(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex);
    // Serve notifies when a client is added or removed, and the count is checked again each time.
    return changed.wait_for(lock, timeout, [&] { return clients.size() >= count; });
}

uint64_t StreamServer::Accepted() const
{
    return server->Accepted();
}

uint64_t StreamServer::SetsDelivered() const
{
    std::lock_guard lock(mutex);
    return delivered;
}

bool StreamServer::WaitForSetsDelivered(uint64_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex);
    // The count is compared with the running total, not with the sets sent since this call.
    return changed.wait_for(lock, timeout, [&] { return delivered >= count; });
}

void StreamServer::DropConnections()
{
    server->DropConnections();
}

void StreamServer::Serve(int fd, uint64_t connection, const Net::StopSignal& stop)
{
    auto client = std::make_shared<Client>();
    {
        std::lock_guard lock(mutex);
        if (stopping)
            return;
        clients[connection] = client;
    }
    changed.notify_all();

    for (bool open = true; open;)
    {
        // Wait for a set to send, the peer's end of the connection, or the stop.
        pollfd entries[3] = {{stop.Fd(), POLLIN, 0}, {client->wake.Fd(), POLLIN, 0}, {fd, POLLIN, 0}};
        // After an interrupted poll no entry has events, so the loop comes round and polls again.
        if (poll(entries, 3, -1) < 0 && errno != EINTR)
            break;
        if (entries[0].revents != 0)
            break;
        if (entries[2].revents != 0)
        {
            // Whatever the client sends is read and dropped, since unread bytes would make every
            // poll return at once. Receiving 0 means the peer closed its side.
            uint8_t ignored[256];
            ssize_t received = recv(fd, ignored, sizeof ignored, MSG_DONTWAIT);
            if (received == 0 || (received < 0 && errno != EAGAIN && errno != EINTR))
                break;
        }
        if (entries[1].revents == 0)
            continue;
        // Cleared before the queue is drained: a set queued meanwhile raises the signal again,
        // which costs at most an empty pass. Clearing afterwards could lose that wake and leave
        // the set waiting.
        client->wake.Clear();
        for (;;)
        {
            Outgoing next;
            {
                std::lock_guard lock(mutex);
                if (client->queue.empty())
                    break;
                // Taken out under the lock but sent without it, so a slow peer doesn't hold up
                // Publish.
                next = std::move(client->queue.front());
                client->queue.pop_front();
            }
            if (!Send(fd, next, stop))
            {
                open = false;
                break;
            }
        }
    }

    {
        std::lock_guard lock(mutex);
        clients.erase(connection);
    }
    changed.notify_all();
}

bool StreamServer::Send(int fd, const Outgoing& outgoing, const Net::StopSignal& stop)
{
    // A copy of its own, because Distort edits the bytes and cuts.
    Rovdat::EncodedSet set = outgoing.set;
    if (const std::optional<Fault>& fault = outgoing.fault)
    {
        switch (fault->kind)
        {
        case FaultKind::Delay:
            // After the delay the set is sent normally; a stop during the sleep ends the
            // connection instead.
            if (!Net::SleepFor(fault->delay, stop))
                return false;
            break;
        case FaultKind::NoReply:
            // True without sending skips this set and keeps the connection open.
            return true;
        case FaultKind::Garbage:
        {
            Bytes garbage(Or(fault->value, DefaultGarbage));
            FillGarbage(garbage.data(), garbage.size(), 0);
            return Net::SendAll(fd, garbage, stop);
        }
        case FaultKind::CloseMidway:
        {
            // At least one byte is held back, so the set stays incomplete. Of 100 bytes, no value
            // sends 50 and a value of 500 sends 99.
            size_t keep = std::min<size_t>(Or(fault->value, static_cast<uint32_t>(set.bytes.size() / 2)),
                                           set.bytes.empty() ? 0 : set.bytes.size() - 1);
            Net::SendAll(fd, std::span<const uint8_t>(set.bytes).first(keep), stop);
            return false;
        }
        default:
            Distort(set, *fault);
        }
    }

    Delivery mode;
    std::chrono::microseconds pause;
    {
        // Mode and pause are read as a pair, once per set, so a SetDelivery call takes effect from
        // the next set and not in the middle of one.
        std::lock_guard lock(mutex);
        mode = delivery;
        pause = gap;
    }
    std::vector<size_t> cuts;
    if (mode == Delivery::Trickle)
        for (size_t at = 1; at < set.bytes.size(); ++at)
            cuts.push_back(at);
    else if (mode == Delivery::Split)
        cuts = set.cuts;
    // The end is the last cut in every mode. With cuts 10 and 25 in a 40-byte set, Split sends
    // pieces of 10, 15 and 15 bytes. The cuts have to ascend.
    cuts.push_back(set.bytes.size());

    std::span<const uint8_t> bytes(set.bytes);
    size_t from = 0;
    for (size_t to : cuts)
    {
        // The pause falls between pieces, not before the first.
        if (from != 0 && !Net::SleepFor(pause, stop))
            return false;
        if (!Net::SendAll(fd, bytes.subspan(from, to - from), stop))
            return false;
        from = to;
    }
    {
        std::lock_guard lock(mutex);
        // Counts sets per client, so one set sent to two clients adds 2. Skipped, garbage and
        // broken-off sends return earlier and don't count.
        ++delivered;
    }
    changed.notify_all();
    return true;
}

void StreamServer::Produce(const Net::StopSignal& stop)
{
    auto next = std::chrono::steady_clock::now() + period;
    for (;;)
    {
        auto now = std::chrono::steady_clock::now();
        if (next > now && !Net::SleepFor(std::chrono::duration_cast<std::chrono::microseconds>(next - now), stop))
            return;
        // When the next set is already due there was no sleep to notice the stop, so it is checked
        // here too.
        if (stop.Raised())
            return;
        if (std::optional<Rovdat::EncodedSet> set = producer())
            Publish(*set);
        next += period;
        now = std::chrono::steady_clock::now();
        // With a period of 100 ms, a set due at 500 and finished at 750 moves next to 600, which
        // is past, so the following one is due at 850.
        if (next < now) // a slow producer does not catch up in a burst
            next = now + period;
    }
}
} // namespace SensorEmulator
