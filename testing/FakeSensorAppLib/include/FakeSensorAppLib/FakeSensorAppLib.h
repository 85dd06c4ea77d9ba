// What the fake sensor application library reports through the accelerator's update handler, for tests.
#ifndef FAKE_SENSOR_APP_LIB_H
#define FAKE_SENSOR_APP_LIB_H

#include <Basis/Basis.h>

// The handler's arguments: the device id served and whether the server now answers for it (after
// "RsRemoteApp_Start") or has stopped (after "RsRemoteApp_Stop").
typedef struct FakeSensorAppUpdate
{
    k32u sensorId;
    kBool serving;
} FakeSensorAppUpdate;

#endif
