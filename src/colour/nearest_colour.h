#pragma once

// The nearest colour that passes: for a colour that reads badly against others, the
// colour nearest to it, as the eye judges nearness, that reaches every contrast asked
// of it. Nearness is the distance in Oklab (Ottosson 2020), the perceptual space that
// CSS Color 4 measures colour differences in (its deltaEOK), worked out from the
// decoded sRGB channels.
//
// The searches give the true nearest of all 16 777 216 colours, not an estimate. They
// do not try every colour: they split the colour cube into boxes and set a box aside
// whole when no colour in it can pass, none can be of the hue asked for, or none can be
// nearer than a passing colour already found. Each test that sets a box aside is a
// bound worked out with some room for rounding, never a guess, so a colour is passed
// over only when it is certainly no nearer than the answer; of several equally near
// colours any one may be the answer.

#include "body_attribute.h"
#include "contrast.h"

#include <cstdint>
#include <numbers>
#include <optional>
#include <span>

namespace huewright {

// A colour in Oklab: lightness from 0 for black to 1 for white, then the green-red
// and the blue-yellow axis.
struct Oklab {
    double lightness = 0;
    double a = 0;
    double b = 0;
};

Oklab OklabOf(Rgb colour);

// The square of the distance of two colours in Oklab: the square of their deltaEOK.
// Squares order colours as the distances do, so the searches compare squares.
double DistanceSquared(const Oklab &first, const Oklab &second);

// Below this chroma (the distance from the grey axis in Oklab) a colour is a grey or
// nearly one, and its hue is no guide: the colours of its hue are the greys.
inline constexpr double kNeutralChroma = 0.02;
// How far (in radians, 3 degrees) the hue of a colour may lie from the chosen one's and
// still count as the same hue. Hue is the angle of the colour about the grey axis in
// Oklab, its hue in OKLCH.
inline constexpr double kHueTolerance = 3.0 * std::numbers::pi / 180.0;

// The colours of the chosen colour's hue. For a colour of chroma kNeutralChroma and
// more, those whose hue lies within kHueTolerance of its hue; a grey (red = green =
// blue) has no hue and is never one of them. For a grey or near-grey, the greys.
class HueFamily {
public:
    explicit HueFamily(Rgb chosen);

    bool neutral() const { return neutral_; }
    // The chosen colour's hue in radians, from -pi to pi; only for a family that is not
    // neutral.
    double hue() const { return hue_; }

    // Whether the colour belongs to the family; lab is the colour's OklabOf.
    bool Contains(Rgb colour, const Oklab &lab) const;

private:
    bool neutral_ = true;
    double hue_ = 0;
};

// A contrast that the colour sought must reach: against a colour of this relative
// luminance, at least the criterion's ratio.
struct ContrastNeed {
    double luminance = 0;
    ContrastCriterion criterion;
};

// Whether the colour reaches every one of the needs, read off the cut hundredths as
// the verdicts that the user sees are.
bool MeetsAll(Rgb colour, std::span<const ContrastNeed> needs);

enum class HueRule : std::uint8_t { SameHue, AnyHue };

// The colour nearest to the chosen one that meets all the needs, among the colours of
// the chosen colour's HueFamily or among all colours; none when no such colour meets
// them all.
std::optional<Rgb> NearestPassing(Rgb chosen, std::span<const ContrastNeed> needs, HueRule rule);

struct NearestColour {
    Rgb colour;
    bool sameHue = true;  // of the chosen colour's hue; otherwise the nearest of any hue
};

// The nearest of the same hue, or where no colour of that hue meets the needs, the
// nearest of any hue; none when no colour at all meets them.
std::optional<NearestColour> NearestPassingColour(Rgb chosen, std::span<const ContrastNeed> needs);

}  // namespace huewright
