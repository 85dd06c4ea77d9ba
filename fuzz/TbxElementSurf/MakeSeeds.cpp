// Seeds of the Digital Surf fuzz target: small files as the system writes them, with and without points
// holding no data, and one with comment and private zones.
#include <RoFixtures/DigitalSurf.h>

#include <cstdio>

using namespace RoFixtures;

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: TbxElementSurfSeeds FOLDER\n");
        return 1;
    }
    const std::string folder = argv[1];
    SurSpec spec;
    spec.columns = 4;
    spec.rows = 3;
    spec.heights = {-500, -32768, 0, 1, 32767, -32767, 7, 8, 9, 10, 11, 12};
    spec.scale[2] = 0.001;

    SurSpec invalid = spec;
    invalid.heights.assign(12, -32768);

    std::vector<uint8_t> zones = DigitalSurfHeader(spec);
    PutU16(zones, 334, 2);
    PutU16(zones, 336, 1);
    zones.insert(zones.end(), {'h', 'i', 0});
    const std::vector<uint8_t> points = DigitalSurfBytes(spec);
    zones.insert(zones.end(), points.begin() + 512, points.end());

    const bool written = WriteFileBytes(folder + "/surface.sur", points) &&
                         WriteFileBytes(folder + "/no-data.sur", DigitalSurfBytes(invalid)) &&
                         WriteFileBytes(folder + "/zones.sur", zones);
    if (!written)
        fprintf(stderr, "TbxElementSurfSeeds: cannot write into %s\n", argv[1]);
    return written ? 0 : 1;
}
