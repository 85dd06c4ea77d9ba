// Loads arbitrary bytes as a Digital Surf file into an element that already holds a surface. The bytes live in an
// anonymous memory file, so no disk is touched. A load that succeeds holds exactly the file's grid: the sizes,
// scale and offset of its header and the heights after its header and zones. A load that fails returns
// kERROR_FORMAT and leaves the element as it was.
#include <RoFixtures/DigitalSurf.h>
#include <TbxTopoGeomLib/TbxElementSurf.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace
{
// A memory file of the bytes, closed with the object.
struct MemoryFile
{
    MemoryFile(const uint8_t* data, size_t size) : fd(memfd_create("surface", MFD_CLOEXEC))
    {
        if (fd < 0 || write(fd, data, size) != (ssize_t)size)
            abort();
        path = "/proc/self/fd/" + std::to_string(fd);
    }
    ~MemoryFile() { close(fd); }

    int fd;
    std::string path;
};

void Require(bool condition, const char* what)
{
    if (!condition)
    {
        fprintf(stderr, "TbxElementSurf: %s\n", what);
        abort();
    }
}

uint32_t U32(const uint8_t* at)
{
    return at[0] | at[1] << 8 | at[2] << 16 | (uint32_t)at[3] << 24;
}

double F32(const uint8_t* at)
{
    const uint32_t bits = U32(at);
    float value;
    memcpy(&value, &bits, sizeof(value));
    return value;
}

bool SamePoint(kPoint3d64f a, double x, double y, double z)
{
    const double expected[] = {x, y, z}, held[] = {a.x, a.y, a.z};
    return memcmp(expected, held, sizeof(held)) == 0; // bitwise: NaN fields compare too
}

bool SamePoint(kPoint3d64f a, kPoint3d64f b)
{
    return SamePoint(a, b.x, b.y, b.z);
}

// The state of an element: sizes, heights, scale and offset.
struct Held
{
    explicit Held(TbxElementSurf element)
        : heights(TbxElementSurf_Heightmap(element, 1)), scale(TbxElementSurf_Scale(element)),
          offset(TbxElementSurf_OffsetUnmoved(element))
    {
        if (heights)
            values.assign((const int16_t*)kArray2_Data(heights), (const int16_t*)kArray2_Data(heights) + kArray2_Count(heights));
    }

    bool operator==(const Held& other) const
    {
        return heights == other.heights && values == other.values && SamePoint(scale, other.scale) &&
               SamePoint(offset, other.offset);
    }

    kArray2 heights;
    std::vector<int16_t> values;
    kPoint3d64f scale, offset;
};

// The grid the header of a file that loaded announces, compared with what the element holds.
void CheckLoaded(TbxElementSurf element, const uint8_t* data, size_t size)
{
    const uint32_t columns = U32(data + 108), rows = U32(data + 112);
    const size_t offset = 512 + (size_t)(data[334] | data[335] << 8) + (size_t)(data[336] | data[337] << 8);
    kArray2 heights = TbxElementSurf_Heightmap(element, 1);

    Require(heights && kArray2_Length(heights, 0) == rows && kArray2_Length(heights, 1) == columns,
            "the heights are not the header's grid");
    Require(offset + kArray2_DataSize(heights) <= size, "heights beyond the file");
    Require(memcmp(kArray2_Data(heights), data + offset, kArray2_DataSize(heights)) == 0,
            "the heights are not the file's");
    Require(SamePoint(TbxElementSurf_Scale(element), F32(data + 120), F32(data + 124), F32(data + 128)), "scale");
    Require(SamePoint(TbxElementSurf_OffsetUnmoved(element), F32(data + 466), F32(data + 470), F32(data + 474)),
            "offset");
}

// The surface every element holds before the input is loaded.
const std::vector<uint8_t>& Earlier()
{
    static const std::vector<uint8_t> bytes = [] {
        RoFixtures::SurSpec spec;
        spec.columns = 3;
        spec.rows = 2;
        spec.heights = {1, 2, 3, -32768, 5, 6};
        spec.scale[0] = 0.25;
        spec.offset[2] = -4;
        return RoFixtures::DigitalSurfBytes(spec);
    }();
    return bytes;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const MemoryFile earlier(Earlier().data(), Earlier().size());
    const MemoryFile input(data, size);
    TbxElementSurf element = kNULL;

    Require(TbxElementSurf_Construct(&element, kNULL) == kOK && TbxElementSurf_Load(element, earlier.path.c_str(), 0) == kOK,
            "the earlier surface cannot be loaded");
    const Held before(element);
    const kStatus status = TbxElementSurf_Load(element, input.path.c_str(), 0);
    if (status == kOK)
        CheckLoaded(element, data, size);
    else
    {
        Require(status == kERROR_FORMAT, "a failed load is not a format error");
        Require(Held(element) == before, "a failed load changed the element");
    }
    kObject_Dispose(element);
    return 0;
}
