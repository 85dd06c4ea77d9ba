// Little-endian byte building and reading, written independently of the platform serializer so that the
// emulator checks the client's encoding instead of mirroring it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace SensorEmulator
{
using Bytes = std::vector<uint8_t>;

// Statuses as a sensor puts them on the wire.
namespace Status
{
inline constexpr int32_t Ok = 1;
inline constexpr int32_t Error = 0;
inline constexpr int32_t State = -1000;
inline constexpr int32_t NotFound = -999;
inline constexpr int32_t Command = -998;
inline constexpr int32_t Parameter = -997;
} // namespace Status

// Appends little-endian fields to a byte vector.
class ByteWriter
{
public:
    ByteWriter& U8(uint8_t value) { return Put(value, 1); }
    ByteWriter& U16(uint16_t value) { return Put(value, 2); }
    ByteWriter& U32(uint32_t value) { return Put(value, 4); }
    ByteWriter& U64(uint64_t value) { return Put(value, 8); }
    ByteWriter& S16(int16_t value) { return Put(static_cast<uint16_t>(value), 2); }
    ByteWriter& S32(int32_t value) { return Put(static_cast<uint32_t>(value), 4); }
    ByteWriter& S64(int64_t value) { return Put(static_cast<uint64_t>(value), 8); }
    ByteWriter& Raw(std::span<const uint8_t> data);
    ByteWriter& Zeros(size_t count);

    // A fixed-width text field: the text cut to width - 1 characters, then NULs up to the width.
    ByteWriter& Text(std::string_view text, size_t width);

    // A block whose u16 size, patched by EndBlock16, counts the bytes after the size field.
    size_t BeginBlock16();
    ByteWriter& EndBlock16(size_t block);

    void PatchU16(size_t at, uint16_t value);
    void PatchU32(size_t at, uint32_t value);
    void PatchU64(size_t at, uint64_t value);

    size_t Size() const { return bytes.size(); }
    const Bytes& Data() const { return bytes; }
    Bytes Take() { return std::move(bytes); }

private:
    ByteWriter& Put(uint64_t value, size_t width);
    void Patch(size_t at, uint64_t value, size_t width);

    Bytes bytes;
};

// Thrown by ByteReader when a field reaches past the end of its input.
struct ShortInput : std::runtime_error
{
    ShortInput() : std::runtime_error("input ends inside a field") {}
};

// Reads little-endian fields from a byte span; a field past the end throws ShortInput.
class ByteReader
{
public:
    explicit ByteReader(std::span<const uint8_t> data) : data(data) {}

    uint8_t U8() { return static_cast<uint8_t>(Get(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Get(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Get(4)); }
    uint64_t U64() { return Get(8); }
    int16_t S16() { return static_cast<int16_t>(U16()); }
    int32_t S32() { return static_cast<int32_t>(U32()); }
    int64_t S64() { return static_cast<int64_t>(U64()); }
    std::span<const uint8_t> Raw(size_t count);

    // A fixed-width text field: the characters up to the first NUL, or all of them when there is none.
    std::string Text(size_t width);

    size_t Remaining() const { return data.size() - position; }
    size_t Position() const { return position; }

private:
    uint64_t Get(size_t width);

    std::span<const uint8_t> data;
    size_t position = 0;
};

// Reads a little-endian value from the start of a span that is known to be long enough.
uint64_t LoadLittleEndian(const uint8_t* at, size_t width);
} // namespace SensorEmulator
