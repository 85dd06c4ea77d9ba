// Reads flatness result records from arbitrary bytes, after an element already read: a failed read returns a
// status and leaves the elements and the count as they were; a record it reads, written back, must read again to
// the same count and elements.
#include <Result/TbxSurfaceFlatnessAdvancedResult.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TbxSurfaceFlatnessAdvancedElement earlier = {1, 2, 3};
    std::vector<TbxSurfaceFlatnessAdvancedElement> read = {earlier}, reread;
    constexpr kSize unread = 77;
    kSize count = unread, recount = 0;
    kArray1 bytes = kNULL;

    if (TbxSurfaceFlatnessAdvancedResult_Read(&read, &count, data, size, kNULL) != kOK)
    {
        if (read.size() != 1 || std::memcmp(&read[0], &earlier, sizeof(earlier)) != 0 || count != unread)
            abort(); // a failed read appends nothing and sets no count
        return 0;
    }
    if (std::memcmp(&read[0], &earlier, sizeof(earlier)) != 0)
        abort(); // the elements read are appended
    read.erase(read.begin());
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
