// The accelerated-sensor port allocator: free-port test, automatic and legacy selection, the store.
// Log lines name the operation that writes them (__func__ of the building blocks below).
#include <RoRer/Internal/RoAccelSensorPortAlloc.h>
#include <RoRer/Internal/RoLockScope.h>
#include <RoRer/RoDefExpand.h>

#include <Basis/Io/kSocket.h>

// Hands out sets of six ports to accelerated sensors and records them in a map so that no port is
// given twice. A request with six zeros is served by automatic selection, which tries a fixed
// legacy set first when the start port allows it and otherwise walks the range; a request with
// ports filled in is only checked. Either way the result is stored under the same lock. The range
// and its moving start port are shared state: selection advances the start port, and removing the
// last port, purging or setting a range resets it.
kType xxRoAccelSensorPortAllocPorts_type = kNULL;
kType xxRoAccelSensorPortAlloc_type = kNULL;

namespace
{
using Ports = RoAccelSensorPortAllocPorts;
using Alloc = RoAccelSensorPortAllocClass;

// Refused by PortIsFree before a socket is tried, so these are skipped by selection and rejected
// in client requests even when they could be bound.
constexpr k16u reservedPorts[] = {3220, 3400, 8190, 44818};
constexpr k16u legacyPorts[] = {3190, 3192, 3194, 3195, 3196}; // control, upgrade, health, private, public
constexpr k16u legacyWebPort = 8080;
constexpr k16u legacyWebPortInRange = 3197; // when 8080 lies outside the range

// The six fields in their order.
constexpr k16u Ports::*fields[] = {&Ports::controlPort,     &Ports::upgradePort,    &Ports::healthPort,
                                   &Ports::privateDataPort, &Ports::publicDataPort, &Ports::webPort};

// The format and the argument macro below belong together: six conversions, six values, same
// order. The argument macro evaluates its parameter six times, so give it a plain expression.
#define xRO_PORTS_FORMAT "ctl %u, upg %u, health %u, private %u, public %u, web %u"
#define xRO_PORTS_ARGS(P)                                                                                        \
    (P).controlPort, (P).upgradePort, (P).healthPort, (P).privateDataPort, (P).publicDataPort, (P).webPort

bool RoAccelSensorPortAlloc_IsAutoPortSelect(const Ports& ports)
{
    // One field that is not 0 makes the whole record a client selection. Its remaining zeros are
    // then not filled in but range-checked like any other port.
    for (auto field : fields)
    {
        if (ports.*field != 0)
            return false;
    }
    return true;
}

bool RoAccelSensorPortAlloc_PortInRange(const Alloc* obj, k16u port)
{
    // Both ends belong to the range.
    return port >= obj->portRange.minPort && port <= obj->portRange.maxPort;
}

bool RoAccelSensorPortAlloc_ValidatePortInRange(const Alloc* obj, const Ports& ports)
{
    for (auto field : fields)
    {
        if (!RoAccelSensorPortAlloc_PortInRange(obj, ports.*field))
            return false;
    }
    return true;
}

k16u RoAccelSensorPortAlloc_GetStartPort(const Alloc* obj)
{
    return obj->portRange.startPort;
}

void RoAccelSensorPortAlloc_SetStartPort(Alloc* obj, k16u port)
{
    obj->portRange.startPort = port;
}

// The port after `port`, wrapping from the range's end to its start; kERROR_FULL, port unchanged, when
// that is the start port: the whole range has been walked.
kStatus RoAccelSensorPortAlloc_NextPort(const Alloc* obj, k16u* port)
{
    // In a range of 4000-4100, 4050 is followed by 4051 and 4100 by 4000. Testing against the end
    // before adding also keeps 65535 from overflowing.
    k16u next = (*port >= obj->portRange.maxPort) ? obj->portRange.minPort : (k16u)(*port + 1);

    // The walk is measured against the stored start port, not against the port where the caller
    // began, so the start port must stay unchanged while a selection is running.
    if (next == RoAccelSensorPortAlloc_GetStartPort(obj))
        return kERROR_FULL;
    *port = next;
    return kOK;
}

void RoAccelSensorPortAlloc_SetNextStartPort(Alloc* obj, k16u lastUsed)
{
    k16u next = lastUsed;
    // Works on a copy. When the successor is the start port itself, the start port stays as it was
    // and the case is only logged, so the allocation that has just succeeded is not failed.
    kStatus status = RoAccelSensorPortAlloc_NextPort(obj, &next);

    if (kSuccess(status))
        RoAccelSensorPortAlloc_SetStartPort(obj, next);
    else
        kLogf("%s: status %d - next port in port range (%u-%u) is same as current start point, last used port %u.",
              __func__, status, obj->portRange.minPort, obj->portRange.maxPort, lastUsed);
}

bool RoAccelSensorPortAlloc_ReservedPort(k16u port)
{
    for (k16u reserved : reservedPorts)
    {
        if (port == reserved)
            return true;
    }
    return false;
}

// Whether a socket of the type can be bound to the any-address and the port; nothing stays bound.
bool RoAccelSensorPortAlloc_SocketIsFree(Alloc* obj, kSocketType type, k16u port)
{
    kSocket socket = kNULL;

    // A socket that cannot be created counts as a port in use, so running out of sockets shows up
    // as no free ports.
    if (!kSuccess(kSocket_Construct(&socket, kIP_VERSION_4, type, kObject_Alloc(obj))))
        return false;
    bool bound = kSuccess(kSocket_Bind(socket, kIpAddress_AnyV4(), port));
    // Destroying the socket gives the port back at once, so that the sensor's own service can bind
    // it later. The answer therefore holds only for the moment of the test.
    kObject_Destroy(socket);
    return bound;
}

bool RoAccelSensorPortAlloc_PortIsAllocated(const Alloc* obj, k16u port)
{
    return kMap_Has(obj->allocatedPorts.ports, &port);
}

bool RoAccelSensorPortAlloc_PortIsFree(Alloc* obj, k16u port, bool doAllocationCheck)
{
    // The cheap tests run first, so that sockets are opened only for ports that could be handed
    // out.
    if (RoAccelSensorPortAlloc_ReservedPort(port))
        return false;
    // The bind test cannot replace this one: a port may be allocated to a sensor that has not
    // bound it yet, and it would still look free.
    if (doAllocationCheck && RoAccelSensorPortAlloc_PortIsAllocated(obj, port))
        return false;
    // The port number must be free for both UDP and TCP, whichever of the two its user needs.
    return RoAccelSensorPortAlloc_SocketIsFree(obj, kSOCKET_TYPE_UDP, port) &&
           RoAccelSensorPortAlloc_SocketIsFree(obj, kSOCKET_TYPE_TCP, port);
}

kStatus RoAccelSensorPortAlloc_SelectLegacyPorts(Alloc* obj, Ports* ports)
{
    k16u web = RoAccelSensorPortAlloc_PortInRange(obj, legacyWebPort) ? legacyWebPort : legacyWebPortInRange;

    for (k16u port : legacyPorts)
    {
        // All or nothing: one busy port gives up the whole set, and the caller's record is still
        // untouched, so SelectPort can go on to automatic selection.
        if (!RoAccelSensorPortAlloc_PortIsFree(obj, port, true))
            return kERROR_NETWORK;
    }
    if (!RoAccelSensorPortAlloc_PortIsFree(obj, web, true))
        return kERROR_NETWORK;

    *ports = {legacyPorts[0], legacyPorts[1], legacyPorts[2], legacyPorts[3], legacyPorts[4], web};
    // Continues after the highest port used near the start of the range: with web on 8080 that is
    // 3196, so the next start is 3197; with web on 3197 it is 3198. Going on from 8080 would skip
    // everything between.
    RoAccelSensorPortAlloc_SetNextStartPort(obj, (web == legacyWebPort) ? legacyPorts[4] : web);
    return kOK;
}

// The first free port at or after `port` (allocation check on), written back.
kStatus RoAccelSensorPortAlloc_FindOneFreePort(Alloc* obj, k16u* port)
{
    k16u candidate = *port;

    kLogf("%s: check if port %u is free", __func__, candidate);
    // Ends in one of two ways: a free port, or kERROR_FULL when the walk comes round to the start
    // port. In the second case the caller's port keeps its old value, which the caller then logs.
    while (!RoAccelSensorPortAlloc_PortIsFree(obj, candidate, true))
        kCheck(RoAccelSensorPortAlloc_NextPort(obj, &candidate));

    *port = candidate;
    kLogf("%s: found free port %u", __func__, candidate);
    return kOK;
}

kStatus RoAccelSensorPortAlloc_FindOneAutoSelectPort(Alloc* obj, bool incrementPort, k16u* nextPort, k16u* targetPort)
{
    kLogf("%s: increment %u, nextPort %u", __func__, incrementPort ? 1u : 0u, *nextPort);

    // The first search has to test nextPort itself. Later ones must step past it, because the port
    // just found is not stored yet and would be found free again.
    kStatus status = incrementPort ? RoAccelSensorPortAlloc_NextPort(obj, nextPort) : kOK;
    if (kSuccess(status))
        status = RoAccelSensorPortAlloc_FindOneFreePort(obj, nextPort);

    if (!kSuccess(status))
    {
        kLogf("%s: error %d finding a free auto select port starting from port %u", __func__, status, *nextPort);
        return status;
    }
    *targetPort = *nextPort;
    return kOK;
}

// The first six free ports from nextPort, in field order; written to the caller's record only when all
// six are found.
kStatus RoAccelSensorPortAlloc_SelectAutoSelectPorts(Alloc* obj, k16u nextPort, Ports* ports)
{
    Ports found = {};
    kStatus status = kOK;

    // Searches share nextPort, so each goes on where the last one stopped. If 4000 and 4002 are
    // free and 4001 is busy, control gets 4000 and upgrade 4002. Fields not reached stay 0 in the
    // error log.
    for (kSize i = 0; i < kCountOf(fields) && kSuccess(status); ++i)
        status = RoAccelSensorPortAlloc_FindOneAutoSelectPort(obj, i > 0, &nextPort, &(found.*fields[i]));

    if (!kSuccess(status))
    {
        kLogf("%s: error %d auto selecting ports: ctl %u, upg %u, health %u, private data %u, public data %u, web %u",
              __func__, status, xRO_PORTS_ARGS(found));
        return status;
    }
    *ports = found;
    // The web port is the last in field order and so the last one found, wherever the walk has
    // wrapped to.
    RoAccelSensorPortAlloc_SetNextStartPort(obj, found.webPort);
    return kOK;
}

kStatus RoAccelSensorPortAlloc_SelectPort(Alloc* obj, k32u sensorId, Ports* ports)
{
    k16u port = RoAccelSensorPortAlloc_GetStartPort(obj);
    kStatus status = kOK;

    kLogf("%s: starting port number %u", __func__, port);
    // The legacy set is tried only while the start port is 3190. Once an allocation has moved the
    // start port on, selection goes straight to the walk.
    if (port == legacyPorts[0])
    {
        if (kSuccess(RoAccelSensorPortAlloc_SelectLegacyPorts(obj, ports)))
            return kOK;

        kLogf("%s: legacy accelerator ports unavailable for sensor %u", __func__, sensorId);
        // Skips the legacy block, since at least one of its ports is taken: stepping on from 3197
        // begins the walk at 3198. The stored start port is still 3190, so a walk that wraps ends
        // there and does not enter the block.
        port = legacyWebPortInRange;
        status = RoAccelSensorPortAlloc_NextPort(obj, &port);
    }
    if (kSuccess(status))
    {
        kLogf("%s: selecting ports for sensor %u, next port %u", __func__, sensorId, port);
        status = RoAccelSensorPortAlloc_SelectAutoSelectPorts(obj, port, ports);
    }
    if (!kSuccess(status))
        kLogf("%s: error %d allocating ports for sensor %u", __func__, status, sensorId);
    return status;
}

// Adds the six ports in field order; a port already stored fails the call, and the ports it added
// before are removed again.
kStatus RoAccelSensorPortAlloc_StoreAllocatedPorts(Alloc* obj, k32u sensorId, const Ports& ports)
{
    kMap store = obj->allocatedPorts.ports;
    kSize added = 0;
    kStatus status = kOK;

    kLogf("%s: sensor %u ports: " xRO_PORTS_FORMAT, __func__, sensorId, xRO_PORTS_ARGS(ports));
    for (; added < kCountOf(fields); ++added)
    {
        const k16u port = ports.*fields[added];

        // The port is both key and value; the map does not record which sensor owns it. A client
        // record that names one port twice is caught here, because both pass the free test but the
        // second add fails.
        status = kMap_Add(store, &port, &port);
        if (!kSuccess(status))
            break;
    }
    if (kSuccess(status))
        return kOK;

    // Only the ports added by this call are taken out. If the fourth add fails, `added` is 3 and
    // fields 0 to 2 are removed; the fourth port belongs to an earlier entry and must stay.
    for (kSize i = 0; i < added; ++i)
        kMap_Discard(store, &(ports.*fields[i]));
    kLogf("%s: error %d adding allocated ports, count %u, sensor %u: " xRO_PORTS_FORMAT, __func__, status,
          (k32u)added, sensorId, xRO_PORTS_ARGS(ports));
    return status;
}

kStatus RoAccelSensorPortAlloc_Init(RoAccelSensorPortAlloc portAlloc, kType type, kAlloc alloc)
{
    Alloc* obj = xRoAccelSensorPortAlloc_CastRaw(portAlloc);

    kCheck(kObject_Init(portAlloc, type, alloc));
    obj->portRange = {RO_ACCEL_PORT_RANGE_START, RO_ACCEL_PORT_RANGE_END, RO_ACCEL_PORT_RANGE_START};
    // Null before the first construction, so the release below works on whatever part was built.
    obj->allocatedPorts = {kNULL, kNULL};

    kStatus status = kLock_Construct(&obj->allocatedPorts.lock, alloc);
    if (kSuccess(status))
        status = kMap_Construct(&obj->allocatedPorts.ports, kTypeOf(k16u), kTypeOf(k16u), 0, alloc);
    if (!kSuccess(status))
        RoAccelSensorPortAlloc_VRelease(portAlloc);
    return status;
}
} // namespace

