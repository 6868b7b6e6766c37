/*
 * Converts texts, doubles and JSON values into numbers with one set of rules. A text is trimmed,
 * then read as hexadecimal, as "Infinity" or as a decimal literal whose form is checked by hand
 * before from_chars computes the value. The integer functions build on that: to_int passes the
 * result of to_number to to_int32, and value_to_int picks the route by the value's type. Nothing
 * is reported as an error; a bad text becomes NaN, and NaN becomes 0 once an integer is asked for.
 */
#include "core/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace kolvex {

namespace {

// Length of the white space (ASCII, no-break space, byte-order mark, ideographic space, line and
// paragraph separators) at the start of the text, 0 when there is none.
std::size_t space_at(std::string_view s, std::size_t i) {
    // Past the end there is no white space; this ends the leading loop in trim when the whole text
    // is blank.
    if (i >= s.size()) return 0;
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') return 1;
    // substr shortens itself near the end of the text, so a sequence that is cut off compares
    // unequal instead of reading too far.
    auto has = [&](std::string_view seq) { return s.substr(i, seq.size()) == seq; };
    if (has("\xC2\xA0")) return 2;
    if (has("\xEF\xBB\xBF") || has("\xE3\x80\x80") || has("\xE2\x80\xA8") || has("\xE2\x80\xA9")) return 3;
    return 0;
}

std::string_view trim(std::string_view s) {
    std::size_t b = 0;
    while (std::size_t n = space_at(s, b)) b += n;
    std::size_t e = s.size();
    // Trailing white space: walk back over whole sequences by testing each possible start.
    bool moved = true;
    while (moved && e > b) {
        moved = false;
        // For "5" followed by an ideographic space, lengths 1 and 2 match nothing and length 3
        // does, so e drops from 4 to 1. The bound e - b keeps the test from reaching into the
        // leading white space already removed.
        for (std::size_t len = 1; len <= 3 && len <= e - b; ++len) {
            if (space_at(s.substr(0, e), e - len) == len) {
                e -= len;
                moved = true;
                break;
            }
        }
    }
    return s.substr(b, e - b);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

double hex_value(std::string_view digits) {
    if (digits.empty()) return std::numeric_limits<double>::quiet_NaN();
    double v = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::numeric_limits<double>::quiet_NaN();
        // "1F" gives 1, then 1 * 16 + 15 = 31. Summing in a double means a long text loses
        // precision instead of wrapping round.
        v = v * 16 + d;
    }
    return v;
}

}  // namespace

double NumberText::to_number(std::string_view text) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::string_view s = trim(text);
    if (s.empty()) return 0;
    // Tested before the sign is taken off, so "-0x10" is not hexadecimal: the decimal scan stops
    // at the x and the result is NaN. A bare "0x" ends the same way.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) return hex_value(s.substr(2));
    double sign = 1;
    if (s[0] == '+' || s[0] == '-') {
        if (s[0] == '-') sign = -1;
        s.remove_prefix(1);
    }
    if (s == "Infinity") return sign * std::numeric_limits<double>::infinity();
    // Decimal literal: digits [. digits] [e [sign] digits] | . digits [e [sign] digits]
    std::size_t i = 0;
    std::size_t int_digits = 0, frac_digits = 0;
    while (i < s.size() && is_digit(s[i])) ++i, ++int_digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i])) ++i, ++frac_digits;
    }
    // Rejects texts without a digit, such as "." or a lone sign; "5." and ".5" pass.
    if (int_digits + frac_digits == 0) return nan;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exp_digits = 0;
        while (i < s.size() && is_digit(s[i])) ++i, ++exp_digits;
        if (exp_digits == 0) return nan;
    }
    // The whole text must be used up, so "12px" is NaN and not 12.
    if (i != s.size()) return nan;
    // from_chars does not take "5." or ".5" forms with nothing on one side in every case; give it a
    // normalised copy.
    std::string copy(s);
    if (copy.front() == '.') copy.insert(copy.begin(), '0');
    double value = 0;
    const auto result = std::from_chars(copy.data(), copy.data() + copy.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Overflow reads as infinity, underflow as 0.
        const auto e = copy.find_first_of("eE");
        // With an exponent its sign decides: "1e999" is infinity, "1e-999" is 0. Without one, a
        // nonzero digit before the point means the number was too large; when there is no point,
        // find gives npos and any nonzero digit counts.
        const bool big = e == std::string::npos ? copy.find_first_of("123456789") < copy.find('.')
                                                : copy[e + 1] != '-';
        return sign * (big ? std::numeric_limits<double>::infinity() : 0.0);
    }
    if (result.ec != std::errc() || result.ptr != copy.data() + copy.size()) return nan;
    return sign * value;
}

std::int32_t NumberText::to_int32(double value) {
    if (!std::isfinite(value)) return 0;
    constexpr double kTwo32 = 4294967296.0;
    double m = std::fmod(std::trunc(value), kTwo32);
    // fmod keeps the sign of its input, and converting a negative double to an unsigned type is
    // undefined. So -1 becomes 4294967295 first, which the casts below turn back into -1.
    if (m < 0) m += kTwo32;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(m));
}

std::int32_t NumberText::to_int(std::string_view text) { return to_int32(to_number(text)); }

Value NumberText::number_value(double value) {
    constexpr double kExact = 9007199254740992.0;  // 2^53
    // Up to 2^53 a double holds every whole number exactly. Negative zero stays a real, since an
    // integer would lose its sign.
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) <= kExact &&
        !(value == 0 && std::signbit(value)))
        return Value(static_cast<std::int64_t>(value));
    return Value(value);
}

std::int32_t NumberText::value_to_int(const Value& value) {
    // Must come before is_number, which is also true for integers. Large values wrap like the
    // others: 5000000000 gives 705032704.
    if (value.is_number_integer()) return to_int32(static_cast<double>(value.get<std::int64_t>()));
    if (value.is_number()) return to_int32(value.get<double>());
    if (value.is_string()) return to_int(value.get_ref<const std::string&>());
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    return 0;
}

}  // namespace kolvex
