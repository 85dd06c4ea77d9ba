// The accelerator: the sensor application library bound by name, its server, and one sensor attached to it.
#include <RoRer/RoAccelerator.h>

#include <Basis/Io/kPath.h>
#include <Basis/Threads/kThread.h>
#include <Basis/Threads/kTimer.h>
#include <RoRer/RoState.h>

#include <atomic>
#include <cstddef>
#include <mutex>

#ifdef _WIN32
#include <windows.h>
#endif

// Runs a sensor's application inside this process by binding a library's functions by name,
// building a server from them and linking one sensor to it. Construction does all the loading, so
// later calls use the bound pointers without testing them. Attach disconnects the sensor, tries
// for the port mutex, saves the address, starts the server and redirects the sensor to it; detach
// undoes this. An attach that fails late leaves the sensor recorded, and a detach then clears it.
// The mutex state is shared by the accelerators of the process, while the running flag affects
// none of these steps.
kType xxRoAccelerator_type = kNULL;

namespace
{
constexpr kSize libraryNameCapacity = 256;

// Consulted only where _WIN32 is not defined. Atomic, so one thread may switch it while another
// constructs.
std::atomic<bool> testHostEnabled{false};

bool IsHostedHere()
{
#ifdef _WIN32
    return true;
#else
    return testHostEnabled.load();
#endif
}

// The named mutex that tells other processes the accelerator's ports are taken. One handle per process: the
// accelerator whose attach created it holds it until its detach (or a failed attach) releases it; an attach
// that finds it existing (held in this process or another) goes on without it and leaves the holder's
// handle alone, so another accelerator's detach cannot release it.
class PortMutex
{
  public:
    static void Acquire(RoAccelerator accelerator)
    {
        // The guard covers handle and holder together, so they change as a pair even when two
        // accelerators attach at once.
        std::lock_guard<std::mutex> guard(lock);
        if (!handle && (handle = Create()) != kNULL)
            holder = accelerator;
    }

    static void Release(RoAccelerator accelerator)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (handle && holder == accelerator)
        {
            Close(handle);
            handle = kNULL;
            holder = kNULL;
        }
    }

  private:
#ifdef _WIN32
    // Created with initial ownership; a mutex that existed already (any last error) is not held.
    static kPointer Create()
    {
        HANDLE created = CreateMutexA(NULL, TRUE, RO_ACCELERATOR_PORT_MUTEX_NAME);
        // CreateMutexA returns a valid handle for an existing mutex too, so the handle alone does
        // not show who created it. The last error must be read at once, before another call
        // replaces it.
        if (created && GetLastError() != 0)
        {
            CloseHandle(created);
            return kNULL;
        }
        return created;
    }

    static void Close(kPointer mutex)
    {
        // Ownership was requested at creation, and closing a handle does not give it up, so the
        // release comes first.
        ReleaseMutex((HANDLE)mutex);
        CloseHandle((HANDLE)mutex);
    }
#else
    // No named mutex on this platform: nothing is ever held.
    static kPointer Create() { return kNULL; }
    static void Close(kPointer) {}
#endif

    static inline std::mutex lock;
    static inline kPointer handle = kNULL;
    static inline RoAccelerator holder = kNULL;
};

// Leaves a partly filled object behind on failure; RoAccelerator_Init does the clean-up.
kStatus LoadLibrary(RoAcceleratorClass* obj)
{
    struct Entry
    {
        const kChar* name;
        // Position of the function pointer inside RoAcceleratorClass, which lets one loop fill
        // fields of different types.
        std::size_t offset;
    };
#define xENTRY(FIELD, TYPE, NAME) {NAME, offsetof(RoAcceleratorClass, FIELD)},
    static const Entry entries[] = {RO_SENSOR_APP_LIB_ENTRIES(xENTRY)};
#undef xENTRY
    kChar fileName[libraryNameCapacity];

    kCheck(kPath_LibraryName(RO_SENSOR_APP_LIB_NAME, fileName, sizeof(fileName)));
    kCheck(kDynamicLib_Construct(&obj->serverLib, fileName, kObject_Alloc(obj)));
    // For "RsRemoteApp_Start" the offset is that of serverStart, so the address found lands in
    // obj->serverStart. The first name that cannot be found ends the loop with its failure.
    for (const Entry& entry : entries)
        kCheck(kDynamicLib_FindFunction(obj->serverLib, entry.name, (kFunction*)((kByte*)obj + entry.offset)));
    // The assembly comes before the server because the server is an object of one of its types.
    kCheck(obj->rsLibConstruct(&obj->rsLibAssembly));
    return obj->serverConstruct(&obj->server, kObject_Alloc(obj));
}

