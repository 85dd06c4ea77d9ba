// Starting and stopping the emulator inside a test: quick, and nothing left behind, however busy its
// peers keep it.
#include "TestSupport.h"

#include <SensorEmulator/DiscoveryResponder.h>
#include <SensorEmulator/EmulatedSensor.h>

#include <gtest/gtest.h>

#include <thread>

using namespace SensorEmulator;
using namespace EmulatorTest;

namespace
{
EmulatedSensorOptions Busy()
{
    EmulatedSensorOptions options;
    // A short period lets two health reports arrive well within the one-second wait of the test
    // below.
    options.healthPeriod = std::chrono::milliseconds(10);
    return options;
}

TEST(EmulatorLifecycle, StartsAndStopsWithinASecondLeavingNoThreadOrSocket)
{
    std::thread([] {}).join(); // a sanitizer runtime starts its own helper thread with the first thread
    // Both baselines are taken before any emulator or peer exists and compared after the inner
    // block has destroyed them all.
    size_t threads = ThreadCount();
    size_t descriptors = OpenDescriptorCount();
    {
        EmulatedSensor sensor(Busy());
        DiscoveryResponder discovery;
        sensor.Model().Update([](SensorState& s) {
            s.runState = RunState::Running;
            s.frames.rate = 200;
        });
        discovery.AddSensor(sensor.SharedModel());
        auto starting = std::chrono::steady_clock::now();
        sensor.Start();
        discovery.Start();
        EXPECT_LT(std::chrono::steady_clock::now() - starting, 1s);

        // Keep every server busy: a command whose reply is held back, a client of each stream that does
        // not read, a peer in the middle of a frame, and a discovery reply held back.
        sensor.Control().InjectFault(Command::GetStates, Fault::Late(std::chrono::seconds(30)));
        TcpPeer waiting(sensor.Ports().control);
        waiting.Send(CommandFrame(Command::GetStates));
        TcpPeer halfFrame(sensor.Ports().control);
        // Announces 0x40 = 64 bytes and sends six, which leaves the server waiting for the other
        // 58.
        halfFrame.Send(Hex("40000000 0610"));
        TcpPeer data(sensor.Ports().data);
        TcpPeer health(sensor.Ports().health);
        discovery.InjectFault(Discovery::Request::GetAddress, Fault::Late(std::chrono::seconds(30)));
        UdpPeer udp;
        udp.SendTo(discovery.Port(), Join({Hex("20000000 00000000 01000000 00000000 4e564c5544500000"), Bytes(8, 0)}));
        // These waits prove that every server is really occupied; without them Stop might run
        // before the requests had arrived and the test would show little.
        ASSERT_TRUE(sensor.Control().WaitForRequests(Command::GetStates, 1, 1s));
        ASSERT_TRUE(sensor.Data().WaitForClients(1, 1s));
        ASSERT_TRUE(sensor.Health().WaitForSetsDelivered(2, 1s));
        ASSERT_TRUE(discovery.WaitForRequests(1, 1s));
        // Makes sure the counter sees the emulator's threads at all; otherwise the equality at the
        // end would prove nothing.
        EXPECT_GT(ThreadCount(), threads);

        auto stopping = std::chrono::steady_clock::now();
        // Both held replies have 30 seconds to run, so stopping in under one second means the
        // delays are interrupted, not waited out.
        discovery.Stop();
        sensor.Stop();
        EXPECT_LT(std::chrono::steady_clock::now() - stopping, 1s);
        EXPECT_TRUE(waiting.Closed(500ms));
    }
    EXPECT_EQ(ThreadCount(), threads);
    EXPECT_EQ(OpenDescriptorCount(), descriptors);
}

TEST(EmulatorLifecycle, ServesAgainOnTheSamePortsAfterARestart)
{
    EmulatedSensor sensor;
    sensor.Start();
    SensorPorts ports = sensor.Ports();
    sensor.Stop();
    // The peer connects in its constructor, which throws when nobody listens.
    EXPECT_THROW(TcpPeer{ports.control}, std::runtime_error);

    sensor.Start();
    // The ports chosen at the first start are kept, so a client can reconnect to the numbers it
    // knew.
    EXPECT_EQ(sensor.Ports().control, ports.control);
    EXPECT_EQ(sensor.Ports().data, ports.data);
    TcpPeer peer(ports.control);
    EXPECT_EQ(peer.Exchange(Command::GetProtocolVersion), Hex("0c000000 1145 01000000 65 15"));
}

TEST(EmulatorLifecycle, ReportsTheServedPortsToDiscovery)
{
    EmulatedSensor sensor;
    sensor.Start();
    // Start writes the ports it serves into the model, which is where discovery replies take them
    // from.
    ServicePorts reported = sensor.Model().Snapshot().ports;
    EXPECT_EQ(reported.control, sensor.Ports().control);
    EXPECT_EQ(reported.health, sensor.Ports().health);
    EXPECT_EQ(reported.data, sensor.Ports().data);
    EXPECT_EQ(reported.upgrade, sensor.Ports().upgrade);
    // Rules out that the two upgrade ports agree merely because both are zero.
    EXPECT_NE(reported.upgrade, 0);
    EXPECT_EQ(reported.web, 0xFFFF);
}

TEST(EmulatorLifecycle, RefusesAnAddressOutsideIpv4AndAPortInUse)
{
    // The text must be a dotted address; a host name is not looked up.
    EXPECT_THROW(DiscoveryResponder("localhost").Start(), std::invalid_argument);
    DiscoveryResponder first;
    first.Start();
    EXPECT_THROW(DiscoveryResponder("127.0.0.1", first.Port()).Start(), std::system_error);
}
TEST(EmulatorLifecycle, RebootsWhenAnUpgradeRestartsTheSensor)
{
    EmulatedSensor sensor;
    UpgradeStep restart;
    restart.restart = true;
    sensor.Model().Update([&](SensorState& s) {
        s.upgradeSteps = {restart};
        s.rebootTime = std::chrono::milliseconds(300);
    });
    sensor.Start();
    {
        TcpPeer upgrade(sensor.Ports().upgrade);
        ByteWriter query;
        // A 16-byte query, size and command. The configured step answers it by restarting, which
        // drops this connection.
        query.U64(16).U64(UpgradeCommand::GetUpgradeStatusEx);
        upgrade.Send(query.Take());
        EXPECT_TRUE(upgrade.Closed());
    }
    // Tries the control port with a peer that is destroyed at once, so no probe keeps a connection
    // open.
    auto refused = [&] {
        try
        {
            TcpPeer{sensor.Ports().control};
            return false;
        }
        catch (const std::runtime_error&)
        {
            return true;
        }
    };
    auto deadline = std::chrono::steady_clock::now() + 2s;
    // The control port may still accept for a moment after the upgrade connection closes. Without
    // this wait the second loop could end at once and the reboot go unseen. Polling every 5 ms is
    // fine enough not to miss the 300 ms outage.
    while (!refused() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(refused());
    // Shares the two-second deadline with the loop above. If the sensor is not back by then, the
    // next connection throws and fails the test.
    while (refused() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    TcpPeer peer(sensor.Ports().control);
    EXPECT_EQ(peer.Exchange(Command::GetProtocolVersion), Hex("0c000000 1145 01000000 65 15"));
}
} // namespace
