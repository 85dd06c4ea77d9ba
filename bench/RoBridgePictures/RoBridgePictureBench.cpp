// Height-map pictures of a 2000 x 2000 surface (a tilted plane with a ripple and 1 % points without data):
// SurfacePNG_Save beside libpng writing the same RGB pixels at compression level 0 without filters, and
// SurfaceBitmap_Save beside memcpy of the same number of bytes. Both ratios are printed at the end.
#include <RoBridge/RoBridgeUtils.h>
#include <RoMsgTestAssembly.h>
#include <TimesReporter.h>

#include <benchmark/benchmark.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr kSize side = 2000;

// Holds the surface for the writers and the finished pixels for libpng, so that the anchor's time
// contains no colour mapping.
struct Input
{
    RoSurfaceMsg surface = kNULL;
    std::vector<k8u> rgb; // the picture's pixels, first row on top
    size_t bitmapBytes = 0;

    kAssembly assembly = kNULL;

    Input()
    {
        RoMsgTestAssembly::Construct(&assembly);
        RoSurfaceMsg_Construct(&surface, kNULL);
        RoSurfaceMsg_Allocate(surface, side, side);
        // Each starts at the opposite end of the 16-bit range, so the first valid height replaces
        // both.
        k16s min = 32767, max = -32768;
        for (kSize r = 0; r < side; ++r)
        {
            k16s* row = RoSurfaceMsg_RowAt(surface, r);
            for (kSize c = 0; c < side; ++c)
            {
                // Counted across rows, so the gaps shift from row to row: row 0 has them at
                // columns 0, 97, 194, row 1 starts at column 37.
                bool missing = (r * side + c) % 97 == 0;
                // The sum stays between -10000 and 9992, so it fits 16 bits and no valid height
                // equals the -32768 that marks a missing point. The sine makes the sum a double
                // before 8000 is taken away, so the unsigned indices cannot wrap.
                row[c] = missing ? -32768 : (k16s)(c * 5 + r * 3 + 2000 * std::sin(c * 0.01) - 8000);
                // Missing points are left out, or -32768 would become the minimum and stretch the
                // colour scale.
                if (!missing)
                    min = std::min(min, row[c]), max = std::max(max, row[c]);
            }
        }
        // A second pass is needed because a colour depends on the final minimum and maximum.
        for (kSize r = 0; r < side; ++r)
            for (kSize c = 0; c < side; ++c)
            {
                k32u color = cToColor(RoSurfaceMsg_RowAt(surface, r)[c], min, max, -32768);
                // Red is taken from the highest of the three bytes: 0x123456 is stored as 0x12,
                // 0x34, 0x56, the order libpng expects for RGB.
                rgb.insert(rgb.end(), {(k8u)(color >> 16), (k8u)(color >> 8), (k8u)color});
            }
        // A row takes 6000 bytes, a multiple of four, so a bitmap needs no padding between rows;
        // the total is 12,000,054 bytes.
        bitmapBytes = 54 + side * side * 3;
    }
};

const Input& Data()
{
    static const Input input;
    return input;
}

// A picture writer into memory.
template <kStatus (*writer)(RoSurfaceMsg, kBool, kBool, const kChar*, kMemory*, kBool, k64f, k64f)>
void SaveInMemory(benchmark::State& state)
{
    for (auto _ : state)
    {
        kMemory memory = kNULL;
        if (writer(Data().surface, kTRUE, kTRUE, kNULL, &memory, kTRUE, 0, 0) != kOK)
            state.SkipWithError("the writer failed");
        benchmark::DoNotOptimize(memory);
        // Each iteration gets a new memory object, and releasing it counts towards the time.
        kObject_Destroy(memory);
    }
}

// libpng delivers the file in many pieces, which are appended in order to the string given to
// png_set_write_fn.
void AppendPng(png_structp png, png_bytep data, png_size_t size)
{
    auto* out = (std::string*)png_get_io_ptr(png);
    out->append((const char*)data, size);
}

void LibPngStored(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::string out;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // libpng reports an error by jumping back to this point, so it has to be set before the
        // calls that follow.
        if (setjmp(png_jmpbuf(png)))
        {
            state.SkipWithError("libpng failed");
            break;
        }
        png_set_write_fn(png, &out, AppendPng, nullptr);
        // Level 0 stores the pixels uncompressed, but the checksums of the format are still
        // computed.
        png_set_compression_level(png, 0);
        png_set_filter(png, 0, PNG_FILTER_NONE);
        png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (kSize r = 0; r < side; ++r)
            png_write_row(png, Data().rgb.data() + r * side * 3);
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        benchmark::DoNotOptimize(out.data());
    }
}

void CopyBitmapBytes(benchmark::State& state)
{
    std::vector<k8u> source(Data().bitmapBytes, 7);
    for (auto _ : state)
    {
        // Allocating and zeroing the target is timed along with the copy.
        std::vector<k8u> copy(source.size());
        std::memcpy(copy.data(), source.data(), source.size());
        benchmark::DoNotOptimize(copy.data());
    }
}
} // namespace

// The names given here are the ones main passes to Ratio, so both places must change together.
BENCHMARK(SaveInMemory<SurfacePNG_Save>)->Name("SurfacePng")->Unit(benchmark::kMillisecond);
BENCHMARK(LibPngStored)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveInMemory<SurfaceBitmap_Save>)->Name("SurfaceBitmap")->Unit(benchmark::kMillisecond);
BENCHMARK(CopyBitmapBytes)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Builds the surface and its pixels now, so that this work does not fall into the first
    // benchmark's time.
    Data();
    Bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("SurfacePNG_Save / libpng (level 0, no filters): %.2f\n", reporter.Ratio("SurfacePng", "LibPngStored"));
    std::printf("SurfaceBitmap_Save / memcpy of its bytes: %.2f\n", reporter.Ratio("SurfaceBitmap", "CopyBitmapBytes"));
    return 0;
}
