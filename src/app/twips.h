#pragma once

// The windows are laid out in twips, 1/1440 inch: 15 twips to a pixel at 96 dots per
// inch. Every position and size goes through these conversions and nothing else;
// Qt's device-independent pixels then take care of high-density screens.

#include <QRect>
#include <cmath>

namespace huewright {

inline constexpr int kTwipsPerPixel = 15;

constexpr int TwipsToPixels(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }
constexpr double PixelsToTwips(double pixels) { return pixels * kTwipsPerPixel; }
inline int TwipsToPixels(double twips) { return int(std::lround(twips / kTwipsPerPixel)); }

// A control's box in twips: left and top from its container's top-left corner.
struct TwipsBox {
    int left;
    int top;
    int width;
    int height;
};

constexpr QRect ToPixels(TwipsBox box)
{
    return {TwipsToPixels(box.left), TwipsToPixels(box.top), TwipsToPixels(box.width), TwipsToPixels(box.height)};
}

}  // namespace huewright
