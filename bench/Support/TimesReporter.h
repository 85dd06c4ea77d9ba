// A benchmark reporter that keeps each run's time, for the ratios a benchmark prints at its end.
#ifndef BENCH_TIMES_REPORTER_H
#define BENCH_TIMES_REPORTER_H

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace Bench
{
// Prints the runs as the console does and keeps each run's CPU time per iteration, by name (steadier than
// the wall clock on a shared machine; the tools run on one thread).
class TimesReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
            {
                seconds[run.benchmark_name()] = run.GetAdjustedCPUTime();
                wallSeconds[run.benchmark_name()] = run.real_accumulated_time / (double)run.iterations;
                order.push_back(run.benchmark_name());
            }
        }
    }

    // The time of a run as a multiple of another's; 0 when either did not run.
    double Ratio(const std::string& run, const std::string& anchor) const
    {
        auto a = seconds.find(run), b = seconds.find(anchor);
        return (a == seconds.end() || b == seconds.end() || b->second <= 0) ? 0 : a->second / b->second;
    }

    // The same runs' wall-clock seconds per iteration, for work that waits on the disk.
    double WallRatio(const std::string& run, const std::string& anchor) const
    {
        auto a = wallSeconds.find(run), b = wallSeconds.find(anchor);
        return (a == wallSeconds.end() || b == wallSeconds.end() || b->second <= 0) ? 0 : a->second / b->second;
    }

    std::map<std::string, double> seconds;
    std::map<std::string, double> wallSeconds;
    std::vector<std::string> order;
};
} // namespace Bench

#endif
