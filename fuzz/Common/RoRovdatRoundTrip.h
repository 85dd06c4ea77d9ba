// What the "rovdat" fuzz targets share: the message assembly, a data serializer over memory, and the
// check that a set read is written back in a stable form. A failed check aborts.
#ifndef RO_FUZZ_RO_ROVDAT_ROUND_TRIP_H
#define RO_FUZZ_RO_ROVDAT_ROUND_TRIP_H

#include <RoRer/Messages/RoMessages.h>

#include <Basis/Io/kMemory.h>

#include <cstdint>
#include <vector>

namespace RoFuzz
{
using Bytes = std::vector<uint8_t>;

// Aborts with the text when the condition is false.
void Require(bool condition, const char* what);

// Builds the message assembly once and keeps it for the life of the process.
void EnsureAssembly();

// A data serializer over a memory stream: over the bytes given, or collecting what it writes.
struct Stream
{
    explicit Stream(Bytes* bytes = nullptr);
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    Bytes Written() const;

    kMemory memory = kNULL;
    RoSerializer serializer = kNULL;
};

// The set written back must read into a set of the same message classes that writes the very same
// bytes again.
void CheckWrittenBack(RoDataSet set);
} // namespace RoFuzz

#endif
