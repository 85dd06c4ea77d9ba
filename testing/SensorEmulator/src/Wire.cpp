/*
 * Builds and parses little-endian byte fields. ByteWriter appends to one buffer and returns itself
 * for chaining; a size not yet known is reserved as zeros and patched later. ByteReader moves a
 * position through its data, and Get and Text both go through Raw, whose check makes input that
 * ends early throw ShortInput.
 */
#include <SensorEmulator/Wire.h>

#include <algorithm>

namespace SensorEmulator
{
ByteWriter& ByteWriter::Put(uint64_t value, size_t width)
{
    for (size_t i = 0; i < width; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return *this;
}

void ByteWriter::Patch(size_t at, uint64_t value, size_t width)
{
    // Patching only overwrites; it doesn't extend the buffer.
    if (at + width > bytes.size())
        throw std::out_of_range("patch beyond the written bytes");
    for (size_t i = 0; i < width; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void ByteWriter::PatchU16(size_t at, uint16_t value) { Patch(at, value, 2); }
void ByteWriter::PatchU32(size_t at, uint32_t value) { Patch(at, value, 4); }
void ByteWriter::PatchU64(size_t at, uint64_t value) { Patch(at, value, 8); }

ByteWriter& ByteWriter::Raw(std::span<const uint8_t> data)
{
    bytes.insert(bytes.end(), data.begin(), data.end());
    return *this;
}

ByteWriter& ByteWriter::Zeros(size_t count)
{
    bytes.insert(bytes.end(), count, 0);
    return *this;
}

ByteWriter& ByteWriter::Text(std::string_view text, size_t width)
{
    if (width == 0)
        return *this;
    // One byte is kept for the closing zero: with width 4, "abcdef" is written as "abc" and a
    // zero, "ab" as "ab" and two.
    size_t length = std::min(text.size(), width - 1);
    bytes.insert(bytes.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
    return Zeros(width - length);
}

size_t ByteWriter::BeginBlock16()
{
    size_t block = bytes.size();
    U16(0);
    return block;
}

ByteWriter& ByteWriter::EndBlock16(size_t block)
{
    // The size field doesn't count its own 2 bytes: a block begun at 10 in a buffer now 17 long
    // has length 5.
    size_t length = bytes.size() - block - 2;
    if (length > 0xFFFF)
        throw std::length_error("block longer than a u16 size can hold");
    PatchU16(block, static_cast<uint16_t>(length));
    return *this;
}

uint64_t LoadLittleEndian(const uint8_t* at, size_t width)
{
    uint64_t value = 0;
    // The caller vouches for width readable bytes, and for a width of at most 8.
    for (size_t i = 0; i < width; ++i)
        value |= static_cast<uint64_t>(at[i]) << (8 * i);
    return value;
}

uint64_t ByteReader::Get(size_t width)
{
    return LoadLittleEndian(Raw(width).data(), width);
}

std::span<const uint8_t> ByteReader::Raw(size_t count)
{
    // Checked before the position moves, so a failed read consumes nothing.
    if (count > Remaining())
        throw ShortInput();
    std::span<const uint8_t> field = data.subspan(position, count);
    position += count;
    return field;
}

std::string ByteReader::Text(size_t width)
{
    std::span<const uint8_t> field = Raw(width);
    // The whole width is consumed, but the text ends at the first zero, or at the field's end if
    // there is none.
    auto end = std::find(field.begin(), field.end(), uint8_t{0});
    return std::string(field.begin(), end);
}
} // namespace SensorEmulator
