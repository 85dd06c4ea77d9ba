// How the readers of the platform XML scale: the configuration merge, RoApi's configuration reader and the
// package utility's readers over 1,000 to 100,000 attributes, children or "File" elements, each beside pugixml
// doing the same walk of the same document (the anchor, linear). After the runs it prints, per case and size,
// the cost per element of ours and of the anchor, their ratio, and the cost per element at the largest size
// over that at the smallest: about 1 when the work grows linearly, about the size ratio when quadratically.
//
// Its own option, besides Google Benchmark's: --max_elements=N leaves out the sizes above N. Each run takes at
// least 0.2 s unless --benchmark_min_time says otherwise; a size whose one pass takes longer runs once, e.g.
//   XmlScalingBench --max_elements=30000 --benchmark_filter=Script
#include "Scaling.h"

#include <RatioReporter.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace
{
using namespace XmlScaling;

const int64_t sizes[] = {1000, 3000, 10000, 30000, 100000};

// The arguments for Google Benchmark: a minimum time of 0.2 s a run first (a large size runs long enough on one
// or two passes), which one given later overrides, then the caller's without --max_elements (the largest size
// when absent).
struct Arguments
{
    Arguments(int argc, char** argv)
    {
        const char* prefix = "--max_elements=";
        forBenchmark = {argv[0], minTime};
        for (int i = 1; i < argc; ++i)
        {
            if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0)
                maxElements = std::atoll(argv[i] + std::strlen(prefix));
            else
                forBenchmark.push_back(argv[i]);
        }
    }

    char minTime[32] = "--benchmark_min_time=0.2";
    std::vector<char*> forBenchmark;
    int64_t maxElements = sizes[std::size(sizes) - 1];
};

std::vector<Scaled> AllCases()
{
    std::vector<Scaled> all;
    for (const auto& cases : {MergeCases(), ReaderCases(), PackageCases()})
        all.insert(all.end(), cases.begin(), cases.end());
    return all;
}

void Register(const std::vector<Scaled>& all, int64_t maxElements)
{
    for (const Scaled& scaled : all)
    {
        benchmark::internal::Benchmark* bench = benchmark::RegisterBenchmark(scaled.name, scaled.body);
        bench->Unit(benchmark::kMicrosecond);
        for (int64_t size : sizes)
        {
            if (size <= maxElements)
                bench->Arg(size);
        }
    }
}

// Nanoseconds per element of the named benchmark at the size, or a negative value when it did not run.
double NanosecondsPerElement(const Bench::RatioReporter& reporter, const std::string& name, int64_t size)
{
    const std::string run = name + "/" + std::to_string(size);
    return reporter.Has(run) ? reporter.Median(run) * 1e9 / (double)size : -1;
}

void PrintRow(const char* label, const std::vector<double>& values, bool withGrowth)
{
    std::printf("  %-18s", label);
    double first = -1, last = -1;
    for (double value : values)
    {
        if (value < 0)
        {
            std::printf(" %10s", "-");
            continue;
        }
        std::printf(" %10.1f", value);
        first = first < 0 ? value : first;
        last = value;
    }
    if (withGrowth && first > 0)
        std::printf(" %16.2f", last / first);
    std::printf("\n");
}

void PrintTable(const Bench::RatioReporter& reporter, const std::vector<Scaled>& all)
{
    std::printf("\nCost per element in ns (CPU time of one pass / elements); largest/smallest = the cost per element"
                "\nat the largest size run over that at the smallest (linear work: about 1, aim at most 2):\n");
    for (const Scaled& scaled : all)
    {
        if (!scaled.anchor)
            continue;
        std::vector<double> ours, anchor, ratio;
        for (int64_t size : sizes)
        {
            ours.push_back(NanosecondsPerElement(reporter, scaled.name, size));
            anchor.push_back(NanosecondsPerElement(reporter, scaled.anchor, size));
            ratio.push_back(ours.back() > 0 && anchor.back() > 0 ? ours.back() / anchor.back() : -1);
        }
        if (*std::max_element(ours.begin(), ours.end()) < 0)
            continue; // filtered out
        std::printf("\n%s (anchor %s)\n  %-18s", scaled.name, scaled.anchor, "elements");
        for (int64_t size : sizes)
            std::printf(" %10lld", (long long)size);
        std::printf(" %16s\n", "largest/smallest");
        PrintRow("ours ns/element", ours, true);
        PrintRow("anchor ns/element", anchor, true);
        PrintRow("ours / anchor", ratio, false);
    }
}
// Touches that much heap once and gives it back, kept by the process (see main): otherwise the first pass at a
// large size pays for faulting its pages in, and a size whose one pass outlasts the minimum time is timed on
// that pass alone.
void Prefault(size_t bytes)
{
    std::vector<char> block(bytes, 1);
    benchmark::DoNotOptimize(block.data());
}
} // namespace

int main(int argc, char** argv)
{
    // Freed memory stays with the process, so that whether a large block goes back to the system, and is
    // faulted in again by the next pass, does not depend on which benchmark ran before.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    Prefault(512u << 20);

    Arguments arguments(argc, argv);
    const std::vector<Scaled> all = AllCases();
    Register(all, arguments.maxElements);

    int count = (int)arguments.forBenchmark.size();
    benchmark::Initialize(&count, arguments.forBenchmark.data());
    Bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTable(reporter, all);
    benchmark::Shutdown();
    return 0;
}