kStatus RoAccelSensorPortAlloc_Construct(RoAccelSensorPortAlloc* portAlloc, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);

    kCheck(kAlloc_GetObject(alloc, kTypeOf(RoAccelSensorPortAlloc), portAlloc));

    kStatus status = RoAccelSensorPortAlloc_Init(*portAlloc, kTypeOf(RoAccelSensorPortAlloc), alloc);
    if (!kSuccess(status))
    {
        // Only the memory is left to free, as Init has released the members; the null keeps the
        // caller from using a dead handle.
        kAlloc_FreeRef(alloc, portAlloc);
        *portAlloc = kNULL;
    }
    return status;
}

kStatus RoAccelSensorPortAlloc_VRelease(RoAccelSensorPortAlloc portAlloc)
{
    Alloc* obj = xRoAccelSensorPortAlloc_CastRaw(portAlloc);

    kDestroyRef(&obj->allocatedPorts.ports);
    kDestroyRef(&obj->allocatedPorts.lock);
    return kObject_VRelease(portAlloc);
}

kStatus RoAccelSensorPortAlloc_AllocatePorts(RoAccelSensorPortAlloc portAlloc, k32u sensorId, Ports* ports)
{
    kObj(RoAccelSensorPortAlloc, portAlloc);
    // Held from the selection to the store. Were it dropped in between, two callers could find the
    // same ports free and be given the same set.
    RoLockScope scope(obj->allocatedPorts.lock);
    kStatus status = scope.Status();

    if (kSuccess(status) && RoAccelSensorPortAlloc_IsAutoPortSelect(*ports))
    {
        kLogf("%s: client requested auto port selection", __func__);
        status = RoAccelSensorPortAlloc_SelectPort(obj, sensorId, ports);
    }
    else if (kSuccess(status))
    {
        kLogf("%s: checking client provided ports", __func__);
        // The range test comes first and spares the socket tests. UserSelectedPortsFree takes the
        // lock again on this thread, so the lock has to be one that its holder can enter twice.
        if (!RoAccelSensorPortAlloc_ValidatePortInRange(obj, *ports) ||
            !RoAccelSensorPortAlloc_UserSelectedPortsFree(portAlloc, ports, kTRUE))
            status = kERROR_PARAMETER;
    }
    if (kSuccess(status))
        status = RoAccelSensorPortAlloc_StoreAllocatedPorts(obj, sensorId, *ports);

    if (!kSuccess(status))
        kLogf("%s: error %d allocating ports for sensor %u", __func__, status, sensorId);
    return status;
}

