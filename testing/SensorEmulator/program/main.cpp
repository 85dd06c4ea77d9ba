// sensor-emulator: plays one or more sensors until SIGINT or SIGTERM. Prints one line per sensor with its
// device id and ports, one line with the discovery port, then "ready".
#include <SensorEmulator/DiscoveryResponder.h>
#include <SensorEmulator/EmulatedSensor.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace SensorEmulator;

namespace
{
// The default ports of one sensor span 3190 to 3196, so a stride of 10 keeps neighbours apart:
// sensor 1 gets 3200 to 3206.
constexpr uint16_t PortStride = 10; // sensor i serves the first sensor's ports plus i x this

// Starts out with the values used when an option is not given; Parse overwrites them in command
// line order, so the last of several conflicting options wins.
struct Options
{
    std::string address = "127.0.0.1";
    int sensors = 1;
    SensorPorts ports = DefaultPorts;
    int discoveryPort = Discovery::DefaultPort; // -1: no discovery
    uint32_t deviceId = 10001;
    bool running = false;
    double frameRate = 10.0;
    bool legacy = false;
    bool security = false;
    std::string replyTo; // empty: discovery replies to the requester
};

// Printed to stdout by --help and to stderr by Fail. The defaults in parentheses are plain text,
// so a changed default in Options or DefaultPorts has to be changed here too.
const char* const Usage = R"(usage: sensor-emulator [options]
  --address A        address to serve on (127.0.0.1)
  --sensors N        number of sensors (1); sensor i adds 10 x i to each fixed port and i to the device id
  --control P        control port of the first sensor (3190); 0 takes an ephemeral port
  --health P         health stream port (3194)
  --data P           data stream port (3196)
  --upgrade P        upgrade channel port (3192)
  --ephemeral        every port ephemeral, discovery included
  --discovery P      discovery port (3220)
  --no-discovery     no discovery responder
  --reply-to A       discovery replies go to broadcast address A on the requester's port
  --device-id ID     device id of the first sensor (10001)
  --running          start in the running state (frames flow at once)
  --frame-rate HZ    frames per second while running (10)
  --legacy           answer the probe as a sensor of the legacy protocol
  --security         require a login (users admin and technician, empty passwords)
)";

// Exits with status 2, which tells a bad command line from the status 1 of a failure at run time.
// Being noreturn, it lets Number and the value lambda call it without returning something
// afterwards.
[[noreturn]] void Fail(const std::string& message)
{
    std::fprintf(stderr, "sensor-emulator: %s\n%s", message.c_str(), Usage);
    std::exit(2);
}

// Takes the whole text as a decimal number up to and including max, or ends the program through
// Fail.
unsigned long Number(std::string_view option, const char* text, unsigned long max)
{
    char* end = nullptr;
    unsigned long value = std::strtoul(text, &end, 10);
    // strtoul leaves end at the first character it did not use, so "31x" is refused at the x. An
    // empty text would leave end on its terminator and pass as 0, hence the separate test.
    if (*text == '\0' || *end != '\0' || value > max)
        Fail("bad value for " + std::string(option) + ": " + text);
    return value;
}

Options Parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        std::string_view option = argv[i];
        // Captures i by reference and moves it onto the value, so the loop's own increment then
        // steps past it. Call it once per option; option still names the switch afterwards,
        // because it was taken before i moved.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc)
                Fail("missing value for " + std::string(option));
            return argv[++i];
        };
        if (option == "--address")
            options.address = value();
        else if (option == "--sensors")
            options.sensors = static_cast<int>(Number(option, value(), 100));
        else if (option == "--control")
            options.ports.control = static_cast<uint16_t>(Number(option, value(), 65535));
        else if (option == "--health")
            options.ports.health = static_cast<uint16_t>(Number(option, value(), 65535));
        else if (option == "--data")
            options.ports.data = static_cast<uint16_t>(Number(option, value(), 65535));
        else if (option == "--upgrade")
            options.ports.upgrade = static_cast<uint16_t>(Number(option, value(), 65535));
        else if (option == "--ephemeral")
        {
            // Replaces all four ports at once, so order counts: "--ephemeral --control 4000" keeps
            // 4000, while the reverse order loses it.
            options.ports = SensorPorts{};
            options.discoveryPort = 0;
        }
        else if (option == "--discovery")
            options.discoveryPort = static_cast<int>(Number(option, value(), 65535));
        else if (option == "--no-discovery")
            options.discoveryPort = -1;
        else if (option == "--reply-to")
            options.replyTo = value();
        else if (option == "--device-id")
            options.deviceId = static_cast<uint32_t>(Number(option, value(), 0xFFFFFFFFul));
        else if (option == "--running")
            options.running = true;
        else if (option == "--frame-rate")
            options.frameRate = std::atof(value());
        else if (option == "--legacy")
            options.legacy = true;
        else if (option == "--security")
            options.security = true;
        else if (option == "--help")
        {
            std::fputs(Usage, stdout);
            std::exit(0);
        }
        else
            Fail("unknown option " + std::string(option));
    }
    // Number sets only an upper limit, so "--sensors 0" is caught here. The negated comparison
    // also refuses NaN, and a rate text that atof cannot read arrives as 0.
    if (options.sensors < 1 || !(options.frameRate > 0))
        Fail("need at least one sensor and a positive frame rate");
    return options;
}

