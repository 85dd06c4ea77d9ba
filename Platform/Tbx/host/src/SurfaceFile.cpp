// Reader of surface files in the stream form, for frames from files on the command line.
#include <TbxHost/Frames.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace TbxHost
{
namespace
{
// Three 32-bit fields and six doubles: 3 * 4 + 6 * 8 = 60 bytes.
constexpr size_t headerSize = 60; // version, width, length, scale x y z, offset x y z

// Little-endian reads from a byte buffer whose bounds the caller checked.
template <class Value>
Value ReadAt(const std::vector<unsigned char>& bytes, size_t at)
{
    // The value goes through a byte array because fields need not be aligned for their type: the
    // first double starts at byte 12.
    unsigned char raw[sizeof(Value)];
    Value value;

    for (size_t i = 0; i < sizeof(Value); ++i)
        raw[i] = bytes[at + i];
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the file layout is little-endian");
    memcpy(&value, raw, sizeof(Value));
    return value;
}
} // namespace

// The file is read whole and checked before each part is used. The result is assembled in a local
// object, so surface is unchanged when false is returned with a reason.
bool ReadSurfaceFile(const std::string& path, SurfaceData& surface, std::string& error)
{
    std::ifstream in(path, std::ios::binary);

    if (!in)
    {
        error = "cannot open " + path;
        return false;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    if (bytes.size() < headerSize)
    {
        error = "too short for a surface file";
        return false;
    }
    k32s version = ReadAt<k32s>(bytes, 0);
    k64u width = ReadAt<k32u>(bytes, 4);
    k64u length = ReadAt<k32u>(bytes, 8);

    if (version != 1 && version != 2)
    {
        error = "not a surface file of the stream form (version " + std::to_string(version) + ")";
        return false;
    }
    // The two 32-bit sizes were widened to 64 bits, so their product cannot overflow.
    k64u points = width * length;
    k64u remaining = bytes.size() - headerSize;

    // Dividing the remaining bytes by 2 avoids doubling a huge point count, which could wrap
    // around and pass. A 4 by 3 surface has 12 points and needs 24 bytes after the header, 84 in
    // all. This check also bounds the allocation below by the file's size.
    if (points == 0 || points > remaining / 2)
    {
        error = "the file holds fewer heights than its size says";
        return false;
    }

    SurfaceData read;
    read.columns = (kSize)width;
    read.rows = (kSize)length;
    read.scale = {ReadAt<k64f>(bytes, 12), ReadAt<k64f>(bytes, 20), ReadAt<k64f>(bytes, 28)};
    read.offset = {ReadAt<k64f>(bytes, 36), ReadAt<k64f>(bytes, 44), ReadAt<k64f>(bytes, 52)};
    read.heights.resize((size_t)points);
    for (k64u i = 0; i < points; ++i)
        read.heights[(size_t)i] = ReadAt<k16s>(bytes, headerSize + 2 * (size_t)i);

    size_t at = headerSize + 2 * (size_t)points;
    // Version 2 may go on with a 32-bit flag and, if it is not zero, one intensity byte per point.
    // A file that ends before the flag, or has it at zero, is read as a surface without intensity.
    if (version == 2 && bytes.size() >= at + 4 && ReadAt<k32u>(bytes, at) != 0)
    {
        at += 4;
        if (bytes.size() - at < points)
        {
            error = "the file holds less intensity than its size says";
            return false;
        }
        read.intensity.assign(bytes.begin() + (std::ptrdiff_t)at, bytes.begin() + (std::ptrdiff_t)(at + points));
    }
    surface = std::move(read);
    return true;
}
} // namespace TbxHost
