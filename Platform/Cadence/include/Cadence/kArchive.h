/*
 * Archive container of named entries, kept in memory in insertion order and read from or written to
 * one file. Entry names are unique and compared exactly (case-sensitive).
 */
#ifndef CADENCE_K_ARCHIVE_H
#define CADENCE_K_ARCHIVE_H

#include <Basis/Basis.h>

kBeginHeader()

typedef kObject kArchive;

extern kExportData(kType) xxkArchive_type;

/* Longest entry name, in bytes (without the terminating zero). */
#define kARCHIVE_MAX_NAME_LENGTH 1024

/* An empty archive, its object memory from the allocator (null: the application allocator). */
kExportFx(kStatus) kArchive_Construct(kArchive* archive, kAlloc allocator);

/* Replaces the content with the entries of the archive file at path. kERROR_NOT_FOUND when nothing is
   there, kERROR_FORMAT when the path is no archive file (a directory, another file, a damaged or
   truncated archive), kERROR_MEMORY, or kERROR on a read failure. On failure the content is unchanged. */
kExportFx(kStatus) kArchive_Load(kArchive archive, const kChar* path);

/* Writes every entry to the file at path, replacing it atomically: a temporary file beside it is
   written and synchronised, then renamed over the path. On failure the old file is left as it was. */
kExportFx(kStatus) kArchive_Save(kArchive archive, const kChar* path);

/* kOK and the index of the entry, or kERROR_NOT_FOUND. Indices change when entries are deleted. */
kExportFx(kStatus) kArchive_Find(kArchive archive, const kChar* name, kSize* index);

kExportFx(kSize) kArchive_FileCount(kArchive archive);

/* Name, bytes and byte count of the entry at index; null (0) for an index past the end. The data stays
   valid until the entry is replaced or deleted, or the archive loaded or destroyed. */
kExportFx(const kChar*) kArchive_FileName(kArchive archive, kSize index);
kExportFx(const kByte*) kArchive_FileData(kArchive archive, kSize index);
kExportFx(kSize) kArchive_FileSize(kArchive archive, kSize index);

/* Adds an entry that holds a copy of the bytes. An entry of the same name is replaced in its place.
   Names are 1 to kARCHIVE_MAX_NAME_LENGTH bytes; options must be 0 (none are defined). */
kExportFx(kStatus) kArchive_AddData(kArchive archive, const void* data, kSize size, const kChar* name,
                                    k32u options);

/* Removes the entry of that name. Removing an absent entry succeeds and changes nothing. */
kExportFx(kStatus) kArchive_DeleteFile(kArchive archive, const kChar* name);

kEndHeader()

#endif
