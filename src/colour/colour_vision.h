#pragma once

// Colours as readers with a colour-vision deficiency see them: the simulation of
// Machado, Oliveira and Fernandes (2009) for the full deficiency (severity 1.0) of each
// kind of cone, applied to linear light and clipped to what a screen can show, so that
// a contrast can be measured between two simulated colours as between any others.

#include "body_attribute.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace huewright {

enum class ColourVision : std::uint8_t { Protan, Deutan, Tritan };

inline constexpr std::array<ColourVision, 3> kColourVisionDeficiencies{ColourVision::Protan, ColourVision::Deutan,
                                                                       ColourVision::Tritan};

// How the facts name the deficiency: "protan (red-blind)".
std::string_view ReaderName(ColourVision deficiency);

// The colour as such a reader sees it, as linear red, green and blue from 0 to 1.
std::array<double, 3> SimulatedLinear(Rgb colour, ColourVision deficiency);

// The relative luminance of the colour as such a reader sees it, from the same weights
// as RelativeLuminance.
double SimulatedLuminance(Rgb colour, ColourVision deficiency);

}  // namespace huewright
