// A sensor service without a sensor, for the bridge's tests: it publishes the sensor snapshot the test
// gives it.
#ifndef RO_BRIDGE_TESTS_FAKE_SENSOR_SERVICE_H
#define RO_BRIDGE_TESTS_FAKE_SENSOR_SERVICE_H

#include <RoBridge/SensorService.h>

struct SensorService
{
    RoBridgeSensorSnapshotSlot snapshot;
};

// A snapshot of a sensor with a live job and a model, as a connected sensor publishes it.
RoBridgeSensorSnapshotRef ConnectedSensorSnapshot();

#endif
