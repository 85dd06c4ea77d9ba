// Datagrams as the accelerator manager's event endpoint receives them, read and handled without the socket: a
// manager bound to a port of its own (never the machine-wide 3000) holds three accelerated sensors, and every
// datagram of the input is read as the event thread reads it and handled as the worker handles it.
//
// Input: records of one head byte (bits 0-5: the datagram's length, 0 to 63; bit 6: sent by the second process
// end point; bit 7: sent from the manager's own endpoint) and that many bytes (fewer at the input's end).
// Checks: exactly the 8-byte datagrams are events with the sensor id, code and sender of their bytes, any other
// length is refused with kERROR_INCOMPLETE and leaves the message untouched; only {0, "None"} from the manager's
// own endpoint is its stop; a status event (0x1002 to 0x1006) sets its sensor's entry status and end point and
// touches no other entry; exactly the codes 0x1002 to 0x1009 go on to the callback queue.
#include "RoAccelTestAssembly.h"

#include <BasisTest/kTestNetwork.h>
#include <RoRer/RoAcceleratorMgr.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr k32u sensorIds[] = {1, 2, 10001};
constexpr RoSensorAccelStatus initialStatus = RO_SENSOR_ACCEL_STATUS_STOPPED;
constexpr k32u processPorts[] = {40001, 40002};

void Require(bool condition, const char* what)
{
    if (!condition)
    {
        fprintf(stderr, "RoAcceleratorEvent: %s\n", what);
        abort();
    }
}

// The entry status an event code sets, from the table of the process interface; false for codes that set none.
bool StatusOf(k16u code, RoSensorAccelStatus* status)
{
    switch (code)
    {
    case 0x1002: *status = RO_SENSOR_ACCEL_STATUS_ACCELERATING; return true;
    case 0x1003: *status = RO_SENSOR_ACCEL_STATUS_SUCCESS; return true;
    case 0x1004: *status = RO_SENSOR_ACCEL_STATUS_DECELERATING; return true;
    case 0x1005: *status = RO_SENSOR_ACCEL_STATUS_STOPPED; return true;
    case 0x1006: *status = RO_SENSOR_ACCEL_STATUS_MISSING; return true;
    default: return false;
    }
}

bool SameEndPoint(const kIpEndPoint& a, const kIpEndPoint& b)
{
    return kIpAddress_Equals(a.address, b.address) && a.port == b.port;
}

struct Manager
{
    Manager()
    {
        BasisTest_EnableLoopbackNetwork(kTRUE);
        Require(kSuccess(RoAccelTestAssembly::Construct(&assembly)), "the assembly cannot be built");
        Require(kSuccess(xRoAcceleratorMgr_ConstructOnPort(&manager, 0, kNULL)), "the manager cannot be built");
        obj = xRoAcceleratorMgr_CastRaw(manager);
        Require(kSuccess(kUdpClient_LocalEndPoint(obj->threads.eventUdpClient, &own)), "own end point");
        for (k32u id : sensorIds)
        {
            RoAcceleratorMgrSensorEntry entry = {};
            entry.sensorId = id;
            Require(kSuccess(kArrayList_Add(obj->sensors.attachedSensors, &entry)), "entry");
        }
    }

    // Every input starts from the same entries and an empty callback queue.
    void Reset()
    {
        for (kSize i = 0; i < Count(); ++i)
        {
            Entry(i)->status = initialStatus;
            Entry(i)->eventRemoteAddr = {kIpAddress_LoopbackV4(), 0};
        }
        Require(kSuccess(kMsgQueue_Clear(obj->threads.callbackQueue)), "callback queue");
    }

    kSize Count() const { return kArrayList_Count(obj->sensors.attachedSensors); }
    RoAcceleratorMgrSensorEntry* Entry(kSize i) const
    {
        return kArrayList_AtT(obj->sensors.attachedSensors, i, RoAcceleratorMgrSensorEntry);
    }

    kAssembly assembly = kNULL;
    RoAcceleratorMgr manager = kNULL;
    RoAcceleratorMgrClass* obj = kNULL;
    kIpEndPoint own = {};
};

// The message of an 8-byte datagram, checked against its bytes and sender.
void CheckEvent(const RoAcceleratorMgrWorkerMsg& message, const uint8_t* bytes, const kIpEndPoint& sender)
{
    Require(message.command == ACCELERATOR_MGR_EVENT, "command");
    Require(message.sensorId == (k32u)(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | (k32u)bytes[3] << 24), "sensor id");
    Require(message.data.eventData.event == (k16u)(bytes[4] | bytes[5] << 8), "event code");
    Require(SameEndPoint(message.data.eventData.remoteAddr, sender), "sender");
}

// The worker's handling of one event: the entry of its sensor, no other, and the callback queue.
void CheckHandling(Manager& m, const RoAcceleratorMgrWorkerMsg& message)
{
    std::vector<RoAcceleratorMgrSensorEntry> before;
    for (kSize i = 0; i < m.Count(); ++i)
        before.push_back(*m.Entry(i));
    const kSize queued = kMsgQueue_Count(m.obj->threads.callbackQueue);
    const k16u code = (k16u)message.data.eventData.event;

    Require(kSuccess(RoAcceleratorMgr_WorkerHandleEvent(m.manager, &message)), "an event was not handled");

    RoSensorAccelStatus status = initialStatus;
    const bool setsStatus = StatusOf(code, &status);
    for (kSize i = 0; i < m.Count(); ++i)
    {
        const RoAcceleratorMgrSensorEntry* entry = m.Entry(i);
        if (setsStatus && entry->sensorId == message.sensorId)
        {
            Require(entry->status == status, "the entry's status is not the event's");
            Require(SameEndPoint(entry->eventRemoteAddr, message.data.eventData.remoteAddr), "the entry's end point");
        }
        else
            Require(memcmp(entry, &before[i], sizeof(*entry)) == 0, "an event changed another entry");
    }
    const bool passedOn = code >= 0x1002 && code <= 0x1009;
    Require(kMsgQueue_Count(m.obj->threads.callbackQueue) == queued + (passedOn ? 1 : 0),
            "the callback queue does not follow the event code");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Manager m;
    m.Reset();

    for (size_t at = 0; at < size;)
    {
        const uint8_t head = data[at++];
        const size_t length = std::min<size_t>(head & 0x3f, size - at);
        const uint8_t* bytes = data + at;
        at += length;
        const kIpEndPoint sender = (head & 0x80) ? m.own : kIpEndPoint{kIpAddress_LoopbackV4(), processPorts[(head >> 6) & 1]};

        RoAcceleratorMgrWorkerMsg message;
        memset(&message, 0xa5, sizeof(message));
        const RoAcceleratorMgrWorkerMsg untouched = message;
        const kStatus status = xRoAcceleratorMgr_ParseEvent(bytes, length, &sender, &message);
        if (length != 8)
        {
            Require(status == kERROR_INCOMPLETE, "a datagram of another length than 8 was not refused");
            Require(memcmp(&message, &untouched, sizeof(message)) == 0, "a refused datagram changed the message");
            continue;
        }
        Require(kSuccess(status), "an 8-byte datagram was refused");
        CheckEvent(message, bytes, sender);

        const bool stop = message.sensorId == 0 && message.data.eventData.event == RO_ACCELERATOR_EVENT_NONE &&
                          SameEndPoint(sender, m.own);
        Require((RoAcceleratorMgr_IsStopEvent(m.manager, &message) != kFALSE) == stop, "the stop is not the manager's own");
        if (!stop)
            CheckHandling(m, message);
    }
    return 0;
}
