/*
 * Acts as a sensor service without a device, so that tests can see which calls were made and
 * choose how they end. Commands pass through Answer, which records a text for the call and returns
 * the status held in the service. Connect and Disconnect also change the connected flag, from
 * which ConnectInfo derives its id and state. The recorded texts are shared between threads behind
 * one mutex.
 */
#include "FakeSensorService.h"

#include <cstring>
#include <new>

// A value other than kOK makes SensorService_Construct return it and leave the service null. It is
// global and stays in force until set back.
std::atomic<kStatus> FakeSensorService_ConstructStatus{kOK};

// Returns a copy made under the lock, so the caller can walk it while other threads go on
// recording.
std::vector<std::string> SensorService::Calls()
{
    std::lock_guard<std::mutex> guard(lock);
    return calls;
}

// Compares whole texts, arguments included: after "SwitchJob a" was recorded, Count("SwitchJob")
// does not count it.
size_t SensorService::Count(const std::string& call)
{
    std::lock_guard<std::mutex> guard(lock);
    size_t count = 0;
    for (const std::string& c : calls)
        count += c == call;
    return count;
}

// Takes the lock itself, so it must not be called with the lock held.
void SensorService::Record(const std::string& call)
{
    std::lock_guard<std::mutex> guard(lock);
    calls.push_back(call);
}

RoBridgeSensorSnapshotRef ConnectedSensorSnapshot()
{
    auto sensor = std::make_shared<RoBridgeSensorSnapshot>();
    // The same id that SensorService_ConnectInfo reports while connected; keep the two equal.
    sensor->sensorId = 12345;
    sensor->sensorVersion = 0x06030a0a;
    strcpy(sensor->sensorModel, "2340");
    sensor->liveJob = {'<', 'j', 'o', 'b', '/', '>'};
    sensor->sensorsTopRow = 1;
    sensor->sensorTop = 0;
    return sensor;
}

namespace
{
// Records before returning the status, so a call set to fail is still counted. A null service
// gives kERROR and records nothing.
kStatus Answer(SensorService* service, const std::string& call)
{
    if (!service)
        return kERROR;
    service->Record(call);
    return service->status;
}
} // namespace

kStatus SensorService_Construct(SensorService** service, kPointer bridgeCtx)
{
    *service = kNULL;
    if (FakeSensorService_ConstructStatus != kOK)
        return FakeSensorService_ConstructStatus;
    *service = new (std::nothrow) SensorService;
    if (!*service)
        return kERROR_MEMORY;
    (*service)->bridgeCtx = bridgeCtx;
    return kOK;
}

kStatus SensorService_Destroy(SensorService* service)
{
    delete service;
    return kOK;
}

// Records the address and port, as in "Connect host:80", so address must not be null. The
// connected flag follows connectsSucceed and not the returned status, and is set after the
// recording; seeing the call in the list does not yet prove the connection.
kStatus SensorService_Connect(SensorService* service, const kChar* address, k32u controlPort, k32u, k32u, k32u,
                              RoSensorDataSetFx onData, kPointer receiver)
{
    kStatus status = Answer(service, "Connect " + std::string(address) + ":" + std::to_string(controlPort));
    if (service && onData && receiver)
        service->connected = service->connectsSucceed.load();
    return status;
}

kStatus SensorService_Disconnect(SensorService* service)
{
    // The flag is cleared whatever status is set, so even a failing Disconnect leaves the service
    // disconnected.
    if (service)
        service->connected = false;
    return Answer(service, "Disconnect");
}

// Not recorded, so polling it does not lengthen the call list. A null service leaves the outputs
// untouched.
kStatus SensorService_ConnectInfo(SensorService* service, kBool* connected, k32u* sensorId, k32s* state)
{
    if (!service)
        return kERROR;
    *connected = service->connected;
    *sensorId = service->connected ? 12345 : 0;
    *state = service->connected ? 11 : 1;
    return kOK;
}

kBool SensorService_ConnectInProgress(SensorService* service)
{
    return service && service->connectInProgress;
}

RoBridgeSensorSnapshotRef SensorService_SensorSnapshot(SensorService* service)
{
    // A null service yields a default snapshot instead of a null pointer, so the caller can read
    // it directly.
    return service ? service->snapshot.Current() : std::make_shared<const RoBridgeSensorSnapshot>();
}

// These commands just record their name and change no other state; Start, for example, leaves what
// ConnectInfo reports as it was.
kStatus SensorService_Timer(SensorService* service) { return Answer(service, "Timer"); }
kStatus SensorService_GetLayout(SensorService* service) { return Answer(service, "GetLayout"); }
kStatus SensorService_ReadSensorJob(SensorService* service) { return Answer(service, "ReadSensorJob"); }
kStatus SensorService_EnableOutputs(SensorService* service) { return Answer(service, "EnableOutputs"); }
kStatus SensorService_Start(SensorService* service) { return Answer(service, "Start"); }
kStatus SensorService_Stop(SensorService* service) { return Answer(service, "Stop"); }
kStatus SensorService_StationaryAlign(SensorService* service) { return Answer(service, "StationaryAlign"); }
kStatus SensorService_MovingAlign(SensorService* service) { return Answer(service, "MovingAlign"); }
kStatus SensorService_ClearAlign(SensorService* service) { return Answer(service, "ClearAlign"); }
kStatus SensorService_SoftwareTrigger(SensorService* service) { return Answer(service, "SoftwareTrigger"); }

kStatus SensorService_SwitchJob(SensorService* service, const kChar* jobName)
{
    // The job name becomes part of the recorded text, so it must not be null.
    return Answer(service, "SwitchJob " + std::string(jobName));
}
