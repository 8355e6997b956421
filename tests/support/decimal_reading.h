#pragma once

// A channel text read as the documented rules say, written apart from the core's own
// reader so that the checks built on it (the fuzz target's model, the consistency check
// of the unit tests) do not share its faults: optional ASCII blanks around it, an
// optional sign, decimal digits with an optional fraction after a "."; a number from 0
// to 255, fraction included, is in range and rounds to the whole number, an exact half
// to the even neighbour. Plain C++, for the fuzz target too.

#include <string_view>

namespace huewright::testing {

struct DecimalReading {
    enum class Kind { NotANumber, BelowZero, InRange, AboveMax };
    Kind kind;
    int value;  // InRange only: rounded, an exact half to the even neighbour
};

namespace decimal_reading_detail {

inline bool Digits(std::string_view text) { return text.find_first_not_of("0123456789") == std::string_view::npos; }

inline std::string_view StripZeros(std::string_view digits, bool leading)
{
    const auto keep = leading ? digits.find_first_not_of('0') : digits.find_last_not_of('0');
    if (keep == std::string_view::npos)
        return {};
    return leading ? digits.substr(keep) : digits.substr(0, keep + 1);
}

}  // namespace decimal_reading_detail

inline DecimalReading ReadDecimal(std::string_view text)
{
    using decimal_reading_detail::Digits;
    using decimal_reading_detail::StripZeros;
    using Kind = DecimalReading::Kind;
    constexpr std::string_view kBlanks = " \t\n\r\v\f";

    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {Kind::NotANumber, 0};
    text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    const bool negative = text.front() == '-';
    if (text.front() == '-' || text.front() == '+')
        text.remove_prefix(1);
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    if (!Digits(whole) || !Digits(fraction) || (whole.empty() && fraction.empty()))
        return {Kind::NotANumber, 0};

    // As decimals with the zeros that carry no value removed, the number is zero
    // exactly when both parts are empty.
    const std::string_view integral = StripZeros(whole, true);
    const std::string_view decimals = StripZeros(fraction, false);
    if (negative)
        return integral.empty() && decimals.empty() ? DecimalReading{Kind::InRange, 0}
                                                    : DecimalReading{Kind::BelowZero, 0};
    if (integral.size() > 3)
        return {Kind::AboveMax, 0};
    int value = 0;
    for (char digit : integral)
        value = value * 10 + (digit - '0');
    if (value + (decimals.empty() ? 0 : 1) > 255)
        return {Kind::AboveMax, 0};
    // Decimal fractions without trailing zeros compare as their digit strings do.
    if (decimals > "5" || (decimals == "5" && value % 2 == 1))
        ++value;
    return {Kind::InRange, value};
}

}  // namespace huewright::testing
