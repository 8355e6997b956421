// The core operations a user triggers, timed with Google Benchmark, and their times as
// ratios to a trivial baseline timed in the same run: copying an 86-character string,
// the length of a body tag. The ratios, not the nanoseconds, are what compare across
// machines and builds.
//
//   build/bench/huewright_bench_core [Google Benchmark flags]
//
// Runs each benchmark five times and reports medians unless told otherwise.

#include "colour/body_colours.h"
#include "names/colour_catalogue.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace huewright;

namespace {

void Baseline_CopyTagString(benchmark::State &state)
{
    const std::string tag(86, 'x');
    for (auto _ : state) {
        std::string copy = tag;
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}

// A field left with new text: the commit and the attribute's refresh it runs, with a
// listener standing in for the window's repaint notice.
void CommitChannel(benchmark::State &state)
{
    BodyColours colours;
    int notices = 0;
    colours.setRefreshListener([&notices](BodyAttribute) { ++notices; });
    colours.SetDefaults();
    const std::string texts[] = {"12.5", "200"};
    int next = 0;
    for (auto _ : state) {
        colours.CommitChannel(BodyAttribute::LINK, ColourChannel::Green, texts[next]);
        next ^= 1;
    }
    benchmark::DoNotOptimize(notices);
}

void ApplyNamedColour(benchmark::State &state)
{
    BodyColours colours;
    colours.SetDefaults();
    int row = 0;
    for (auto _ : state) {
        ApplyNamedColour(colours, BodyAttribute::TEXT, row);
        row = (row + 1) % static_cast<int>(kCatalogueRows);
    }
    benchmark::DoNotOptimize(colours.state(BodyAttribute::TEXT).previewColour);
}

void SetDefaults(benchmark::State &state)
{
    BodyColours colours;
    for (auto _ : state) {
        colours.SetDefaults();
        benchmark::ClobberMemory();
    }
}

void ComposeBodyTag(benchmark::State &state)
{
    BodyColours colours;
    colours.SetDefaults();
    std::array<std::string_view, 5> captions;
    for (BodyAttribute attribute : kBodyAttributes)
        captions[Index(attribute)] = colours.state(attribute).swatchCode;
    for (auto _ : state) {
        std::string tag = huewright::ComposeBodyTag(captions);
        benchmark::DoNotOptimize(tag.data());
    }
}

BENCHMARK(Baseline_CopyTagString);
BENCHMARK(CommitChannel);
BENCHMARK(ApplyNamedColour);
BENCHMARK(SetDefaults);
BENCHMARK(ComposeBodyTag);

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
            if (!run.error_occurred && (aggregate ? run.aggregate_name == "median" : !times_.count(run.run_name.function_name)))
                times_[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    void PrintRatios() const
    {
        const auto baseline = times_.find("Baseline_CopyTagString");
        if (baseline == times_.end() || baseline->second <= 0)
            return;
        std::printf("\nMedian real time as a ratio to copying an 86-character string (%.2f ns here):\n",
                    baseline->second);
        for (const auto &[name, time] : times_)
            if (name != baseline->first)
                std::printf("  %-18s %8.1f x\n", name.c_str(), time / baseline->second);
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char *argv[])
{
    // Medians of five repetitions unless the command line asks otherwise.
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
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
