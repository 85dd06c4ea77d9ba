// Adding line sets to one graphic beside appending the same handles to a plain std::vector, at 1,000, 10,000 and
// 100,000 parts (a flatness array of 10,000 cells puts one outline per cell on the graphic of every measurement).
// The parts are made once; a graphic is made and destroyed outside the timed part. A ratio that stays the same from
// one count to the next shows that adding a part costs the same however many parts the graphic already holds.
#include <RatioReporter.h>

#include <Tbx/TbxApi.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// Closed outlines of five points, as the flatness tool draws a cell; made once per count and kept for the run.
const std::vector<kObject>& Outlines(kSize count)
{
    static std::map<kSize, std::vector<kObject>> made;
    std::vector<kObject>& parts = made[count];
    const kPoint3d32f outline[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};

    while (parts.size() < count)
    {
        kObject part = kNULL;
        if (TbxGraphicLineSet_Construct(&part, 1.0f, 0xff00ffff, outline, 5, kNULL) != kOK)
            break;
        parts.push_back(part);
    }
    return parts;
}

// Each pass adds the parts to a new graphic; the graphic holds a reference of each, given back when it is
// destroyed outside the timed part.
void GraphicAddParts(benchmark::State& state)
{
    const std::vector<kObject>& parts = Outlines((kSize)state.range(0));

    for (auto _ : state)
    {
        state.PauseTiming();
        TbxGraphic graphic = kNULL;
        TbxGraphic_Construct(&graphic, kNULL);
        for (kObject part : parts)
            kObject_Share(part);
        state.ResumeTiming();

        for (kObject part : parts)
            if (TbxGraphic_AddLineSet(graphic, part) != kOK)
                state.SkipWithError("a part was refused");

        state.PauseTiming();
        kObject_Destroy(graphic);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (k64s)parts.size());
}

// Each pass appends the same handles to a vector, emptied before the pass (its room is kept, so the allocator's
// moods do not enter the anchor).
void VectorAppend(benchmark::State& state)
{
    const std::vector<kObject>& parts = Outlines((kSize)state.range(0));
    std::vector<kObject> held;

    for (auto _ : state)
    {
        held.clear();
        for (kObject part : parts)
            held.push_back(part);
        benchmark::DoNotOptimize(held.data());
    }
    state.SetItemsProcessed(state.iterations() * (k64s)parts.size());
}

const std::vector<int64_t> counts = {1000, 10000, 100000};
} // namespace

BENCHMARK(VectorAppend)->ArgsProduct({counts})->Unit(benchmark::kMicrosecond);
BENCHMARK(GraphicAddParts)->ArgsProduct({counts})->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return Bench::RunWithRatios(argc, argv, [](const Bench::RatioReporter& reporter) {
        for (int64_t count : counts)
        {
            const std::string n = std::to_string(count);
            reporter.PrintRatio("graphic / vector append, " + n + " parts", "GraphicAddParts/" + n,
                                "VectorAppend/" + n);
        }
    });
}
