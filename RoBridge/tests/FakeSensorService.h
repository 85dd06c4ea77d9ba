// A sensor service without a sensor, for the bridge's tests: it publishes the sensor snapshot the test
// gives it, records every call it gets, and connects or not as the test says.
#ifndef RO_BRIDGE_TESTS_FAKE_SENSOR_SERVICE_H
#define RO_BRIDGE_TESTS_FAKE_SENSOR_SERVICE_H

#include <RoBridge/SensorService.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

struct SensorService
{
    RoBridgeSensorSnapshotSlot snapshot;
    kPointer bridgeCtx = kNULL;

    // What the test sets: a connect makes the service connected when connects succeed; the operations
    // answer `status`.
    std::atomic<bool> connectsSucceed{true};
    std::atomic<bool> connected{false};
    std::atomic<bool> connectInProgress{false};
    std::atomic<kStatus> status{kOK};

    // The calls so far ("Connect 10.0.0.1:3190", "Timer", "Stop", "SwitchJob name" ...).
    std::vector<std::string> Calls();
    size_t Count(const std::string& call);
    void Record(const std::string& call);

private:
    std::mutex lock;
    std::vector<std::string> calls;
};

// SensorService_Construct fails with this status while it is not kOK.
extern std::atomic<kStatus> FakeSensorService_ConstructStatus;

// A snapshot of a sensor with a live job and a model, as a connected sensor publishes it.
RoBridgeSensorSnapshotRef ConnectedSensorSnapshot();

#endif
