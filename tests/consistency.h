#pragma once

// Checks that every attribute's four forms agree, worked out here independently of
// the code under test: the pairs are the two-digit upper-case hex of the channel
// values, the swatch code joins them, the preview colour packs red in the lowest byte.

#include "colour/body_colours.h"
#include "colour/channel_text.h"

#include <QString>
#include <QTest>

namespace huewright::testing {

inline bool IsConsistent(const BodyColours &colours, QString *why)
{
    for (BodyAttribute attribute : kBodyAttributes) {
        const ColourAttributeState &state = colours.state(attribute);
        const QString name = QString::fromLatin1(TagName(attribute).data(), qsizetype(TagName(attribute).size()));
        QString code;
        qint64 preview = 0;
        for (ColourChannel channel : kColourChannels) {
            const ChannelReading reading = ReadChannelText(state.channelText(channel));
            if (reading.kind != ChannelReading::Kind::InRange || reading.rounded < 0 || reading.rounded > 255) {
                *why = name + ": field text " + QString::fromStdString(state.channelText(channel)) + " is out of range";
                return false;
            }
            const QString pair = QString::number(reading.rounded, 16).toUpper().rightJustified(2, QLatin1Char('0'));
            if (QString::fromStdString(state.hexPair(channel)) != pair) {
                *why = name + ": pair " + QString::fromStdString(state.hexPair(channel)) + ", expected " + pair;
                return false;
            }
            code += pair;
            preview += qint64(reading.rounded) << (8 * int(Index(channel)));
        }
        if (QString::fromStdString(state.swatchCode) != code || state.previewColour != preview) {
            *why = name + ": swatch " + QString::fromStdString(state.swatchCode) + " / preview "
                   + QString::number(state.previewColour) + ", expected " + code + " / " + QString::number(preview);
            return false;
        }
    }
    return true;
}

}  // namespace huewright::testing

#define VERIFY_CONSISTENT(colours)                                                 \
    do {                                                                           \
        QString why_;                                                              \
        QVERIFY2(huewright::testing::IsConsistent((colours), &why_), qPrintable(why_)); \
    } while (false)
