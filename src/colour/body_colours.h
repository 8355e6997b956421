#pragma once

// The colour state of the five body-tag attributes and the operations that change it.
//
// Each attribute is held in four forms at once: the three channel texts shown in its
// entry fields, three hexadecimal pairs, the six-digit swatch code shown in its swatch
// label and written into the tag, and the preview colour painted on the preview
// labels. After every operation below, each attribute is consistent: its pairs follow
// from its channel texts, its swatch code joins its pairs, and its preview colour is
// red + 256 * green + 65536 * blue of its channel texts.
//
// A window drives this class: it passes in the text of a field it has just left,
// calls one operation, and repaints the attribute named by each refresh notice.

#include "body_attribute.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace huewright {

struct ColourAttributeState {
    std::array<std::string, 3> channelTexts;  // red, green, blue, as shown in the fields
    std::array<std::string, 3> hexPairs;      // red, green, blue
    std::string swatchCode;                   // six upper-case hex digits, no "#"
    std::int32_t previewColour = 0;           // red in the lowest byte

    const std::string &channelText(ColourChannel channel) const { return channelTexts[Index(channel)]; }
    const std::string &hexPair(ColourChannel channel) const { return hexPairs[Index(channel)]; }
};

class BodyColours {
public:
    // Told the attribute each time RefreshAttribute has brought it up to date, in the
    // order the refreshes run.
    using RefreshListener = std::function<void(BodyAttribute)>;

    void setRefreshListener(RefreshListener listener) { listener_ = std::move(listener); }

    const ColourAttributeState &state(BodyAttribute attribute) const { return states_[Index(attribute)]; }

    // Puts every attribute to AttributeDefaults, then refreshes ALINK, BGCOLOR, LINK,
    // TEXT and VLINK in that order.
    void SetDefaults();

    // Takes what the user left in a channel field. A number above 255 becomes "255" and
    // one below 0 becomes "0"; empty text or text that is not a number is put back to
    // the channel's last committed value. Any other text stays exactly as typed.
    void CommitChannel(BodyAttribute attribute, ColourChannel channel, std::string_view typedText);

    // Writes a colour given as three channel texts, each a whole number from 0 to 255
    // in decimal, sets the pairs from them and refreshes the attribute.
    void WriteColour(BodyAttribute attribute, const std::array<std::string, 3> &channelTexts);

    // Pads the attribute's pairs, sets its swatch code and computes its preview colour.
    void RefreshAttribute(BodyAttribute attribute);

private:
    std::array<ColourAttributeState, 5> states_;
    RefreshListener listener_;
};

// The red, green and blue pairs joined: six characters, no "#".
std::string SwatchCode(const std::array<std::string, 3> &hexPairs);

// What a swatch code is made of: kSwatchCodeLength of these digits.
inline constexpr std::string_view kSwatchCodeDigits = "0123456789ABCDEF";
inline constexpr int kSwatchCodeLength = 6;

// red + 256 * green + 65536 * blue
constexpr std::int32_t PreviewColour(Rgb colour) { return colour.red + 256 * colour.green + 65536 * colour.blue; }

// The colour a preview colour stands for: red in the lowest byte.
constexpr Rgb ColourOfPreview(std::int32_t previewColour)
{
    return {previewColour & 0xFF, (previewColour >> 8) & 0xFF, (previewColour >> 16) & 0xFF};
}

// A colour's channel texts as the program writes them into the fields: plain decimal,
// no leading zeros.
std::array<std::string, 3> DecimalTexts(Rgb colour);

// <BODY BGCOLOR="#......" TEXT="#......" LINK="#......" ALINK="#......" VLINK="#......">
// from the five swatch captions in attribute order, each used exactly as given.
std::string ComposeBodyTag(const std::array<std::string_view, 5> &swatchCaptions);

}  // namespace huewright