kStatus RoAccelSensorPortAlloc_AllocateRestoredPorts(RoAccelSensorPortAlloc portAlloc, k32u sensorId,
                                                     const Ports* ports)
{
    kObj(RoAccelSensorPortAlloc, portAlloc);
    RoLockScope scope(obj->allocatedPorts.lock);
    kStatus status = scope.Status();

    if (kSuccess(status))
    {
        kLogf("%s: checking restored ports", __func__);
        // Neither bind nor reserved ports are tested here: restored ports need only lie in the
        // range and not be stored already, so a port whose socket is currently in use is accepted.
        status = RoAccelSensorPortAlloc_ValidatePortInRange(obj, *ports)
                     ? RoAccelSensorPortAlloc_StoreAllocatedPorts(obj, sensorId, *ports)
                     : kERROR_PARAMETER;
    }
    if (!kSuccess(status))
        kLogf("%s: error %d allocating restored ports for sensor %u", __func__, status, sensorId);
    return status;
}

kStatus RoAccelSensorPortAlloc_RemoveAllocatedPorts(RoAccelSensorPortAlloc portAlloc, k32u sensorId,
                                                    const Ports* ports)
{
    kObj(RoAccelSensorPortAlloc, portAlloc);

    kLogf("%s: removing allocated ports for sensor %u: " xRO_PORTS_FORMAT, __func__, sensorId, xRO_PORTS_ARGS(*ports));

    RoLockScope scope(obj->allocatedPorts.lock);
    kCheck(scope.Status());

    // Ports are removed by number alone, and the sensor id serves only the log. Callers must pass
    // exactly the ports their sensor was given, or another sensor's entries are dropped.
    for (auto field : fields)
        kMap_Discard(obj->allocatedPorts.ports, &(ports->*field));

    // With nothing allocated, selection begins again at the bottom of the range, and the legacy
    // set gets another chance if the range starts at 3190.
    if (kMap_Count(obj->allocatedPorts.ports) == 0)
    {
        kLogf("%s: setting start port to port range start: %u", __func__, obj->portRange.minPort);
        RoAccelSensorPortAlloc_SetStartPort(obj, obj->portRange.minPort);
    }
    return kOK;
}

