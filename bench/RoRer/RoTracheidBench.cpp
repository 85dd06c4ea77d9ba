// The ellipses of a tracheid message of 1,000 rows by 64 spots computed from their moments; items per
// second are spots per second (ns per spot is its inverse).
#include "RoMsgTestAssembly.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
constexpr kSize rows = 1000;
constexpr kSize spots = 64;

void Require(kStatus status)
{
    if (!kSuccess(status))
        abort();
}

void GenerateEllipses(benchmark::State& state)
{
    kAssembly assembly = kNULL;
    RoTracheidMsg msg = kNULL;

    Require(RoMsgTestAssembly::Construct(&assembly));
    Require(RoTracheidMsg_Construct(&msg, kNULL));
    RoTracheidMsgClass* obj = xRoTracheidMsg_CastRaw(msg);
    Require(kArray2_Construct(&obj->moments, kTypeOf(k32s), rows, spots * 6, kNULL));
    k32s* moments = (k32s*)kArray2_Data(obj->moments);
    for (kSize i = 0; i < rows * spots; ++i)
    {
        k32s* m = moments + 6 * i;
        k32s x = (k32s)(i % 640);
        m[0] = 100;
        m[1] = 100 * x;
        m[2] = 50;
        m[3] = 100 * x * x + 400 + (k32s)(i % 7);
        m[4] = 50 * x + (k32s)(i % 5) - 2;
        m[5] = 125;
    }

    for (auto _ : state)
        Require(RoTracheidMsg_GenerateEllipses(msg, kNULL));

    state.SetItemsProcessed((int64_t)(state.iterations() * rows * spots));
    kObject_Destroy(msg);
    kObject_Destroy(assembly);
}
} // namespace

BENCHMARK(GenerateEllipses);

BENCHMARK_MAIN();
