// The discovery service of one or more sensors on UDP: get address, set address, set-address test and
// extended information. Replies go to the requester's end point from the responder's own port.
#pragma once

#include <SensorEmulator/Faults.h>
#include <SensorEmulator/SensorModel.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace SensorEmulator
{
namespace Net
{
class StopSignal;
class Fd;
} // namespace Net

namespace Discovery
{
inline constexpr uint16_t DefaultPort = 3220;
inline constexpr uint64_t Signature = 0x5044554C564E; // "NVLUDP" in the low six bytes
inline constexpr uint64_t ReplyOffset = 0x1000;       // reply id = request id + this
inline constexpr uint16_t ExtendedFormat = 65;

namespace Request
{
inline constexpr uint64_t GetAddress = 1;
inline constexpr uint64_t SetAddress = 2;
inline constexpr uint64_t GetExtendedInfo = 5;
inline constexpr uint64_t SetAddressTest = 0xE00;
} // namespace Request
} // namespace Discovery

struct CapturedDatagram
{
    Ipv4 source{};
    uint16_t sourcePort = 0;
    Bytes bytes;
};

class DiscoveryResponder
{
public:
    explicit DiscoveryResponder(std::string address = "127.0.0.1", uint16_t port = 0);
    ~DiscoveryResponder();

    // Sensors answer in the order added; a request for device 0 is answered by each.
    void AddSensor(std::shared_ptr<SensorModel> sensor);

    // A responder started on the first address `prefix` + n (n from `firstHost` to 254) where the port is
    // free; null when it is taken on every one.
    static std::unique_ptr<DiscoveryResponder> StartOnFreeAddress(const std::string& prefix, int firstHost,
                                                                  uint16_t port);

    void Start();
    void Stop();
    uint16_t Port() const { return port; }
    const std::string& Address() const { return address; }

    void InjectFault(uint64_t requestId, const Fault& fault);

    // Replies go to this address on the requester's port, as from a sensor that answers by broadcast
    // ("127.255.255.255" on loopback, a subnet's broadcast address in a test network); empty (the
    // default): to the requester's own address.
    void ReplyTo(const std::string& broadcastAddress);

    std::vector<CapturedDatagram> Requests() const;
    bool WaitForRequests(size_t count, std::chrono::milliseconds timeout) const;
    uint64_t RepliesSent() const;

private:
    void Run(const Net::StopSignal& stop);
    void Handle(const CapturedDatagram& request, const Net::StopSignal& stop);
    void Send(int from, const Bytes& reply, const CapturedDatagram& to);

    std::string address;
    uint16_t port;
    std::unique_ptr<Net::Fd> socket;
    std::unique_ptr<Net::StopSignal> stop;
    std::thread thread;
    FaultBook faults;
    std::string replyAddress; // guarded by mutex

    mutable std::mutex mutex;
    mutable std::condition_variable received;
    std::vector<std::shared_ptr<SensorModel>> sensors;
    std::vector<CapturedDatagram> requests;
    uint64_t replies = 0;
};
} // namespace SensorEmulator
