// Digital Surf bytes from the header table, and gwyddion's ".gwy" form: "GWYP", then objects of a name, a
// 32-bit size and components (a name, a type letter and the value; upper-case letters are arrays).
#include <RoFixtures/DigitalSurf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>

// Builds Digital Surf test files in memory and, in the other direction, has gwyddion convert a
// file and reads the result back. The header is laid out with the little-endian writers at fixed
// offsets, and the heights are appended after it. For reading, the conversion runs gwyddion as a
// child process and reports success only if its output file has content. A cursor-based parser
// then walks that output's nested objects and copies out the first matching height field. Failures
// come back as false with a reason in the caller's string.
extern char** environ;

namespace RoFixtures
{
namespace
{
void PutF32(std::vector<uint8_t>& bytes, size_t offset, double value)
{
    const float f = (float)value;
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof(bits));
    PutU32(bytes, offset, bits);
}

// Copies no terminator: the rest of a text field relies on the buffer being zeroed beforehand.
// "DIGITAL SURF" fills bytes 0 to 11 exactly, right up to the format field at 12.
void PutText(std::vector<uint8_t>& bytes, size_t offset, const char* text)
{
    std::memcpy(bytes.data() + offset, text, std::strlen(text));
}

// A reader of the ".gwy" form, bounded by the buffer it reads.
class GwyReader
{
public:
    explicit GwyReader(const std::vector<uint8_t>& bytes) : data(bytes) {}

    bool Field(GwyField& field, std::string& error)
    {
        if (data.size() < 4 || std::memcmp(data.data(), "GWYP", 4) != 0)
            return Fail("no GWYP signature", error);
        pos = 4;
        // The root gets an empty component name, so it can never count as the wanted field. A
        // parse that breaks before the field is complete also reports the missing field;
        // "malformed file" means the break came at its end or later.
        if (!Object("", field) || !found)
            return Fail(found ? "malformed file" : "no field \"/0/data\"", error);
        return true;
    }

private:
    static bool Fail(const char* why, std::string& error)
    {
        error = why;
        return false;
    }

    // Reads up to the next zero byte and steps over it: "xres" starting at position 10 leaves the
    // position at 15. Without a zero before the end of the buffer it fails and the position stays.
    bool Text(std::string& text)
    {
        const uint8_t* end = (const uint8_t*)std::memchr(data.data() + pos, 0, data.size() - pos);
        if (!end)
            return false;
        text.assign((const char*)data.data() + pos, (const char*)end);
        pos = (size_t)(end - data.data()) + 1;
        return true;
    }

    template <class T>
    bool Value(T& value)
    {
        if (data.size() - pos < sizeof(T))
            return false;
        std::memcpy(&value, data.data() + pos, sizeof(T));
        pos += sizeof(T);
        return true;
    }

    // The count is 64 bits wide so that 8 times a 32-bit element count cannot wrap before it is
    // compared with the bytes left.
    bool Skip(uint64_t count)
    {
        if (data.size() - pos < count)
            return false;
        pos += (size_t)count;
        return true;
    }

    // An object; its components are read into the field when it is the data field of "/0/data".
    bool Object(const std::string& component, GwyField& field)
    {
        std::string name;
        uint32_t size = 0;
        if (!Text(name) || !Value(size) || data.size() - pos < size)
            return false;
        // The size counts the component bytes that follow it. Components are bounded by the
        // buffer, not by this end, so the final comparison is what rejects one that ran past its
        // object.
        const size_t end = pos + size;
        // Once a field has been found, later ones are parsed but no longer stored.
        const bool wanted = component == "/0/data" && name == "GwyDataField" && !found;

        while (pos < end)
        {
            std::string key;
            uint8_t type = 0;
            if (!Text(key) || !Value(type) || !Component(key, (char)type, wanted, field))
                return false;
        }
        found = found || wanted;
        return pos == end;
    }

    // The type letter alone gives the value's length, so unwanted values must still be stepped
    // over exactly, and an unknown letter ends the parse because the next component could not be
    // located.
    bool Component(const std::string& key, char type, bool wanted, GwyField& field)
    {
        uint32_t count = 0;
        std::string text;
        switch (type)
        {
        case 'b':
        case 'c':
            return Skip(1);
        case 'i':
            return wanted && key == "xres"   ? Value(field.xres)
                   : wanted && key == "yres" ? Value(field.yres)
                                             : Skip(4);
        case 'q':
            return Skip(8);
        case 'd':
            return wanted && key == "xreal"   ? Value(field.xreal)
                   : wanted && key == "yreal" ? Value(field.yreal)
                                              : Skip(8);
        case 's':
            return Text(text);
        case 'o':
            return Object(key, field);
        case 'C':
            return Value(count) && Skip(count);
        case 'I':
            return Value(count) && Skip(4ull * count);
        case 'Q':
            return Value(count) && Skip(8ull * count);
        case 'D':
            // Checked before the resize, so a false count in a damaged file cannot cause a huge
            // allocation.
            if (!Value(count) || data.size() - pos < 8ull * count)
                return false;
            if (wanted && key == "data")
            {
                field.data.resize(count);
                std::memcpy(field.data.data(), data.data() + pos, 8ull * count);
            }
            return Skip(8ull * count);
        case 'S':
            if (!Value(count))
                return false;
            // Strings have no common length, so the array has to be walked one by one.
            for (uint32_t i = 0; i < count; ++i)
                if (!Text(text))
                    return false;
            return true;
        case 'O':
            if (!Value(count))
                return false;
            for (uint32_t i = 0; i < count; ++i)
                if (!Object(key, field))
                    return false;
            return true;
        default:
            return false;
        }
    }

