// Writes the seeds of the flatness result corpus into the folder given: records of 0, 1, 2 and 40 elements
// written by the record's writer, with and without results.
#include <Result/TbxSurfaceFlatnessAdvancedResult.h>

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    std::filesystem::create_directories(argv[1]);

    for (kSize count : {0, 1, 2, 40})
    {
        std::vector<TbxSurfaceFlatnessAdvancedElement> elements;
        for (kSize i = 0; count != 0 && i <= count; ++i)
            elements.push_back(i % 3 == 1 ? TbxSurfaceFlatnessAdvancedElement{-32768, -32768, -32768}
                                          : TbxSurfaceFlatnessAdvancedElement{-0.5 * i, 1.0 * i, 1.5 * i});
        kArray1 bytes = kNULL;
        if (TbxSurfaceFlatnessAdvancedResult_Write(elements, count, &bytes) != kOK)
            return 1;

        const std::string path = std::string(argv[1]) + "/record-" + std::to_string(count);
        FILE* file = std::fopen(path.c_str(), "wb");
        const bool written = file && std::fwrite(kArray1_Data(bytes), 1, kArray1_Count(bytes), file) == kArray1_Count(bytes);
        if (file)
            std::fclose(file);
        kObject_Destroy(bytes);
        if (!written)
            return 1;
    }
    return 0;
}
