// How the readers of the platform XML scale: the configuration merge, RoApi's configuration reader and the
// package utility's readers over 1,000 to 100,000 attributes, children or "File" elements, each beside pugixml
// doing the same walk of the same document (the anchor, linear). After the runs it prints, per case and size,
// the cost per element of ours and of the anchor, their ratio, and the cost per element at the largest size
// over that at the smallest: about 1 when the work grows linearly, about the size ratio when quadratically.
//
// Options of its own, besides Google Benchmark's:
//   --max_elements=N  leave out the sizes above N
//   --once            one pass per benchmark (for code where the large sizes take minutes)
// e.g. XmlScalingBench --once --max_elements=30000 --benchmark_filter=Script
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

struct Options
{
    int64_t maxElements = sizes[std::size(sizes) - 1];
    bool once = false;
};

// Takes this program's options out of the arguments, leaving Google Benchmark's.
Options TakeOptions(int& argc, char** argv)
{
    Options options;
    int kept = 1;
    for (int i = 1; i < argc; ++i)
    {
        const char* maxPrefix = "--max_elements=";
        if (std::strncmp(argv[i], maxPrefix, std::strlen(maxPrefix)) == 0)
            options.maxElements = std::atoll(argv[i] + std::strlen(maxPrefix));
        else if (std::strcmp(argv[i], "--once") == 0)
            options.once = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return options;
}

std::vector<Scaled> AllCases()
{
    std::vector<Scaled> all;
    for (const auto& cases : {MergeCases(), ReaderCases(), PackageCases()})
        all.insert(all.end(), cases.begin(), cases.end());
    return all;
}

void Register(const std::vector<Scaled>& all, const Options& options)
{
    for (const Scaled& scaled : all)
    {
        benchmark::internal::Benchmark* bench = benchmark::RegisterBenchmark(scaled.name, scaled.body);
        bench->Unit(benchmark::kMicrosecond);
        if (options.once)
            bench->Iterations(1);
        for (int64_t size : sizes)
        {
            if (size <= options.maxElements)
                bench->Arg(size);
        }
    }
}

// Nanoseconds per element of the named benchmark at the size, or a negative value when it did not run.
double NanosecondsPerElement(const Bench::RatioReporter& reporter, const std::string& name, int64_t size,
                             const Options& options)
{
    const std::string run = name + "/" + std::to_string(size) + (options.once ? "/iterations:1" : "");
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

void PrintTable(const Bench::RatioReporter& reporter, const std::vector<Scaled>& all, const Options& options)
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
            ours.push_back(NanosecondsPerElement(reporter, scaled.name, size, options));
            anchor.push_back(NanosecondsPerElement(reporter, scaled.anchor, size, options));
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
} // namespace

int main(int argc, char** argv)
{
    // Freed memory stays with the process, so that whether a large block goes back to the system, and is
    // faulted in again by the next pass, does not depend on which benchmark ran before.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);

    const Options options = TakeOptions(argc, argv);
    const std::vector<Scaled> all = AllCases();
    Register(all, options);

    benchmark::Initialize(&argc, argv);
    Bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTable(reporter, all, options);
    benchmark::Shutdown();
    return 0;
}
