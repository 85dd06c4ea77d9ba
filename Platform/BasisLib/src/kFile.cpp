/*
 * kFile, the file stream, and whole-file helpers. The stream keeps one read and one write buffer;
 * at most one of them holds data at a time: before writing, unread bytes are given back to the file
 * (by seeking back over them); before reading, pending bytes are written out.
 */
#include "FilePaths.h"
#include "Streams.h"

#include <Basis/Io/kFile.h>
#include <BasisTest/kFaultInjection.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace BasisLib;

// Set when RegisterFileType adds the class; kFile_Construct allocates by it.
kType xxkFile_type = kNULL;

namespace
{
// For each direction separately; a buffer is allocated only when EnsureBuffer first needs it.
constexpr kSize defaultBufferSize = 64 * 1024;

struct kFileClass
{
    kStreamClass base;
    // -1 once the file is closed; CheckOpen and CloseFile go by the sign.
    int fd;
    // The size wished for. The stream's readCapacity holds what was really allocated and stays 0
    // when buffering is off.
    kSize readBufferSize;
    kSize writeBufferSize;
};
} // namespace

kDeclareCastFx(kFile, kFileClass, "../../../Platform/Basis/Basis/Io/kFile.h")

namespace
{
kFileClass* FileOf(kFile file)
{
    return kCast(kFile, file);
}

// Every write of a file stream reaches the file here (fault point "kFile_Write").
kStatus WriteAll(int fd, const void* data, kSize count)
{
    const kByte* bytes = (const kByte*)data;

    kCheck(xBasisTest_FaultCheck("kFile_Write"));

    while (count > 0)
    {
        // write may take fewer bytes than asked; the loop goes on with the rest.
        ssize_t written = write(fd, bytes, count);

        if (written < 0 && errno == EINTR)
            continue;
        // Zero bytes written sets no errno, and trying again could loop forever, so it is reported
        // as a plain error.
        if (written <= 0)
            return written < 0 ? StatusOfErrno(errno) : kERROR;

        bytes += written;
        count -= (kSize)written;
    }
    return kOK;
}

// Reads up to count bytes, at least minCount unless the file ends first; returns the count read.
kStatus ReadAtLeast(int fd, void* data, kSize minCount, kSize count, kSize* read)
{
    kByte* bytes = (kByte*)data;

    *read = 0;
    // The second condition makes a minCount of 0 still wait for some data. With minCount 4 and
    // count 10, a first read of 3 bytes leads to another for up to 7; if that brings 5, the loop
    // ends with 8.
    while (*read < minCount || (*read == 0 && count > 0))
    {
        ssize_t got = ::read(fd, bytes + *read, count - *read);

        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return StatusOfErrno(errno);
        // The end of the file is not an error here; callers compare the returned count with what
        // they need.
        if (got == 0)
            break;
        *read += (kSize)got;
    }
    return kOK;
}

kStatus CheckOpen(kFileClass* obj)
{
    return obj->fd >= 0 ? kOK : kERROR_STATE;
}

// Hands the pending bytes of the write buffer to the file.
kStatus FlushWrites(kFileClass* obj)
{
    kStreamClass& stream = obj->base;
    // Pending bytes lie from the start of the buffer up to writeBegin, which is where the next
    // byte would go.
    kSize pending = stream.writeBegin;

    // Reset before writing, so bytes of a failed write are dropped and not sent twice. A writeEnd
    // of 0 leaves no room in the buffer until FileVWriteImpl sets it up again.
    stream.writeBegin = 0;
    stream.writeEnd = 0;
    if (pending == 0)
        return kOK;

    kCheck(WriteAll(obj->fd, stream.writeBuffer, pending));
    stream.bytesWritten += pending;
    return kOK;
}

// Gives the unread bytes of the read buffer back to the file.
kStatus DropReads(kFileClass* obj)
{
    kStreamClass& stream = obj->base;
    // With 100 bytes fetched and 30 consumed, 70 are unread: the file is moved back by 70 and
    // bytesRead drops by 70, as if they had not been fetched.
    kSize unread = stream.readEnd - stream.readBegin;

    stream.readBegin = stream.readEnd = 0;
    if (unread == 0)
        return kOK;

    stream.bytesRead -= unread;
    return lseek(obj->fd, -(off_t)unread, SEEK_CUR) < 0 ? StatusOfErrno(errno) : kOK;
}

// Allocates on first use. With size 0 there is no buffer and the capacity stays 0, which makes the
// size tests in reading and writing choose the direct path.
kStatus EnsureBuffer(kFileClass* obj, kByte** buffer, kSize size, kSize* capacity)
{
    if (*buffer || size == 0)
        return kOK;

    kCheck(kObject_GetMemZero(obj, size, buffer));
    *capacity = size;
    return kOK;
}

// Delivers between minCount and maxCount bytes: first what is buffered, then from the file, either
// straight into the caller's memory or through a refill of the buffer.
kStatus FileVReadSomeImpl(kFile file, void* buffer, kSize minCount, kSize maxCount, kSize* bytesRead)
{
    kFileClass* obj = FileOf(file);
    kStreamClass& stream = obj->base;
    kByte* out = (kByte*)buffer;
    kSize done = 0, got = 0;

    kCheck(CheckOpen(obj));
    // Pending bytes must reach the file first, or the read would start at a position that does not
    // count them.
    kCheck(FlushWrites(obj));

    // What the buffer still holds comes first.
    done = std::min(stream.readEnd - stream.readBegin, maxCount);
    kMemCopy(out, stream.readBuffer + stream.readBegin, done);
    stream.readBegin += done;

    // Goes to the file only if the buffered bytes miss minCount or there were none, so a satisfied
    // request makes no system call.
    if (done < minCount || done == 0)
    {
        kCheck(EnsureBuffer(obj, &stream.readBuffer, obj->readBufferSize, &stream.readCapacity));

        // A remainder at least as large as the buffer skips it and saves one copy.
        if (maxCount - done >= stream.readCapacity)
        {
            kCheck(ReadAtLeast(obj->fd, out + done, minCount - std::min(minCount, done), maxCount - done, &got));
            stream.bytesRead += got;
            done += got;
        }
        else
        {
            // Insists only on the missing bytes but accepts a full buffer. For a request of
            // exactly 10 with 4 buffered, it reads at least 6 and up to the capacity, hands over 6
            // and keeps the rest for later reads.
            kCheck(ReadAtLeast(obj->fd, stream.readBuffer, minCount - std::min(minCount, done), stream.readCapacity,
                               &got));
            stream.bytesRead += got;
            stream.readBegin = 0;
            stream.readEnd = got;

            kSize more = std::min(got, maxCount - done);
            kMemCopy(out + done, stream.readBuffer, more);
            stream.readBegin = more;
            done += more;
        }
    }
    // Set even when the result is kERROR_INCOMPLETE, so the caller knows how much of its memory is
    // valid.
    if (bytesRead)
        *bytesRead = done;
    // Zero bytes succeed only if zero were asked for; at the end of the file even a minCount of 0
    // gives kERROR_INCOMPLETE.
    return (done >= minCount && (done > 0 || maxCount == 0)) ? kOK : kERROR_INCOMPLETE;
}

kStatus FileVWriteImpl(kFile file, const void* buffer, kSize count)
{
    kFileClass* obj = FileOf(file);
    kStreamClass& stream = obj->base;

    kCheck(CheckOpen(obj));
    // Puts the file position back to where the reader stands, so the new bytes land there and not
    // behind the data read ahead.
    kCheck(DropReads(obj));
    // Earlier bytes go out before the new ones, which keeps the order and leaves the buffer empty.
    kCheck(FlushWrites(obj));
    kCheck(EnsureBuffer(obj, &stream.writeBuffer, obj->writeBufferSize, &stream.writeCapacity));

    // Large blocks go directly to the file; count then becomes 0 and the buffer starts empty. With
    // 100 bytes and a capacity of 65536 they stay in the buffer instead, leaving 65436 free.
    if (count >= stream.writeCapacity)
    {
        kCheck(WriteAll(obj->fd, buffer, count));
        stream.bytesWritten += count;
        count = 0;
    }
    kMemCopy(stream.writeBuffer, buffer, count);
    stream.writeBegin = count;
    stream.writeEnd = stream.writeCapacity;
    return kOK;
}

kStatus FileVSeek(kFile file, k64s offset, kSeekOrigin origin)
{
    kFileClass* obj = FileOf(file);
    kStreamClass& stream = obj->base;
    // Taken before the flags and positions change; both the relative offset and the byte count are
    // corrected by it.
    k64s unread = (k64s)(stream.readEnd - stream.readBegin);
    int whence = origin == kSEEK_ORIGIN_BEGIN ? SEEK_SET : origin == kSEEK_ORIGIN_CURRENT ? SEEK_CUR : SEEK_END;

    // Needed because the selection above turns an unknown origin into SEEK_END.
    if (origin != kSEEK_ORIGIN_BEGIN && origin != kSEEK_ORIGIN_CURRENT && origin != kSEEK_ORIGIN_END)
        return kERROR_PARAMETER;

    kCheck(CheckOpen(obj));
    kCheck(FlushWrites(obj));

    // The file stands after the unread bytes: a relative seek starts where the reader is.
    if (origin == kSEEK_ORIGIN_CURRENT)
        offset -= unread;

    // Example for a relative seek of +5: the file is at 100 with 30 bytes unread, so the reader is
    // at 70. The offset becomes -25 and the file ends up at 75.
    stream.bytesRead -= (k64u)unread;
    stream.readBegin = stream.readEnd = 0;
    return lseek(obj->fd, (off_t)offset, whence) < 0 ? StatusOfErrno(errno) : kOK;
}

kStatus FileVFlush(kFile file)
{
    kFileClass* obj = FileOf(file);

    kCheck(CheckOpen(obj));
    return FlushWrites(obj);
}

// Shared by kFile_Close and FileVRelease; a second call finds fd at -1 and succeeds without doing
// anything.
kStatus CloseFile(kFileClass* obj)
{
    if (obj->fd < 0)
        return kOK;

    kStatus status = FlushWrites(obj);
    // The descriptor is closed even if the flush failed, and the flush's status is the one
    // reported.
    if (close(obj->fd) != 0 && kSuccess(status))
        status = StatusOfErrno(errno);

    // Cleared even when close reports an error: Linux has released the descriptor by then, and its
    // number may soon belong to another file.
    obj->fd = -1;
    return status;
}

kStatus FileVRelease(kFile file)
{
    kFileClass* obj = FileOf(file);
    kStreamClass& stream = obj->base;
    // Must come before the buffers are freed, since closing still writes out the pending bytes.
    kStatus status = CloseFile(obj);

    if (stream.readBuffer)
        kObject_FreeMem(obj, stream.readBuffer);
    if (stream.writeBuffer)
        kObject_FreeMem(obj, stream.writeBuffer);

    kStatus released = kObject_VRelease(file);
    // The object is gone either way; a failed last write is still passed on, as this may be the
    // caller's only notice of it.
    return kSuccess(status) ? released : status;
}

kSize FileVSize(kFile file)
{
    kFileClass* obj = FileOf(file);

    // Counts the buffers as allocated, so a file that was never read or written has only its
    // record.
    return sizeof(kFileClass) + obj->base.readCapacity + obj->base.writeCapacity;
}

int OpenFlags(kFileMode mode)
{
    bool read = mode & kFILE_MODE_READ, write = mode & kFILE_MODE_WRITE, update = mode & kFILE_MODE_UPDATE;
    int flags = O_CLOEXEC;

    // Read alone opens an existing file. Write creates and empties it, with or without read;
    // update alone creates it if missing but keeps its contents.
    if (update || (read && write))
        flags |= O_RDWR | O_CREAT;
    else if (write)
        flags |= O_WRONLY | O_CREAT;
    else
        flags |= O_RDONLY;

    if (write)
        flags |= O_TRUNC;
    return flags;
}

kStatus Open(const kChar* path, int flags, int* fd)
{
    struct stat info = {};
    std::string native = NativePath(path);

    if (native.empty())
        return kERROR_PARAMETER;

    *fd = open(native.c_str(), flags, 0666);
    if (*fd < 0)
        return StatusOfErrno(errno);

    // open accepts a folder for reading, so the kind has to be checked on the descriptor. fd goes
    // back to -1 so that the caller does not hold a closed descriptor.
    if (fstat(*fd, &info) != 0 || S_ISDIR(info.st_mode))
    {
        close(*fd);
        *fd = -1;
        return kERROR_PARAMETER;
    }
    return kOK;
}
} // namespace

