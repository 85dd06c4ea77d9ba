/*
 * kFile: a buffered file stream, and whole-file helpers. Paths may use "/" or "\" and may start with
 * a drive letter ("C:/Data/x"), which is mapped below the drive root (see kPath.h).
 */
#ifndef BASIS_IO_K_FILE_H
#define BASIS_IO_K_FILE_H

#include <Basis/Io/kStream.h>

kBeginHeader()

typedef kStream kFile;

/* Open modes; WRITE creates the file or empties an existing one. */
typedef k32s kFileMode;
#define kFILE_MODE_READ ((kFileMode)0x1)
#define kFILE_MODE_WRITE ((kFileMode)0x2)
#define kFILE_MODE_UPDATE ((kFileMode)0x4) /* the file can be read and written */

extern kExportData(kType) xxkFile_type;

/* Opens the file; kERROR_NOT_FOUND when a file to read does not exist. A null allocator means the
   application allocator. */
kExportFx(kStatus) kFile_Construct(kFile* file, const kChar* path, kFileMode mode, kAlloc allocator);
/* Buffer sizes (0: unbuffered); set before the first read or write. */
kExportFx(kStatus) kFile_SetReadBuffer(kFile file, kSize size);
kExportFx(kStatus) kFile_SetWriteBuffer(kFile file, kSize size);
/* Writes what is buffered and closes the file; later operations fail with kERROR_STATE. */
kExportFx(kStatus) kFile_Close(kFile file);
kExportFx(k64u) kFile_Length(kFile file);
kExportFx(k64u) kFile_Position(kFile file);

kExportFx(kBool) kFile_Exists(const kChar* path);
/* The file's size in bytes, 0 when it does not exist. */
kExportFx(k64u) kFile_Size(const kChar* path);
/* Reads the whole file into new memory of the allocator (plus a terminating zero not counted in size);
   the caller frees it. */
kExportFx(kStatus) kFile_Load(const kChar* path, void* data, kSize* size, kAlloc allocator);
/* Writes size bytes (a null data with size 0 makes an empty file). */
kExportFx(kStatus) kFile_Save(const kChar* path, const void* data, kSize size);
kExportFx(kStatus) kFile_Copy(const kChar* source, const kChar* destination);
kExportFx(kStatus) kFile_Move(const kChar* source, const kChar* destination);
/* kERROR_NOT_FOUND when the file does not exist. */
kExportFx(kStatus) kFile_Delete(const kChar* path);

kEndHeader()

#endif
