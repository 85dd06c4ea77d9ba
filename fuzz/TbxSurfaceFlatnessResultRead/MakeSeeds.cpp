// Writes the seeds of the flatness result corpus into the folder given, each written by the record's writer:
// records of 0, 1, 2 and 40 elements, the longest record its 16-bit section holds, elements holding no result
// (-32768), and elements of extreme and non-finite values.
#include "RoSeedFile.h"

#include <Result/TbxSurfaceFlatnessAdvancedResult.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>

namespace
{
using Element = TbxSurfaceFlatnessAdvancedElement;

std::vector<Element> Elements(kSize count)
{
    std::vector<Element> elements;
    for (kSize i = 0; count != 0 && i <= count; ++i)
        elements.push_back(i % 3 == 1 ? Element{-32768, -32768, -32768} : Element{-0.5 * i, 1.0 * i, 1.5 * i});
    return elements;
}

bool Write(const std::string& path, const std::vector<Element>& elements, kSize count)
{
    kArray1 bytes = kNULL;
    if (TbxSurfaceFlatnessAdvancedResult_Write(elements, count, &bytes) != kOK)
        return false;
    const bool written = RoFuzz::WriteSeed(path, kArray1_Data(bytes), kArray1_Count(bytes));
    kObject_Destroy(bytes);
    return written;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    std::filesystem::create_directories(argv[1]);
    const std::string folder = std::string(argv[1]) + "/";
    bool written = true;

    for (kSize count : {0, 1, 2, 40})
        written = written && Write(folder + "record-" + std::to_string(count), Elements(count), count);

    // The section's size field is 16 bits: the count (4 bytes), the version (4) and 24 bytes an element.
    const kSize longest = (65535 - 8) / 24 - 1;
    written = written && Write(folder + "record-longest", Elements(longest), longest);

    const double infinity = std::numeric_limits<double>::infinity();
    const std::vector<Element> extreme = {{-infinity, infinity, std::numeric_limits<double>::quiet_NaN()},
                                          {std::numeric_limits<double>::denorm_min(), -0.0, 1e308},
                                          {-32768, -32768, -32768}};
    written = written && Write(folder + "record-extreme", extreme, 2);
    return written ? 0 : 1;
}
