#include "FakeSensorService.h"

#include <cstring>

RoBridgeSensorSnapshotRef ConnectedSensorSnapshot()
{
    auto sensor = std::make_shared<RoBridgeSensorSnapshot>();
    sensor->sensorId = 12345;
    sensor->sensorVersion = 0x06030a0a;
    strcpy(sensor->sensorModel, "2340");
    sensor->liveJob = {'<', 'j', 'o', 'b', '/', '>'};
    sensor->sensorsTopRow = 1;
    sensor->sensorTop = 0;
    return sensor;
}

RoBridgeSensorSnapshotRef SensorService_SensorSnapshot(SensorService* service)
{
    return service ? service->snapshot.Current() : std::make_shared<const RoBridgeSensorSnapshot>();
}
