// Walks a PE file to its version resource: DOS header, PE header, the resource table of the optional
// header, the section that holds it, the resource tree (type 16, first name, first language) and the
// fixed file information after the "VS_VERSION_INFO" key. Every offset is checked against the file.
#include "FileVersion.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace
{
constexpr uint32_t resourceTypeVersion = 16;
constexpr uint32_t fixedInfoSignature = 0xFEEF04BD;
// wLength, wValueLength, wType, then "VS_VERSION_INFO" in UTF-16 with its zero, aligned to 4 bytes.
constexpr uint32_t fixedInfoOffset = 40;

class PeFile
{
public:
    explicit PeFile(const std::string& path) : in(path, std::ios::binary) {}

    bool Read(uint64_t offset, void* out, size_t size)
    {
        if (!in)
            return false;
        in.seekg((std::streamoff)offset);
        in.read((char*)out, (std::streamsize)size);
        bool complete = in.gcount() == (std::streamsize)size;
        in.clear();
        return complete;
    }

    bool Read16(uint64_t offset, uint32_t& value)
    {
        uint8_t bytes[2];
        if (!Read(offset, bytes, sizeof(bytes)))
            return false;
        value = bytes[0] | (uint32_t)bytes[1] << 8;
        return true;
    }

    bool Read32(uint64_t offset, uint32_t& value)
    {
        uint8_t bytes[4];
        if (!Read(offset, bytes, sizeof(bytes)))
            return false;
        value = bytes[0] | (uint32_t)bytes[1] << 8 | (uint32_t)bytes[2] << 16 | (uint32_t)bytes[3] << 24;
        return true;
    }

private:
    std::ifstream in;
};

struct Section
{
    uint32_t virtualAddress, virtualSize, rawOffset, rawSize;
};

struct Image
{
    PeFile& file;
    std::vector<Section> sections;
    uint64_t resourceOffset = 0; // file offset of the resource tree
    uint32_t resourceSize = 0;

    // File offset of a relative virtual address, when a section holds it.
    bool OffsetOf(uint32_t rva, uint32_t size, uint64_t& offset) const
    {
        for (const Section& s : sections)
        {
            uint64_t extent = std::min(s.virtualSize ? s.virtualSize : s.rawSize, s.rawSize);
            if (rva >= s.virtualAddress && (uint64_t)rva - s.virtualAddress + size <= extent)
            {
                offset = (uint64_t)s.rawOffset + (rva - s.virtualAddress);
                return true;
            }
        }
        return false;
    }
};

bool ReadHeaders(Image& image)
{
    PeFile& file = image.file;
    uint32_t mz = 0, peOffset = 0, signature = 0, sectionCount = 0, optionalSize = 0, magic = 0;

    if (!file.Read16(0, mz) || mz != 0x5A4D || !file.Read32(0x3C, peOffset) || !file.Read32(peOffset, signature) ||
        signature != 0x4550)
        return false;

    uint64_t coff = (uint64_t)peOffset + 4;
    uint64_t optional = coff + 20;
    if (!file.Read16(coff + 2, sectionCount) || !file.Read16(coff + 16, optionalSize) || !file.Read16(optional, magic))
        return false;

    // The data directories follow the fields of PE32 (0x10B) or PE32+ (0x20B); the resource table is the third.
    uint32_t directories = (magic == 0x10B) ? 96 : (magic == 0x20B) ? 112 : 0;
    uint32_t directoryCount = 0, resourceRva = 0;
    if (directories == 0 || !file.Read32(optional + directories - 4, directoryCount) || directoryCount < 3 ||
        directories + 3 * 8 > optionalSize || !file.Read32(optional + directories + 16, resourceRva) ||
        !file.Read32(optional + directories + 20, image.resourceSize) || resourceRva == 0)
        return false;

    uint64_t table = optional + optionalSize;
    for (uint32_t i = 0; i < sectionCount; ++i)
    {
        Section s = {};
        uint64_t entry = table + (uint64_t)i * 40;
        if (!file.Read32(entry + 8, s.virtualSize) || !file.Read32(entry + 12, s.virtualAddress) ||
            !file.Read32(entry + 16, s.rawSize) || !file.Read32(entry + 20, s.rawOffset))
            return false;
        image.sections.push_back(s);
    }
    return image.OffsetOf(resourceRva, image.resourceSize, image.resourceOffset);
}

// The entry of a resource directory with the given id (any id when `anyId`): its offset field.
bool FindEntry(Image& image, uint32_t directory, bool anyId, uint32_t id, uint32_t& target)
{
    uint32_t named = 0, ids = 0;

    if ((uint64_t)directory + 16 > image.resourceSize ||
        !image.file.Read16(image.resourceOffset + directory + 12, named) ||
        !image.file.Read16(image.resourceOffset + directory + 14, ids))
        return false;

    for (uint32_t i = 0; i < named + ids; ++i)
    {
        uint64_t entry = (uint64_t)directory + 16 + (uint64_t)i * 8;
        uint32_t name = 0;
        if (entry + 8 > image.resourceSize || !image.file.Read32(image.resourceOffset + entry, name) ||
            !image.file.Read32(image.resourceOffset + entry + 4, target))
            return false;
        if (anyId || name == id)
            return true;
    }
    return false;
}

// Follows a directory entry to the next directory (high bit set) or to a data entry (clear).
bool Descend(uint32_t target, bool wantDirectory, uint32_t& next)
{
    if (((target & 0x80000000u) != 0) != wantDirectory)
        return false;
    next = target & 0x7FFFFFFFu;
    return true;
}

bool ReadVersion(Image& image, uint32_t version[4])
{
    uint32_t target = 0, names = 0, languages = 0, dataEntry = 0, dataRva = 0, dataSize = 0, signature = 0;
    uint64_t data = 0;

    if (!FindEntry(image, 0, false, resourceTypeVersion, target) || !Descend(target, true, names) ||
        !FindEntry(image, names, true, 0, target) || !Descend(target, true, languages) ||
        !FindEntry(image, languages, true, 0, target) || !Descend(target, false, dataEntry) ||
        (uint64_t)dataEntry + 8 > image.resourceSize || !image.file.Read32(image.resourceOffset + dataEntry, dataRva) ||
        !image.file.Read32(image.resourceOffset + dataEntry + 4, dataSize) || dataSize < fixedInfoOffset + 16 ||
        !image.OffsetOf(dataRva, dataSize, data))
        return false;

    uint32_t fileVersionMs = 0, fileVersionLs = 0;
    if (!image.file.Read32(data + fixedInfoOffset, signature) || signature != fixedInfoSignature ||
        !image.file.Read32(data + fixedInfoOffset + 8, fileVersionMs) ||
        !image.file.Read32(data + fixedInfoOffset + 12, fileVersionLs))
        return false;

    version[0] = fileVersionMs >> 16;
    version[1] = fileVersionMs & 0xFFFF;
    version[2] = fileVersionLs >> 16;
    version[3] = fileVersionLs & 0xFFFF;
    return true;
}
} // namespace

namespace RoTbxUtil
{
std::optional<std::string> FileVersion(const std::string& path)
{
    PeFile file(path);
    Image image{file, {}};
    uint32_t version[4] = {};

    if (!ReadHeaders(image) || !ReadVersion(image, version))
        return std::nullopt;

    return std::to_string(version[0]) + "." + std::to_string(version[1]) + "." + std::to_string(version[2]) + "." +
           std::to_string(version[3]);
}
} // namespace RoTbxUtil