namespace BasisLib
{
k64u FileAvailable(kFile file)
{
    kFileClass* obj = FileOf(file);
    struct stat info = {};

    if (obj->fd < 0 || fstat(obj->fd, &info) != 0)
        return 0;

    k64u position = kFile_Position(file);
    // Compared first because the values are unsigned: size 100 at position 70 gives 30, while
    // position 120 gives 0 instead of a huge number.
    return (k64u)info.st_size > position ? (k64u)info.st_size - position : 0;
}

// The class is added first, as it sets the type used by the later calls. The slot numbers must
// match the stream's method table.
kStatus RegisterFileType(kAssembly assembly)
{
    kCheck(xkAssembly_AddClass(assembly, &xxkFile_type, "kFile", kNULL, "kStream", sizeof(kFileClass)));
    kCheck(xkType_AddVMethod(xxkFile_type, 0, (kFunction)FileVRelease, "VRelease"));
    kCheck(xkType_AddVMethod(xxkFile_type, 7, (kFunction)FileVSize, "VSize"));
    kCheck(xkType_AddVMethod(xxkFile_type, 9, (kFunction)FileVReadSomeImpl, "VReadSomeImpl"));
    kCheck(xkType_AddVMethod(xxkFile_type, 11, (kFunction)FileVWriteImpl, "VWriteImpl"));
    kCheck(xkType_AddVMethod(xxkFile_type, 12, (kFunction)FileVSeek, "VSeek"));
    kCheck(xkType_AddVMethod(xxkFile_type, 13, (kFunction)FileVFlush, "VFlush"));
    return kOK;
}
} // namespace BasisLib