kStatus RoAccelSensorPortAlloc_PurgeAllAllocatedPorts(RoAccelSensorPortAlloc portAlloc)
{
    kObj(RoAccelSensorPortAlloc, portAlloc);

    kLogf("%s: purge all allocated ports", __func__);

    RoLockScope scope(obj->allocatedPorts.lock);
    kStatus status = scope.Status();

    if (kSuccess(status))
        status = kMap_Purge(obj->allocatedPorts.ports);
    // The start port is reset only after a successful purge, as entries could otherwise remain.
    if (kSuccess(status))
        RoAccelSensorPortAlloc_SetStartPort(obj, obj->portRange.minPort);
    else
        kLogf("%s: error %d purging allocated ports", __func__, status);
    return status;
}

kBool RoAccelSensorPortAlloc_UserSelectedPortsFree(RoAccelSensorPortAlloc portAlloc, const Ports* ports,
                                                   kBool doAllocationCheck)
{
    kObj(RoAccelSensorPortAlloc, portAlloc);
    RoLockScope scope(obj->allocatedPorts.lock);

    // A lock that cannot be taken is reported as ports not free, the cautious answer for a result
    // without a status.
    if (!kSuccess(scope.Status()))
        return kFALSE;

    for (auto field : fields)
    {
        // With the allocation check off, a stored port still passes if its sockets can be bound;
        // the reserved ports are refused in either case. The first busy port ends the test.
        if (!RoAccelSensorPortAlloc_PortIsFree(obj, ports->*field, doAllocationCheck))
        {
            kLogf("%s: error %d port %u is in use", __func__, kERROR_NETWORK, ports->*field);
            return kFALSE;
        }
    }
    return kTRUE;
}

