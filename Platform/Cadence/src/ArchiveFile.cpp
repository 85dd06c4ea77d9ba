// The archive file: reading with every length checked against what remains of the file, and writing
// through a temporary file that replaces the old one only once it is complete and on disk.
#include "ArchiveContent.h"

#include <Cadence/kArchive.h>
#include <Basis/Io/kPath.h>
#include <BasisTest/kFaultInjection.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include <vector>

namespace
{
const kByte archiveMagic[4] = {'K', 'A', 'R', 'C'};
constexpr k16u archiveFormatVersion = 1;
constexpr kSize headerSize = 12;
// Name length, data size and CRC of an entry, plus at least one name byte.
constexpr kSize minimumEntrySize = 2 + 1 + 8 + 4;

// The highest byte is taken first, so the result does not depend on the host's byte order: 34 12
// gives 0x12, then 0x1234. The count must not exceed 8.
k64u GetLittleEndian(const kByte* bytes, kSize count)
{
    k64u value = 0;

    for (kSize i = count; i > 0; --i)
        value = (value << 8) | bytes[i - 1];
    return value;
}

void PutLittleEndian(kByte* bytes, k64u value, kSize count)
{
    for (kSize i = 0; i < count; ++i, value >>= 8)
        bytes[i] = (kByte)(value & 0xFF);
}

// Reads the file's bytes in order and counts what remains of its size at open time.
class FileReader
{
public:
    // The descriptor stays the caller's to close. The size is the limit for every later length
    // check, so bytes appended to the file after that are not read.
    FileReader(int fd, k64u size) : fd(fd), remaining(size) {}

    k64u Remaining() const { return remaining; }

    // kOK, kERROR_FORMAT when the file ends first, kERROR on a read failure.
    kStatus Read(void* destination, kSize size)
    {
        kByte* out = (kByte*)destination;

        // Refused before anything is read, so the destination is untouched when the file is too
        // short.
        if (size > remaining)
            return kERROR_FORMAT;

        while (size > 0)
        {
            ssize_t count = read(fd, out, size);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
                return kERROR;
            // The file ended before its size at open time, so it was shortened while being read.
            if (count == 0)
                return kERROR_FORMAT;
            out += count;
            size -= (kSize)count;
            remaining -= (k64u)count;
        }
        return kOK;
    }

    // The width is at most 8, the size of the local buffer.
    kStatus ReadNumber(k64u* value, kSize width)
    {
        kByte bytes[8];

        kCheck(Read(bytes, width));
        *value = GetLittleEndian(bytes, width);
        return kOK;
    }

private:
    int fd;
    k64u remaining;
};

// Reads name length (2 bytes), name, data size (8), CRC (4) and data, in that order. Both lengths
// are compared with what remains before anything is resized, so a damaged length cannot cause a
// huge allocation. The CRC covers the data only, not the name.
kStatus ReadEntry(FileReader& reader, Cadence::ArchiveEntry& entry)
{
    k64u nameLength = 0, dataSize = 0, crc = 0;

    kCheck(reader.ReadNumber(&nameLength, 2));
    if (nameLength == 0 || nameLength > kARCHIVE_MAX_NAME_LENGTH || nameLength > reader.Remaining())
        return kERROR_FORMAT;

    entry.name.resize(nameLength);
    kCheck(reader.Read(entry.name.data(), nameLength));
    // A zero byte inside the name would cut it short wherever it is read as a C string, and two
    // different entries could then look alike.
    if (entry.name.find('\0') != std::string::npos)
        return kERROR_FORMAT;

    kCheck(reader.ReadNumber(&dataSize, 8));
    kCheck(reader.ReadNumber(&crc, 4));
    if (dataSize > reader.Remaining())
        return kERROR_FORMAT;

    entry.data.resize(dataSize);
    kCheck(reader.Read(entry.data.data(), dataSize));

    return (Cadence::Crc32(entry.data.data(), entry.data.size()) == crc) ? kOK : kERROR_FORMAT;
}

// Appends to entries and leaves those already read in place on failure, so the caller must not
// take the vector as valid unless the result is kOK.
kStatus ReadEntries(FileReader& reader, Cadence::ArchiveEntries& entries)
{
    kByte header[headerSize];
    std::unordered_set<std::string> names;

    kCheck(reader.Read(header, sizeof(header)));
    if (memcmp(header, archiveMagic, sizeof(archiveMagic)) != 0 ||
        GetLittleEndian(header + 4, 2) != archiveFormatVersion || GetLittleEndian(header + 6, 2) != 0)
        return kERROR_FORMAT;

    k64u count = GetLittleEndian(header + 8, 4);
    // With 30 bytes left after the header, at most 30 / 15 = 2 entries can follow; a larger count
    // is refused before the loop starts.
    if (count > reader.Remaining() / minimumEntrySize)
        return kERROR_FORMAT;

    // Entries are added as they are read, so memory follows the bytes actually present.
    for (k64u i = 0; i < count; ++i)
    {
        Cadence::ArchiveEntry& entry = entries.emplace_back();

        kCheck(ReadEntry(reader, entry));
        if (!names.insert(entry.name).second)
            return kERROR_FORMAT;
    }
    // Bytes left over after the last entry make the file invalid.
    return (reader.Remaining() == 0) ? kOK : kERROR_FORMAT;
}

// Buffers small writes; every failure is kept until the end.
class FileWriter
{
public:
    explicit FileWriter(int fd) : fd(fd) {}

