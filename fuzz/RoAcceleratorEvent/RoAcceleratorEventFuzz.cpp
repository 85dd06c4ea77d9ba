// The first 0 to 16 bytes of an input, sent as one datagram to the accelerator manager's event endpoint
// and received there: exactly the 8-byte datagrams are events, with the sensor id and the event code
// of their bytes and the sender's end point; every other length is refused with kERROR_INCOMPLETE.
#include "RoAccelEventPort.h"
#include "RoAccelTestAssembly.h"

#include <BasisTest/kTestNetwork.h>
#include <RoRer/RoAcceleratorMgr.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
constexpr size_t longest = 16;

void Require(bool condition, const char* what)
{
    if (!condition)
    {
        fprintf(stderr, "RoAcceleratorEvent: %s\n", what);
        abort();
    }
}

struct Endpoints
{
    Endpoints()
    {
        BasisTest_EnableLoopbackNetwork(kTRUE);
        Require(RoAccelEventPort::Hold(), "the event port's file lock stayed taken");
        Require(kSuccess(RoAccelTestAssembly::Construct(&assembly)), "the assembly cannot be built");
        Require(kSuccess(RoAcceleratorMgr_Construct(&manager, kNULL)), "the manager cannot be built");
        Require(kSuccess(kUdpClient_Construct(&sender, kIP_VERSION_4, kNULL)), "sender");
        Require(kSuccess(kUdpClient_Bind(sender, kIpAddress_LoopbackV4(), 0)), "sender bind");
        Require(kSuccess(kUdpClient_LocalEndPoint(sender, &senderEnd)), "sender end point");
    }

    kAssembly assembly = kNULL;
    RoAcceleratorMgr manager = kNULL;
    kUdpClient sender = kNULL;
    kIpEndPoint senderEnd = {};
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Endpoints endpoints;
    size_t length = std::min(size, longest);
    RoAcceleratorMgrWorkerMsg message = {};

    Require(kSuccess(kUdpClient_WriteTo(endpoints.sender, data, length, kIpAddress_LoopbackV4(),
                                        RO_ACCELERATOR_EVENT_PORT, 1000000)),
            "the datagram cannot be sent");
    kStatus status = RoAcceleratorMgr_ReceiveEvent(endpoints.manager, &message);

    if (length != 8)
    {
        Require(status == kERROR_INCOMPLETE, "a datagram of another length than 8 was not refused");
        return 0;
    }
    Require(kSuccess(status), "an 8-byte datagram was refused");
    Require(message.command == ACCELERATOR_MGR_EVENT, "command");
    Require(message.sensorId == (k32u)(data[0] | data[1] << 8 | data[2] << 16 | (k32u)data[3] << 24), "sensor id");
    Require(message.data.eventData.event == (k16u)(data[4] | data[5] << 8), "event code");
    Require(message.data.eventData.remoteAddr.port == endpoints.senderEnd.port, "sender");
    return 0;
}
