/*
 * Drives the number, label, button, tab and window widgets with generated pictures of known size,
 * so the expected positions, pivots and entry counts are plain arithmetic. The fixtures build on
 * ToolkitFixture: its SetUp creates the stores and installs the lookups, the derived SetUp adds
 * the pictures, and then a test constructs its widgets. Tweens sit on a hand-stepped clock, so a
 * fade or pop moves on when run() is called and values can be read in between. The registry and
 * colour-comparison tests need neither stores nor clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "toolkit_fixture.h"
#include "utls/Big_number.h"
#include "utls/Center_number.h"
#include "utls/Menu_button.h"
#include "utls/Mozi.h"
#include "utls/New_Sprite.h"
#include "utls/New_button.h"
#include "utls/New_label.h"
#include "utls/New_window.h"
#include "utls/Pixels.h"
#include "utls/Right_number.h"
#include "utls/Slash_number.h"
#include "utls/digit_strip.h"

using namespace kolvex;
using kolvex::testing::ToolkitFixture;

namespace {

// Names the object and hands the same pointer back, so a test can create, name and keep a child in
// one expression.
template <class T>
std::shared_ptr<T> named(const std::string& n, std::shared_ptr<T> p) {
    p->name = n;
    return p;
}

// Lookups go by the name field at the time of the call, and the lists are filled directly, without
// add_child.
TEST(Registries, FirstRegisteredWinsAndMissingIsNull) {
    New_Sprite s;
    auto a = named("menu", std::make_shared<New_Sprite>());
    auto b = named("menu", std::make_shared<New_Sprite>());
    s.sprite_A = {a, b};
    EXPECT_EQ(s.s_sprite("menu"), a);
    EXPECT_EQ(s.s_sprite("Menu"), nullptr);  // exact, case-sensitive
    EXPECT_EQ(s.s_sprite("back"), nullptr);

    auto i1 = named("status_3", std::make_shared<platform::Image>());
    auto i2 = named("status_3", std::make_shared<platform::Image>());
    s.image_A = {i1, i2};
    EXPECT_EQ(s.s_image("status_3"), i1);
    // Registering does not show: the container never adds or pushes by itself.
    EXPECT_EQ(s.num_children(), 0);

    auto q = named("cover", std::make_shared<platform::Quad>(10, 10));
    s.quad_A.push_back(q);
    EXPECT_EQ(s.s_quad("cover"), q);
    auto m = named("mesh", std::make_shared<platform::MeshBatch>());
    s.mesh_A.push_back(m);
    EXPECT_EQ(s.s_mesh("mesh"), m);
    // "mesh" is registered in mesh_A alone. The other lookups return null because a name found in
    // one list does not count for another kind.
    EXPECT_EQ(s.s_button("mesh"), nullptr);
    EXPECT_EQ(s.s_window("mesh"), nullptr);
    EXPECT_EQ(s.s_menu_button("mesh"), nullptr);
    EXPECT_EQ(s.s_right_number("mesh"), nullptr);
}

// Supplies the nine 50 by 50 window pieces, columns 0 to 2 by rows 0 to 2, that New_window is
// tiled from.
class Widgets : public ToolkitFixture {
protected:
    void SetUp() override {
        // The base must run first: picture() dereferences stores[store], which is a null pointer
        // until the base has made the stores.
        ToolkitFixture::SetUp();
        for (const char* c : {"0", "1", "2"})
            for (const char* r : {"0", "1", "2"}) picture("asset_manager_1", std::string("com_window_") + c + "_" + r, 50, 50);
    }
};

// The tile count comes from whole 50 px steps in both directions. 550 by 800 gives 11 columns and
// 16 rows, 60 by 60 gives one tile, and 49 by 100 gives none because zero columns fit, whatever
// the height.
TEST_F(Widgets, WindowTilesAndPivot) {
    struct Case {
        int w, h;
        int tiles;
    };
    for (const Case& c : {Case{550, 800, 11 * 16}, Case{49, 100, 0}, Case{60, 60, 1}}) {
        New_window win(c.w, c.h);
        EXPECT_EQ(win.panel()->num_entries(), c.tiles) << c.w << "x" << c.h;
        EXPECT_EQ(win.child_at(0), win.panel());
    }
    New_window win(550, 800);
    // 11 columns of 50 px stepped 49 apart: 10 * 49 + 50 wide, scaled 0.8.
    EXPECT_NEAR(win.pivot_x, (10 * 49 + 50) * 0.8 / 2, 1e-9);
    // 16 rows stepped 49 apart are 15 * 49 + 50 = 785 high, so the pivot is 785 * 0.8 / 2 = 314,
    // not the 320 that the nominal 800 would give.
    EXPECT_NEAR(win.pivot_y, (15 * 49 + 50) * 0.8 / 2, 1e-9);
}

// reset() drops the two added quads but leaves the panel as child 0, and it touches neither the
// position nor the pivot, so a window can be refilled in place.
TEST_F(Widgets, WindowResetKeepsOnlyThePanelAndThePlace) {
    New_window win(200, 100);
    win.set_position(240, 400);
    const double px = win.pivot_x;
    win.add_child(std::make_shared<platform::Quad>(5, 5));
    win.add_child(std::make_shared<platform::Quad>(5, 5));
    win.reset();
    ASSERT_EQ(win.num_children(), 1);
    EXPECT_EQ(win.child_at(0), win.panel());
    EXPECT_EQ(win.x, 240);
    EXPECT_EQ(win.pivot_x, px);
}

// The tab reads the record through the fixture's load-data hook at each add_mark(). A non-empty
// present list shows one mark; a news row whose sixth element is true, or 1, shows the other.
TEST_F(Widgets, OptionTabMarksFollowTheSaveRecord) {
    struct Case {
        const char* present;
        const char* news;
        bool present_shown, news_shown;
    };
    // The rows run in order on one tab, so they also test removal: the second shows both marks,
    // the third must take the present mark away again, and the last must hide the news mark on
    // malformed data.
    const std::vector<Case> cases = {
        {"[]", "[[0,0,0,0,0,false]]", false, false},
        {"[[1]]", "[[0,0,0,0,0,false],[0,0,0,0,0,true]]", true, true},
        {"[]", "[[0,0,0,0,0,1]]", false, true},
        {"null", "\"bad\"", false, false},
    };
    Menu_button tab("option");
    for (const Case& c : cases) {
        save["present"] = Value::parse(c.present);
        save["news"] = Value::parse(c.news);
        tab.add_mark();
        EXPECT_EQ(tab.contains(tab.present_on.get()), c.present_shown) << c.present;
        EXPECT_EQ(tab.contains(tab.news_on.get()), c.news_shown) << c.news;
    }
    // Taking the last present and calling add_mark again removes the mark.
    save["present"] = Value::parse("[[1]]");
    tab.add_mark();
    save["present"] = Value::array();
    tab.add_mark();
    EXPECT_FALSE(tab.contains(tab.present_on.get()));
}

// The fade lasts 0.2 seconds, so half of it leaves alpha at 0.5. change() sets the starting alpha
// at once, and the value then waits for the clock.
TEST_F(Widgets, TabHighlightFadesInAndOut) {
    Menu_button tab("battle");
    EXPECT_EQ(tab.highlight, nullptr);  // no highlight until the first change
    tab.change(false);  // never highlighted: still fades from 1 to 0
    ASSERT_TRUE(tab.highlight);
    EXPECT_EQ(tab.highlight->alpha, 1);
    run(0.1);
    EXPECT_NEAR(tab.highlight->alpha, 0.5, 1e-6);
    run(0.1);
    EXPECT_EQ(tab.highlight->alpha, 0);
    tab.change(true);
    EXPECT_EQ(tab.highlight->alpha, 0);
    run(0.2);
    EXPECT_EQ(tab.highlight->alpha, 1);
}

// The entries are the button picture plus two labels. Darkening has to reach the corner colours of
// entries already built, not just the tint, and it also switches touch off.
TEST_F(Widgets, ButtonLabelsDarkAndNormal) {
    picture("asset_manager_1", "button", 140, 130);
    for (const char* k : {"w_save", "w_clear", "w_ok"}) picture("asset_manager_1", k, 60, 20);
    New_button b("w_save", "asset_manager_1", "w_clear");
    EXPECT_EQ(b.num_entries(), 1 + 2);
    EXPECT_NEAR(b.pivot_x, 140 * 0.8 / 2, 1e-9);
    b.to_dark();
    EXPECT_FALSE(b.touchable);
    EXPECT_EQ(b.tint(), 0x999999u);
    EXPECT_EQ(b.entries()[0].corners[0].color, 0x999999u);
    b.change("w_ok");  // keeps the state
    EXPECT_FALSE(b.touchable);
    EXPECT_EQ(b.b_name, "w_ok");
    b.to_normal();
    EXPECT_TRUE(b.touchable);
    EXPECT_EQ(b.entries()[0].corners[0].color, 0xFFFFFFu);
}

// The last argument picks a preset: 1 turns the asked size 20 into 30, while 0 keeps 17 as given.
// Preset 0 is white and preset 2 black.
TEST_F(Widgets, LabelPresetSizes) {
    EXPECT_EQ(New_label("abc", "yasashisa", 20, 1).field()->font_size(), 30);
    EXPECT_EQ(New_label("abc", "yasashisa", 17, 0).field()->font_size(), 17);
    EXPECT_EQ(New_label("abc", "yasashisa", 17, 0).field()->color(), 0xFFFFFFu);
    EXPECT_EQ(New_label("abc", "yasashisa", 17, 2).field()->color(), 0x000000u);
}

// Fills both stores with small digits 34 px wide, big digits 43 px wide and a minus in four
// colours. The slash goes into asset_manager_1 alone, so a Slash_number has to be built on that
// store here.
class DigitStripWidgets : public ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        for (const char* store : {"asset_manager_1", "asset_manager_2"})
            for (const char* c : {"white", "green", "blue", "red"}) {
                for (int d = 0; d < 10; ++d) {
                    picture(store, std::string("number_") + c + "_" + std::to_string(d), 34, 40);
                    picture(store, std::string("number_big_") + c + "_" + std::to_string(d), 43, 54);
                }
                picture(store, std::string("number_") + c + "_minus", 20, 10);
            }
        picture("asset_manager_1", "number_slash", 20, 40);
    }
    static double first_x(const platform::MeshBatch& m) { return m.entries().at(0).corners[0].x; }
};

// A strip starts out white, which is why asking for white 3 again is no change. One pop queues two
// tweens, and 0.3 seconds are enough for both to finish.
TEST_F(DigitStripWidgets, UnchangedValuesCostNothingAndChangesPop) {
    Center_number n(3, "asset_manager_2");
    EXPECT_EQ(n.num_entries(), 1);
    n.set_number(3, "white", true);
    EXPECT_EQ(clock.num_tweens(), 0u);  // nothing changed: no redraw, no pop
    n.set_number(3, "green", true);
    EXPECT_EQ(n.tcolor, "green");
    EXPECT_EQ(clock.num_tweens(), 2u);
    run(0.3);
    EXPECT_NEAR(n.scale_x, 0.6, 1e-9);  // a popped strip rests at 0.6
    // number holds the magnitude, 7, and the sign appears as an extra entry. Comparing magnitudes
    // alone would miss the step from -7 to 7.
    n.set_number(-7, "green");
    EXPECT_EQ(n.num_entries(), 2);  // digit and minus
    EXPECT_EQ(n.number, 7);
    n.set_number(7, "green");
    EXPECT_EQ(n.num_entries(), 1);  // signed values differ: redrawn without the minus
}

// The strips' colour check: every letter counts, at every length (the 4-to-8-letter names are
// compared by their overlapping first and last four bytes).
struct Colour_pair {
    const char* name;
    const char* asked;
    const char* shown;
    bool same;
};

class StripColourCheck : public ::testing::TestWithParam<Colour_pair> {};

TEST_P(StripColourCheck, EveryLetterCounts) {
    const std::string shown = GetParam().shown;
    // The asked name sits inside a longer text, so a read past its end would see other letters.
    const std::string around = std::string(GetParam().asked) + "XXXXXXXX";
    const std::string_view asked(around.data(), std::char_traits<char>::length(GetParam().asked));
    EXPECT_EQ(digit_strip::same_text(asked, shown), GetParam().same);
}

// The rows probe the edges of the length classes. With eight letters the first and last four bytes
// meet without overlapping, so a difference in the fourth or the fifth letter is caught by one
// half alone. Nine letters lie beyond that scheme, and "whit" against "white" must fail on length.
INSTANTIATE_TEST_SUITE_P(
    Names, StripColourCheck,
    ::testing::Values(Colour_pair{"Empty", "", "", true}, Colour_pair{"EmptyAgainstOne", "", "r", false},
                      Colour_pair{"ThreeSame", "red", "red", true}, Colour_pair{"ThreeLast", "red", "ree", false},
                      Colour_pair{"FourSame", "blue", "blue", true}, Colour_pair{"FourFirst", "blue", "flue", false},
                      Colour_pair{"FiveSame", "white", "white", true},
                      Colour_pair{"FiveMiddle", "green", "grXen", false},
                      Colour_pair{"FiveLast", "green", "greeX", false},
                      Colour_pair{"SameLengthOther", "white", "green", false},
                      Colour_pair{"EightFourth", "abcdefgh", "abcXefgh", false},
                      Colour_pair{"EightFifth", "abcdefgh", "abcdXfgh", false},
                      Colour_pair{"EightSame", "abcdefgh", "abcdefgh", true},
                      Colour_pair{"NineFifth", "abcdefghi", "abcdXfghi", false},
                      Colour_pair{"NineSame", "abcdefghi", "abcdefghi", true},
                      Colour_pair{"Prefix", "whit", "white", false}),
    [](const ::testing::TestParamInfo<Colour_pair>& info) { return std::string(info.param.name); });

// The two glyphs of 10 start at -33 and -10, 23 px apart although the pictures are 43 wide.
// image_a is false past the last digit. The third constructor argument changes the size a pop
// settles at, from 1.0 to 0.7.
TEST_F(DigitStripWidgets, BigNumberGlyphsForTheCardFace) {
    Big_number b(10, "white");
    ASSERT_EQ(b.r_length(), 2);
    EXPECT_EQ(b.image_p(0), -33);
    EXPECT_EQ(b.image_p(1), -10);
    EXPECT_TRUE(b.image_a(1));
    EXPECT_FALSE(b.image_a(2));
    b.set_number(10, "blue", true);
    EXPECT_EQ(b.now_color, "blue");
    run(0.3);
    EXPECT_NEAR(b.scale_x, 1.0, 1e-9);
    Big_number gem(2, "white", true);
    gem.set_number(3, "red", true);
    run(0.3);
    EXPECT_NEAR(gem.scale_x, 0.7, 1e-9);
}

// Two 34 px digits start at -66, which is 2 px short of their full 68. "3/10" takes four entries:
// one digit, the slash and two digits.
TEST_F(DigitStripWidgets, RightAndSlashNumbers) {
    Right_number r(10, "asset_manager_1");
    EXPECT_FALSE(r.touchable);
    EXPECT_EQ(first_x(r), -66);
    r.set_number(5, "red");
    EXPECT_EQ(r.num_entries(), 1);
    EXPECT_EQ(r.n_color, "red");

    Slash_number s("asset_manager_1");
    EXPECT_EQ(s.num_entries(), 0);  // nothing before the first set_number
    s.set_number(3, 10);
    EXPECT_EQ(s.num_entries(), 4);
    EXPECT_EQ(first_x(s), -67);
}

// The text is one letter and one three-byte UTF-8 character, so two entries prove that characters
// are counted, not bytes. The letter finds mozi_A, 20 wide, and the other falls back to mozi__, 16
// wide; with a 2 px overlap the second starts at 18.
TEST_F(Widgets, MoziFallbackAndCentring) {
    picture("asset_manager_1", "mozi_A", 20, 24);
    picture("asset_manager_1", "mozi__", 16, 24);
    picture("asset_manager_2", "mozi_black__", 16, 24);
    Mozi plain("a\xE5\x90\x8D", 1, true);
    ASSERT_EQ(plain.num_entries(), 2);
    EXPECT_EQ(plain.entries()[1].corners[0].x, 20 - 2);
    // Centred: the pivot is half the drawn width (18 + 16) and height.
    EXPECT_NEAR(plain.pivot_x, (18 + 16) / 2.0, 1e-9);
    EXPECT_NEAR(plain.pivot_y, 24 / 2.0, 1e-9);
    const double pivot = plain.pivot_x;
    // "aa" would be 18 + 20 = 38 wide with a centre at 19, but reset() keeps the earlier pivot of
    // 17, so new text is not centred again.
    plain.reset("aa");
    EXPECT_EQ(plain.num_entries(), 2);
    EXPECT_EQ(plain.pivot_x, pivot);

    // The fallback keeps the prefix: "x" has no picture, and mozi_black__ exists in
    // asset_manager_2 alone, so the one entry proves both the prefix and the store choice.
    Mozi black("x", 2, false, "black_");
    EXPECT_EQ(black.num_entries(), 1);
    Mozi nothing("", 1);
    EXPECT_EQ(nothing.num_entries(), 0);
}

// stop() must put the letters back on the line at once, even in mid-hop, while the fade-out still
// takes clock time. The later run(3) outlasts a hop cycle, so a tween left behind would show as a
// moved letter. add() shows the text without any fade.
TEST_F(Widgets, PixelsStopInTheMiddleOfAHop) {
    picture("asset_manager_1", "pixel_n", 10, 10);
    picture("asset_manager_1", "pixel_o", 10, 10);
    Pixels p(false, "no no");
    EXPECT_EQ(p.alpha, 0);
    EXPECT_FALSE(p.touchable);
    EXPECT_EQ(p.scale_x, 0.5);
    p.start();
    run(0.2 + 0.3);  // faded in, the first letters hopping
    EXPECT_EQ(p.alpha, 1);
    EXPECT_LT(p.glyphs()[1]->y, 0);
    p.stop();
    for (const auto& g : p.glyphs()) EXPECT_EQ(g->y, 0);
    run(0.3);
    EXPECT_EQ(p.alpha, 0);
    run(3);
    for (const auto& g : p.glyphs()) EXPECT_EQ(g->y, 0);  // the 2-second cycle has ended
    p.add();
    EXPECT_EQ(p.alpha, 1);
}

}  // namespace