    // Held by reference: the buffer must outlive the reader.
    const std::vector<uint8_t>& data;
    // Never exceeds the buffer's size, which keeps the unsigned subtractions for the bytes left
    // from wrapping.
    size_t pos = 0;
    bool found = false;
};
} // namespace

// The buffer must already reach past the field; nothing is grown here.
void PutU16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value)
{
    bytes[offset] = (uint8_t)value;
    bytes[offset + 1] = (uint8_t)(value >> 8);
}

void PutU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    PutU16(bytes, offset, (uint16_t)value);
    PutU16(bytes, offset + 2, (uint16_t)(value >> 16));
}

std::vector<uint8_t> DigitalSurfHeader(const SurSpec& spec)
{
    std::vector<uint8_t> bytes(512, 0);
    // Start values are reversed so that the first valid height replaces both: heights -32768, 5,
    // -3 give minimum -3 and maximum 5.
    int32_t zMin = 32767, zMax = -32768;
    bool any = false;

    for (int16_t h : spec.heights)
        if (h != -32768)
        {
            zMin = std::min<int32_t>(zMin, h);
            zMax = std::max<int32_t>(zMax, h);
            any = true;
        }
    if (!any)
        zMin = zMax = -32768;

    PutText(bytes, 0, "DIGITAL SURF");
    PutU16(bytes, 12, 0);  // format: little-endian
    PutU16(bytes, 14, 1);  // number of objects
    PutU16(bytes, 16, 1);  // version
    PutU16(bytes, 18, 2);  // object type: surface
    PutU16(bytes, 80, 1);  // material code
    PutU16(bytes, 82, 10); // acquisition type
    PutU16(bytes, 88, 1);  // absolute heights
    PutU16(bytes, 98, 16); // bits per point
    PutU32(bytes, 100, (uint32_t)zMin);
    PutU32(bytes, 104, (uint32_t)zMax);
    PutU32(bytes, 108, spec.columns);
    PutU32(bytes, 112, spec.rows);
    PutU32(bytes, 116, spec.columns * spec.rows);
    for (int i = 0; i < 3; ++i)
    {
        PutF32(bytes, 120 + 4 * i, spec.scale[i]);
        PutText(bytes, 132 + 16 * i, i == 0 ? "X" : i == 1 ? "Y" : "Z");
        PutF32(bytes, 276 + 4 * i, 1.0);
        PutF32(bytes, 466 + 4 * i, spec.offset[i]);
    }
    // Six unit fields of 16 bytes, at 180, 196 and so on to 260.
    for (size_t unit = 180; unit < 276; unit += 16)
        PutText(bytes, unit, "mm");
    return bytes;
}

std::vector<uint8_t> DigitalSurfBytes(const SurSpec& spec)
{
    std::vector<uint8_t> bytes = DigitalSurfHeader(spec);

    for (int16_t h : spec.heights)
    {
        bytes.push_back((uint8_t)h);
        // The cast makes the shift work on unsigned bits: -2 is 0xFFFE and is stored as FE FF.
        bytes.push_back((uint8_t)((uint16_t)h >> 8));
    }
    return bytes;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write((const char*)bytes.data(), (std::streamsize)bytes.size());
    return (bool)file;
}

std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    // A file that cannot be opened gives an empty vector, the same as an empty file.
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool ConvertWithGwyddion(const std::string& input, const std::string& gwyPath, std::string& error)
{
    // gwyddion keeps its settings below HOME: give each call a folder of its own beside the output.
    const std::string home = gwyPath + ".home";
    std::vector<std::string> env = {"HOME=" + home};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "HOME=", 5) != 0)
            env.push_back(*e);
    std::vector<char*> envp;
    // Pointers are taken only after the last string is added, since a growing vector would move
    // the strings and leave them dangling.
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    std::string option = "--convert-to-gwy=" + gwyPath;
    std::string source = input;
    char program[] = "gwyddion";
    // Arguments go straight to the program without a shell, so paths with spaces need no quoting.
    char* argv[] = {program, option.data(), source.data(), nullptr};
    pid_t pid = 0;
    int status = 0;

    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, envp.data()) != 0)
    {
        error = "gwyddion cannot be run (Debian package gwyddion)";
        return false;
    }
    // Ending by a signal counts as failure too, as only a normal exit with code 0 passes.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        error = "gwyddion failed on " + input;
        return false;
    }
    if (ReadFileBytes(gwyPath).empty())
    {
        error = "gwyddion wrote nothing for " + input;
        return false;
    }
    return true;
}

bool ReadGwyField(const std::string& gwyPath, GwyField& field, std::string& error)
{
    const std::vector<uint8_t> bytes = ReadFileBytes(gwyPath);
    return GwyReader(bytes).Field(field, error);
}
} // namespace RoFixtures
