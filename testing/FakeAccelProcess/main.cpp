// A stand-in for the acceleration process "RoZProcess", for tests of the accelerator manager. Started
// with the process's nine arguments (device id, control, upgrade, health, private data, public data and
// web port, platform address, logging flag), it
//   - writes the arguments, one per line, to the file named by RO_FAKE_PROCESS_RECORD (when set);
//   - answers as the sensor (control, upgrade, health and public data port) through the emulator;
//   - sends the events of RO_FAKE_PROCESS_EVENTS (codes separated by commas, "0x1002,0x1003" by default)
//     as 8-byte datagrams to 127.0.0.1:3000, from one socket, in order;
//   - ends with exit code 0 when a "Terminate" datagram reaches that socket.
// RO_FAKE_PROCESS_MODE changes that: "exit" ends at once (exit code 3), "ignore-terminate" keeps running
// after "Terminate", "silent" never reports (and so can only be killed).
#include <SensorEmulator/EmulatedSensor.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int argumentCount = 9;
constexpr uint16_t managerPort = 3000;
constexpr uint16_t terminateEvent = 0x1001;

std::string Setting(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value ? value : fallback;
}

uint16_t Port(const char* text)
{
    return static_cast<uint16_t>(std::strtoul(text, nullptr, 10));
}

void Record(int argc, char** argv)
{
    std::string file = Setting("RO_FAKE_PROCESS_RECORD", "");
    if (file.empty())
        return;
    // Written aside and renamed, so a reader never sees half the arguments.
    std::string partial = file + ".partial";
    {
        std::ofstream out(partial);
        for (int i = 1; i < argc; ++i)
            out << argv[i] << '\n';
    }
    std::rename(partial.c_str(), file.c_str());
}

std::vector<uint16_t> Events()
{
    std::vector<uint16_t> events;
    std::stringstream list(Setting("RO_FAKE_PROCESS_EVENTS", "0x1002,0x1003"));
    for (std::string code; std::getline(list, code, ',');)
        events.push_back(static_cast<uint16_t>(std::strtoul(code.c_str(), nullptr, 0)));
    return events;
}

sockaddr_in Loopback(uint16_t port)
{
    sockaddr_in endpoint{};
    endpoint.sin_family = AF_INET;
    endpoint.sin_port = htons(port);
    endpoint.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return endpoint;
}

void SendEvent(int socket, uint32_t sensorId, uint16_t event)
{
    uint8_t bytes[8] = {static_cast<uint8_t>(sensorId),       static_cast<uint8_t>(sensorId >> 8),
                        static_cast<uint8_t>(sensorId >> 16), static_cast<uint8_t>(sensorId >> 24),
                        static_cast<uint8_t>(event),          static_cast<uint8_t>(event >> 8),
                        0,                                    0};
    sockaddr_in manager = Loopback(managerPort);
    sendto(socket, bytes, sizeof bytes, 0, reinterpret_cast<const sockaddr*>(&manager), sizeof manager);
}

bool IsTerminate(const uint8_t* bytes, ssize_t size)
{
    return size == 8 && (bytes[4] | (bytes[5] << 8)) == terminateEvent;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != argumentCount + 1)
    {
        std::fprintf(stderr, "RoZProcess: expected %d arguments, got %d\n", argumentCount, argc - 1);
        return 2;
    }
    Record(argc, argv);

    std::string mode = Setting("RO_FAKE_PROCESS_MODE", "normal");
    if (mode == "exit")
        return 3;

    uint32_t sensorId = static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10));
    SensorEmulator::EmulatedSensorOptions options;
    options.ports = {Port(argv[2]), Port(argv[4]), Port(argv[6]), Port(argv[3])};
    SensorEmulator::EmulatedSensor sensor(options);
    sensor.Model().Update([&](SensorEmulator::SensorState& s) { s.deviceId = sensorId; });
    sensor.Start();

    if (mode == "silent")
    {
        for (;;)
            pause();
    }

    int events = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local = Loopback(0);
    if (events < 0 || bind(events, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
    {
        std::perror("RoZProcess: event socket");
        return 1;
    }
    for (uint16_t event : Events())
    {
        SendEvent(events, sensorId, event);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    uint8_t bytes[64];
    for (;;)
    {
        ssize_t size = recv(events, bytes, sizeof bytes, 0);
        if (size < 0 && errno != EINTR)
            return 1;
        if (IsTerminate(bytes, size) && mode != "ignore-terminate")
            return 0;
    }
}
