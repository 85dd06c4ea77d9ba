/*
 * RoAccelerator: hosts the sensor application of one sensor inside the client process. The application
 * lives in the library "RoSensorAppLib", loaded by name at run time; the accelerator binds its entry points,
 * builds the library's remote-application server, attaches one sensor object to it and points that sensor
 * object at the server on the local host.
 *
 * Windows only: elsewhere RoAccelerator_Construct answers kERROR_UNIMPLEMENTED and leaves the handle alone.
 * The Windows path is compiled on every platform; tests reach it through xRoAccelerator_EnableTestHost.
 */
#ifndef RO_RER_RO_ACCELERATOR_H
#define RO_RER_RO_ACCELERATOR_H

#include <Basis/Utils/kDynamicLib.h>
#include <RoRer/RoClass.h>
#include <RoRer/RoDef.h>
#include <RoRer/RoSensor.h>

kBeginHeader()

/* The library's remote-application server (an object of the library's assembly). */
typedef kObject RsRemoteApp;

/* The server's ports, in the order of the library's entry points: X(Name). */
#define RO_ACCELERATOR_PORTS(X) X(Control) X(Health) X(Upgrade) X(Web) X(PrivateData) X(PublicData)

typedef kStatus (*RsLib_ConstructFx)(kAssembly* assembly);
typedef kStatus (*RsRemoteApp_ConstructFx)(RsRemoteApp* server, kAlloc allocator);
typedef kStatus (*RsRemoteApp_SetIpAddressFx)(RsRemoteApp server, kIpAddress address);
typedef kIpAddress (*RsRemoteApp_IpAddressFx)(RsRemoteApp server);
#define xRO_ACCELERATOR_PORT_TYPES(NAME)                                                                         \
    typedef kStatus (*RsRemoteApp_Set##NAME##PortFx)(RsRemoteApp server, k32u port);                             \
    typedef k32u (*RsRemoteApp_##NAME##PortFx)(RsRemoteApp server);
RO_ACCELERATOR_PORTS(xRO_ACCELERATOR_PORT_TYPES)
#undef xRO_ACCELERATOR_PORT_TYPES
typedef kStatus (*RsRemoteApp_StartFx)(RsRemoteApp server, k32u sensorId);
typedef kStatus (*RsRemoteApp_StopFx)(RsRemoteApp server);
typedef kStatus (*RsRemoteApp_SetAcceleratorUpdateHandlerFx)(RsRemoteApp server, kCallbackFx function,
                                                             kPointer receiver);

/* The library's entry points, bound by name in this order (every one must exist): X(field, type, name). */
#define RO_SENSOR_APP_LIB_ENTRIES(X)                                                                             \
    X(rsLibConstruct, RsLib_ConstructFx, "RsaAsm_ConstructAssembly")                                             \
    X(serverConstruct, RsRemoteApp_ConstructFx, "RsRemoteApp_Construct")                                         \
    X(serverSetIpAddress, RsRemoteApp_SetIpAddressFx, "RsRemoteApp_SetIpAddress")                               \
    X(serverIpAddress, RsRemoteApp_IpAddressFx, "RsRemoteApp_IpAddress")                                        \
    X(serverSetControlPort, RsRemoteApp_SetControlPortFx, "RsRemoteApp_SetControlPort")                         \
    X(serverControlPort, RsRemoteApp_ControlPortFx, "RsRemoteApp_ControlPort")                                  \
    X(serverSetHealthPort, RsRemoteApp_SetHealthPortFx, "RsRemoteApp_SetHealthPort")                            \
    X(serverHealthPort, RsRemoteApp_HealthPortFx, "RsRemoteApp_HealthPort")                                     \
    X(serverSetUpgradePort, RsRemoteApp_SetUpgradePortFx, "RsRemoteApp_SetUpgradePort")                         \
    X(serverUpgradePort, RsRemoteApp_UpgradePortFx, "RsRemoteApp_UpgradePort")                                  \
    X(serverSetWebPort, RsRemoteApp_SetWebPortFx, "RsRemoteApp_SetWebPort")                                     \
    X(serverWebPort, RsRemoteApp_WebPortFx, "RsRemoteApp_WebPort")                                              \
    X(serverSetPrivateDataPort, RsRemoteApp_SetPrivateDataPortFx, "RsRemoteApp_SetPrivateDataPort")             \
    X(serverPrivateDataPort, RsRemoteApp_PrivateDataPortFx, "RsRemoteApp_PrivateDataPort")                      \
    X(serverSetPublicDataPort, RsRemoteApp_SetPublicDataPortFx, "RsRemoteApp_SetPublicDataPort")                \
    X(serverPublicDataPort, RsRemoteApp_PublicDataPortFx, "RsRemoteApp_PublicDataPort")                         \
    X(serverStart, RsRemoteApp_StartFx, "RsRemoteApp_Start")                                                     \
    X(serverStop, RsRemoteApp_StopFx, "RsRemoteApp_Stop")                                                        \
    X(serverSetAcceleratorUpdateHandler, RsRemoteApp_SetAcceleratorUpdateHandlerFx,                             \
      "RsRemoteApp_SetAcceleratorUpdateHandler")

/* The library's base name and the named mutex held while a sensor is attached. */
#define RO_SENSOR_APP_LIB_NAME "RoSensorAppLib"
#define RO_ACCELERATOR_PORT_MUTEX_NAME "Global/SentrelPortMutex-0"
/* How long attach waits for the sensor to come online, and how often it looks (µs). */
#define RO_ACCELERATOR_ONLINE_TIMEOUT ((k64u)180000000)
#define RO_ACCELERATOR_ONLINE_POLL ((k64u)10000)

typedef kObject RoAccelerator;

typedef struct RoAcceleratorClass
{
    kObjectClass base;
    kDynamicLib serverLib;
    kAssembly rsLibAssembly;
#define xRO_ACCELERATOR_ENTRY_FIELD(FIELD, TYPE, NAME) TYPE FIELD;
    RO_SENSOR_APP_LIB_ENTRIES(xRO_ACCELERATOR_ENTRY_FIELD)
#undef xRO_ACCELERATOR_ENTRY_FIELD
    RsRemoteApp server;
    kBool isRunning;
    RoAddressInfo attachedSensorAddress; /* the attached sensor's address information before attaching */
    RoSensor attachedSensor;             /* shared reference; null when none is attached */
} RoAcceleratorClass;

RO_DECLARE_CLASS(RoAccelerator, kObject)

/* The accelerator's types that an assembly holding the SDK registers: X(NAME) per type. */
#define RO_ACCELERATOR_TYPES(X) X(RoAccelerator)

/* Windows (or with the test host on): loads the library, binds its entry points, builds its assembly and
   server; on failure the object is freed, nothing stays loaded and the first failure is returned.
   Elsewhere kERROR_UNIMPLEMENTED, the handle left as it was. */
kStatus RoAccelerator_Construct(RoAccelerator* accelerator, kAlloc allocator);
kStatus RoAccelerator_Init(RoAccelerator accelerator, kType type, kAlloc alloc);
/* Releases the attached-sensor reference, the server, the library's assembly and the library; neither
   stops the server nor restores the sensor. */
kStatus RoAccelerator_VRelease(RoAccelerator accelerator);

/* The running flag only; the server is not touched. */
kStatus RoAccelerator_Start(RoAccelerator accelerator);
kStatus RoAccelerator_Stop(RoAccelerator accelerator);
kBool RoAccelerator_IsRunning(RoAccelerator accelerator);

/*
 * Attach: null sensor kERROR; the attached one kERROR_ALREADY_EXISTS; while another is attached
 * kERROR_BUSY. Disconnects the sensor, takes the named mutex when nobody holds it, saves the sensor's
 * address information, starts the server with the sensor's device id, shares the sensor, points it at
 * 127.0.0.1 and the server's control, upgrade, public data and health ports, then waits (polling every
 * 10 ms) up to 180 s for it to be ONLINE (else kERROR_TIMEOUT). A failure from the server's start on
 * releases the mutex and leaves the rest for a detach to undo.
 */
kStatus RoAccelerator_Attach(RoAccelerator accelerator, RoSensor sensor);
/* Detach: kERROR_NOT_FOUND unless attached; disconnects, stops the server, gives the control client and
   the sensor their saved address back (the ports keep the server's), releases the sensor and the mutex. */
kStatus RoAccelerator_Detach(RoAccelerator accelerator, RoSensor sensor);
RoSensor RoAccelerator_Sensor(RoAccelerator accelerator);
/* A sensor is attached, the argument is not null and both have the same device id. */
kBool RoAccelerator_IsAttached(RoAccelerator accelerator, RoSensor sensor);

kStatus RoAccelerator_SetAcceleratorUpdateHandler(RoAccelerator accelerator, kCallbackFx function, kPointer receiver);
kStatus RoAccelerator_SetIpAddress(RoAccelerator accelerator, kIpAddress address);
kIpAddress RoAccelerator_IpAddress(RoAccelerator accelerator);
#define xRO_ACCELERATOR_PORT_FORWARDERS(NAME)                                                                    \
    kStatus RoAccelerator_Set##NAME##Port(RoAccelerator accelerator, k32u port);                                 \
    k32u RoAccelerator_##NAME##Port(RoAccelerator accelerator);
RO_ACCELERATOR_PORTS(xRO_ACCELERATOR_PORT_FORWARDERS)
#undef xRO_ACCELERATOR_PORT_FORWARDERS

/* Tests only: lets RoAccelerator_Construct take the Windows path on this platform (off by default). */
void xRoAccelerator_EnableTestHost(kBool enable);

kEndHeader()

#endif
