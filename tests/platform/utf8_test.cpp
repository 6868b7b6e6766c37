// UTF-8 reading and writing: well-formed text of every sequence length, and broken text, which
// reads as U+FFFD a byte at a time and never past the end.
#include <gtest/gtest.h>

#include "platform/utf8.h"

namespace kolvex::platform::utf8 {
namespace {

// Each table row pairs a text with the code points and the byte pieces it must yield, and one
// parameterised test holds decode, characters and length to the same row, so the three must agree
// on where a character ends. A separate test goes the other way, from code point to bytes and back
// through decode.
struct Utf8_case {
    const char* name;
    std::string text;
    std::vector<char32_t> codes;
    std::vector<std::string> pieces;
};

void PrintTo(const Utf8_case& c, std::ostream* os) { *os << c.name; }

class Utf8 : public ::testing::TestWithParam<Utf8_case> {};

TEST_P(Utf8, DecodesAndCutsAlike) {
    const Utf8_case& c = GetParam();
    EXPECT_EQ(decode(c.text), c.codes);
    EXPECT_EQ(characters(c.text), c.pieces);
    EXPECT_EQ(length(c.text), c.codes.size());
    std::string joined;
    for (const auto& p : characters(c.text)) joined += p;
    EXPECT_EQ(joined, c.text);  // cutting loses no byte
}

// A broken sequence costs one byte at a time: E3 before "a" gives one U+FFFD and keeps the "a". F4
// 90 80 80 would mean 0x110000, so all four bytes are bad. The literal "\xE3" "a" is split because
// "a" is a hex digit and would join the escape.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8,
    ::testing::Values(
        Utf8_case{"empty", "", {}, {}},
        Utf8_case{"one_to_four_bytes", "a\xC3\xA9\xE7\xAB\x9C\xF0\x9F\x90\x89", {U'a', 0xE9, 0x7ADC, 0x1F409},
                  {"a", "\xC3\xA9", "\xE7\xAB\x9C", "\xF0\x9F\x90\x89"}},
        Utf8_case{"cut_off_at_the_end", "a\xE3\x81", {U'a', 0xFFFD, 0xFFFD}, {"a", "\xE3", "\x81"}},
        Utf8_case{"bad_lead_bytes", "\xFF\xF8\x80", {0xFFFD, 0xFFFD, 0xFFFD}, {"\xFF", "\xF8", "\x80"}},
        Utf8_case{"missing_continuation", "\xE3" "a\xE3\x81\x82", {0xFFFD, U'a', 0x3042}, {"\xE3", "a", "\xE3\x81\x82"}},
        Utf8_case{"past_the_last_code_point", "\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD},
                  {"\xF4", "\x90", "\x80", "\x80"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Encode, RoundTripsEverySequenceLengthAndReplacesTheImpossible) {
    // These are the edges of each length: 0x7F is the last one-byte code, 0x7FF the last of two
    // bytes, 0xFFFF of three and 0x10FFFF of four.
    for (const char32_t c : {U'a', char32_t{0x7F}, char32_t{0x80}, char32_t{0x7FF}, char32_t{0x800}, char32_t{0xFFFF},
                             char32_t{0x10000}, char32_t{0x10FFFF}}) {
        const std::string s = encode(c);
        EXPECT_EQ(decode(s), std::vector<char32_t>{c}) << static_cast<unsigned>(c);
    }
    EXPECT_EQ(encode(0x110000), encode(0xFFFD));
    std::string out = "x";
    append(out, 0x3042);
    EXPECT_EQ(out, "x\xE3\x81\x82");
}

}  // namespace
}  // namespace kolvex::platform::utf8
