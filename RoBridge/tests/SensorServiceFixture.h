// Helpers of the sensor service's tests: a service reporting to a bridge record of its own, emulated sensors
// on a loopback address of the test's own with a discovery responder there, the bridge's log and the platform
// log, and the sensor's configuration as the emulator stores it.
#ifndef RO_BRIDGE_TESTS_SENSOR_SERVICE_FIXTURE_H
#define RO_BRIDGE_TESTS_SENSOR_SERVICE_FIXTURE_H

#include "RoBridgeTestSupport.h"

#include <RoBridge/SensorServiceDef.h>
#include <RoLogLines.h>
#include <RoSystemTestSupport.h>

#include <ConfigCorpus/Corpus.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <sstream>
#include <thread>

namespace SensorServiceTest
{
using namespace RoSystemTest;
using namespace std::chrono_literals;
using SensorEmulator::CapturedRequest;
namespace Command = SensorEmulator::Command;

constexpr k32u mainId = 7001;

// Waits in real time, generously, until the condition holds.
template <typename Condition>
bool WaitFor(Condition condition, std::chrono::seconds limit = 60s)
{
    for (auto deadline = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < deadline;)
    {
        if (condition())
            return true;
        std::this_thread::sleep_for(2ms);
    }
    return condition();
}

// The file name a file command (read, write) carries in its first 64 bytes.
inline std::string FileOf(const CapturedRequest& request)
{
    return std::string(request.arguments.begin(), request.arguments.begin() + 64).c_str();
}

// The ids of a selection text such as "0,1".
inline std::vector<std::string> Ids(const std::string& text)
{
    std::vector<std::string> ids;
    std::stringstream stream(text);
    for (std::string id; std::getline(stream, id, ',');)
        ids.push_back(id);
    return ids;
}

class SensorServiceFixture : public SystemFixture
{
protected:
    void SetUp() override
    {
        SystemFixture::SetUp();
        bridge->cfg.sensorEnable = kTRUE;
        ASSERT_EQ(SensorService_Construct(&service, bridge.get()), kOK);
    }

    void TearDown() override
    {
        EXPECT_EQ(SensorService_Destroy(service), kOK);
        SystemFixture::TearDown();
    }

    // An emulated sensor on the fixture's address (device id 7001 unless changed), its configuration the
    // corpus document when one is named.
    EmulatedSensor& Sensor(const char* configDocument = nullptr,
                           const std::function<void(SensorState&)>& change = {})
    {
        EmulatedSensor& emulator = AddEmulator(mainId, change);
        if (configDocument)
            StoreConfig(emulator, CorpusText(configDocument));
        return emulator;
    }

    static std::string CorpusText(const char* document)
    {
        std::vector<char> bytes = ConfigCorpus::Bytes(document);
        return std::string(bytes.begin(), bytes.end());
    }

    static void StoreConfig(EmulatedSensor& emulator, const std::string& text)
    {
        emulator.Model().Files().Put("_live.cfg", SensorEmulator::Bytes(text.begin(), text.end()));
    }

    static std::string StoredConfig(EmulatedSensor& emulator)
    {
        std::optional<SensorEmulator::Bytes> bytes = emulator.Model().Files().Get("_live.cfg");
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }

    // The text of an element of the stored configuration, by its path below the root.
    static std::string StoredText(EmulatedSensor& emulator, const char* path)
    {
        kXml xml = kNULL;
        std::string text = StoredConfig(emulator);
        EXPECT_EQ(kXml_FromText(&xml, text.c_str(), kNULL), kOK);
        kXmlItem item = xml ? kXml_Child(xml, kXml_Root(xml), path) : kNULL;
        kChar value[8192] = "";
        std::string result = "<missing>";
        if (item && kSuccess(kXml_ItemText(xml, item, value, sizeof(value))))
            result = value;
        kObject_Destroy(xml);
        return result;
    }

    // Posts a connect to the emulator (or to the ports given), the frames counted.
    kStatus Connect(const SensorEmulator::SensorPorts& ports)
    {
        return SensorService_Connect(service, address.c_str(), ports.control, ports.data, ports.health, ports.upgrade,
                                     CountFrame, &frames);
    }

    // Until the service has handled every connect it was given.
    bool Settled() { return WaitFor([&] { return !SensorService_ConnectInProgress(service); }); }

    void ConnectAndSettle(EmulatedSensor& emulator)
    {
        ASSERT_EQ(Connect(emulator.Ports()), kOK);
        ASSERT_TRUE(Settled());
    }

    kBool Connected()
    {
        kBool connected = kFALSE;
        k32u id = 0;
        k32s state = 0;
        EXPECT_EQ(SensorService_ConnectInfo(service, &connected, &id, &state), kOK);
        return connected;
    }

    // What the bridge's watchdog does on each turn: a timer while connected, else a connect.
    void BridgeTurn(EmulatedSensor& emulator)
    {
        if (SensorService_ConnectInProgress(service))
            return;
        if (Connected())
            SensorService_Timer(service);
        else
            Connect(emulator.Ports());
    }

    // Reads record fields under the service lock.
    template <typename Read>
    auto Locked(Read read)
    {
        EXPECT_EQ(SensorService_SemaphoreWait(service), kOK);
        auto value = read(*service);
        EXPECT_EQ(SensorService_SemaphorePost(service), kOK);
        return value;
    }

    // Reads fields of the bridge record under the bridge lock (the service thread writes them under it).
    template <typename Read>
    auto BridgeLocked(Read read)
    {
        EXPECT_EQ(RoBridge_SemaphoreWait(bridge.get()), kOK);
        auto value = read(*bridge.get());
        EXPECT_EQ(RoBridge_SemaphorePost(bridge.get()), kOK);
        return value;
    }

    // The first `count` sensor statuses the service posts to the bridge (fewer when they do not come).
    std::vector<kStatus> PostedStatuses(size_t count)
    {
        std::vector<kStatus> statuses;
        BridgeCommand command{};
        WaitFor([&] {
            while (kMsgQueue_Remove(bridge->commandQueue, &command, 0) == kOK)
                if (command.command == BRIDGE_WRITE_SENSOR_COMMAND_STATUS)
                    statuses.push_back(command.data.sensorWriteCommandStatus.sensorReturnStatus);
            return statuses.size() >= count;
        });
        return statuses;
    }

    static kStatus CountFrame(kPointer receiver, kObject, RoDataSet set)
    {
        ++*static_cast<std::atomic<int>*>(receiver);
        return kObject_Destroy(set);
    }

    BridgeLogLines bridgeLog;
    RoLogLines platformLog;
    TestBridge bridge;
    SensorService* service = nullptr;
    std::atomic<int> frames{0};
};
} // namespace SensorServiceTest

#endif