kStatus RoAccelSensorPortAlloc_SetPortRange(RoAccelSensorPortAlloc portAlloc, k16u startPort, k16u endPort)
{
    kObj(RoAccelSensorPortAlloc, portAlloc);

    // Both ends count, so 4000-4005 holds 4005 - 4000 + 1 = 6 ports. The sum is done in int and
    // does not wrap at 16 bits.
    if (startPort >= endPort || endPort - startPort + 1 < RO_ACCEL_PORT_RANGE_MIN_PORTS ||
        startPort < RO_ACCEL_PORT_RANGE_START || endPort > RO_ACCEL_PORT_RANGE_END)
    {
        kLogf("%s: error %d in new port range %u-%u", __func__, kERROR_PARAMETER, startPort, endPort);
        return kERROR_PARAMETER;
    }

    RoLockScope scope(obj->allocatedPorts.lock);
    kCheck(scope.Status());
    // Selection restarts at the new first port. Stored ports are kept, even those outside the new
    // range, until they are removed or purged.
    obj->portRange = {startPort, endPort, startPort};
    return kOK;
}

kStatus RoAccelSensorPortAlloc_GetPortRange(RoAccelSensorPortAlloc portAlloc, k16u* startPort, k16u* endPort)
{
    kObj(RoAccelSensorPortAlloc, portAlloc);

    if (!startPort || !endPort)
    {
        kLogf("%s: error - received null arguments for ports", __func__);
        return kERROR_PARAMETER;
    }

    // Both ends are copied under one lock, so a caller cannot get the start of one range with the
    // end of another.
    RoLockScope scope(obj->allocatedPorts.lock);
    kCheck(scope.Status());
    *startPort = obj->portRange.minPort;
    *endPort = obj->portRange.maxPort;
    return kOK;
}

