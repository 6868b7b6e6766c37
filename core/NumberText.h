#pragma once
// Reading numbers from texts the way the tables, the web server's replies and the opponent's list
// texts were written for: white space around the number ignored, the empty text reads 0, decimal,
// exponent and "0x" hexadecimal forms accepted, anything else is not a number (NaN).
// Used by the table parser, network_data and string_to_array.
#include <cstdint>
#include <string_view>

#include "platform/value.h"

namespace kolvex {

class NumberText {
public:
    // The number a text reads as, or NaN.
    static double to_number(std::string_view text);
    // to_number, truncated toward zero and reduced modulo 2^32 to a signed 32-bit integer;
    // NaN and infinities give 0.
    static std::int32_t to_int(std::string_view text);
    static std::int32_t to_int32(double value);
    // A number as a value: an integer when it is whole and exact, else a real.
    static Value number_value(double value);
    // A value read as an integer the same way (texts through to_int, Booleans 0/1, others 0).
    static std::int32_t value_to_int(const Value& value);
};

}  // namespace kolvex
