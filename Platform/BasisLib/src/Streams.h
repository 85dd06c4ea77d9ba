// Internal parts of the platform's streams.
#ifndef BASIS_LIB_STREAMS_H
#define BASIS_LIB_STREAMS_H

#include <Basis/Io/kStream.h>

namespace BasisLib
{
// Writes a stream header: the object header with empty buffers and zero counts.
void InitStreamRecord(kStream stream, kType type, kAlloc alloc);

// Bytes a reader can still take from the stream when the stream knows its end (memory, files);
// k64U_MAX for streams that do not (a reader's window must be committed first).
k64u StreamAvailable(kStream stream);
k64u MemoryAvailable(kStream memory);
// Where the memory's next write lands, its write window counted in.
k64u MemoryWritePosition(kStream memory);
// Copies size bytes over bytes written to the memory before, at the position, leaving its window open;
// kERROR_STATE for bytes it was never given.
kStatus MemoryOverwrite(kStream memory, kSize position, const void* data, kSize size);
k64u FileAvailable(kStream file);

kStatus RegisterMemoryType(kAssembly assembly);
kStatus RegisterFileType(kAssembly assembly);
} // namespace BasisLib

#endif
