/*
 * Checks integer colour conversion and the keyed Base64 text scrambling, by fixed expected values
 * and by round trips. The colour half runs a table of HSV to RGB cases, then the reverse direction
 * and the packing into one integer. The text half goes up in layers: adding a key, Base64 alone,
 * then both nested by encrypts, whose output the tests cut apart by position before they hand the
 * rest to decrypt. The tests share no fixture, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "utls/Base645.h"
#include "utls/ColorHSV.h"

namespace {

using kolvex::Base645;
using kolvex::ColorHSV;

// ---- ColorHSV ----

struct HsvCase {
    int h, s, v;
    std::array<int, 3> rgb;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of HsvCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const HsvCase& c, std::ostream* os) { *os << "hsv " << c.h << "," << c.s << "," << c.v; }

class HsvToRgb : public ::testing::TestWithParam<HsvCase> {};

TEST_P(HsvToRgb, Converts) {
    const auto& c = GetParam();
    EXPECT_EQ(ColorHSV::HSVtoRGB(c.h, c.s, c.v), c.rgb);
}

// One sixth of the turn is 512 hue units, and saturation and value are full at 510. Hue 800 lies
// between 512 and 1024, so green is the largest channel and red the middle one; blue stays at 129
// in both of the first two cases because their saturation and value are equal.
INSTANTIATE_TEST_SUITE_P(Examples, HsvToRgb,
                         ::testing::Values(HsvCase{20, 251, 511, {255, 134, 129}},   // the rainbow's first step
                                           HsvCase{800, 251, 511, {184, 255, 129}},  // second sixth
                                           HsvCase{0, 510, 510, {255, 0, 0}},
                                           HsvCase{1024, 510, 510, {0, 255, 0}},
                                           HsvCase{2048, 510, 510, {0, 0, 255}},
                                           HsvCase{1536, 0, 510, {255, 255, 255}},  // no saturation: grey
                                           HsvCase{0, 0, 0, {0, 0, 0}},
                                           // value 511 pushes a full channel past 255: clamped
                                           HsvCase{0, 510, 511, {255, 0, 0}}));

TEST(ColorHSV, FullTurnIsHueZero) {
    // The upper end of the hue range is a valid input and has to wrap to red, for grey and black
    // as well as for saturated colours.
    for (int s : {0, 251, 510})
        for (int v : {0, 300, 511})
            EXPECT_EQ(ColorHSV::HSVtoRGB(ColorHSV::kFullTurn, s, v), ColorHSV::HSVtoRGB(0, s, v));
}

TEST(ColorHSV, RgbToHsv) {
    // Black has no spread between its channels and so no hue of its own; hue and saturation are
    // both expected as 0.
    EXPECT_EQ(ColorHSV::RGBtoHSV(0, 0, 0), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(ColorHSV::RGBtoHSV(255, 0, 0), (std::array<int, 3>{0, 510, 510}));
    // Hue is worked out at half scale and then doubled: green's 512 becomes 1024, the hue that the
    // case table above turns back into pure green.
    EXPECT_EQ(ColorHSV::RGBtoHSV(0, 255, 0), (std::array<int, 3>{2 * 512, 510, 510}));
    EXPECT_EQ(ColorHSV::RGBtoHSV(0, 0, 255), (std::array<int, 3>{4 * 512, 510, 510}));
    // Red above blue: the hue is negative before the full turn is added.
    // H = (0 - 255) * 255 / 255 + 1536 = 1281, doubled.
    EXPECT_EQ(ColorHSV::RGBtoHSV(255, 0, 255), (std::array<int, 3>{2 * 1281, 510, 510}));
    // A tie between red and green takes the red rule: (255 - 0) * 255 / 255 = 255.
    EXPECT_EQ(ColorHSV::RGBtoHSV(255, 255, 0), (std::array<int, 3>{2 * 255, 510, 510}));
}

TEST(ColorHSV, HexPacking) {
    EXPECT_EQ(ColorHSV::RGBtoHex(0x12, 0x34, 0x56), 0x123456);
    EXPECT_EQ(ColorHSV::ARGBtoHex(0x7f, 1, 2, 3), 0x7f010203);
    EXPECT_EQ(ColorHSV::HextoRGB(0x123456), (std::array<int, 3>{0x12, 0x34, 0x56}));
    const std::int32_t opaque = ColorHSV::ARGBtoHex(0xff, 0x10, 0x20, 0x30);
    EXPECT_LT(opaque, 0);
    // Alpha 0xff sets the sign bit of the 32-bit value, and the top byte comes back sign-extended:
    // -1 here, -128 for 0x80. A caller who wants 0..255 has to mask it with 0xff.
    EXPECT_EQ(ColorHSV::HextoARGB(opaque), (std::array<int, 4>{-1, 0x10, 0x20, 0x30}));
    EXPECT_EQ(ColorHSV::HextoARGB(0x80000000)[0], -128);
}

// ---- Base645 ----

std::u16string u(const std::string& s) { return Base645::to_utf16(s); }

TEST(Base645, KeyPositionsStartFromTheKeysLastCharacter) {
    // Key "ABCDE" (codes 65..69): positions 0..6 use key characters 4, 0, 1, 2, 3, 4, 0.
    const std::u16string zeros(7, u'\0');
    // Adding to zeros leaves the bare key codes, so the result spells out the key character used
    // at each position: index (i - 1) modulo 5. Subtracting must walk the key the same way to
    // cancel it.
    const std::u16string added = Base645::add_key(zeros, u"ABCDE", +1);
    EXPECT_EQ(added, u"EABCDEA");
    EXPECT_EQ(Base645::add_key(added, u"ABCDE", -1), zeros);
}

TEST(Base645, EncodeDecodeStandardBase64) {
    // The lengths cover each remainder modulo three: one byte left over gives two padding signs,
    // two give one, and none gives no padding.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, coded] : cases) {
        EXPECT_EQ(Base645::encode(u(plain)), coded);
        EXPECT_EQ(Base645::decode(coded), u(plain));
    }
    // Codes above 127 are bytes too.
    const std::u16string high = {0xff, 0x80, 0xfe};
    EXPECT_EQ(Base645::decode(Base645::encode(high)), high);
}

TEST(Base645, ScrambledFieldShape) {
    const std::string key = "k3yText", marker = "MK", plain = "1500 [2,0,1] 30";
    int n = 0;
    // encrypts draws four times, the inner pair first, and the lambda hands out the entries in
    // that order; a fifth draw would read past the array. Index 64 is the padding sign, so a pick
    // ranges over 65 characters, 0 to 64.
    const int picks[] = {0, 1, 64, 3};  // "A", "B", "=", "D"
    const std::string field = Base645::encrypts(plain, key, marker, [&] { return picks[n++]; });
    // Outer: the last two picks, then the marker, then the encoding.
    ASSERT_EQ(field.substr(0, 2 + marker.size()), "=D" + marker);
    const std::string encoding = field.substr(2 + marker.size());
    // Here 2 + 2 + 15 = 19 bytes, which fill seven groups of three after rounding up, so the
    // encoding has (19 + 2) / 3 * 4 = 28 characters.
    const std::size_t inner = 2 + marker.size() + plain.size();
    EXPECT_EQ(encoding.size(), (inner + 2) / 3 * 4);
    EXPECT_EQ(Base645::decrypt(encoding, key), "AB" + marker + plain);
}

TEST(Base645, ScramblingsDifferButBothReverse) {
    const std::string key = "Zq8Lm2", marker = "xx", plain = "ABCDEF";
    const std::string a = Base645::encrypts(plain, key, marker);
    const std::string b = Base645::encrypts(plain, key, marker);
    // Key, marker and text are equal, so only the filler characters can make the two results
    // differ.
    EXPECT_NE(a, b);
    for (const std::string& field : {a, b}) {
        // The web server's reversal: drop two characters and the marker, decode and subtract, drop
        // two characters and the marker again.
        const std::string inner = Base645::decrypt(field.substr(2 + marker.size()), key);
        EXPECT_EQ(inner.substr(2 + marker.size()), plain);
    }
}

TEST(Base645, DecryptOfTheKeyAddedTextGivesItBack) {
    const std::u16string key = u"secret1";
    // The first letter meets the key's last character: 'a' is 97, '1' is 49, and the sum 146 still
    // fits one byte, which Base64 can carry.
    const std::string coded = Base645::encode(Base645::add_key(u"abc", key, +1));
    EXPECT_EQ(Base645::decrypt(coded, "secret1"), "abc");
}

TEST(Base645, AccountTransferReplyRoundTrip) {
    // The server's form: three filler characters and the summary, key-added, Base64.
    const std::string summary = "1520 [2,2,0] 300 12 [5,2,0] [3,1] [0,0] [1,1] 104 [1,0,0]";
    // Unlike the output of encrypts, this form has a single layer and no marker, so cutting three
    // one-byte fillers after decrypt is enough.
    const std::string reply = Base645::encode(Base645::add_key(u("xyz" + summary), u"K9", +1));
    EXPECT_EQ(Base645::decrypt(reply, "K9").substr(3), summary);
}

}  // namespace
