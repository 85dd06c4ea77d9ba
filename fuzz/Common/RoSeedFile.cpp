/*
 * Writes in binary mode and counts a short write as failure; zero bytes still make a file.
 */
#include "RoSeedFile.h"

#include <cstdio>

namespace RoFuzz
{
bool WriteSeed(const std::string& path, const void* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file && std::fwrite(data, 1, size, file) == size;
    if (file)
        std::fclose(file);
    return written;
}
} // namespace RoFuzz
