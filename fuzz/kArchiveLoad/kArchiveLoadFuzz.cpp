// Loads arbitrary bytes as an archive file. The bytes live in an anonymous memory file, so no disk is
// touched; a loaded archive is saved and loaded again, and must come back the same.
#include <Cadence/kArchive.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
int MemoryFile(const uint8_t* data, size_t size)
{
    int fd = memfd_create("archive", MFD_CLOEXEC);

    if (fd < 0 || write(fd, data, size) != (ssize_t)size)
        abort();
    return fd;
}

bool SameEntries(kArchive a, kArchive b)
{
    if (kArchive_FileCount(a) != kArchive_FileCount(b))
        return false;

    for (kSize i = 0; i < kArchive_FileCount(a); ++i)
    {
        kSize size = kArchive_FileSize(a, i);

        // An empty entry may have no data pointer at all: nothing to compare, and memcmp takes no null.
        if (strcmp(kArchive_FileName(a, i), kArchive_FileName(b, i)) != 0 || kArchive_FileSize(b, i) != size ||
            (size > 0 && memcmp(kArchive_FileData(a, i), kArchive_FileData(b, i), size) != 0))
            return false;
    }
    return true;
}

void CheckRoundTrip(kArchive archive)
{
    char folder[] = "/tmp/kArchiveLoadFuzz.XXXXXX";
    kArchive again = kNULL;

    if (!mkdtemp(folder))
        abort();

    std::string path = std::string(folder) + "/copy.dat";
    if (kArchive_Save(archive, path.c_str()) != kOK || kArchive_Construct(&again, kNULL) != kOK ||
        kArchive_Load(again, path.c_str()) != kOK || !SameEntries(archive, again))
        abort();

    kObject_Destroy(again);
    unlink(path.c_str());
    rmdir(folder);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int fd = MemoryFile(data, size);
    std::string path = "/proc/self/fd/" + std::to_string(fd);
    kArchive archive = kNULL;

    if (kArchive_Construct(&archive, kNULL) != kOK)
        abort();

    if (kArchive_Load(archive, path.c_str()) == kOK)
        CheckRoundTrip(archive);

    kObject_Destroy(archive);
    close(fd);
    return 0;
}
