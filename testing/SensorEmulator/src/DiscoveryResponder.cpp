/*
 * Answers discovery datagrams for a set of sensor models from one UDP socket, with faults on
 * request. Start binds the socket and begins a thread; Run records each datagram and passes it to
 * Handle, which checks it, builds a reply for each sensor it concerns, lets Shape apply a fault
 * and calls Send. The mutex guards the sensor list, the captured requests, the reply address and
 * the reply count, and is not held while a reply is delayed or sent.
 */
#include <SensorEmulator/DiscoveryResponder.h>

#include "Net.h"

#include <algorithm>
#include <arpa/inet.h>
#include <bit>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <system_error>

namespace SensorEmulator
{
namespace
{
constexpr size_t RequestHeader = 32;  // size, id, signature, device id
// 32 bytes of header, 8 for the flag, three address fields of 8 and 8 spare make 72.
constexpr size_t AddressRequest = 72; // the header, DHCP flag, address, mask, gateway, spare
// Larger than the biggest UDP payload over IPv4, so no datagram is cut on receipt.
constexpr size_t ReceiveBuffer = 65536;
constexpr uint32_t DefaultTruncation = 8;
constexpr uint32_t DefaultGarbage = 32;
constexpr uint32_t DefaultOversize = 4096;
// The length of a property text is sent in one byte.
constexpr size_t MaxPropertyText = 255;

// A reply and where its device id stands, for the faults that change it.
struct Built
{
    // The place and width differ between replies: 8 bytes at offset 32 in the address replies, 4
    // bytes at offset 34 in the extended one. A change of layout must be followed in the values
    // each builder returns.
    Bytes bytes;
    size_t deviceAt = 0;
    size_t deviceWidth = 0;
};

// An address field of the address requests: four zero bytes, then the octets.
void WriteAddressField(ByteWriter& out, const Ipv4& address)
{
    out.Zeros(4).Raw(address);
}

Ipv4 ReadAddressField(ByteReader& in)
{
    // Skips the four leading bytes without checking that they are zero.
    in.Raw(4);
    std::span<const uint8_t> octets = in.Raw(4);
    return Ipv4{octets[0], octets[1], octets[2], octets[3]};
}

void WriteWideAddress(ByteWriter& out, uint8_t version, const Ipv4& address)
{
    // The address part is 16 bytes wide, with the four octets first and zeros after them. With the
    // version byte the field takes 17 bytes.
    out.U8(version).Raw(address).Zeros(12);
}

uint32_t PrefixLength(const Ipv4& mask)
{
    uint32_t bits = (uint32_t{mask[0]} << 24) | (uint32_t{mask[1]} << 16) | (uint32_t{mask[2]} << 8) | mask[3];
    return static_cast<uint32_t>(std::countl_one(bits));
}

std::vector<DiscoveryProperty> Properties(const SensorState& s)
{
    // A list that is set replaces the defaults as a whole; a set but empty list sends no
    // properties.
    if (s.discoveryProperties)
        return *s.discoveryProperties;
    return {{"PartNumber", s.partNumber},
            {"ModelNumber", s.modelNumber},
            {"ModelDisplayName", s.displayName},
            {"Family", s.family}};
}

void WriteShortText(ByteWriter& out, const std::string& text)
{
    // Longer texts are cut to 255 bytes. Without the limit the length byte would wrap, and 256
    // would be announced as 0.
    size_t length = std::min(text.size(), MaxPropertyText);
    out.U8(static_cast<uint8_t>(length)).Raw({reinterpret_cast<const uint8_t*>(text.data()), length});
}

Built GetAddressReply(const SensorState& s)
{
    ByteWriter out;
    // The size is 32 bytes of header, 8 of device id, 8 of DHCP flag, 24 of addresses and 8 spare,
    // 80 in all. Size, id, status and signature stand at offsets 0, 8, 16 and 24 in all replies,
    // and Shape relies on that.
    out.U64(80).U64(Discovery::Request::GetAddress + Discovery::ReplyOffset).S64(1).U64(Discovery::Signature);
    out.U64(s.deviceId).U64(s.network.dhcp ? 1 : 0);
    WriteAddressField(out, s.network.address);
    WriteAddressField(out, s.network.mask);
    WriteAddressField(out, s.network.gateway);
    out.U64(0);
    return {out.Take(), 32, 8};
}

Built SetAddressReply(const SensorState& s, uint64_t requestId)
{
    ByteWriter out;
    // Five fields of 8 bytes make 40. The id comes from the request, so one builder serves both
    // the setting and the test of an address.
    out.U64(40).U64(requestId + Discovery::ReplyOffset).S64(1).U64(Discovery::Signature).U64(s.deviceId);
    return {out.Take(), 32, 8};
}

Built ExtendedInfoReply(const SensorState& s, std::chrono::microseconds uptime)
{
    const FirmwareVersion& v = s.firmware;
    uint32_t firmware = (uint32_t{v.major} << 24) | (uint32_t{v.minor} << 16) | (uint32_t{v.release} << 8) | v.build;
    std::vector<DiscoveryProperty> properties = Properties(s);
    // The count is sent in one byte, so properties beyond 255 are dropped before it is written.
    if (properties.size() > 255)
        properties.resize(255);

    ByteWriter out;
    // The size is not known until the properties are written, so a zero holds its place.
    out.U64(0).U64(Discovery::Request::GetExtendedInfo + Discovery::ReplyOffset).S64(1).U64(Discovery::Signature);
    out.U16(Discovery::ExtendedFormat).U32(s.deviceId).U32(firmware).U64(static_cast<uint64_t>(uptime.count()));
    out.U8(s.network.dhcp ? 1 : 0);
    WriteWideAddress(out, 4, s.network.address);
    out.U32(PrefixLength(s.network.mask));
    WriteWideAddress(out, 4, s.network.gateway);
    out.U16(s.ports.control).U16(s.ports.upgrade).U16(s.ports.health).U16(s.ports.data).U16(s.ports.web);
    out.U8(static_cast<uint8_t>(properties.size()));
    for (const DiscoveryProperty& property : properties)
    {
        WriteShortText(out, property.name);
        WriteShortText(out, property.value);
    }
    // The trailer follows the last property and is left out altogether when not asked for; the
    // total size tells a client whether it is there.
    if (s.discoveryTrailer)
    {
        out.U8(s.opMode);
        WriteWideAddress(out, s.accelIpVersion, s.accelAddress);
    }
    // This has to come after the last field, or the size would miss what follows.
    out.PatchU64(0, out.Size());
    return {out.Take(), 34, 4};
}

void PatchField(Bytes& bytes, size_t at, uint64_t value, size_t width)
{
    // Writes the lowest byte first and stops at the end of the reply, so a patch never makes it
    // longer. 0x1234 with a width of 4 becomes 34 12 00 00.
    for (size_t i = 0; i < width && at + i < bytes.size(); ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void CheckSupported(FaultKind kind)
{
    // InjectFault calls this first, so the caller gets the exception. Once queued, such a fault
    // would fall to the default case of Shape and do nothing.
    switch (kind)
    {
    case FaultKind::ShortItemSize:
    case FaultKind::CloseMidway:
        throw std::invalid_argument("fault kind not supported by discovery");
    default:
        return;
    }
}

uint32_t Or(uint32_t value, uint32_t fallback)
{
    // A fault value of 0 stands for "not set", so 0 itself cannot be requested.
    return value != 0 ? value : fallback;
}
// A reply as a fault shapes it: its bytes, how many copies leave, from which port and when.
struct Shaped
{
    Bytes bytes;
    int copies = 1;
    bool fromOtherPort = false;
    std::chrono::milliseconds delay{0};
};

Shaped Shape(Built reply, uint64_t id, uint32_t deviceId, const std::optional<Fault>& fault)
{
    // The remaining members keep their defaults: one copy, from the usual port, without delay.
    // Only the bytes are moved out; the place of the device id is still read from the reply below.
    Shaped shaped{std::move(reply.bytes)};
    if (!fault)
        return shaped;
    Bytes& out = shaped.bytes;
    switch (fault->kind)
    {
    case FaultKind::Delay:
        shaped.delay = fault->delay;
        break;
    case FaultKind::NoReply:
        shaped.copies = 0;
        break;
    case FaultKind::WrongId:
        // Without a value the id is one above the right one, so it is sure to differ from it.
        PatchField(out, 8, Or(fault->value, static_cast<uint32_t>(id + Discovery::ReplyOffset + 1)), 8);
        break;
    case FaultKind::FailingStatus:
        // The step through int64_t keeps the sign, so a status of -1 fills all eight bytes with
        // FF.
        PatchField(out, 16, static_cast<uint64_t>(static_cast<int64_t>(fault->status)), 8);
        break;
    case FaultKind::Truncated:
        // The size field is left alone: an 40-byte reply cut by the default 8 arrives with 32
        // bytes and still announces 40. The minimum keeps the subtraction from going below zero.
        out.resize(out.size() - std::min<size_t>(Or(fault->value, DefaultTruncation), out.size()));
        break;
    case FaultKind::Garbage:
        // The value is a length here. The whole reply is replaced, its header included.
        out.assign(Or(fault->value, DefaultGarbage), 0);
        FillGarbage(out.data(), out.size(), static_cast<uint32_t>(id));
        break;
    case FaultKind::BadSignature:
        // Flips the lowest eight bits, so exactly one byte of the signature is wrong.
        PatchField(out, 24, Discovery::Signature ^ 0xFF, 8);
        break;
    case FaultKind::OtherDevice:
        PatchField(out, reply.deviceAt, deviceId + 1u, reply.deviceWidth);
        break;
    case FaultKind::Oversize:
        // Only grows the reply, and never shrinks one that is already longer. The size field is
        // then set to the new length, so the two agree, unlike in a truncated reply.
        out.resize(std::max<size_t>(out.size(), Or(fault->value, DefaultOversize)), 0);
        PatchField(out, 0, out.size(), 8);
        break;
    case FaultKind::Duplicate:
        shaped.copies = 2;
        break;
    case FaultKind::WrongSourcePort:
        shaped.fromOtherPort = true;
        break;
    default:
        break;
    }
    return shaped;
}
} // namespace

DiscoveryResponder::DiscoveryResponder(std::string address, uint16_t port) : address(std::move(address)), port(port)
{
}

DiscoveryResponder::~DiscoveryResponder()
{
    Stop();
}

void DiscoveryResponder::AddSensor(std::shared_ptr<SensorModel> sensor)
{
    // Sensors may be added while the thread runs; Handle copies the list for each request, so a
    // new sensor answers from the next one on.
    std::lock_guard lock(mutex);
    sensors.push_back(std::move(sensor));
}

std::unique_ptr<DiscoveryResponder> DiscoveryResponder::StartOnFreeAddress(const std::string& prefix, int firstHost,
                                                                         uint16_t port)
{
    // Tries the hosts in rising order up to 254 and returns the first that starts, or null when
    // none does. Only a std::system_error moves on to the next host; other exceptions reach the
    // caller.
    for (int host = firstHost; host <= 254; ++host)
    {
        auto candidate = std::make_unique<DiscoveryResponder>(prefix + std::to_string(host), port);
        try
        {
            candidate->Start();
            return candidate;
        }
        catch (const std::system_error&)
        {
        }
    }
    return nullptr;
}

void DiscoveryResponder::Start()
{
    if (thread.joinable())
        return;
    // The socket and the signal must exist before the thread, which uses both at once. If the bind
    // throws, no thread is left behind and Start can be called again.
    socket = std::make_unique<Net::Fd>(Net::BindUdp(address, port, port));
    stop = std::make_unique<Net::StopSignal>();
    thread = std::thread(&DiscoveryResponder::Run, this, std::cref(*stop));
}

void DiscoveryResponder::Stop()
{
    if (!thread.joinable())
        return;
    // Run waits without a timeout, so the signal is what ends it. The socket is released after the
    // join because the thread uses it until then.
    stop->Raise();
    thread.join();
    socket.reset();
}

void DiscoveryResponder::InjectFault(uint64_t requestId, const Fault& fault)
{
    CheckSupported(fault.kind);
    // The id is cut to 32 bits here and in Handle alike, so both use the same key.
    faults.Add(static_cast<uint32_t>(requestId), fault);
}

void DiscoveryResponder::ReplyTo(const std::string& broadcastAddress)
{
    std::lock_guard lock(mutex);
    // An empty address makes Send answer the sender directly again.
    replyAddress = broadcastAddress;
}

std::vector<CapturedDatagram> DiscoveryResponder::Requests() const
{
    std::lock_guard lock(mutex);
    return requests;
}

bool DiscoveryResponder::WaitForRequests(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex);
    // Counts the datagrams since the responder was created, malformed ones included. A request is
    // recorded before it is handled, so a true result does not mean that its reply has left.
    return received.wait_for(lock, timeout, [&] { return requests.size() >= count; });
}

uint64_t DiscoveryResponder::RepliesSent() const
{
    std::lock_guard lock(mutex);
    return replies;
}

void DiscoveryResponder::Run(const Net::StopSignal& stopSignal)
{
    Bytes buffer(ReceiveBuffer);
    while (Net::WaitFor(socket->Get(), POLLIN, stopSignal, std::chrono::milliseconds(-1)) == Net::Wait::Ready)
    {
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        // A socket can be reported readable and then have nothing to read, for example after a bad
        // checksum. Without MSG_DONTWAIT the thread could block here, where the stop signal does
        // not reach it.
        ssize_t length = recvfrom(socket->Get(), buffer.data(), buffer.size(), MSG_DONTWAIT,
                                  reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (length < 0)
            continue;
        CapturedDatagram request;
        // The address is in network order, so its bytes are copied as they stand; the port is a
        // number and is converted.
        std::memcpy(request.source.data(), &from.sin_addr, 4);
        request.sourcePort = ntohs(from.sin_port);
        request.bytes.assign(buffer.begin(), buffer.begin() + length);
        {
            std::lock_guard lock(mutex);
            // Recorded before any check, so tests can see datagrams that Handle drops. The lock
            // ends with this block because Handle and Send take the same mutex.
            requests.push_back(request);
        }
        received.notify_all();
        // Requests are handled on this one thread, so a delayed reply also holds back the requests
        // behind it.
        Handle(request, stopSignal);
    }
}

void DiscoveryResponder::Handle(const CapturedDatagram& request, const Net::StopSignal& stopSignal)
{
    // A request is read within its own size field, which must lie inside the datagram.
    const Bytes& bytes = request.bytes;
    if (bytes.size() < RequestHeader)
        return;
    ByteReader in(bytes);
    uint64_t size = in.U64();
    uint64_t id = in.U64();
    // The signature is read within the condition, which moves the reader on to the device id once
    // both size checks pass.
    if (size < RequestHeader || size > bytes.size() || in.U64() != Discovery::Signature)
        return;
    uint64_t device = in.U64();
    bool addressRequest = id == Discovery::Request::SetAddress || id == Discovery::Request::SetAddressTest;
    // The announced size is tested, not the datagram's: a request that says 40 is dropped even if
    // 72 bytes arrived.
    if (addressRequest && size < AddressRequest)
        return;
    if (!addressRequest && id != Discovery::Request::GetAddress && id != Discovery::Request::GetExtendedInfo)
        return;

    NetworkSettings requested;
    if (addressRequest)
    {
        requested.dhcp = in.U64() != 0;
        requested.address = ReadAddressField(in);
        requested.mask = ReadAddressField(in);
        requested.gateway = ReadAddressField(in);
    }

    std::vector<std::shared_ptr<SensorModel>> answering;
    {
        std::lock_guard lock(mutex);
        // Works on a copy so that the mutex is free during the delay, and because Send locks it
        // again.
        answering = sensors;
    }
    for (const std::shared_ptr<SensorModel>& sensor : answering)
    {
        SensorState state = sensor->Snapshot();
        if (state.rebooting)
            continue;
        // A device id of 0 asks every sensor for its address, but never changes an address.
        if (device != state.deviceId && (device != 0 || addressRequest))
            continue;
        Built reply;
        if (id == Discovery::Request::GetAddress)
            reply = GetAddressReply(state);
        else if (id == Discovery::Request::GetExtendedInfo)
            reply = ExtendedInfoReply(state, sensor->Uptime());
        else
        {
            // The test request gets the same form of reply but leaves the model alone. The
            // snapshot is older than this change, which does not matter as the reply uses only its
            // device id.
            if (id == Discovery::Request::SetAddress)
                sensor->Update([&](SensorState& s) { s.network = requested; });
            reply = SetAddressReply(state, id);
        }

        // Faults are taken once for each answering sensor, not once for each request.
        Shaped shaped = Shape(std::move(reply), id, state.deviceId, faults.Take(static_cast<uint32_t>(id)));
        // A stop during the delay drops this reply and those of the remaining sensors.
        if (!Net::SleepFor(shaped.delay, stopSignal))
            return;
        int from = socket->Get();
        // Declared outside the branch so that the second socket is still owned when the copies are
        // sent.
        Net::Fd otherPort;
        if (shaped.fromOtherPort)
        {
            uint16_t unused = 0;
            // Port 0 lets the system choose a free port; the address stays the same, so only the
            // source port is wrong.
            otherPort = Net::BindUdp(address, 0, unused);
            from = otherPort.Get();
        }
        for (int copy = 0; copy < shaped.copies; ++copy)
            Send(from, shaped.bytes, request);
    }
}

void DiscoveryResponder::Send(int from, const Bytes& reply, const CapturedDatagram& to)
{
    std::string broadcast;
    {
        std::lock_guard lock(mutex);
        // Copied under the lock, so the send itself runs without it.
        broadcast = replyAddress;
    }
    sockaddr_in endpoint = Net::Endpoint("0.0.0.0", to.sourcePort);
    if (broadcast.empty())
        std::memcpy(&endpoint.sin_addr, to.source.data(), 4);
    else
    {
        // The reply goes to the port the request came from in both cases; only the address
        // changes.
        endpoint = Net::Endpoint(broadcast, to.sourcePort);
        int on = 1;
        // Without this option the system refuses to send to a broadcast address. It is set on each
        // send because the socket may be the one opened for a single fault.
        setsockopt(from, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    }
    sendto(from, reply.data(), reply.size(), 0, reinterpret_cast<const sockaddr*>(&endpoint), sizeof endpoint);
    std::lock_guard lock(mutex);
    // Each copy counts, so a duplicated reply adds two.
    ++replies;
}
} // namespace SensorEmulator
