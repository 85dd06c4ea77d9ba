// The seeds programs' one way to store a seed: a file of its own holding the bytes.
#ifndef RO_FUZZ_SEED_FILE_H
#define RO_FUZZ_SEED_FILE_H

#include <cstddef>
#include <string>

namespace RoFuzz
{
// True when the file at path was created (or emptied) and holds the size bytes at data.
bool WriteSeed(const std::string& path, const void* data, size_t size);
} // namespace RoFuzz

#endif