kStatus kFile_Construct(kFile* file, const kChar* path, kFileMode mode, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);
    kFileClass* obj = kNULL;
    int fd = -1;

    if ((mode & (kFILE_MODE_READ | kFILE_MODE_WRITE | kFILE_MODE_UPDATE)) == 0)
        return kERROR_PARAMETER;

    // Memory comes before the file, so a failed allocation cannot leave a file newly created or
    // emptied.
    kCheck(kAlloc_GetObject(alloc, xxkFile_type, &obj));

    kStatus status = Open(path, OpenFlags(mode), &fd);
    if (!kSuccess(status))
    {
        // Nothing has been initialised yet, so only the memory is given back.
        kAlloc_Free(alloc, obj);
        return status;
    }
    kMemSet(obj, 0, sizeof(kFileClass));
    InitStreamRecord(obj, xxkFile_type, alloc);
    // The zeroing above left fd at 0, which is a valid descriptor; the real one must be set before
    // any method can use the object.
    obj->fd = fd;
    obj->readBufferSize = obj->writeBufferSize = defaultBufferSize;
    *file = obj;
    return kOK;
}

kStatus kFile_SetReadBuffer(kFile file, kSize size)
{
    kFileClass* obj = FileOf(file);

    // The size can be changed only until the first read allocates the buffer. A size of 0 makes
    // reads unbuffered.
    if (obj->base.readBuffer)
        return kERROR_STATE;

    obj->readBufferSize = size;
    return kOK;
}

