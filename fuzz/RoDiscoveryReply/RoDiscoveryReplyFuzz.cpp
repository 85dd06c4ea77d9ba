// One datagram, read as a discovery reply twice: by the extended-information reader over exactly its
// bytes, and by the discovery client's enumeration dispatch (reply id, get-address or extended reply,
// record into the cycle's map). Texts read must be terminated within their fields, and a datagram
// yields at most one record.
#include "RoDiscoveryTestAssembly.h"

#include <BasisTest/kTestNetwork.h>
#include <RoRer/Internal/RoDiscovery.h>

#include <Basis/Io/kMemory.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// Ends in abort rather than assert, so a broken expectation stops the fuzzer as a crash even in
// builds that define NDEBUG.
void Require(bool condition, const char* what)
{
    if (!condition)
    {
        fprintf(stderr, "RoDiscoveryReply: %s\n", what);
        abort();
    }
}

// The search is bounded by the capacity, so a field filled to its last character gives false
// instead of a read beyond it, as strlen would risk.
bool Terminated(const kChar* text, kSize capacity)
{
    return memchr(text, 0, capacity) != nullptr;
}

// The assembly and one discovery client (on loopback only), kept for the life of the process.
RoDiscovery Client()
{
    static kAssembly assembly = kNULL;
    static RoDiscovery discovery = kNULL;

    // Both handles are static, so only the first call builds anything. Loopback mode is switched
    // on before the client exists.
    if (!discovery)
    {
        BasisTest_EnableLoopbackNetwork(kTRUE);
        Require(kSuccess(RoDiscoveryTestAssembly::Construct(&assembly)), "the assembly cannot be built");
        Require(kSuccess(RoDiscovery_Construct(&discovery, kFALSE, kNULL)), "the discovery client cannot be built");
    }
    return discovery;
}

void ReadExtendedInfo(std::vector<uint8_t>& bytes)
{
    kMemory memory = kNULL;
    kSerializer serializer = kNULL;
    RoDiscoveryExtInfo info = kNULL;

    Require(kSuccess(kMemory_Construct(&memory, kNULL)), "memory stream");
    // An empty vector may hand out a null pointer, so an empty datagram attaches nothing and the
    // reader meets an empty stream.
    if (!bytes.empty())
        Require(kSuccess(kMemory_Attach(memory, bytes.data(), 0, bytes.size(), bytes.size())), "attach");
    Require(kSuccess(kSerializer_Construct(&serializer, memory, kNULL, kNULL)), "serializer");
    Require(kSuccess(RoDiscoveryExtInfo_Construct(&info, kNULL)), "extended information");

    // A refused datagram is a normal outcome; the checks apply only to one that reads, while the
    // objects are destroyed either way.
    if (kSuccess(RoDiscoveryExtInfo_Read(info, serializer, kNULL)))
    {
        Require(kStream_BytesRead(memory) <= bytes.size(), "read past the datagram");
        for (kSize i = 0; i < RoDiscoveryExtInfo_PropertyCount(info); ++i)
        {
            const RoDiscoveryProperty* property = RoDiscoveryExtInfo_PropertyAt(info, i);
            Require(Terminated(property->name, sizeof(property->name)) &&
                        Terminated(property->value, sizeof(property->value)),
                    "a property text is not terminated");
        }
        kChar text[32];
        // Other failure statuses are tolerated, but the text must be terminated whatever the
        // status; the buffer starts uninitialised, so the terminator has to come from this call.
        Require(RoDiscoveryExtInfo_ModelDisplayName(info, text, sizeof(text)) != kERROR_PARAMETER, "display name");
        Require(Terminated(text, sizeof(text)), "a copied text is not terminated");
    }
    kObject_Destroy(info);
    kObject_Destroy(serializer);
    kObject_Destroy(memory);
}

void DispatchEnumReply(const std::vector<uint8_t>& bytes)
{
    RoDiscovery discovery = Client();
    kMap map = xRoDiscovery_CastRaw(discovery)->sensorInfoMap;
    kIpEndPoint sender = {kIpAddress_LoopbackV4(), 3220};

    // The parse call takes no bytes itself: it works on the datagram loaded here, so the load must
    // come first. Its result is ignored because malformed replies are expected.
    Require(kSuccess(xRoDiscovery_LoadDatagram(discovery, bytes.data(), bytes.size())), "load");
    RoDiscovery_ParseReceivedEnumReply(discovery, &sender);

    Require(kMap_Count(map) <= 1, "one datagram made several records");
    for (kMapItem item = kMap_First(map); item; item = kMap_Next(map, item))
    {
        const RoDiscoveryInfo* info = (const RoDiscoveryInfo*)kMap_Value(map, item);
        // The loop variable is a pointer, so sizeof(text) would give the pointer's size; the field
        // type supplies the capacity.
        for (const kChar* text : {info->partNumber, info->modelNumber, info->modelDisplayName, info->family})
            Require(Terminated(text, sizeof(kText32)), "a record text is not terminated");
    }
    // The client outlives this input. A record left behind would add to the next datagram's,
    // giving a count of 2 and a false failure above.
    kMap_Clear(map);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Called first for its side effect: ReadExtendedInfo constructs library objects but does not
    // build the assembly itself.
    Client();
    std::vector<uint8_t> bytes(data, data + size);

    ReadExtendedInfo(bytes);
    DispatchEnumReply(bytes);
    return 0;
}
