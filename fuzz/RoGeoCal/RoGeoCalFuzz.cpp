// Reads a calibration document from the input after its first 25 bytes, which give an active area (six
// little-endian u32: x, y, width, height, x and y subsampling) and a camera index (one byte); a calibration
// that reads is adapted to that area. Checks that a refused adaptation changes no coefficient and that an
// accepted one leaves every list its length.
#include "RoTestAssembly.h"

#include <RoRer/RoGeoCal.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr size_t header = 25;

void Require(bool condition, const char* what)
{
    if (!condition)
    {
        fprintf(stderr, "RoGeoCal: %s\n", what);
        abort();
    }
}

k32u U32(const uint8_t* data)
{
    return (k32u)data[0] | (k32u)data[1] << 8 | (k32u)data[2] << 16 | (k32u)data[3] << 24;
}

std::vector<k64f> Values(kArray1 list)
{
    if (!list)
        return {};
    const k64f* values = (const k64f*)kArray1_Data(list);
    return std::vector<k64f>(values, values + kArray1_Count(list));
}

// Every list of the camera, in a fixed order; compared bitwise, so NaN coefficients compare too.
std::vector<std::vector<k64f>> Lists(RoGeoCal geoCal, kSize camera)
{
    return {Values(RoGeoCal_XCenterFit(geoCal, camera)), Values(RoGeoCal_YCenterFit(geoCal, camera)),
            Values(RoGeoCal_XResolutionFit(geoCal, camera)), Values(RoGeoCal_YResolutionFit(geoCal, camera))};
}

bool SameBits(const std::vector<std::vector<k64f>>& a, const std::vector<std::vector<k64f>>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].size() != b[i].size() ||
            (!a[i].empty() && memcmp(a[i].data(), b[i].data(), a[i].size() * sizeof(k64f)) != 0))
            return false;
    return true;
}

kAssembly assemblyStatic = kNULL;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static kAssembly assembly = kNULL;
    if (!assembly)
    {
#define xRO_GEO_CAL_TYPE(CLASS) {#CLASS, xx##CLASS##_Register},
        static const std::vector<RoTestAssembly::TypeEntry> types = {RO_GEO_CAL_TYPES(xRO_GEO_CAL_TYPE)};
#undef xRO_GEO_CAL_TYPE
        Require(kSuccess(RoTestAssembly::ConstructShared(&assembly, &assemblyStatic, "RoGeoCalFuzz",
                                                         RoTestAssembly::Construct, types)),
                "the assembly cannot be built");
    }
    if (size < header)
        return 0;

    kXml xml = kNULL;
    if (!kSuccess(kXml_LoadBytes(&xml, data + header, size - header, kNULL)))
        return 0;
    RoGeoCal geoCal = kNULL;
    kStatus status = RoGeoCal_Construct(&geoCal, xml, kNULL);
    Require(kSuccess(status) == (geoCal != kNULL), "a handle that does not follow the status");
    kObject_Destroy(xml);
    if (!geoCal)
        return 0;

    kSize camera = data[24];
    std::vector<std::vector<k64f>> before = Lists(geoCal, camera);
    status = RoGeoCal_ApplyActiveArea(geoCal, U32(data), U32(data + 4), U32(data + 8), U32(data + 12),
                                      U32(data + 16), U32(data + 20), camera);
    std::vector<std::vector<k64f>> after = Lists(geoCal, camera);
    if (!kSuccess(status))
        Require(SameBits(before, after), "a refused adaptation changed coefficients");
    for (size_t i = 0; i < before.size(); ++i)
        Require(before[i].size() == after[i].size(), "an adaptation changed a list's length");

    Require(kSuccess(kObject_Destroy(geoCal)), "the calibration does not release");
    return 0;
}
