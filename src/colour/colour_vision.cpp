/*
 * Turns a colour into linear light, multiplies it by the matrix chosen by the deficiency, and
 * weighs the clipped result into one luminance.
 */
#include "colour_vision.h"

#include "contrast.h"

#include <algorithm>
#include <cstddef>

namespace huewright {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// The published matrices for severity 1.0, in linear sRGB, one row per output channel.
// clang-format off
constexpr std::array<Matrix, 3> kSimulations{{
    {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}},
    {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}},
    {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}},
}};
// clang-format on

constexpr std::array<std::string_view, 3> kReaderNames{
    "protan (red-blind)",
    "deutan (green-blind)",
    "tritan (blue-blind)",
};

// The enumerators' order must match the rows of both tables; a value past the last makes their
// at() throw.
std::size_t IndexOf(ColourVision deficiency) { return static_cast<std::size_t>(deficiency); }

}  // namespace

std::string_view ReaderName(ColourVision deficiency) { return kReaderNames.at(IndexOf(deficiency)); }

std::array<double, 3> SimulatedLinear(Rgb colour, ColourVision deficiency)
{
    const Matrix &matrix = kSimulations.at(IndexOf(deficiency));
    const std::array<double, 3> linear{LinearLight(colour.red), LinearLight(colour.green), LinearLight(colour.blue)};
    std::array<double, 3> seen{};
    // Each matrix row sums to 1 within rounding, so greys stay grey. Saturated colours can leave
    // the range: for Protan, pure blue gives red -0.204868, clipped to 0.
    for (std::size_t row = 0; row < seen.size(); ++row)
        seen[row] =
            std::clamp(matrix[row][0] * linear[0] + matrix[row][1] * linear[1] + matrix[row][2] * linear[2], 0.0, 1.0);
    return seen;
}

double SimulatedLuminance(Rgb colour, ColourVision deficiency)
{
    const std::array<double, 3> seen = SimulatedLinear(colour, deficiency);
    // The channels are already linear, so they are not decoded again. Pure red under Protan gives
    // about 0.114 instead of 0.2126.
    return 0.2126 * seen[0] + 0.7152 * seen[1] + 0.0722 * seen[2];
}

}  // namespace huewright
