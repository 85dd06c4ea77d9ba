// Digital Surf files built byte by byte from the format's header table, independent of the system's own
// writer, and the reading of such files by gwyddion: its conversion to its own ".gwy" form and a reader of
// the height field that form holds.
#ifndef RO_FIXTURES_DIGITAL_SURF_H
#define RO_FIXTURES_DIGITAL_SURF_H

#include <cstdint>
#include <string>
#include <vector>

namespace RoFixtures
{
struct SurSpec
{
    uint32_t columns = 0;
    uint32_t rows = 0;
    std::vector<int16_t> heights; // row after row; -32768 without data
    double scale[3] = {1, 1, 1};  // x, y, z spacing, stored as 32-bit floats
    double offset[3] = {0, 0, 0}; // stored as 32-bit floats
};

// The 512-byte header with the values the system's writer puts in each field (z minimum and maximum over
// the heights other than -32768, both -32768 without one), then the heights.
std::vector<uint8_t> DigitalSurfBytes(const SurSpec& spec);
// The header alone.
std::vector<uint8_t> DigitalSurfHeader(const SurSpec& spec);

// Little-endian field writes, for tests that spoil a header.
void PutU16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value);
void PutU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadFileBytes(const std::string& path);

// The height field gwyddion read: sizes in points, real sizes and heights in metres, row after row.
struct GwyField
{
    int32_t xres = 0;
    int32_t yres = 0;
    double xreal = 0;
    double yreal = 0;
    std::vector<double> data;
};

// Converts a file gwyddion can read into its ".gwy" form with `gwyddion --convert-to-gwy` (headless; its
// settings go to a folder of the call's own). False with a reason when gwyddion is missing or fails.
bool ConvertWithGwyddion(const std::string& input, const std::string& gwyPath, std::string& error);
// Reads the first channel's field ("/0/data") of a ".gwy" file; false with a reason when it is not there.
bool ReadGwyField(const std::string& gwyPath, GwyField& field, std::string& error);
} // namespace RoFixtures

#endif
