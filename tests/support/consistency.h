#pragma once

// Checks that every attribute's four forms agree, worked out here independently of
// the code under test: each field's text read by the tests' own decimal reader
// (decimal_reading.h, not the core's ReadChannelText), the pairs as the two-digit
// upper-case hex of those values, the swatch code joining them, the preview colour
// packing red in the lowest byte.

#include "colour/body_colours.h"

#include "decimal_reading.h"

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
            const DecimalReading reading = ReadDecimal(state.channelText(channel));
            if (reading.kind != DecimalReading::Kind::InRange) {
                *why = name + ": field text " + QString::fromStdString(state.channelText(channel)) +
                       " does not read as a number from 0 to 255";
                return false;
            }
            const QString pair = QString::number(reading.value, 16).toUpper().rightJustified(2, QLatin1Char('0'));
            if (QString::fromStdString(state.hexPair(channel)) != pair) {
                *why = name + ": pair " + QString::fromStdString(state.hexPair(channel)) + ", expected " + pair;
                return false;
            }
            code += pair;
            preview += qint64(reading.value) << (8 * int(Index(channel)));
        }
        if (QString::fromStdString(state.swatchCode) != code || state.previewColour != preview) {
            *why = name + ": swatch " + QString::fromStdString(state.swatchCode) + " / preview " +
                   QString::number(state.previewColour) + ", expected " + code + " / " + QString::number(preview);
            return false;
        }
    }
    return true;
}

}  // namespace huewright::testing

#define VERIFY_CONSISTENT(colours)                                                                                     \
    do {                                                                                                               \
        QString why_;                                                                                                  \
        QVERIFY2(huewright::testing::IsConsistent((colours), &why_), qPrintable(why_));                                \
    } while (false)
