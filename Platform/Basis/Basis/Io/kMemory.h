/*
 * kMemory: a stream over a block of memory. It owns a buffer that grows as it is written, or is
 * attached to a buffer of the caller, which it never grows nor frees.
 */
#ifndef BASIS_IO_K_MEMORY_H
#define BASIS_IO_K_MEMORY_H

#include <Basis/Io/kStream.h>

kBeginHeader()

typedef kStream kMemory;

extern kExportData(kType) xxkMemory_type;

/* An empty memory stream; a null allocator means the application allocator. */
kExportFx(kStatus) kMemory_Construct(kMemory* memory, kAlloc allocator);
/* Drops the content and owns a new buffer of the capacity; position and length 0. */
kExportFx(kStatus) kMemory_Allocate(kMemory memory, kSize capacity);
/* Works on the caller's buffer from now on: writing past capacity fails with kERROR_INCOMPLETE. */
kExportFx(kStatus) kMemory_Attach(kMemory memory, void* buffer, kSize position, kSize length, kSize capacity);
/* Makes room for capacity bytes (an attached buffer cannot grow: kERROR_INCOMPLETE). */
kExportFx(kStatus) kMemory_Reserve(kMemory memory, kSize capacity);
/* Sets the length; bytes added are zeroed; the position is kept within the length. */
kExportFx(kStatus) kMemory_SetLength(kMemory memory, kSize length);
kExportFx(kSize) kMemory_Length(kMemory memory);
kExportFx(kSize) kMemory_Position(kMemory memory);
kExportFx(kSize) kMemory_Capacity(kMemory memory);
/* Address of the byte at offset (no check). */
kExportFx(kPointer) kMemory_At(kMemory memory, kSize offset);

kEndHeader()

#endif
