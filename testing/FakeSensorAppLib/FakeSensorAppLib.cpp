// A stand-in for the sensor application library "RoSensorAppLib", for tests of the accelerator. It exports
// the library's nineteen entry points; its assembly "RsaAsm" holds one class, the remote-application server
// "RsRemoteApp", whose start runs an emulated sensor on the local host.
//
// Decisions the library leaves to itself:
//   - A new server's address is 0.0.0.0 and each of its six ports 0. A port of 0 means "an ephemeral port,
//     chosen at start". The address is stored and reported only: the emulated sensor plays the device.
//   - "RsRemoteApp_Start"(sensor id) serves the sensor with that device id on 127.0.0.1 at the control,
//     upgrade, health and public data ports (the private data and web ports are stored, not served); from
//     then on each of those four getters reports the port actually served, so a later start serves the same
//     ports again. A start while serving is kERROR_STATE; a port the system refuses is kERROR_NETWORK.
//   - "RsRemoteApp_Stop" ends the service (kOK when nothing is served).
//   - The update handler is called after each start and each stop: receiver as installed, sender the
//     server, arguments the address of a FakeSensorAppUpdate {device id, serving} valid during the call.
//
// Built with FAKE_SENSOR_APP_LIB_PARTIAL, the library lacks "RsRemoteApp_SetAcceleratorUpdateHandler".
#include <FakeSensorAppLib/FakeSensorAppLib.h>

#include <SensorEmulator/EmulatedSensor.h>

#include <exception>
#include <memory>

#define xFAKE_ENTRY extern "C" __attribute__((visibility("default")))

typedef kObject RsRemoteApp;

namespace
{
enum Port
{
    Control,
    Health,
    Upgrade,
    Web,
    PrivateData,
    PublicData,
    PortCount
};

struct RsRemoteAppClass
{
    kObjectClass base;
    kIpAddress address;
    k32u ports[PortCount];
    k32u sensorId;
    kCallbackFx handler;
    kPointer receiver;
    SensorEmulator::EmulatedSensor* sensor; // while serving
};

kAssembly assemblyStatic = kNULL;
kType serverType = kNULL;

RsRemoteAppClass* Server(RsRemoteApp server)
{
    return (RsRemoteAppClass*)server;
}

void Report(RsRemoteAppClass* obj, kBool serving)
{
    FakeSensorAppUpdate update = {obj->sensorId, serving};
    if (obj->handler)
        obj->handler(obj->receiver, obj, &update);
}

void StopServing(RsRemoteAppClass* obj)
{
    delete obj->sensor;
    obj->sensor = nullptr;
}

kStatus ServerVRelease(kObject server)
{
    StopServing(Server(server));
    return kObject_VRelease(server);
}

kStatus RegisterServer(kAssembly assembly, const kChar*)
{
    kCheck(xkAssembly_AddClass(assembly, &serverType, "RsRemoteApp", xxkObject_type, "kObject",
                               sizeof(RsRemoteAppClass)));
    return xkType_AddVMethod(serverType, 0, (kFunction)ServerVRelease, "VRelease");
}

kStatus SetPort(RsRemoteApp server, Port port, k32u value)
{
    Server(server)->ports[port] = value;
    return kOK;
}
} // namespace

xFAKE_ENTRY kStatus RsaAsm_ConstructAssembly(kAssembly* assembly)
{
    if (assemblyStatic)
    {
        kCheck(kObject_Share(assemblyStatic));
        *assembly = assemblyStatic;
        return kOK;
    }

    kAssembly created = kNULL;
    kCheck(xkAssembly_ConstructInternal(&created, &assemblyStatic, "RsaAsm", kVersion_Create(1, 0, 0, 0),
                                        kVersion_Create(6, 3, 10, 10)));
    kStatus status = xkAssembly_AddDependency(created, BasisLib_Construct);
    if (kSuccess(status))
        status = xkAssembly_AddType(created, RegisterServer, "RsRemoteApp");
    if (kSuccess(status))
        status = xkAssembly_Finalize(created);
    if (!kSuccess(status))
    {
        xkAssembly_VRelease(created);
        return status;
    }
    *assembly = created;
    return kOK;
}

xFAKE_ENTRY kStatus RsRemoteApp_Construct(RsRemoteApp* server, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);

    kCheck(kAlloc_GetObject(alloc, serverType, server));
    kStatus status = kObject_Init(*server, serverType, alloc);
    if (!kSuccess(status))
    {
        kAlloc_FreeRef(alloc, server);
        return status;
    }
    RsRemoteAppClass* obj = Server(*server);
    kMemZero((kByte*)obj + sizeof(kObjectClass), sizeof(RsRemoteAppClass) - sizeof(kObjectClass));
    return kOK;
}

xFAKE_ENTRY kStatus RsRemoteApp_SetIpAddress(RsRemoteApp server, kIpAddress address)
{
    Server(server)->address = address;
    return kOK;
}

xFAKE_ENTRY kIpAddress RsRemoteApp_IpAddress(RsRemoteApp server)
{
    return Server(server)->address;
}

#define xFAKE_PORT(NAME)                                                                                         \
    xFAKE_ENTRY kStatus RsRemoteApp_Set##NAME##Port(RsRemoteApp server, k32u port)                               \
    {                                                                                                            \
        return SetPort(server, NAME, port);                                                                      \
    }                                                                                                            \
    xFAKE_ENTRY k32u RsRemoteApp_##NAME##Port(RsRemoteApp server)                                                \
    {                                                                                                            \
        return Server(server)->ports[NAME];                                                                      \
    }
xFAKE_PORT(Control)
xFAKE_PORT(Health)
xFAKE_PORT(Upgrade)
xFAKE_PORT(Web)
xFAKE_PORT(PrivateData)
xFAKE_PORT(PublicData)
#undef xFAKE_PORT

xFAKE_ENTRY kStatus RsRemoteApp_Start(RsRemoteApp server, k32u sensorId)
{
    RsRemoteAppClass* obj = Server(server);
    using namespace SensorEmulator;

    if (obj->sensor)
        return kERROR_STATE;

    EmulatedSensorOptions options;
    options.ports = {(uint16_t)obj->ports[Control], (uint16_t)obj->ports[Health], (uint16_t)obj->ports[PublicData],
                     (uint16_t)obj->ports[Upgrade]};
    options.generateFrames = false;
    try
    {
        auto sensor = std::make_unique<EmulatedSensor>(options);
        sensor->Model().Update([&](SensorState& s) { s.deviceId = sensorId; });
        sensor->Start();
        SensorPorts served = sensor->Ports();
        obj->ports[Control] = served.control;
        obj->ports[Health] = served.health;
        obj->ports[PublicData] = served.data;
        obj->ports[Upgrade] = served.upgrade;
        obj->sensor = sensor.release();
    }
    catch (const std::exception&)
    {
        return kERROR_NETWORK;
    }
    obj->sensorId = sensorId;
    Report(obj, kTRUE);
    return kOK;
}

xFAKE_ENTRY kStatus RsRemoteApp_Stop(RsRemoteApp server)
{
    RsRemoteAppClass* obj = Server(server);

    if (!obj->sensor)
        return kOK;
    StopServing(obj);
    Report(obj, kFALSE);
    return kOK;
}

#ifndef FAKE_SENSOR_APP_LIB_PARTIAL
xFAKE_ENTRY kStatus RsRemoteApp_SetAcceleratorUpdateHandler(RsRemoteApp server, kCallbackFx function, kPointer receiver)
{
    Server(server)->handler = function;
    Server(server)->receiver = receiver;
    return kOK;
}
#endif
