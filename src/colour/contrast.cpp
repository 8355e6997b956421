#include "contrast.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace huewright {
namespace {

// The 256 decoded channel values, worked out once: the searches ask for millions.
const std::array<double, 256> &LinearTable()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> values{};
        for (std::size_t i = 0; i < values.size(); ++i) {
            const double c = static_cast<double>(i) / 255.0;
            values[i] = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return values;
    }();
    return table;
}

// How far a computed ratio may lie from a hundredth and still count as that hundredth.
// The sums, the division and the power behind a ratio err by far less than 1e-13, so
// this is a wide margin for rounding noise, and it is still a hundred thousand times
// finer than the hundredths shown: no colour the user can tell apart is moved by it.
constexpr double kRatioNoise = 1e-9;

// Far beyond any real ratio (at most 21); keeps the conversion to int defined.
constexpr double kLargestRatio = 1e6;

}  // namespace

double LinearLight(int value) { return LinearTable()[static_cast<std::size_t>(std::clamp(value, 0, 255))]; }

double RelativeLuminance(Rgb colour)
{
    return 0.2126 * LinearLight(colour.red) + 0.7152 * LinearLight(colour.green) + 0.0722 * LinearLight(colour.blue);
}

double ContrastRatio(Rgb first, Rgb second)
{
    return ContrastOfLuminances(RelativeLuminance(first), RelativeLuminance(second));
}

double ContrastOfLuminances(double first, double second)
{
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

int RatioHundredths(double ratio)
{
    if (!(ratio > 0))  // also NaN
        return 0;
    const double scaled = std::min(ratio, kLargestRatio) * 100.0;
    const double nearest = std::round(scaled);
    if (std::abs(scaled - nearest) <= kRatioNoise * 100.0)
        return static_cast<int>(nearest);
    return static_cast<int>(std::floor(scaled));
}

std::string FormatRatio(double ratio)
{
    const int hundredths = RatioHundredths(ratio);
    const int fraction = hundredths % 100;
    return std::to_string(hundredths / 100) + (fraction < 10 ? ".0" : ".") + std::to_string(fraction) + ":1";
}

bool Meets(double ratio, ContrastCriterion criterion) { return RatioHundredths(ratio) >= criterion.minimumHundredths; }

}  // namespace huewright
