// A data or health stream: every published set goes to every connected client, in the order published,
// as whole writes, one byte per write, or cut at every item and block boundary. A producer called at a
// fixed period publishes generated sets.
#pragma once

#include <SensorEmulator/Faults.h>
#include <SensorEmulator/Rovdat.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace SensorEmulator
{
class TcpServer;
namespace Net
{
class StopSignal;
}

enum class Delivery
{
    Whole,   // one write per set
    Trickle, // one write per byte
    Split,   // one write per piece between the set's cuts
};

class StreamServer
{
public:
    // Sets queued for a client that does not read beyond this count are dropped.
    static constexpr size_t MaxQueuedSets = 1024;

    using Producer = std::function<std::optional<Rovdat::EncodedSet>()>;

    explicit StreamServer(std::string address = "127.0.0.1", uint16_t port = 0);
    ~StreamServer();

    // Called every period from Start to Stop; a set it returns is published. Set it before Start.
    void SetProducer(Producer producer, std::chrono::microseconds period);

    void Start();
    void Stop();
    uint16_t Port() const;

    void Publish(const Rovdat::EncodedSet& set);
    void SetDelivery(Delivery delivery, std::chrono::microseconds gap = std::chrono::milliseconds(1));
    void InjectFault(const Fault& fault);

    size_t Clients() const;
    bool WaitForClients(size_t count, std::chrono::milliseconds timeout) const;
    uint64_t Accepted() const;
    uint64_t SetsDelivered() const; // sets written whole to some client
    bool WaitForSetsDelivered(uint64_t count, std::chrono::milliseconds timeout) const;
    void DropConnections();

private:
    struct Outgoing
    {
        Rovdat::EncodedSet set;
        std::optional<Fault> fault;
    };
    struct Client;

    void Serve(int fd, uint64_t connection, const Net::StopSignal& stop);
    bool Send(int fd, const Outgoing& outgoing, const Net::StopSignal& stop);
    void Produce(const Net::StopSignal& stop);

    std::unique_ptr<TcpServer> server;
    FaultBook faults;
    Producer producer;
    std::chrono::microseconds period{0};
    std::unique_ptr<Net::StopSignal> producerStop;
    std::thread producerThread;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::map<uint64_t, std::shared_ptr<Client>> clients;
    Delivery delivery = Delivery::Whole;
    std::chrono::microseconds gap{1000};
    uint64_t delivered = 0;
    bool stopping = false;
};
} // namespace SensorEmulator
