// The input of the character recognition tool's demo: the engine's data folder, and a surface file holding
// "AB12" raised 0.5 mm on a noisy plane.
//
//   ocr-demo-input DATA_FOLDER SURFACE_FILE
#include "OcrFrames.h"

#include <RoFixtures/TessdataFixture.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{
template <class Value>
void Put(std::ofstream& out, Value value)
{
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the file layout is little-endian");
    char bytes[sizeof(Value)];
    memcpy(bytes, &value, sizeof(Value));
    out.write(bytes, sizeof(Value));
}

// A surface file of the stream form, version 1.
bool WriteSurfaceFile(const std::string& path, const TbxHost::SurfaceData& surface)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);

    Put<k32s>(out, 1);
    Put<k32u>(out, (k32u)surface.columns);
    Put<k32u>(out, (k32u)surface.rows);
    for (k64f value : {surface.scale.x, surface.scale.y, surface.scale.z, surface.offset.x, surface.offset.y,
                       surface.offset.z})
        Put<k64f>(out, value);
    for (k16s height : surface.heights)
        Put<k16s>(out, height);
    return (bool)out;
}
} // namespace

int main(int argc, char** argv)
{
    std::string error;

    if (argc != 3)
    {
        fprintf(stderr, "usage: ocr-demo-input DATA_FOLDER SURFACE_FILE\n");
        return 1;
    }
    if (!RoFixtures::WriteTessdata(argv[1], error))
    {
        fprintf(stderr, "ocr-demo-input: %s\n", error.c_str());
        return 1;
    }
    const TbxHost::Frame frame = OcrTest::TextFrame({"AB12"});
    if (!WriteSurfaceFile(argv[2], frame.sources.at(0).surface))
    {
        fprintf(stderr, "ocr-demo-input: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
