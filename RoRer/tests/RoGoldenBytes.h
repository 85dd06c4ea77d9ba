// Stream bytes written out by hand from the layout of the "rovdat" stream, shared by the message and
// serializer tests. All values little-endian.
#ifndef RO_RER_TESTS_RO_GOLDEN_BYTES_H
#define RO_RER_TESTS_RO_GOLDEN_BYTES_H

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace RoGolden
{
using Bytes = std::vector<uint8_t>;

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A value's bytes, least significant first.
template <typename T>
Bytes Le(T value)
{
    Bytes bytes(sizeof(T));
    uint64_t bits = 0;
    __builtin_memcpy(&bits, &value, sizeof(T));
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = (uint8_t)(bits >> (8 * i));
    return bytes;
}

// Several values of one type, each least significant byte first.
template <typename T>
Bytes LeArray(std::initializer_list<T> values)
{
    Bytes all;
    for (T value : values)
    {
        Bytes one = Le(value);
        all.insert(all.end(), one.begin(), one.end());
    }
    return all;
}

// An attribute block: its u16 size, not counting itself, then its bytes.
inline Bytes Block(const Bytes& content)
{
    return Concat({Le((uint16_t)content.size()), content});
}

// An item of the stream: its u32 size (counting itself), the control word, the body.
inline Bytes Item(uint16_t control, const Bytes& body)
{
    return Concat({Le((uint32_t)(6 + body.size())), Le(control), body});
}

// The first 56 bytes of the stamp record used throughout: frameIndex 0x102, timestamp 1000000,
// encoder -5, encoderAtZ 300, status 0x8000000000000001, id 7, reserved32u 0xAABBCCDD, reserved64u 9.
inline const Bytes stampWithoutPtp = {
    0x02, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // frameIndex
    0x40, 0x42, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x00, // timestamp
    0xFB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, // encoder
    0x2C, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // encoderAtZ
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, // status
    0x07, 0x00, 0x00, 0x00,                         // id
    0xDD, 0xCC, 0xBB, 0xAA,                         // reserved32u
    0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // reserved64u
};
// ptpTime 0x1122334455667788.
inline const Bytes ptpTime = {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11};

// A set of one stamp message from source 3 with that one stamp: the item is 78 bytes.
inline const Bytes oneStampSet = Concat({
    {0x4E, 0x00, 0x00, 0x00}, // item size 78
    {0x01, 0x80},             // control word: last item, id 1
    {0x01, 0x00, 0x00, 0x00}, // count 1
    {0x40, 0x00},             // stamp size 64
    {0x03},                   // source
    {0x00},                   // reserved
    stampWithoutPtp,
    ptpTime,
});

// A set of one health message from source 0 with the indicators (20000, 0, 1) and
// (2017, 1, 123456789): the item is 46 bytes.
inline const Bytes oneHealthSet = {
    0x2E, 0x00, 0x00, 0x00,                         // item size 46
    0x00, 0x80,                                     // control word: last item, id 0
    0x02, 0x00, 0x00, 0x00,                         // count 2
    0x00,                                           // source
    0x00, 0x00, 0x00,                               // reserved
    0x20, 0x4E, 0x00, 0x00,                         // id 20000
    0x00, 0x00, 0x00, 0x00,                         // instance 0
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // value 1
    0xE1, 0x07, 0x00, 0x00,                         // id 2017
    0x01, 0x00, 0x00, 0x00,                         // instance 1
    0x15, 0xCD, 0x5B, 0x07, 0x00, 0x00, 0x00, 0x00, // value 123456789
};

// A health message with no indicators, not the last item of its set: 14 bytes.
inline const Bytes emptyHealthItem = {
    0x0E, 0x00, 0x00, 0x00, // item size 14
    0x00, 0x00,             // control word: id 0
    0x00, 0x00, 0x00, 0x00, // count 0
    0x04,                   // source 4
    0x00, 0x00, 0x00,       // reserved
};
} // namespace RoGolden

#endif