    // Data of 64 KiB or more goes straight to the file, but only after a flush, so that the bytes
    // keep their order. Smaller data is collected: with 65530 bytes held, 10 more would make
    // 65540, above 65536, so the buffer is emptied first.
    kStatus Write(const void* source, kSize size)
    {
        const kByte* in = (const kByte*)source;

        if (size == 0)
            return kOK;
        if (size >= sizeof(buffer))
        {
            kCheck(Flush());
            return WriteAll(in, size);
        }
        if (used + size > sizeof(buffer))
            kCheck(Flush());
        memcpy(buffer + used, in, size);
        used += size;
        return kOK;
    }

    kStatus WriteNumber(k64u value, kSize width)
    {
        kByte bytes[8];

        PutLittleEndian(bytes, value, width);
        return Write(bytes, width);
    }

    // Must be called after the last Write, since no destructor writes out what is still buffered.
    // The buffer counts as empty afterwards even when writing failed.
    kStatus Flush()
    {
        kStatus status = WriteAll(buffer, used);

        used = 0;
        return status;
    }

private:
    kStatus WriteAll(const kByte* in, kSize size)
    {
        while (size > 0)
        {
            ssize_t count = write(fd, in, size);
            if (count < 0 && errno == EINTR)
                continue;
            // Zero bytes written for a non-empty request counts as a failure, otherwise the loop
            // might never end.
            if (count <= 0)
                return kERROR;
            in += count;
            size -= (kSize)count;
        }
        return kOK;
    }

