#pragma once

// How readable one colour is on another: relative luminance and contrast ratio as web
// accessibility guidelines (WCAG 2.x) define them, the ratio as the user sees it, and
// the pass marks for text and links.
//
// A ratio is shown cut to two decimals, never rounded up, and each pass mark is a whole
// number of hundredths, so a verdict is read off the same hundredths that are shown:
// a ratio shown as "4.49:1" always fails 4.5:1 and one shown as "4.50:1" always passes.

#include "body_attribute.h"

#include <string>
#include <string_view>

namespace huewright {

// One channel, 0 to 255, as linear light from 0 for none to 1 for full; a value outside
// 0 to 255 is taken as the nearest end. The same decoding serves the luminance here and
// the perceptual distances of nearest_colour.h.
double LinearLight(int value);

// 0 for black to 1 for white. Channels outside 0 to 255 are taken as the nearest end.
double RelativeLuminance(Rgb colour);

// (lighter + 0.05) / (darker + 0.05): from 1 (the same luminance) to 21 (black and
// white); the order of the two colours does not matter.
double ContrastRatio(Rgb first, Rgb second);

// The same ratio from two relative luminances. It never falls as the two move apart,
// which is what lets the searches of nearest_colour.h rule out whole ranges of colours
// from their darkest and lightest ends.
double ContrastOfLuminances(double first, double second);

// The ratio in whole hundredths, cut, not rounded: 4.4999 gives 449. A ratio that lies
// within floating-point noise of a hundredth counts as that hundredth, so a ratio of
// exactly 4.5 computed as 4.4999999999 still gives 450.
int RatioHundredths(double ratio);

// "4.49:1", "21.00:1": the ratio cut to two decimals.
std::string FormatRatio(double ratio);

struct ContrastCriterion {
    std::string_view name;  // "AA normal text"
    int minimumHundredths;  // the least ratio that passes, 450 for 4.5:1
};

inline constexpr ContrastCriterion kAANormalText{"AA normal text", 450};
inline constexpr ContrastCriterion kAALargeText{"AA large text", 300};
inline constexpr ContrastCriterion kAAANormalText{"AAA normal text", 700};
inline constexpr ContrastCriterion kAAALargeText{"AAA large text", 450};
// A link that is told from the text around it by colour alone.
inline constexpr ContrastCriterion kLinkAgainstText{"link against text", 300};

// Whether the ratio reaches the criterion's minimum. Every minimum is a whole number
// of hundredths, so comparing the cut hundredths is the same as comparing the ratio.
bool Meets(double ratio, ContrastCriterion criterion);

}  // namespace huewright
