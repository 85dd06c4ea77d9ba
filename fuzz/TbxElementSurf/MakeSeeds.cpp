// Seeds of the Digital Surf fuzz target, laid out byte by byte by the tests' fixture as the system writes such
// files: a small surface, one without data, one point, one line, one column, a larger grid, extreme and
// non-finite scales and offsets, comment and private zones (each alone, both, and long), and bytes after the
// points.
#include <RoFixtures/DigitalSurf.h>

#include <cmath>
#include <cstdio>
#include <limits>

using namespace RoFixtures;

namespace
{
SurSpec Grid(uint32_t columns, uint32_t rows)
{
    SurSpec spec;
    spec.columns = columns;
    spec.rows = rows;
    for (uint32_t i = 0; i < columns * rows; ++i)
        spec.heights.push_back((int16_t)(i % 7 == 3 ? -32768 : (int)(i * 37 % 65535) - 32767));
    spec.scale[2] = 0.001;
    return spec;
}

// The file with comment and private zones of the sizes given between its header and its points.
std::vector<uint8_t> WithZones(const SurSpec& spec, uint16_t comment, uint16_t privateZone)
{
    std::vector<uint8_t> bytes = DigitalSurfHeader(spec);
    PutU16(bytes, 334, comment);
    PutU16(bytes, 336, privateZone);
    bytes.resize(bytes.size() + comment + privateZone, 'z');
    const std::vector<uint8_t> points = DigitalSurfBytes(spec);
    bytes.insert(bytes.end(), points.begin() + 512, points.end());
    return bytes;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: TbxElementSurfSeeds FOLDER\n");
        return 1;
    }
    const std::string folder = std::string(argv[1]) + "/";
    SurSpec spec = Grid(4, 3);
    spec.heights = {-500, -32768, 0, 1, 32767, -32767, 7, 8, 9, 10, 11, 12};

    SurSpec invalid = spec;
    invalid.heights.assign(12, -32768);

    SurSpec extreme = Grid(5, 2);
    const double infinity = std::numeric_limits<double>::infinity();
    extreme.scale[0] = 1e-30;
    extreme.scale[1] = -2.5;
    extreme.scale[2] = 3e38;
    extreme.offset[0] = -1e30;
    extreme.offset[1] = 0.125;
    extreme.offset[2] = -7;

    SurSpec nonFinite = Grid(2, 2);
    nonFinite.scale[0] = std::nan("");
    nonFinite.scale[2] = infinity;
    nonFinite.offset[1] = -infinity;

    std::vector<uint8_t> trailing = DigitalSurfBytes(spec);
    trailing.insert(trailing.end(), 33, 0x5a);

    const bool written =
        WriteFileBytes(folder + "surface.sur", DigitalSurfBytes(spec)) &&
        WriteFileBytes(folder + "no-data.sur", DigitalSurfBytes(invalid)) &&
        WriteFileBytes(folder + "one-point.sur", DigitalSurfBytes(Grid(1, 1))) &&
        WriteFileBytes(folder + "one-line.sur", DigitalSurfBytes(Grid(17, 1))) &&
        WriteFileBytes(folder + "one-column.sur", DigitalSurfBytes(Grid(1, 13))) &&
        WriteFileBytes(folder + "grid-64x48.sur", DigitalSurfBytes(Grid(64, 48))) &&
        WriteFileBytes(folder + "extreme-scale.sur", DigitalSurfBytes(extreme)) &&
        WriteFileBytes(folder + "non-finite-scale.sur", DigitalSurfBytes(nonFinite)) &&
        WriteFileBytes(folder + "zones.sur", WithZones(spec, 2, 1)) &&
        WriteFileBytes(folder + "comment-zone.sur", WithZones(spec, 40, 0)) &&
        WriteFileBytes(folder + "private-zone.sur", WithZones(spec, 0, 300)) &&
        WriteFileBytes(folder + "long-zones.sur", WithZones(Grid(3, 3), 4000, 4000)) &&
        WriteFileBytes(folder + "trailing-bytes.sur", trailing);
    if (!written)
        fprintf(stderr, "TbxElementSurfSeeds: cannot write into %s\n", argv[1]);
    return written ? 0 : 1;
}
