// The entries of an archive and their file form.
#ifndef CADENCE_ARCHIVE_CONTENT_H
#define CADENCE_ARCHIVE_CONTENT_H

#include <Basis/Basis.h>

#include <string>
#include <vector>

namespace Cadence
{
struct ArchiveEntry
{
    std::string name;
    std::vector<kByte> data;
};

using ArchiveEntries = std::vector<ArchiveEntry>;

// Reads an archive file into entries (see README.md for the layout). kERROR_NOT_FOUND when nothing is
// at the path, kERROR_FORMAT when it is no archive file, kERROR_MEMORY, kERROR on a read failure.
kStatus ReadArchiveFile(const char* path, ArchiveEntries& entries);

// Writes the entries to a temporary file beside path, synchronises it and renames it over path.
kStatus WriteArchiveFile(const char* path, const ArchiveEntries& entries);

// CRC-32 (the polynomial of zlib and PNG) of a block.
k32u Crc32(const kByte* data, kSize size);
} // namespace Cadence

#endif
