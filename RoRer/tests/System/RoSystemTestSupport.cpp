/*
 * Builds the loopback network the tests run on and takes it down again. SetUp claims an address
 * for the responder and redirects broadcasts to it; AddEmulator serves a sensor on that address
 * and registers its model with the responder; DiscoveringSystem then runs one cycle to list what
 * is registered by then. A sensor added later stays unlisted until another refresh.
 */
#include "RoSystemTestSupport.h"
#include "RoTestClock.h"

#include <BasisTest/kTestNetwork.h>

#include <filesystem>
#include <system_error>

namespace RoSystemTest
{
namespace
{
constexpr uint16_t discoveryPort = 3220;
} // namespace

size_t ThreadCount()
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

bool ThreadCountReturnsTo(size_t count)
{
    return RoTestClock::Eventually([count] { return ThreadCount() == count; });
}

void SystemFixture::SetUp()
{
    ASSERT_EQ(ConstructAssembly(&assembly), kOK);
    responder = SensorEmulator::DiscoveryResponder::StartOnFreeAddress("127.4.0.", 1, discoveryPort);
    ASSERT_TRUE(responder) << "no loopback address with port 3220 free";
    address = responder->Address();
    responder->ReplyTo("127.255.255.255");
    ASSERT_EQ(BasisTest_SetBroadcastRedirect(Address()), kOK);
}

void SystemFixture::TearDown()
{
    // Systems are destroyed while the responder and the emulators they talk to still exist, and
    // the assembly goes after all the objects built with it.
    for (RoSystem& system : systems)
        EXPECT_EQ(kDestroyRef(&system), kOK);
    responder.reset();
    emulators.clear();
    kDestroyRef(&assembly);
}

EmulatedSensor& SystemFixture::AddEmulator(uint32_t deviceId, const std::function<void(SensorState&)>& change,
                                           bool generateHealth)
{
    SensorEmulator::EmulatedSensorOptions options;
    options.address = address;
    options.generateHealth = generateHealth;
    options.healthPeriod = std::chrono::milliseconds(100);
    // Held by pointer, so the returned reference stays valid when a later call makes the vector
    // grow.
    auto& emulator = emulators.emplace_back(std::make_unique<EmulatedSensor>(options));
    kIpAddress ip = Address();
    emulator->Model().Update([&](SensorState& s) {
        s.deviceId = deviceId;
        s.network.address = {ip.address[0], ip.address[1], ip.address[2], ip.address[3]};
        s.frames.rate = 200;
        // Runs last, so a test can override the id, address and rate set above.
        if (change)
            change(s);
    });
    emulator->Start();
    responder->AddSensor(emulator->SharedModel());
    return *emulator;
}

kIpAddress SystemFixture::Address() const
{
    kIpAddress ip = {};
    EXPECT_EQ(kIpAddress_Parse(&ip, address.c_str()), kOK);
    return ip;
}

RoSystem SystemFixture::DiscoveringSystem()
{
    RoSystem system = kNULL;
    EXPECT_EQ(RoSystem_ConstructEx(&system, kNULL), kOK);
    // Registered before the remaining steps, so tear-down destroys it even if one of them fails.
    systems.push_back(system);
    EXPECT_EQ(RoSystem_SetAllDiscoveryInterface(system, kTRUE), kOK);
    EXPECT_EQ(RoSystem_Refresh(system), kOK);
    return system;
}

RoSensor SystemFixture::Online(RoSystem system, k32u id)
{
    RoSensor sensor = kNULL;
    // The status can be dropped: a failed look-up leaves the handle untouched, so it stays null.
    RoSystem_FindSensorById(system, id, &sensor);
    return sensor;
}
} // namespace RoSystemTest
