// Writes the seeds of the image import corpus into the folder given, each exported by the platform: a grey image
// of 8 bits, one of 16 bits, a colour image, and images of one pixel, one row and one column.
#include <Basis/Data/kImage.h>

#include <string>

namespace
{
bool Export(const std::string& path, kType type, kSize width, kSize height)
{
    kImage image = kNULL;
    bool exported = kImage_Construct(&image, type, width, height, kNULL) == kOK;
    for (kSize y = 0; exported && y < height; ++y)
    {
        kByte* row = (kByte*)kImage_RowAt(image, y);
        for (kSize i = 0; i < width * kImage_PixelSize(image); ++i)
            row[i] = (kByte)(y * 31 + i * 7);
    }
    exported = exported && kImage_Export(image, path.c_str()) == kOK;
    kObject_Destroy(image);
    return exported;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::string folder = std::string(argv[1]) + "/";
    const bool exported = Export(folder + "grey-8.pgm", kTypeOf(k8u), 5, 3) &&
                          Export(folder + "grey-16.pgm", kTypeOf(k16u), 4, 4) &&
                          Export(folder + "colour.ppm", kTypeOf(kRgb), 3, 2) &&
                          Export(folder + "one-pixel.pgm", kTypeOf(k8u), 1, 1) &&
                          Export(folder + "one-row.ppm", kTypeOf(kRgb), 9, 1) &&
                          Export(folder + "one-column.pgm", kTypeOf(k16u), 1, 9);
    return exported ? 0 : 1;
}
