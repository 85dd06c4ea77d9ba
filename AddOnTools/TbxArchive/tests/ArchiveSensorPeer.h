// The sensor side of the archive tool's tests: an emulated sensor at 127.0.0.1 on the ports the tool uses by
// default, answered for by a discovery responder on a loopback address of the test's own (the broadcast
// redirect points there), and the platform's manual clock, which a thread moves on in real time while the
// bridge's sensor service connects (its discovery waits on that clock) and which stands still otherwise.
// The fixed ports are the test's own when it first enters a network namespace of its own (as root); else
// the ports 3190 and up of the machine must be free (CTest lock "accel-ports").
#ifndef ARCHIVE_TEST_SENSOR_PEER_H
#define ARCHIVE_TEST_SENSOR_PEER_H

#include <BasisTest/kTestClock.h>
#include <BasisTest/kTestNetwork.h>
#include <SensorEmulator/DiscoveryResponder.h>
#include <SensorEmulator/EmulatedSensor.h>

#include <gtest/gtest.h>

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <chrono>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace ArchiveTest
{
using namespace std::chrono_literals;
using SensorEmulator::EmulatedSensor;
namespace Command = SensorEmulator::Command;

// Waits in real time until the condition holds.
template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds limit = 30s)
{
    for (auto deadline = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < deadline;)
    {
        if (condition())
            return true;
        std::this_thread::sleep_for(2ms);
    }
    return condition();
}

// Moves the process into a network namespace of its own with its loopback up, so that the fixed ports are
// the test's alone; false (nothing changed) where that is not permitted. Threads and child processes made
// afterwards live there; call it before any of them starts.
inline bool EnterNetworkOfOwn()
{
    if (unshare(CLONE_NEWNET) != 0)
        return false;
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    ifreq request = {};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = fd >= 0 && ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP;
    up = up && ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    if (fd >= 0)
        close(fd);
    return up;
}

// The manual clock moved on by the real time that passes while it runs.
class RunningClock
{
public:
    ~RunningClock() { Hold(); }

    void Run()
    {
        if (thread.joinable())
            return;
        running = true;
        thread = std::thread([this] {
            auto last = std::chrono::steady_clock::now();
            while (running)
            {
                std::this_thread::sleep_for(1ms);
                auto now = std::chrono::steady_clock::now();
                BasisTest_AdvanceClock((k64u)std::chrono::duration_cast<std::chrono::microseconds>(now - last).count());
                last = now;
            }
        });
    }

    void Hold()
    {
        running = false;
        if (thread.joinable())
            thread.join();
    }

private:
    std::atomic<bool> running{false};
    std::thread thread;
};

class ArchiveSensorPeer
{
public:
    static constexpr uint32_t deviceId = 52042;

    // Throws std::system_error when the default ports or every candidate address are taken.
    ArchiveSensorPeer()
    {
        responder = SensorEmulator::DiscoveryResponder::StartOnFreeAddress("127.6.0.", 1,
                                                                          SensorEmulator::Discovery::DefaultPort);
        if (!responder)
            throw std::system_error(std::make_error_code(std::errc::address_in_use), "no loopback address for discovery");
        address = responder->Address();
        responder->ReplyTo("127.255.255.255");
        kIpAddress redirect = {};
        kIpAddress_Parse(&redirect, address.c_str());
        BasisTest_SetBroadcastRedirect(redirect);

        SensorEmulator::EmulatedSensorOptions options;
        options.ports = SensorEmulator::DefaultPorts;
        main = Add(options, deviceId, {127, 0, 0, 1});
    }

    // The sensor at 127.0.0.1 on the default ports.
    EmulatedSensor& Main() { return *main; }

    // Another sensor, on the responder's address with ports of its own.
    EmulatedSensor& AddOther(uint32_t otherId)
    {
        SensorEmulator::EmulatedSensorOptions options;
        options.address = address;
        kIpAddress ip = {};
        kIpAddress_Parse(&ip, address.c_str());
        return *Add(options, otherId, {ip.address[0], ip.address[1], ip.address[2], ip.address[3]});
    }

    const std::string& Address() const { return address; }

    // How many control requests of the command named the file.
    static size_t FileRequests(EmulatedSensor& sensor, uint16_t command, const std::string& file)
    {
        size_t count = 0;
        for (const SensorEmulator::CapturedRequest& request : sensor.Control().Requests(command))
            count += FileOf(request) == file;
        return count;
    }

    // The file name a file command carries in its first 64 bytes.
    static std::string FileOf(const SensorEmulator::CapturedRequest& request)
    {
        if (request.arguments.size() < 64)
            return "";
        return std::string(request.arguments.begin(), request.arguments.begin() + 64).c_str();
    }

    // The sensor's connect is over once the live job it reads last has been asked for.
    static bool WaitForConnect(EmulatedSensor& sensor, size_t jobReadsBefore = 0)
    {
        return WaitFor([&] { return FileRequests(sensor, Command::ReadFile, "_live.job") > jobReadsBefore; });
    }

private:
    EmulatedSensor* Add(const SensorEmulator::EmulatedSensorOptions& options, uint32_t id, SensorEmulator::Ipv4 ip)
    {
        auto& sensor = sensors.emplace_back(std::make_unique<EmulatedSensor>(options));
        sensor->Model().Update([&](SensorEmulator::SensorState& state) {
            state.deviceId = id;
            state.network.address = ip;
        });
        sensor->Start();
        responder->AddSensor(sensor->SharedModel());
        return sensor.get();
    }

    std::string address;
    std::unique_ptr<SensorEmulator::DiscoveryResponder> responder;
    std::vector<std::unique_ptr<EmulatedSensor>> sensors;
    EmulatedSensor* main = nullptr;
};
} // namespace ArchiveTest

#endif