kStatus kFile_SetWriteBuffer(kFile file, kSize size)
{
    kFileClass* obj = FileOf(file);

    // As with the read buffer: possible until the first write allocates it, and 0 sends each write
    // straight to the file.
    if (obj->base.writeBuffer)
        return kERROR_STATE;

    obj->writeBufferSize = size;
    return kOK;
}

// Writes out pending bytes and closes the file, which is the way to see their status early. The
// object itself remains and still has to be destroyed.
kStatus kFile_Close(kFile file)
{
    return CloseFile(FileOf(file));
}

k64u kFile_Length(kFile file)
{
    kFileClass* obj = FileOf(file);
    struct stat info = {};

    // Flushed first so that buffered bytes count in the length. A result of 0 can also mean a
    // closed file or a failure.
    if (obj->fd < 0 || !kSuccess(FlushWrites(obj)) || fstat(obj->fd, &info) != 0)
        return 0;
    return (k64u)info.st_size;
}

k64u kFile_Position(kFile file)
{
    kFileClass* obj = FileOf(file);
    off_t position = obj->fd >= 0 ? lseek(obj->fd, 0, SEEK_CUR) : -1;

    if (position < 0)
        return 0;
    // The position as the user sees it: at file offset 100, 30 unread bytes give 70, while 20
    // pending bytes give 120.
    return (k64u)position - (obj->base.readEnd - obj->base.readBegin) + obj->base.writeBegin;
}

