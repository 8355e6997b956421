/*
 * Works on the characters of a typed number: blanks and sign come off, the rest is split at the
 * point, and only a whole part of at most three digits is turned into an int. The hexadecimal side
 * makes a pair in two steps, digits and then padding, and HexPairValue goes back the other way. No
 * function here keeps state between calls.
 */
#include "channel_text.h"

namespace huewright {
namespace {

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// True for empty text too, which is what lets "12." and ".5" through; the caller rejects the case
// where both parts are empty.
bool AllDigits(std::string_view text)
{
    for (char c : text)
        if (!IsDigit(c))
            return false;
    return true;
}

bool AnyNonZero(std::string_view digits) { return digits.find_first_not_of('0') != std::string_view::npos; }

}  // namespace

ChannelReading ReadChannelText(std::string_view text)
{
    using Kind = ChannelReading::Kind;
    text = Trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::string_view whole = text;
    std::string_view fraction;
    // Splits at the first point, so a second one, as in "1.2.3", stays in the fraction and fails
    // the digit check.
    if (const auto point = text.find('.'); point != std::string_view::npos) {
        whole = text.substr(0, point);
        fraction = text.substr(point + 1);
    }
    if ((whole.empty() && fraction.empty()) || !AllDigits(whole) || !AllDigits(fraction))
        return {};

    // Without its leading zeros the length of the whole part shows its size: "0007" becomes "7",
    // and "000" becomes empty, which later counts as 0.
    if (const auto first = whole.find_first_not_of('0'); first == std::string_view::npos)
        whole = {};
    else
        whole.remove_prefix(first);

    // "-0.0" is in range, but "-0.4" is below zero rather than rounded to 0.
    if (negative)
        return AnyNonZero(whole) || AnyNonZero(fraction) ? ChannelReading{Kind::BelowZero, 0}
                                                         : ChannelReading{Kind::InRange, 0};
    if (whole.size() > 3)
        return {Kind::AboveMax, 0};

    int value = 0;
    for (char c : whole)
        value = value * 10 + (c - '0');
    if (value > 255 || (value == 255 && AnyNonZero(fraction)))
        return {Kind::AboveMax, 0};

    // 2.5 gives 2, 3.5 gives 4 and 2.51 gives 3. The result cannot reach 256, because 255 with a
    // nonzero fraction has already returned.
    if (!fraction.empty()) {
        const char first = fraction.front();
        const bool exactHalf = first == '5' && !AnyNonZero(fraction.substr(1));
        if (first > '5' || (first == '5' && (!exactHalf || value % 2 == 1)))
            ++value;
    }
    return {Kind::InRange, value};
}

std::string HexDigits(int value)
{
    constexpr std::string_view digits = "0123456789ABCDEF";
    char out[sizeof(int) * 2];
    std::size_t start = sizeof out;
    auto rest = static_cast<unsigned>(value);
    // Fills the buffer from its end, lowest digit first; testing after the step gives 0 its one
    // digit.
    do {
        out[--start] = digits[rest % 16];
        rest /= 16;
    } while (rest != 0);
    return std::string(out + start, sizeof out - start);
}

void PadHexPair(std::string &pair)
{
    if (pair.size() < 2)
        pair.insert(pair.begin(), '0');
}

std::string HexPair(int value)
{
    std::string pair = HexDigits(value);
    PadHexPair(pair);
    return pair;
}

int HexPairValue(std::string_view pair)
{
    int value = 0;
    for (char c : pair) {
        int digit = 0;
        if (IsDigit(c))
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return 0;
        // "7F" gives 7, then 7 * 16 + 15 = 127.
        value = value * 16 + digit;
    }
    return value;
}

}  // namespace huewright
