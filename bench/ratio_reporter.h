#pragma once

// Runs the registered Google Benchmarks, medians of five repetitions unless the command
// line asks otherwise, and prints each one's median time as a ratio to a baseline
// benchmark of the same run: the ratios, not the nanoseconds, compare across machines.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace huewright::bench {

// Prints as usual and keeps each benchmark's median (or only) time for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that a saved log stays plain text.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            // A benchmark with arguments is one row for each of them.
            const std::string name =
                run.run_name.function_name + (run.run_name.args.empty() ? std::string() : "/" + run.run_name.args);
            if (!run.error_occurred && (aggregate ? run.aggregate_name == "median" : !times_.count(name)))
                times_[name] = run.GetAdjustedRealTime();
        }
    }

    void PrintRatios(const std::string &baselineName, const char *baselineWhat) const
    {
        const auto baseline = times_.find(baselineName);
        if (baseline == times_.end() || baseline->second <= 0)
            return;
        std::printf("\nMedian real time as a ratio to %s (%.2f %s here):\n", baselineWhat, baseline->second,
                    benchmark::GetTimeUnitString(benchmark::kNanosecond));
        for (const auto &[name, time] : times_)
            if (name != baseline->first)
                std::printf("  %-24s %8.2f x\n", name.c_str(), time / baseline->second);
    }

private:
    std::map<std::string, double> times_;
};

inline int RunWithRatios(int argc, char *argv[], const std::string &baselineName, const char *baselineWhat)
{
    std::vector<char *> arguments(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=5";
    char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    arguments.insert(arguments.begin() + 1, {repetitions, aggregatesOnly});
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(baselineName, baselineWhat);
    benchmark::Shutdown();
    return 0;
}

}  // namespace huewright::bench