kBool kFile_Exists(const kChar* path)
{
    struct stat info = {};

    // stat follows symbolic links, so a link to a regular file counts; a folder or device does
    // not.
    return (stat(NativePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode)) ? kTRUE : kFALSE;
}

k64u kFile_Size(const kChar* path)
{
    struct stat info = {};

    return (stat(NativePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode)) ? (k64u)info.st_size : 0;
}

// Reads the whole file into one new block. data is the address of the caller's pointer; the caller
// owns the block and frees it with the same allocator. Both outputs are set only on success.
kStatus kFile_Load(const kChar* path, void* data, kSize* size, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);
    struct stat info = {};
    kByte* bytes = kNULL;
    kSize length = 0, read = 0;
    int fd = -1;

    kCheck(Open(path, O_RDONLY | O_CLOEXEC, &fd));

    kStatus status = fstat(fd, &info) == 0 ? kOK : StatusOfErrno(errno);
    if (kSuccess(status))
    {
        length = (kSize)info.st_size;
        // One byte more for a zero at the end, so text can be used directly. It is not counted in
        // the size, and an empty file still yields a valid block.
        status = kAlloc_Get(alloc, length + 1, &bytes);
    }
    if (kSuccess(status))
        status = ReadAtLeast(fd, bytes, length, length, &read);
    if (kSuccess(status) && read != length)
        status = kERROR_INCOMPLETE; // the file changed under us
    close(fd);

    if (!kSuccess(status))
    {
        if (bytes)
            kAlloc_Free(alloc, bytes);
        return status;
    }
    bytes[length] = 0;
    *(kByte**)data = bytes;
    *size = length;
    return kOK;
}

/* Writes to a temporary file next to the target and renames it over the target, so a failed save
   leaves the old file as it was. */
kStatus kFile_Save(const kChar* path, const void* data, kSize size)
{
    std::string native = NativePath(path);
    // mkstemp requires the six X at the end and replaces them in place. Staying in the target's
    // folder keeps both names on one file system, without which rename would fail.
    std::string temporary = native + ".XXXXXX";
    int fd = -1;

    // Missing data is allowed for size 0, which saves an empty file.
    if (native.empty() || (!data && size > 0))
        return kERROR_PARAMETER;

    fd = mkstemp(temporary.data());
    if (fd < 0)
        return StatusOfErrno(errno);

    struct stat existing = {};
    // mkstemp creates the file readable by its owner alone, so the permissions of the file being
    // replaced are carried over, or 0644 for a new one.
    fchmod(fd, stat(native.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644);

    kStatus status = WriteAll(fd, data, size);
    // Closed before the rename, because an error that shows up only on closing must still keep the
    // old file in place.
    if (close(fd) != 0 && kSuccess(status))
        status = StatusOfErrno(errno);
    if (kSuccess(status) && rename(temporary.c_str(), native.c_str()) != 0)
        status = StatusOfErrno(errno);
    if (!kSuccess(status))
        unlink(temporary.c_str());
    return status;
}

kStatus kFile_Copy(const kChar* source, const kChar* destination)
{
    kByte* data = kNULL;
    kSize size = 0;

    // Holds the whole file in memory. The allocator named here and kMemFree below belong together;
    // change them as a pair.
    kCheck(kFile_Load(source, &data, &size, kAlloc_App()));

    kStatus status = kFile_Save(destination, data, size);
    kMemFree(data);
    return status;
}

kStatus kFile_Move(const kChar* source, const kChar* destination)
{
    if (rename(NativePath(source).c_str(), NativePath(destination).c_str()) == 0)
        return kOK;
    // EXDEV means the two paths are on different file systems, where rename cannot work; only then
    // is the file copied.
    if (errno != EXDEV)
        return StatusOfErrno(errno);

    kCheck(kFile_Copy(source, destination));
    // Runs only after a complete copy. If deleting fails, both files exist and the failure is
    // returned.
    return kFile_Delete(source);
}

kStatus kFile_Delete(const kChar* path)
{
    struct stat info = {};
    std::string native = NativePath(path);

    // Limits deletion to regular files; a folder is reported as not found, just like a missing
    // path.
    if (stat(native.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return kERROR_NOT_FOUND;
    return unlink(native.c_str()) == 0 ? kOK : StatusOfErrno(errno);
}
