/*
 * RoAccelSensorPortAlloc: chooses the six local ports (control, upgrade, health, private data, public
 * data, web) on which an acceleration process answers for one accelerated sensor, and keeps the ports
 * handed out so that no two sensors share one.
 *
 * Ports come from a range (default 3190-49151), never one of the reserved ports 3220, 3400, 8190 and
 * 44818, never one already handed out, and only when the system lets both a UDP and a TCP socket bind
 * it on the any-address. Automatic selection searches upwards from the start port, wrapping from the
 * range's end to its start, and takes the first six free ports; whenever the start port is the range's
 * start 3190 it first offers the legacy set (3190, 3192, 3194, 3195, 3196, and web 8080, or 3197 when
 * 8080 lies outside the range). The start port then moves past the last port given, and returns to
 * the range's start when the store empties, is purged or the range is set.
 *
 * Every operation that reads or changes the store or the range holds the allocator's lock.
 */
#ifndef RO_RER_INTERNAL_RO_ACCEL_SENSOR_PORT_ALLOC_H
#define RO_RER_INTERNAL_RO_ACCEL_SENSOR_PORT_ALLOC_H

#include <Basis/Data/kMap.h>
#include <Basis/Threads/kLock.h>
#include <RoRer/RoClass.h>

kBeginHeader()

/* The six ports of one sensor; all zero asks for automatic selection. */
typedef struct RoAccelSensorPortAllocPorts
{
    k16u controlPort;
    k16u upgradePort;
    k16u healthPort;
    k16u privateDataPort;
    k16u publicDataPort;
    k16u webPort;
} RoAccelSensorPortAllocPorts;

/* Registered as a value type without fields. */
extern kType xxRoAccelSensorPortAllocPorts_type;
kStatus xxRoAccelSensorPortAllocPorts_Register(kAssembly assembly, const kChar* name);

typedef struct RoAccelSensorPortAllocPortRange
{
    k16u minPort;   /* lowest port of the range */
    k16u maxPort;   /* highest port, inclusive */
    k16u startPort; /* where the next automatic search begins */
} RoAccelSensorPortAllocPortRange;

typedef struct RoAccelSensorPortAllocPortBlock
{
    kLock lock;
    kMap ports; /* k16u -> k16u, each allocated port mapped to itself */
} RoAccelSensorPortAllocPortBlock;

typedef kObject RoAccelSensorPortAlloc;

typedef struct RoAccelSensorPortAllocClass
{
    kObjectClass base;
    RoAccelSensorPortAllocPortRange portRange;
    RoAccelSensorPortAllocPortBlock allocatedPorts;
} RoAccelSensorPortAllocClass;

RO_DECLARE_CLASS(RoAccelSensorPortAlloc, kObject)

/* The default range and the limits reported to clients. */
#define RO_ACCEL_PORT_RANGE_START ((k16u)3190)
#define RO_ACCEL_PORT_RANGE_END ((k16u)49151)
#define RO_ACCEL_PORT_RANGE_MIN_PORTS ((k16u)8)

/* An allocator with the default range and an empty store; a null allocator means the application's. */
kStatus RoAccelSensorPortAlloc_Construct(RoAccelSensorPortAlloc* portAlloc, kAlloc allocator);
kStatus RoAccelSensorPortAlloc_VRelease(RoAccelSensorPortAlloc portAlloc);

/* Automatic selection when all six ports are zero (the ports chosen are written back), else the given
   ports, which must lie in the range and be free (kERROR_PARAMETER otherwise). The ports then enter the
   store; a failure leaves the store as it was. kERROR_FULL when the range has no six free ports. The
   sensor id only names the sensor in log lines. */
kStatus RoAccelSensorPortAlloc_AllocatePorts(RoAccelSensorPortAlloc portAlloc, k32u sensorId,
                                             RoAccelSensorPortAllocPorts* ports);
/* Stores ports that a still-running acceleration already uses: they must lie in the range
   (kERROR_PARAMETER), and are not tested for being free. */
kStatus RoAccelSensorPortAlloc_AllocateRestoredPorts(RoAccelSensorPortAlloc portAlloc, k32u sensorId,
                                                     const RoAccelSensorPortAllocPorts* ports);
/* Removes the six ports from the store (ports not there are ignored); an empty store sends the start
   port back to the range's start. */
kStatus RoAccelSensorPortAlloc_RemoveAllocatedPorts(RoAccelSensorPortAlloc portAlloc, k32u sensorId,
                                                    const RoAccelSensorPortAllocPorts* ports);
/* Empties the store; the start port goes back to the range's start. */
kStatus RoAccelSensorPortAlloc_PurgeAllAllocatedPorts(RoAccelSensorPortAlloc portAlloc);
/* Whether each of the six ports is free: not reserved, not in the store (with doAllocationCheck) and
   bindable for UDP and TCP. Stops at, and logs, the first that is not. */
kBool RoAccelSensorPortAlloc_UserSelectedPortsFree(RoAccelSensorPortAlloc portAlloc,
                                                   const RoAccelSensorPortAllocPorts* ports, kBool doAllocationCheck);
/* A range of at least 8 ports within 3190-49151, start below end (kERROR_PARAMETER, range unchanged,
   otherwise); the start port moves to the range's start. The store is not touched. */
kStatus RoAccelSensorPortAlloc_SetPortRange(RoAccelSensorPortAlloc portAlloc, k16u startPort, k16u endPort);
kStatus RoAccelSensorPortAlloc_GetPortRange(RoAccelSensorPortAlloc portAlloc, k16u* startPort, k16u* endPort);
/* 3190, 49151 and 8. */
kStatus RoAccelSensorPortAlloc_GetPortRangeLimits(RoAccelSensorPortAlloc portAlloc, k16u* startLimit, k16u* endLimit,
                                                  k16u* minNumPorts);

kEndHeader()

#endif