kStatus RoAccelSensorPortAlloc_GetPortRangeLimits(RoAccelSensorPortAlloc, k16u* startLimit, k16u* endLimit,
                                                  k16u* minNumPorts)
{
    // No lock is needed, because only constants are returned.
    if (!startLimit || !endLimit || !minNumPorts)
    {
        kLogf("%s: error - received null arguments for port range limits", __func__);
        return kERROR_PARAMETER;
    }
    *startLimit = RO_ACCEL_PORT_RANGE_START;
    *endLimit = RO_ACCEL_PORT_RANGE_END;
    *minNumPorts = RO_ACCEL_PORT_RANGE_MIN_PORTS;
    return kOK;
}

kStatus xxRoAccelSensorPortAllocPorts_Register(kAssembly assembly, const kChar*)
{
    return xRoDef_RegisterStructure(assembly, &xxRoAccelSensorPortAllocPorts_type, "RoAccelSensorPortAllocPorts",
                                    sizeof(RoAccelSensorPortAllocPorts), kNULL, 0, kNULL);
}

kStatus xxRoAccelSensorPortAlloc_Register(kAssembly assembly, const kChar*)
{
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RoAccelSensorPortAlloc_VRelease, "VRelease"}};

    return xRoClass_Register(assembly, &xxRoAccelSensorPortAlloc_type, "RoAccelSensorPortAlloc",
                             xxRoAccelSensorPortAlloc_Base(), xxRoAccelSensorPortAlloc_BaseName(),
                             sizeof(RoAccelSensorPortAllocClass), kNULL, 0, methods, kCountOf(methods));
}
