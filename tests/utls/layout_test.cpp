/*
 * Calls the layout functions of widget_layout and glyph_layout with plain numbers and strings and
 * compares the keys, positions and scales they return, so nothing is drawn. Tables drive the
 * window tiling and the button labels, while the digit and letter strips are checked with sums
 * worked out by hand. Results are compared by index, so the order in which a function emits its
 * pieces matters as much as where it puts them. The letter lines also need picture widths, which
 * store_with supplies from a small map.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <map>

#include "utls/glyph_layout.h"
#include "utls/widget_layout.h"

using namespace kolvex;

namespace {

// ---- window tiling ----

struct TileCase {
    int width, height;
    // Expected counts. A side that is too small or negative is entered as 0, because the product
    // of the two is compared with the number of tiles.
    int columns, rows;
};
// GoogleTest finds this by argument lookup and prints "550x800" for a failing row instead of the
// raw bytes of the struct.
void PrintTo(const TileCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class WindowTiles : public ::testing::TestWithParam<TileCase> {};

TEST_P(WindowTiles, CountAndCornerCodes) {
    const TileCase& c = GetParam();
    const auto tiles = widget_layout::window_tiles(c.width, c.height, "com_window_");
    ASSERT_EQ(tiles.size(), static_cast<std::size_t>(c.columns * c.rows));
    // Rows with no columns end here, since front() and back() on an empty vector are undefined.
    if (tiles.empty()) return;
    EXPECT_EQ(tiles.front().key, "com_window_0_0");
    EXPECT_EQ(tiles.front().x, 0);
    const auto& last = tiles.back();
    // Tiles are counted by 50 but placed 49 apart, so neighbours overlap by a pixel if a tile is
    // 50 wide. A 100 by 150 window gives 2 by 3 tiles with the last at (49, 98).
    EXPECT_EQ(last.x, 49.0 * (c.columns - 1));
    EXPECT_EQ(last.y, 49.0 * (c.rows - 1));
    // The last column and row carry code 2, but a lone one counts as the first and keeps 0. The 60
    // by 60 window is therefore a single "0_0" tile.
    const std::string col = c.columns == 1 ? "0" : "2";
    const std::string row = c.rows == 1 ? "0" : "2";
    EXPECT_EQ(last.key, "com_window_" + col + "_" + row);
}

INSTANTIATE_TEST_SUITE_P(Table, WindowTiles,
                         ::testing::Values(TileCase{550, 800, 550 / 50, 800 / 50}, TileCase{49, 300, 0, 6},
                                           TileCase{60, 60, 1, 1}, TileCase{100, 150, 2, 3},
                                           TileCase{-50, 100, 0, 2}));

TEST(WindowTiles, MiddleTilesUseCodeOne) {
    const auto tiles = widget_layout::window_tiles(150, 150, "scroll_back_");
    // Looking up a missing key in the map yields 0, so a tile code that was not produced fails its
    // comparison with 1.
    std::map<std::string, int> count;
    for (const auto& t : tiles) ++count[t.key];
    EXPECT_EQ(count["scroll_back_1_1"], 1);
    EXPECT_EQ(count["scroll_back_0_1"], 1);
    EXPECT_EQ(count["scroll_back_2_0"], 1);
    EXPECT_EQ(tiles.size(), 9u);
}

// ---- word button labels ----

struct ButtonCase {
    // Also becomes the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::string label, second, store;
    bool english;
    std::vector<widget_layout::Piece> expected;
};
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class ButtonLabels : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(ButtonLabels, FirstMatchingRule) {
    const ButtonCase& c = GetParam();
    const auto got = widget_layout::button_labels(c.label, c.second, c.store, c.english);
    // Has to stop the test on a mismatch, because the loop indexes both lists by the same i.
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].key, c.expected[i].key) << i;
        EXPECT_DOUBLE_EQ(got[i].x, c.expected[i].x) << i;
        EXPECT_DOUBLE_EQ(got[i].y, c.expected[i].y) << i;
        EXPECT_DOUBLE_EQ(got[i].scale, c.expected[i].scale) << i;
    }
}

const std::string m1 = "asset_manager_1";
const std::string m2 = "asset_manager_2";

// Several rows differ in one input only, to show which rule wins. "w_with_gold" gains a "w_buy"
// line in English but is a single centred line otherwise, and save with clear changes its scales
// and even the order of its two pieces. The last two rows differ only in the store name, which
// lowers the scale from 0.55 to 0.48.
INSTANTIATE_TEST_SUITE_P(
    Table, ButtonLabels,
    ::testing::Values(
        ButtonCase{"r1", "w_with_gold", "", m1, true, {{"w_buy", 55, 48, 0.5}, {"w_with_gold", 55, 62, 0.5}}},
        ButtonCase{"r1NotEnglishFallsToR9", "w_with_gold", "", m1, false, {{"w_with_gold", 55, 52, 0.45}}},
        ButtonCase{"r2", "w_share_twitter", "", m1, false, {{"icon_twitter", 30, 55, 0.45}, {"w_share", 70, 55, 0.45}}},
        ButtonCase{"r2En", "w_share_twitter", "", m1, true, {{"icon_twitter", 30, 55, 0.45}, {"w_share", 70, 55, 0.55}}},
        ButtonCase{"r3", "w_gem_sentaku", "", m1, true, {{"w_deck_choose", 55, 48, 0.5}, {"w_gem_sentaku", 55, 62, 0.5}}},
        ButtonCase{"r4", "w_deck_choose", "", m1, true, {{"w_deck_choose", 55, 48, 0.5}, {"w_deck1", 55, 62, 0.5}}},
        ButtonCase{"r5SaveClearEnglish", "w_save", "w_clear", m1, true, {{"w_save", 55, 48, 0.5}, {"w_clear", 55, 62, 0.35}}},
        ButtonCase{"r8SaveClearJapanese", "w_save", "w_clear", m1, false, {{"w_clear", 55, 62, 0.3}, {"w_save", 55, 45, 0.45}}},
        ButtonCase{"r6", "w_card", "w_buy", m1, false, {{"w_card", 55, 45, 0.45}, {"w_buy", 55, 62, 0.45}}},
        ButtonCase{"r6En", "w_card", "w_buy", m1, true, {{"w_card", 55, 45, 0.6}, {"w_buy", 55, 62, 0.6}}},
        ButtonCase{"r7", "w_gem_sentaku", "", m1, false, {{"w_gem_sentaku", 55, 45, 0.45}, {"w_sentaku", 55, 62, 0.45}}},
        ButtonCase{"r8Start", "w_cpu", "w_start", m1, false, {{"w_start", 55, 62, 0.45}, {"w_cpu", 55, 45, 0.45}}},
        ButtonCase{"r9", "w_ok", "", m1, false, {{"w_ok", 55, 52, 0.45}}},
        ButtonCase{"r9En", "w_ok", "", m1, true, {{"w_ok", 55, 55, 0.55}}},
        ButtonCase{"r9EnBattleStore", "w_ok", "", m2, true, {{"w_ok", 55, 55, 0.48}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- label presets ----

TEST(LabelPresets, SizesColoursAndGlows) {
    // Preset 0 takes its size from the second argument, unlike preset 1 below.
    const auto p0 = widget_layout::label_preset(0, 17);
    EXPECT_TRUE(p0.styled);
    EXPECT_EQ(p0.size, 17);
    EXPECT_EQ(p0.colour, 0xFFFFFFu);
    EXPECT_FALSE(p0.centred);
    EXPECT_EQ(p0.glow_colour, 0x000000u);
    EXPECT_EQ(p0.glow_blur, 3);

    const auto p1 = widget_layout::label_preset(1, 20);
    EXPECT_EQ(p1.size, 30);  // the size argument is ignored
    EXPECT_EQ(p1.leading, 14);
    EXPECT_TRUE(p1.centred);
    EXPECT_EQ(p1.glow_colour, 0xFFFFFFu);
    EXPECT_EQ(p1.glow_blur, 4);

    EXPECT_EQ(widget_layout::label_preset(2, 5).leading, 12);
    // An unknown preset number gives an unstyled result rather than an error.
    EXPECT_FALSE(widget_layout::label_preset(7, 5).styled);
}

// ---- digit strips ----

std::vector<double> xs_of(const std::vector<glyph_layout::Glyph>& g) {
    std::vector<double> xs;
    for (const auto& x : g) xs.push_back(x.x);
    return xs;
}

TEST(DigitStrips, RightNumberEndsAtZero) {
    // The gap is negative, so digits overlap. With digits 34 wide, 10 takes 34 * 2 - 2 = 66,
    // starts at -66 and puts its second digit at -34, which makes the right edge land on 0.
    const int g = -2;
    EXPECT_EQ(xs_of(glyph_layout::right_number(10, "white", g)),
              (std::vector<double>{-(34 * 2 + g), -(34 * 2 + g) + 34 + g}));
    EXPECT_EQ(xs_of(glyph_layout::right_number(5, "white", g)), (std::vector<double>{-34}));
    const auto r = glyph_layout::right_number(307, "red", g);
    EXPECT_EQ(r[0].key, "number_red_3");
    EXPECT_EQ(r[2].key, "number_red_7");
    EXPECT_EQ(r[2].x + 34, 0);
    EXPECT_EQ(r[0].y, -20);
}

TEST(DigitStrips, CenterNumberWithMinus) {
    // Two digits with a gap of -10 take 58, so they start at -29 and step by 24.
    auto g = glyph_layout::center_number(12, "white", -10);
    EXPECT_EQ(xs_of(g), (std::vector<double>{-29, -29 + 24}));
    g = glyph_layout::center_number(-5, "blue", -10);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].key, "number_blue_5");
    EXPECT_EQ(g[0].x, -17);
    // The minus comes after the digits in the list although it is drawn to their left, 15 before
    // the unrounded left edge: -17 - 15 = -32.
    EXPECT_EQ(g[1].key, "number_blue_minus");
    EXPECT_EQ(g[1].x, -32);
    EXPECT_EQ(g[1].y, -22);
    // Odd widths are cut toward zero for the digits but not for the minus.
    g = glyph_layout::center_number(-10, "white", -9);  // W = 59
    EXPECT_EQ(g[0].x, -29);
    EXPECT_EQ(g[2].x, -29.5 - 15);
}

TEST(DigitStrips, BigNumberCutTowardZero) {
    // The values fit digits 43 wide set 23 apart: two take 66 and start at -33, while one would
    // start at -21.5 and is cut to -21. Rounding down would give -22.
    EXPECT_EQ(xs_of(glyph_layout::big_number(10, "green")), (std::vector<double>{-33, -10}));
    EXPECT_EQ(xs_of(glyph_layout::big_number(5, "green")), (std::vector<double>{-21}));
    EXPECT_EQ(glyph_layout::big_number(5, "green")[0].key, "number_big_green_5");
    EXPECT_EQ(glyph_layout::big_number(5, "green")[0].y, -27);
}

TEST(DigitStrips, SlashNumberAroundTheSlash) {
    const double slash_w = 20;
    // The third argument is how far each number's centre lies from the slash. The 3 starts at -50
    // - 17 = -67; the 10 is 34 + 29 = 63 wide, so it would start at 50 - 31.5 = 18.5 and is cut to
    // 18.
    auto g = glyph_layout::slash_number(3, 10, 50, slash_w);
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(g[0].x, -67);
    EXPECT_EQ(g[1].x, 18);
    EXPECT_EQ(g[2].x, 18 + 29);
    EXPECT_EQ(g[3].key, "number_slash");
    EXPECT_EQ(g[3].x, -slash_w / 2);
    g = glyph_layout::slash_number(1, 2, 25, 21);
    EXPECT_EQ(g[0].x, -17 - 25);
    EXPECT_EQ(g[1].x, -17 + 25);
    // The slash keeps its half pixel, unlike the digits.
    EXPECT_EQ(g[2].x, -10.5);
}

TEST(DigitStrips, NegativeValuesOfUnsignedStripsDrawZero) {
    EXPECT_EQ(glyph_layout::right_number(-4, "white", -2)[0].key, "number_white_0");
}

// ---- glyph lines ----

glyph_layout::WidthOf store_with(std::map<std::string, double> widths) {
    // The map is captured by value, so the lookup stays valid after the temporary passed in is
    // gone. An empty optional stands for a picture that does not exist.
    return [widths](const std::string& key) -> std::optional<double> {
        auto it = widths.find(key);
        if (it == widths.end()) return std::nullopt;
        return it->second;
    };
}

TEST(Mozi, UpperCaseGlyphsSpacesAndFallback) {
    const auto store = store_with({{"mozi_A", 20}, {"mozi_B", 18.6}, {"mozi_C", 20}, {"mozi__", 15},
                                   {"mozi_black__", 15}, {"mozi_1", 12}});
    double w = 0;
    auto g = glyph_layout::mozi_line("ab c", "", store, &w);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].key, "mozi_A");
    EXPECT_EQ(g[1].key, "mozi_B");
    EXPECT_EQ(g[1].x, 20 - 2);
    // The pen holds an integer: 18 + 18.6 - 2 = 34.6 drops to 34, then the 6-px space.
    EXPECT_EQ(g[2].x, 34 + 6);
    EXPECT_EQ(g[2].key, "mozi_C");
    EXPECT_EQ(g[0].y, 1);

    // The literal is split because a hex escape would swallow the digit after it. The character
    // between the digits draws nothing and moves the pen by 12, twice the plain space, so the
    // second digit sits at 22.
    g = glyph_layout::mozi_line("1\xE3\x80\x80" "1", "", store);
    EXPECT_EQ(g[1].x, 12 - 2 + 12);

    g = glyph_layout::mozi_line("\xE5\x90\x8D", "", store);  // no glyph
    ASSERT_EQ(g.size(), 1u);
    // Three bytes give one fallback glyph, so the text is read by character and not by byte.
    EXPECT_EQ(g[0].key, "mozi__");
    g = glyph_layout::mozi_line("z", "black_", store);
    // The fallback is looked up in the same style as the missing letter, not in the plain one.
    EXPECT_EQ(g[0].key, "mozi_black__");
    EXPECT_TRUE(glyph_layout::mozi_line("z", "none_", store).empty());  // no fallback either
}

TEST(Pixels, SpacesAndAdvance) {
    const auto store = store_with({{"pixel_n", 10}, {"pixel_o", 11}});
    const auto g = glyph_layout::pixel_line("no n", store);
    ASSERT_EQ(g.size(), 3u);
    // Each glyph advances by its width plus 4 and a space by 10: n at 0, o at 14, then 14 + 11 + 4
    // + 10 = 39 for the last n.
    EXPECT_EQ(g[1].x, 10 + 4);
    EXPECT_EQ(g[2].x, 10 + 4 + 11 + 4 + 10);
    EXPECT_EQ(g[2].key, "pixel_n");  // no case change
}

}  // namespace