// Port 3190 becomes 3210 for sensor 2. Zero stays zero, since adding the stride would turn a
// request for an ephemeral port into the fixed port 10 or 20.
uint16_t Offset(uint16_t port, int sensor)
{
    return port == 0 ? 0 : static_cast<uint16_t>(port + PortStride * sensor);
}
} // namespace

int main(int argc, char** argv)
{
    Options options = Parse(argc, argv);

    // The servers' threads inherit the blocked signals, so only sigwait below receives them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // A signal that arrives during startup stays pending until sigwait takes it, so startup
    // completes and the normal shutdown follows.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try
    {
        // Locals are destroyed in reverse order, so if an exception leaves this block the
        // responder goes before the sensors whose models it was given.
        std::vector<std::unique_ptr<EmulatedSensor>> sensors;
        std::unique_ptr<DiscoveryResponder> discovery;
        // With -1 the pointer stays null and each later use is skipped; 0 still creates a
        // responder, on an ephemeral port.
        if (options.discoveryPort >= 0)
            discovery = std::make_unique<DiscoveryResponder>(options.address,
                                                             static_cast<uint16_t>(options.discoveryPort));
        for (int i = 0; i < options.sensors; ++i)
        {
            EmulatedSensorOptions sensorOptions;
            sensorOptions.address = options.address;
            sensorOptions.ports = {Offset(options.ports.control, i), Offset(options.ports.health, i),
                                   Offset(options.ports.data, i), Offset(options.ports.upgrade, i)};
            auto sensor = std::make_unique<EmulatedSensor>(sensorOptions);
            // Done before Start, so the sensor begins serving with its own id, run state and frame
            // rate and not with the model's defaults.
            sensor->Model().Update([&](SensorState& s) {
                s.deviceId = options.deviceId + static_cast<uint32_t>(i);
                s.runState = options.running ? RunState::Running : RunState::Ready;
                s.frames.rate = options.frameRate;
                s.legacyProbe = options.legacy;
                s.security = options.security ? Security::Basic : Security::None;
            });
            sensor->Start();
            if (discovery)
                discovery->AddSensor(sensor->SharedModel());
            // Asked of the sensor and not taken from options, where an ephemeral port is still 0.
            SensorPorts ports = sensor->Ports();
            std::printf("sensor %u control %u health %u data %u upgrade %u\n",
                        options.deviceId + static_cast<uint32_t>(i), ports.control, ports.health, ports.data,
                        ports.upgrade);
            sensors.push_back(std::move(sensor));
        }
        if (discovery)
        {
            discovery->ReplyTo(options.replyTo);
            discovery->Start();
            std::printf("discovery %u\n", discovery->Port());
        }
        std::printf("ready\n");
        // Output to a pipe is normally buffered in full, and main blocks next; without the flush a
        // parent process waiting for "ready" might not see it until shutdown.
        std::fflush(stdout);

        int received = 0;
        sigwait(&signals, &received);
        // Discovery ends first, so it does not go on announcing sensors that are already being
        // stopped.
        if (discovery)
            discovery->Stop();
        for (auto& sensor : sensors)
            sensor->Stop();
    }
    catch (const std::exception& error)
    {
        // By the time this runs, unwinding has already destroyed the responder and the sensors
        // created so far.
        std::fprintf(stderr, "sensor-emulator: %s\n", error.what());
        return 1;
    }
    return 0;
}
