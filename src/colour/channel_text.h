#pragma once

// Reading what the user typed into a channel field, and the hexadecimal forms of a
// channel value.
//
// A channel text is read the same way whatever the user's locale: optional ASCII
// blanks around it, an optional sign, decimal digits with an optional fraction after
// a "." ("12.5", ".5", "12."). Nothing else is a number: no exponent, hex, digit
// grouping, "," separator, non-ASCII digits, "nan" or "inf". The text is read exactly
// as the decimal it spells, so text of any length is read without overflow and a
// fraction is never misjudged through binary rounding.

#include <string>
#include <string_view>

namespace huewright {

struct ChannelReading {
    enum class Kind {
        NotANumber,  // empty, or not written as a decimal number
        BelowZero,   // a number less than 0
        InRange,     // a number from 0 to 255, fraction included
        AboveMax,    // a number greater than 255, even by a fraction ("255.4")
    };
    Kind kind = Kind::NotANumber;
    int rounded = 0;  // for InRange only: the whole number, an exact half to the even neighbour
};

ChannelReading ReadChannelText(std::string_view text);

// Upper-case hexadecimal digits with no leading zeros ("0", "F", "40", "FF").
std::string HexDigits(int value);

// Puts one "0" in front of a pair shorter than two characters; longer pairs are left alone.
void PadHexPair(std::string &pair);

// The two-digit form of a channel value from 0 to 255: its hexadecimal digits, with one
// "0" in front of a single digit ("00", "07", "0F", "10", "FF").
std::string HexPair(int value);

// The value a pair of hexadecimal digits spells; 0 for text that is not hexadecimal.
int HexPairValue(std::string_view pair);

}  // namespace huewright
