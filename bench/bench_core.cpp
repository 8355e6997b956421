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
#include "names/colour_facts.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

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
        row = (row + 1) % static_cast<int>(ColourCatalogue::kRows);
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

// The live facts of the help topics, which F1 works out before the pop-up opens. The
// preview's topic says the most: every pair, with the nearest passing colour for each
// that fails, the link as three readers with a colour-vision deficiency see it and the
// background for all four. The defaults have two pairs that fail and no background;
// the other set (the slowest of 400 random sets in one run) fails everywhere, with
// nearest colours far from the chosen ones.
BodyColours FactsColours(bool defaults)
{
    BodyColours colours;
    colours.SetDefaults();
    if (defaults)
        return colours;
    const std::array<Rgb, 5> set{{{246, 120, 209}, {214, 144, 112}, {5, 113, 167}, {130, 22, 132}, {124, 84, 124}}};
    for (const BodyAttribute attribute : kBodyAttributes)
        for (const ColourChannel channel : kColourChannels)
            colours.CommitChannel(attribute, channel, std::to_string(set[Index(attribute)][channel]));
    return colours;
}

void PreviewFactsDefaults(benchmark::State &state)
{
    const BodyColours colours = FactsColours(true);
    for (auto _ : state) {
        std::string facts = PreviewFacts(colours);
        benchmark::DoNotOptimize(facts.data());
    }
}

void PreviewFactsAllFailing(benchmark::State &state)
{
    const BodyColours colours = FactsColours(false);
    for (auto _ : state) {
        std::string facts = PreviewFacts(colours);
        benchmark::DoNotOptimize(facts.data());
    }
}

void LinkFactsAllFailing(benchmark::State &state)
{
    const BodyColours colours = FactsColours(false);
    for (auto _ : state) {
        std::string facts = AttributeFacts(colours, BodyAttribute::LINK);
        benchmark::DoNotOptimize(facts.data());
    }
}

BENCHMARK(Baseline_CopyTagString);
BENCHMARK(CommitChannel);
BENCHMARK(ApplyNamedColour);
BENCHMARK(SetDefaults);
BENCHMARK(ComposeBodyTag);
BENCHMARK(PreviewFactsDefaults);
BENCHMARK(PreviewFactsAllFailing);
BENCHMARK(LinkFactsAllFailing);

}  // namespace

int main(int argc, char *argv[])
{
    return huewright::bench::RunWithRatios(argc, argv, "Baseline_CopyTagString", "copying an 86-character string");
}
