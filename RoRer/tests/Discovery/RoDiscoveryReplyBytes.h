// Discovery replies written field by field from their layouts, for the tests of the extended
// information, of the discovery client and for the fuzz target's seeds.
#ifndef RO_RER_TESTS_DISCOVERY_RO_DISCOVERY_REPLY_BYTES_H
#define RO_RER_TESTS_DISCOVERY_RO_DISCOVERY_REPLY_BYTES_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace RoDiscoveryReplyBytes
{
using Bytes = std::vector<uint8_t>;

// Little-endian fields appended one by one.
struct Writer
{
    Bytes bytes;

    Writer& Le(uint64_t value, int width)
    {
        for (int i = 0; i < width; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
    Writer& Raw(const std::string& text)
    {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    // An address field: version byte, then 16 bytes with the IPv4 octets first.
    Writer& Address(uint8_t version, std::array<uint8_t, 4> octets)
    {
        Le(version, 1);
        bytes.insert(bytes.end(), octets.begin(), octets.end());
        bytes.insert(bytes.end(), 12, 0);
        return *this;
    }
};

struct Property
{
    std::string name;
    std::string value;
};

struct Trailer
{
    uint8_t opMode;
    std::array<uint8_t, 4> address;
};

// The fields of an extended reply, by default a valid one without properties or trailing block.
struct Reply
{
    uint64_t id = 0x1005;
    int64_t status = 1;
    uint64_t signature = 0x5044554C564E;
    uint16_t format = 65;
    uint32_t deviceId = 10001;
    uint32_t prefix = 24;
    std::vector<Property> properties;
    std::optional<Trailer> trailer;
    Bytes after; // bytes after the last field

    // The datagram; its size field counts all of it.
    Bytes Encode() const
    {
        Writer w;
        w.Le(0, 8).Le(id, 8).Le(static_cast<uint64_t>(status), 8).Le(signature, 8).Le(format, 2);
        w.Le(deviceId, 4).Le(0x06030A0B, 4).Le(123456789, 8); // device id, firmware 6.3.10.11, uptime
        w.Le(1, 1).Address(4, {192, 168, 1, 10}).Le(prefix, 4).Address(4, {192, 168, 1, 1});
        w.Le(3190, 2).Le(3192, 2).Le(3194, 2).Le(3196, 2).Le(8080, 2); // control, upgrade, health, data, web
        w.Le(properties.size(), 1);
        for (const Property& p : properties)
            w.Le(p.name.size(), 1).Raw(p.name).Le(p.value.size(), 1).Raw(p.value);
        if (trailer)
            w.Le(trailer->opMode, 1).Address(4, trailer->address);
        w.bytes.insert(w.bytes.end(), after.begin(), after.end());
        Bytes bytes = w.bytes;
        for (int i = 0; i < 8; ++i)
            bytes[i] = static_cast<uint8_t>(bytes.size() >> (8 * i));
        return bytes;
    }
};

// A get-address reply (80 bytes): address 127.0.0.1, mask 255.0.0.0, gateway 0.0.0.0, DHCP off.
inline Bytes GetAddressReply(uint32_t deviceId, int64_t status = 1)
{
    Writer w;
    w.Le(80, 8).Le(0x1001, 8).Le(static_cast<uint64_t>(status), 8).Le(0x5044554C564E, 8).Le(deviceId, 8).Le(0, 8);
    w.Le(0, 4).Raw(std::string("\x7f\x00\x00\x01", 4)).Le(0, 4).Raw(std::string("\xff\x00\x00\x00", 4));
    w.Le(0, 8).Le(0, 8);
    return w.bytes;
}
} // namespace RoDiscoveryReplyBytes

#endif
