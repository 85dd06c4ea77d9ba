/*
 * Sets up a simulated sensor side on loopback and a client to query it. Fixture builds the
 * assembly first, searches for a host address the responder can start on, redirects broadcasts
 * there and then constructs the client; its TearDown destroys the client before the responder and
 * the assembly. ReplySender makes the same address search with a bare socket. Enumerate copies a
 * cycle's records into a plain vector, and Find looks a device up in it.
 */
#include "RoDiscoveryTestSupport.h"

#include <BasisTest/kTestNetwork.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace RoDiscoveryTest
{
namespace
{
constexpr int firstHost = 1;
constexpr int lastHost = 254;

std::string LoopbackHost(int host)
{
    return "127.3.0." + std::to_string(host);
}

sockaddr_in Endpoint(const std::string& address, uint16_t port)
{
    sockaddr_in endpoint{};
    endpoint.sin_family = AF_INET;
    endpoint.sin_port = htons(port);
    inet_pton(AF_INET, address.c_str(), &endpoint.sin_addr);
    return endpoint;
}
} // namespace

std::string Text(kIpAddress address)
{
    kChar text[64] = {};
    kIpAddress_Format(address, text, sizeof(text));
    return text;
}

kIpAddress Address(const std::string& text)
{
    kIpAddress address = {};
    // Text that does not parse throws, so a mistyped address cannot go on as a usable value.
    if (!kSuccess(kIpAddress_Parse(&address, text.c_str())))
        throw std::invalid_argument("not an address: " + text);
    return address;
}

ReplySender::ReplySender()
{
    fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    int on = 1;
    // Without SO_BROADCAST the kernel refuses to send to a broadcast address.
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    for (int host = firstHost; host <= lastHost && address.empty(); ++host)
    {
        sockaddr_in local = Endpoint(LoopbackHost(host), discoveryPort);
        if (bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0)
            address = LoopbackHost(host);
    }
    if (address.empty())
        throw std::runtime_error("no loopback address with port 3220 free");
}

ReplySender::~ReplySender()
{
    close(fd);
}

void ReplySender::Send(const RoDiscoveryReplyBytes::Bytes& bytes, k32u port) const
{
    sockaddr_in to = Endpoint("127.255.255.255", static_cast<uint16_t>(port));
    if (sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0)
        throw std::system_error(errno, std::generic_category(), "sendto");
}

void AssemblyFixture::SetUp()
{
    ASSERT_EQ(RoDiscoveryTestAssembly::Construct(&assembly), kOK);
}

void AssemblyFixture::TearDown()
{
    EXPECT_EQ(kObject_Destroy(assembly), kOK);
}

void Fixture::SetUp()
{
    AssemblyFixture::SetUp();

    // A std::system_error from Start moves on to the next host, and the failed candidate is
    // destroyed with its pass. Only a started responder is moved out, so a set pointer means
    // success.
    for (int host = firstHost; host <= lastHost && !responder; ++host)
    {
        auto candidate = std::make_unique<SensorEmulator::DiscoveryResponder>(LoopbackHost(host), discoveryPort);
        try
        {
            candidate->Start();
            responder = std::move(candidate);
            responderAddress = LoopbackHost(host);
        }
        catch (const std::system_error&)
        {
        }
    }
    ASSERT_TRUE(responder) << "no loopback address with port 3220 free";
    responder->ReplyTo("127.255.255.255");
    ASSERT_EQ(BasisTest_SetBroadcastRedirect(Address(responderAddress)), kOK);
    ASSERT_EQ(RoDiscovery_Construct(&discovery, kTRUE, kNULL), kOK);
}

void Fixture::TearDown()
{
    EXPECT_EQ(kObject_Destroy(discovery), kOK);
    responder.reset();
    AssemblyFixture::TearDown();
}

std::shared_ptr<SensorModel> Fixture::AddSensor(uint32_t deviceId, const std::function<void(SensorState&)>& change)
{
    auto sensor = std::make_shared<SensorModel>();
    sensor->Update([&](SensorState& s) {
        // The id is set before the change runs, so a change may still replace it.
        s.deviceId = deviceId;
        if (change)
            change(s);
    });
    responder->AddSensor(sensor);
    return sensor;
}

std::vector<RoDiscoveryInfo> Enumerate(RoDiscovery discovery)
{
    kArrayList list = kNULL;
    std::vector<RoDiscoveryInfo> records;

    EXPECT_EQ(kArrayList_Construct(&list, kTypeOf(RoDiscoveryInfo), 0, kNULL), kOK);
    // A failed cycle is reported as a test failure, but whatever the list holds is still returned.
    EXPECT_EQ(RoDiscovery_Enumerate(discovery, list), kOK);
    for (kSize i = 0; i < kArrayList_Count(list); ++i)
        records.push_back(*(const RoDiscoveryInfo*)kArrayList_At(list, i));
    kObject_Destroy(list);
    return records;
}

// The result points into the caller's vector, so it must not be kept after that vector changes or
// goes away. With duplicate ids the first record wins.
const RoDiscoveryInfo* Find(const std::vector<RoDiscoveryInfo>& records, k32u deviceId)
{
    for (const RoDiscoveryInfo& record : records)
    {
        if (record.id == deviceId)
            return &record;
    }
    return nullptr;
}
} // namespace RoDiscoveryTest
