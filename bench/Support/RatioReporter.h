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
            {
                repetitions[run.benchmark_name()].push_back(run.cpu_accumulated_time / (double)run.iterations);
                wallRepetitions[run.benchmark_name()].push_back(run.real_accumulated_time / (double)run.iterations);
            }
        }
    }

    bool Has(const std::string& name) const { return repetitions.count(name) != 0; }

    // The median of the seconds per iteration of the named benchmark's repetitions.
    double Median(const std::string& name) const
    {
        return MedianOf(repetitions.at(name));
    }

    // Prints "label: median ratio (lowest - highest)" of ours over the anchor, pairing the repetitions in order
    // (run with --benchmark_enable_random_interleaving, the pairs ran close in time); the anchor's time is
    // multiplied by anchorScale (1 for the same work).
    void PrintRatio(const std::string& label, const std::string& ours, const std::string& anchor,
                    double anchorScale = 1) const
    {
        if (Has(ours) && Has(anchor))
            Print(label, repetitions.at(ours), repetitions.at(anchor), anchorScale);
    }

    // Prints "label: median ratio (lowest - highest)" of our rate over the anchor's for work of several
    // threads, timed by the wall clock: the anchor's time over ours.
    void PrintRateRatio(const std::string& label, const std::string& ours, const std::string& anchor) const
    {
        if (Has(ours) && Has(anchor))
            Print(label, wallRepetitions.at(anchor), wallRepetitions.at(ours), 1);
    }

private:
    static double MedianOf(std::vector<double> times)
    {
        std::sort(times.begin(), times.end());
        const size_t n = times.size();
        return (n % 2) ? times[n / 2] : 0.5 * (times[n / 2 - 1] + times[n / 2]);
    }

    static void Print(const std::string& label, const std::vector<double>& a, const std::vector<double>& b,
                      double scale)
    {
        std::vector<double> ratios;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            ratios.push_back(a[i] / (b[i] * scale));
        std::sort(ratios.begin(), ratios.end());
        std::printf("%-44s %6.2f  (%.2f - %.2f over %zu repetitions)\n", label.c_str(),
                    MedianOf(a) / (MedianOf(b) * scale), ratios.front(), ratios.back(), ratios.size());
    }

    std::map<std::string, std::vector<double>> repetitions;
    std::map<std::string, std::vector<double>> wallRepetitions;
};

// Runs the registered benchmarks with the reporter, then calls printRatios(reporter). Build shared inputs
// before, so that no benchmark's first repetition pays for them.
template <class PrintRatios>
int RunWithRatios(int argc, char** argv, PrintRatios&& printRatios)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nratio = our time / anchor's time (median of repetitions; a rate ratio is the inverse):\n");
    printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
} // namespace Bench

#endif
