/*
 * Keeps each attribute's decimal texts, hex pairs, swatch code and preview colour in step.
 * SetDefaults, CommitChannel and WriteColour put texts and pairs into states_, then
 * RefreshAttribute derives the rest and tells the listener. ComposeBodyTag reads none of this
 * state: it builds the tag from the captions it is given.
 */
#include "body_colours.h"

#include "channel_text.h"

namespace huewright {

std::array<std::string, 3> DecimalTexts(Rgb colour)
{
    return {std::to_string(colour.red), std::to_string(colour.green), std::to_string(colour.blue)};
}

void BodyColours::SetDefaults()
{
    for (BodyAttribute attribute : kBodyAttributes) {
        ColourAttributeState &state = states_[Index(attribute)];
        const Rgb colour = AttributeDefaults(attribute);
        state.channelTexts = DecimalTexts(colour);
        for (ColourChannel channel : kColourChannels)
            state.hexPairs[Index(channel)] = HexPair(colour[channel]);
        state.swatchCode = SwatchCode(state.hexPairs);
    }
    // A second loop, so that a listener called for the first attribute already finds all five
    // reset. It hears of them in this order, not in that of kBodyAttributes.
    for (BodyAttribute attribute :
         {BodyAttribute::ALINK, BodyAttribute::BGCOLOR, BodyAttribute::LINK, BodyAttribute::TEXT, BodyAttribute::VLINK})
        RefreshAttribute(attribute);
}

void BodyColours::CommitChannel(BodyAttribute attribute, ColourChannel channel, std::string_view typedText)
{
    using Kind = ChannelReading::Kind;
    ColourAttributeState &state = states_[Index(attribute)];
    std::string &text = state.channelTexts[Index(channel)];
    std::string &pair = state.hexPairs[Index(channel)];

    ChannelReading reading = ReadChannelText(typedText);
    switch (reading.kind) {
    case Kind::InRange:
        break;
    case Kind::AboveMax:
        reading.rounded = 255;
        break;
    case Kind::BelowZero:
        reading.rounded = 0;
        break;
    case Kind::NotANumber:
        // Keep the user's last good colour rather than lose it to a typing slip.
        reading.rounded = HexPairValue(pair);
        break;
    }
    // A number from 0 to 255 stays exactly as typed; anything else is replaced.
    text = reading.kind == Kind::InRange ? std::string(typedText) : std::to_string(reading.rounded);
    // Overwritten only now, because the NotANumber case reads the previous value back from it.
    pair = HexPair(reading.rounded);
    RefreshAttribute(attribute);
}

void BodyColours::WriteColour(BodyAttribute attribute, const std::array<std::string, 3> &channelTexts)
{
    ColourAttributeState &state = states_[Index(attribute)];
    state.channelTexts = channelTexts;
    // Unlike CommitChannel, this keeps the texts as given whatever the reading's kind; the digits
    // are padded in RefreshAttribute.
    for (ColourChannel channel : kColourChannels)
        state.hexPairs[Index(channel)] = HexDigits(ReadChannelText(channelTexts[Index(channel)]).rounded);
    RefreshAttribute(attribute);
}

void BodyColours::RefreshAttribute(BodyAttribute attribute)
{
    ColourAttributeState &state = states_[Index(attribute)];
    // Padding comes first, because the swatch code is these pairs joined end to end.
    for (std::string &pair : state.hexPairs)
        PadHexPair(pair);
    state.swatchCode = SwatchCode(state.hexPairs);
    // The preview starts from the decimal texts, not the pairs, so callers write both before
    // calling.
    Rgb colour;
    colour.red = ReadChannelText(state.channelText(ColourChannel::Red)).rounded;
    colour.green = ReadChannelText(state.channelText(ColourChannel::Green)).rounded;
    colour.blue = ReadChannelText(state.channelText(ColourChannel::Blue)).rounded;
    state.previewColour = PreviewColour(colour);
    // Called last, so that the listener sees the finished state.
    if (listener_)
        listener_(attribute);
}

std::string SwatchCode(const std::array<std::string, 3> &hexPairs) { return hexPairs[0] + hexPairs[1] + hexPairs[2]; }

// Captions are picked by Index(), so they must come in enum order: FFFFFF in first place gives
// BGCOLOR="#FFFFFF".
std::string ComposeBodyTag(const std::array<std::string_view, 5> &swatchCaptions)
{
    std::string tag = "<BODY";
    for (BodyAttribute attribute : kBodyAttributes) {
        tag += ' ';
        tag += TagName(attribute);
        tag += "=\"#";
        tag += swatchCaptions[Index(attribute)];
        tag += '"';
    }
    tag += '>';
    return tag;
}

}  // namespace huewright