// Points the sensor object at the server on the local host: ports from the server, address 127.0.0.1.
kStatus PointAtServer(RoAcceleratorClass* obj, RoSensor sensor)
{
    // Four of the six ports are passed on; the web and private data ports stay with the server.
    kCheck(RoSensor_SetControlPort(sensor, obj->serverControlPort(obj->server)));
    kCheck(RoSensor_SetUpgradePort(sensor, obj->serverUpgradePort(obj->server)));
    kCheck(RoSensor_SetDataPort(sensor, obj->serverPublicDataPort(obj->server)));
    kCheck(RoSensor_SetHealthPort(sensor, obj->serverHealthPort(obj->server)));

    // The address is written directly into the sensor's own information, hence the state lock. The
    // other address fields keep their values.
    kCheck(RoSensor_LockState(sensor));
    RoSensor_AddressInfo(sensor)->address = kIpAddress_LoopbackV4();
    return RoSensor_UnlockState(sensor);
}

kStatus WaitForOnline(RoSensor sensor)
{
    const k64u start = kTimer_Now();

    // The state is looked at before the clock, so a sensor that comes online during the last sleep
    // still counts, even past the limit. At 10,000 µs a poll, 180,000,000 µs allow at most 18,000
    // sleeps.
    while (RoSensor_State(sensor) != RO_STATE_ONLINE)
    {
        if (kTimer_Now() - start >= RO_ACCELERATOR_ONLINE_TIMEOUT)
            return kERROR_TIMEOUT;
        kCheck(kThread_Sleep(RO_ACCELERATOR_ONLINE_POLL));
    }
    return kOK;
}

// Attach from the server's start on: every step taken stays for a detach to undo.
kStatus StartServing(RoAcceleratorClass* obj, RoSensor sensor)
{
    // A failure here leaves attachedSensor null, so a later detach answers kERROR_NOT_FOUND.
    kCheck(obj->serverStart(obj->server, RoSensor_Id(sensor)));
    // The reference is taken before the pointer is stored, and the pointer is stored before the
    // sensor is redirected, so a failure further on can still be detached.
    kCheck(kObject_Share(sensor));
    obj->attachedSensor = sensor;
    kCheck(PointAtServer(obj, sensor));
    return WaitForOnline(obj->attachedSensor);
}

kStatus RestoreAddress(RoAcceleratorClass* obj, RoSensor sensor)
{
    // The control client and the sensor each hold an address, so both are set. The saved
    // information is copied back whole.
    kCheck(RoControl_SetRemoteAddress(RoSensor_Control(sensor), obj->attachedSensorAddress.address));
    kCheck(RoSensor_LockState(sensor));
    *RoSensor_AddressInfo(sensor) = obj->attachedSensorAddress;
    return RoSensor_UnlockState(sensor);
}
} // namespace

void xRoAccelerator_EnableTestHost(kBool enable)
{
    testHostEnabled = enable != kFALSE;
}

kStatus RoAccelerator_Construct(RoAccelerator* accelerator, kAlloc allocator)
{
    if (!IsHostedHere())
        return kERROR_UNIMPLEMENTED;

    kAlloc alloc = kAlloc_Fallback(allocator);

    kCheck(kAlloc_GetObject(alloc, kTypeOf(RoAccelerator), accelerator));

    kStatus status = RoAccelerator_Init(*accelerator, kTypeOf(RoAccelerator), alloc);
    if (!kSuccess(status))
    {
        // Only the memory is freed: Init has already destroyed what it built, so no release runs.
        kAlloc_FreeRef(alloc, accelerator);
        *accelerator = kNULL;
    }
    return status;
}

kStatus RoAccelerator_Init(RoAccelerator accelerator, kType type, kAlloc alloc)
{
    RoAcceleratorClass* obj = xRoAccelerator_CastRaw(accelerator);

    kCheck(kObject_Init(accelerator, type, alloc));
    // The clean-up below relies on null in the fields that loading did not reach.
    kMemZero((kByte*)obj + sizeof(kObjectClass), sizeof(RoAcceleratorClass) - sizeof(kObjectClass));

    kStatus status = LoadLibrary(obj);
    if (!kSuccess(status))
    {
        // Reverse order of creation: the code of the server and the assembly lives in the library,
        // so unloading it first would leave their destruction without code to run.
        kDestroyRef(&obj->server);
        kDestroyRef(&obj->rsLibAssembly);
        kDestroyRef(&obj->serverLib);
    }
    return status;
}

kStatus RoAccelerator_VRelease(RoAccelerator accelerator)
{
    kObj(RoAccelerator, accelerator);

    kCheck(xRoClass_ReleaseOwned(
        {RO_DESTROY(attachedSensor), RO_DESTROY(server), RO_DESTROY(rsLibAssembly), RO_DESTROY(serverLib)}));
    return kObject_VRelease(accelerator);
}

kStatus RoAccelerator_Start(RoAccelerator accelerator)
{
    kCast(RoAccelerator, accelerator)->isRunning = kTRUE;
    return kOK;
}

kStatus RoAccelerator_Stop(RoAccelerator accelerator)
{
    kCast(RoAccelerator, accelerator)->isRunning = kFALSE;
    return kOK;
}

