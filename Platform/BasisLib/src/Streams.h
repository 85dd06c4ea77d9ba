// Internal parts of the platform's streams.
#ifndef BASIS_LIB_STREAMS_H
#define BASIS_LIB_STREAMS_H

#include <Basis/Io/kStream.h>

namespace BasisLib
{
// Writes a stream header: the object header with empty buffers and zero counts.
void InitStreamRecord(kStream stream, kType type, kAlloc alloc);

kStatus RegisterMemoryType(kAssembly assembly);
kStatus RegisterFileType(kAssembly assembly);
} // namespace BasisLib

#endif
