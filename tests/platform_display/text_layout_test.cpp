// Line breaking with the Japanese rules, on a fixed-width measure (every character 10 px), and
// a text field on the real font.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include "platform/display/FontRegistry.h"
#include "platform/display/TextField.h"
#include "platform/display/TextLayout.h"
#include "platform/utf8.h"

namespace kolvex::platform {
namespace {

double ten_per_char(std::string_view s) { return 10.0 * static_cast<double>(utf8::decode(s).size()); }

struct BreakCase {
    const char* text;
    double width;
    std::vector<std::string> lines;
};
class LineBreaking : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaking, BreaksAsExpected) {
    EXPECT_EQ(TextLayout::break_lines(GetParam().text, GetParam().width, ten_per_char), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreaking,
    ::testing::Values(
        // A comma may not start a line: the character before it moves down with it.
        BreakCase{"あいうえお、かきくけこ", 50, {"あいうえ", "お、かきく", "けこ"}},
        // Nor a full stop, a closing bracket, a small kana or the long-vowel mark.
        BreakCase{"あいうえお。", 50, {"あいうえ", "お。"}},
        BreakCase{"あいうえお」か", 50, {"あいうえ", "お」か"}},
        BreakCase{"アイウエッカ", 40, {"アイウ", "エッカ"}},
        BreakCase{"アカー", 20, {"ア", "カー"}},
        // An opening bracket may not end a line.
        BreakCase{"あいうえ「かき」", 50, {"あいうえ", "「かき」"}},
        // Explicit breaks, empty lines, Windows line ends.
        BreakCase{"ab\ncd", 100, {"ab", "cd"}},
        BreakCase{"a\n\nb", 100, {"a", "", "b"}},
        BreakCase{"ab\r\ncd", 100, {"ab", "cd"}},
        BreakCase{"", 100, {""}},
        // Latin words break at spaces; a word longer than the line is split.
        BreakCase{"hello world foo", 60, {"hello", "world", "foo"}},
        BreakCase{"abcdefghij", 40, {"abcd", "efgh", "ij"}},
        // Japanese mixed with a word.
        BreakCase{"カードを2枚引く。", 50, {"カードを2", "枚引く。"}}));

// Setting for a field that narrows a line a little: a hand-broken line a character too long
// stays whole, and a paragraph never ends on one or two characters.
struct FitCase {
    const char* name;
    const char* text;
    double width;
    std::vector<std::string> lines;
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }
class FittedBreaking : public ::testing::TestWithParam<FitCase> {};

TEST_P(FittedBreaking, BreaksAsExpected) {
    EXPECT_EQ(TextLayout::break_lines(GetParam().text, GetParam().width, ten_per_char, {0.1, true}), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FittedBreaking,
    ::testing::Values(
        // Thirteen characters in a box of 12.75: whole, to be drawn narrower.
        FitCase{"OneTooManyStaysWhole", "あいうえおかきくけこさしす\nせそ", 127.5, {"あいうえおかきくけこさしす", "せそ"}},
        // Two too many break as before, and the last line is not left with one character.
        FitCase{"LastLineTakesFromTheOneBefore", "あいうえおかきくけこさ", 50, {"あいうえお", "かきく", "けこさ"}},
        FitCase{"ShortLastLineKeepsTheKinsokuRules", "あいうえおかきくけ、こ", 50, {"あいうえお", "かきく", "け、こ"}},
        // A line before that cannot spare three characters keeps them.
        FitCase{"ShortParagraphsStay", "あいうえ\nかき", 30, {"あいう", "え", "かき"}},
        // Latin words are never split for it.
        FitCase{"LatinUntouched", "abc def gh", 70, {"abc def", "gh"}}),
    [](const ::testing::TestParamInfo<FitCase>& i) { return std::string(i.param.name); });

TEST(LineBreaking, NoLineIsWiderThanTheBoxAndNoTextIsLost) {
    const std::string text = "カードバトルへようこそ、ジュエルを選ぼう。デッキを組んで、対戦しよう！";
    for (double w : {30.0, 50.0, 70.0, 130.0}) {
        const auto lines = TextLayout::break_lines(text, w, ten_per_char);
        std::string joined;
        for (const auto& l : lines) {
            EXPECT_LE(ten_per_char(l), w) << l;
            joined += l;
            ASSERT_FALSE(l.empty());
            EXPECT_FALSE(TextLayout::forbidden_at_line_start(utf8::decode(l).front())) << l;
        }
        EXPECT_EQ(joined, text);
    }
}

TEST(LineBreaking, BadUtf8DecodesAsReplacementCharacters) {
    const auto cs = utf8::decode("a\xff\xe3\x81");
    EXPECT_EQ(cs, (std::vector<char32_t>{U'a', 0xFFFD, 0xFFFD, 0xFFFD}));
    EXPECT_NO_THROW(TextLayout::break_lines("\xff\xfe\xfd", 5, ten_per_char));
}

TEST(TextField, JapaneseGlyphsAreAllInTheDefaultFonts) {
    auto& fonts = FontRegistry::instance();
    for (const char* family : {"yasashisa", "logo", "apple_font"}) {
        TTF_Font* f = fonts.font(family, 24, false);
        ASSERT_NE(f, nullptr) << family;
        EXPECT_TRUE(fonts.missing_glyphs(f, family, "カードバトルへようこそ、ジュエルを選ぼう。").empty()) << family;
    }
}

TEST(TextField, WrapsToTheBoxAndRendersOnlyWhenSomethingChanged) {
    TextField field(200, 120, "カードバトルへようこそ、ジュエルを選ぼう。", "yasashisa", 24, colors::white);
    const auto& lines = field.lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_LE(field.text_bounds().width, 200);
    EXPECT_EQ(field.render_count(), 0);  // nothing is rendered until drawn
}

}  // namespace
}  // namespace kolvex::platform