kBool RoAccelerator_IsRunning(RoAccelerator accelerator)
{
    return kCast(RoAccelerator, accelerator)->isRunning;
}

kStatus RoAccelerator_Attach(RoAccelerator accelerator, RoSensor sensor)
{
    kObj(RoAccelerator, accelerator);

    if (!sensor)
        return kERROR;
    // The device id decides, not the handle: with id 100 attached, a second object for 100 gives
    // kERROR_ALREADY_EXISTS and one for 101 gives kERROR_BUSY.
    if (obj->attachedSensor)
        return RoAccelerator_IsAttached(accelerator, sensor) ? kERROR_ALREADY_EXISTS : kERROR_BUSY;

    // Done before the mutex is taken, so a failure here has nothing to give back.
    kCheck(RoSensor_Disconnect(sensor));
    PortMutex::Acquire(accelerator);

    // Must precede StartServing, which overwrites the sensor's address with loopback.
    kStatus status = RoSensor_Address(sensor, &obj->attachedSensorAddress);
    if (kSuccess(status))
        status = StartServing(obj, sensor);
    // A detach after a late failure calls this again; the holder test then fails and nothing
    // happens.
    if (!kSuccess(status))
        PortMutex::Release(accelerator);
    return status;
}

kStatus RoAccelerator_Detach(RoAccelerator accelerator, RoSensor sensor)
{
    kObj(RoAccelerator, accelerator);

    if (!RoAccelerator_IsAttached(accelerator, sensor))
        return kERROR_NOT_FOUND;

    // If disconnecting, stopping or restoring fails, attachedSensor is still set, so the sensor
    // counts as attached and detach can be called again.
    kCheck(RoSensor_Disconnect(sensor));
    kCheck(obj->serverStop(obj->server));
    kCheck(RestoreAddress(obj, sensor));
    kCheck(kDestroyRef(&obj->attachedSensor));
    PortMutex::Release(accelerator);
    return kOK;
}

RoSensor RoAccelerator_Sensor(RoAccelerator accelerator)
{
    // Hands out the stored pointer without sharing it, or null when nothing is attached; a caller
    // that keeps it past a detach needs its own reference.
    return kCast(RoAccelerator, accelerator)->attachedSensor;
}

kBool RoAccelerator_IsAttached(RoAccelerator accelerator, RoSensor sensor)
{
    kObj(RoAccelerator, accelerator);

    return (obj->attachedSensor && sensor && RoSensor_Id(obj->attachedSensor) == RoSensor_Id(sensor)) ? kTRUE : kFALSE;
}

kStatus RoAccelerator_SetAcceleratorUpdateHandler(RoAccelerator accelerator, kCallbackFx function, kPointer receiver)
{
    kObj(RoAccelerator, accelerator);

    // The server exists from construction on, so a handler can be set before any sensor is
    // attached.
    return obj->serverSetAcceleratorUpdateHandler(obj->server, function, receiver);
}

kStatus RoAccelerator_SetIpAddress(RoAccelerator accelerator, kIpAddress address)
{
    kObj(RoAccelerator, accelerator);

    return obj->serverSetIpAddress(obj->server, address);
}

kIpAddress RoAccelerator_IpAddress(RoAccelerator accelerator)
{
    kObj(RoAccelerator, accelerator);

    return obj->serverIpAddress(obj->server);
}

// For Health this produces RoAccelerator_SetHealthPort, which calls obj->serverSetHealthPort, and
// the matching getter. Attach copies port numbers to the sensor once, so a port set afterwards
// does not reach a sensor already attached.
#define xRO_ACCELERATOR_PORT_FORWARDERS(NAME)                                                                    \
    kStatus RoAccelerator_Set##NAME##Port(RoAccelerator accelerator, k32u port)                                  \
    {                                                                                                            \
        kObj(RoAccelerator, accelerator);                                                                        \
        return obj->serverSet##NAME##Port(obj->server, port);                                                    \
    }                                                                                                            \
    k32u RoAccelerator_##NAME##Port(RoAccelerator accelerator)                                                   \
    {                                                                                                            \
        kObj(RoAccelerator, accelerator);                                                                        \
        return obj->server##NAME##Port(obj->server);                                                             \
    }
RO_ACCELERATOR_PORTS(xRO_ACCELERATOR_PORT_FORWARDERS)
#undef xRO_ACCELERATOR_PORT_FORWARDERS

kStatus xxRoAccelerator_Register(kAssembly assembly, const kChar*)
{
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RoAccelerator_VRelease, "VRelease"}};

    return xRoClass_Register(assembly, &xxRoAccelerator_type, "RoAccelerator", xxRoAccelerator_Base(),
                             xxRoAccelerator_BaseName(), sizeof(RoAcceleratorClass), kNULL, 0, methods,
                             kCountOf(methods));
}