    int fd;
    kByte buffer[64 * 1024];
    kSize used = 0;
};

// Writes the layout ReadEntries expects. An empty archive takes 12 bytes; one entry named "ab"
// with 3 data bytes adds 2 + 2 + 8 + 4 + 3 = 19, making 31.
kStatus WriteEntries(int fd, const Cadence::ArchiveEntries& entries)
{
    FileWriter writer(fd);
    kByte header[headerSize];

    // The header holds the entry count in 4 bytes.
    if (entries.size() > 0xFFFFFFFFu)
        return kERROR_PARAMETER;

    memcpy(header, archiveMagic, sizeof(archiveMagic));
    PutLittleEndian(header + 4, archiveFormatVersion, 2);
    PutLittleEndian(header + 6, 0, 2);
    PutLittleEndian(header + 8, entries.size(), 4);
    kCheck(writer.Write(header, sizeof(header)));

    for (const Cadence::ArchiveEntry& entry : entries)
    {
        kCheck(xBasisTest_FaultCheck("kArchive_Save"));
        kCheck(writer.WriteNumber(entry.name.size(), 2));
        kCheck(writer.Write(entry.name.data(), entry.name.size()));
        kCheck(writer.WriteNumber(entry.data.size(), 8));
        kCheck(writer.WriteNumber(Cadence::Crc32(entry.data.data(), entry.data.size()), 4));
        kCheck(writer.Write(entry.data.data(), entry.data.size()));
    }
    return writer.Flush();
}

// The file-system path of a platform path (drive letters mapped as the Basis file layer does).
kStatus NativePath(const char* path, std::string& native)
{
    std::vector<kChar> buffer(PATH_MAX, '\0');

    kCheck(xkPath_ToNative(path, buffer.data(), buffer.size()));
    native = buffer.data();
    return kOK;
}

// ENOTDIR means that a parent in the path is no directory, so nothing can exist there. When
// saving, a missing parent directory gives kERROR_NOT_FOUND too.
kStatus StatusOfOpenError(int error)
{
    return (error == ENOENT || error == ENOTDIR) ? kERROR_NOT_FOUND : kERROR;
}

// Creates a new file beside path with the permissions a new file gets from the process's umask.
int CreateTemporary(const std::string& path, std::string& temporary)
{
    // Shared by all threads of the process, hence the atomic increment; the process id in the name
    // separates processes.
    static unsigned counter = 0;

    for (int attempt = 0; attempt < 100; ++attempt)
    {
        unsigned number = __atomic_add_fetch(&counter, 1, __ATOMIC_RELAXED);

        temporary = path + "." + std::to_string(getpid()) + "." + std::to_string(number) + ".tmp";
        // O_EXCL makes the open fail on an existing file instead of overwriting it. A leftover of
        // the same name only costs one attempt, as the next number is tried. On other errors errno
        // is left for the caller.
        int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Makes a completed rename durable; a directory that cannot be synchronised is not an error.
void SyncDirectoryOf(const std::string& path)
{
    // "/a/b" gives "/a", "/b" gives "/" and "b" gives ".".
    std::string::size_type slash = path.rfind('/');
    std::string directory = (slash == std::string::npos) ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    if (fd >= 0)
    {
        fsync(fd);
        close(fd);
    }
}
} // namespace

namespace Cadence
{
kStatus ReadArchiveFile(const char* path, ArchiveEntries& entries)
{
    struct stat info = {};
    std::string native;

    kCheck(NativePath(path, native));
    // Non-blocking, so that a named pipe at the path cannot stall the open.
    int fd = open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

    if (fd < 0)
        return StatusOfOpenError(errno);

    kStatus status = (fstat(fd, &info) == 0) ? kOK : kERROR;
    // Opening a directory for reading succeeds, so it is turned away here as a format error.
    if (kSuccess(status) && !S_ISREG(info.st_mode))
        status = kERROR_FORMAT;

    if (kSuccess(status))
    {
        FileReader reader(fd, (k64u)info.st_size);

        // Caught here so that the descriptor is still closed when memory runs out.
        try
        {
            status = ReadEntries(reader, entries);
        }
        catch (const std::bad_alloc&)
        {
            status = kERROR_MEMORY;
        }
    }
    close(fd);
    return status;
}

kStatus WriteArchiveFile(const char* path, const ArchiveEntries& entries)
{
    std::string target;
    std::string temporary;
    struct stat existing = {};

    kCheck(NativePath(path, target));
    int fd = CreateTemporary(target, temporary);

    if (fd < 0)
        return StatusOfOpenError(errno);

    kStatus status = kOK;
    // The new file takes over the permissions of the one it replaces; without this, saving would
    // reset them to the umask default.
    if (stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) && fchmod(fd, existing.st_mode & 07777) != 0)
        status = kERROR;
    if (kSuccess(status))
        status = WriteEntries(fd, entries);
    // The data must be on disk before the rename, or a crash could leave the path naming an
    // incomplete file.
    if (kSuccess(status) && fsync(fd) != 0)
        status = kERROR;
    // The close comes first in the condition so that it runs after an earlier failure too, whose
    // status is then kept.
    if (close(fd) != 0 && kSuccess(status))
        status = kERROR;
    if (kSuccess(status) && rename(temporary.c_str(), target.c_str()) != 0)
        status = kERROR;

    if (!kSuccess(status))
    {
        unlink(temporary.c_str());
        return status;
    }
    SyncDirectoryOf(target);
    return kOK;
}
} // namespace Cadence
