// A times reporter that also keeps the CPU time per iteration of every repetition of each benchmark, so that a
// benchmark program can print the ratio of ours to its anchor as the median of the repetitions, with their
// spread, after the runs.
#ifndef BENCH_RATIO_REPORTER_H
#define BENCH_RATIO_REPORTER_H

#include <TimesReporter.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace Bench
{
class RatioReporter : public TimesReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        TimesReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred)
                repetitions[run.benchmark_name()].push_back(run.cpu_accumulated_time / (double)run.iterations);
        }
    }

    bool Has(const std::string& name) const { return repetitions.count(name) != 0; }

    // The median of the seconds per iteration of the named benchmark's repetitions.
    double Median(const std::string& name) const
    {
        std::vector<double> times = repetitions.at(name);
        std::sort(times.begin(), times.end());
        const size_t n = times.size();
        return (n % 2) ? times[n / 2] : 0.5 * (times[n / 2 - 1] + times[n / 2]);
    }

    // Prints "label: median ratio (lowest - highest)" of ours over the anchor, pairing the repetitions in order
    // (run with --benchmark_enable_random_interleaving, the pairs ran close in time); the anchor's time is
    // multiplied by anchorScale (1 for the same work).
    void PrintRatio(const std::string& label, const std::string& ours, const std::string& anchor,
                    double anchorScale = 1) const
    {
        if (!Has(ours) || !Has(anchor))
            return;
        const std::vector<double>& a = repetitions.at(ours);
        const std::vector<double>& b = repetitions.at(anchor);
        std::vector<double> ratios;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            ratios.push_back(a[i] / (b[i] * anchorScale));
        std::sort(ratios.begin(), ratios.end());
        std::printf("%-44s %6.2f  (%.2f - %.2f over %zu repetitions)\n", label.c_str(),
                    Median(ours) / (Median(anchor) * anchorScale), ratios.front(), ratios.back(), ratios.size());
    }

private:
    std::map<std::string, std::vector<double>> repetitions;
};

// Runs the registered benchmarks with the reporter, then calls printRatios(reporter). Build shared inputs
// before, so that no benchmark's first repetition pays for them.
template <class PrintRatios>
int RunWithRatios(int argc, char** argv, PrintRatios&& printRatios)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nratio = our time / anchor's time (median of repetitions):\n");
    printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
} // namespace Bench

#endif
