#pragma once

// The five colour attributes of a body tag and the three channels of each colour.
// Their order is fixed everywhere: fields on the screen, rows of the tables,
// attributes in the tag.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace huewright {

enum class BodyAttribute : std::uint8_t { BGCOLOR, TEXT, LINK, ALINK, VLINK };
enum class ColourChannel : std::uint8_t { Red, Green, Blue };

inline constexpr std::array<BodyAttribute, 5> kBodyAttributes{
    BodyAttribute::BGCOLOR, BodyAttribute::TEXT, BodyAttribute::LINK, BodyAttribute::ALINK, BodyAttribute::VLINK};
inline constexpr std::array<ColourChannel, 3> kColourChannels{ColourChannel::Red, ColourChannel::Green,
                                                              ColourChannel::Blue};

constexpr std::size_t Index(BodyAttribute attribute) { return static_cast<std::size_t>(attribute); }
constexpr std::size_t Index(ColourChannel channel) { return static_cast<std::size_t>(channel); }

// The attribute's name as it stands in the tag.
constexpr std::string_view TagName(BodyAttribute attribute)
{
    constexpr std::array<std::string_view, 5> names{"BGCOLOR", "TEXT", "LINK", "ALINK", "VLINK"};
    return names[Index(attribute)];
}

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;

    constexpr int operator[](ColourChannel channel) const
    {
        return channel == ColourChannel::Red ? red : channel == ColourChannel::Green ? green : blue;
    }
    friend constexpr bool operator==(const Rgb &, const Rgb &) = default;
};

// The colour each attribute starts with and returns to on Reset Defaults.
constexpr Rgb AttributeDefaults(BodyAttribute attribute)
{
    constexpr std::array<Rgb, 5> defaults{{
        {255, 255, 255},  // BGCOLOR: white page
        {0, 0, 0},        // TEXT: black
        {0, 0, 255},      // LINK: blue
        {255, 0, 0},      // ALINK: red
        {64, 0, 64},      // VLINK: dark purple
    }};
    return defaults[Index(attribute)];
}

}  // namespace huewright
