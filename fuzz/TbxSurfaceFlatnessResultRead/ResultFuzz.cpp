// Reads flatness result records from arbitrary bytes: the reader must fail cleanly, and a record it reads,
// written back, must read again to the same count and elements.
#include <Result/TbxSurfaceFlatnessAdvancedResult.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<TbxSurfaceFlatnessAdvancedElement> read, reread;
    kSize count = 0, recount = 0;
    kArray1 bytes = kNULL;

    if (TbxSurfaceFlatnessAdvancedResult_Read(&read, &count, data, size, kNULL) != kOK)
    {
        if (!read.empty())
            abort(); // a failed read appends nothing
        return 0;
    }
    if (read.size() != (count == 0 ? 0 : count + 1))
        abort();
    if (TbxSurfaceFlatnessAdvancedResult_Write(read, count, &bytes) != kOK)
        abort();
    if (TbxSurfaceFlatnessAdvancedResult_Read(&reread, &recount, kArray1_Data(bytes), kArray1_Count(bytes), kNULL) !=
            kOK ||
        recount != count || reread.size() != read.size() ||
        (!read.empty() && std::memcmp(read.data(), reread.data(), read.size() * sizeof(read[0])) != 0))
        abort();
    kObject_Destroy(bytes);
    return 0;
}
