// Pieces of the asset generator: the table reader, the manifest, the packer, line breaking and
// the shout letters.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include "tools/art/Manifest.h"
#include "tools/atlas/Atlas_packer.h"
#include "tools/atlas/Make_atlas.h"
#include "tools/atlas/Table_text.h"
#include "tools/atlas/Text_renderer.h"

namespace kolvex::atlas {
namespace {

TEST(Table_text, RowsComeBackAsTextsWithListsJoined) {
    // A card line: three header lines, then a labelled row; the skill list column is an integer list.
    const std::string card = "\xEF\xBB\xBFh1\r\nh2\r\nh3\r\n"
                             "0,竜,red,monster,3,Dragon,0,1.0.8,2,3,0,7,4,5,0,0,1,0,0,0,0,0,0,x\r\n"
                             ",,,\r\n";
    const auto rows = read_table_text("card_data", card);
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ("竜", rows[0][0]);
    EXPECT_EQ("1.0.8", rows[0][6]);
    EXPECT_EQ("7", rows[0][10]);
    EXPECT_EQ("x", rows[0].back());  // the line's carriage return is gone
    EXPECT_TRUE(read_table_text("no_such_table", card).empty());
}

TEST(Table_text, ShownTextTurnsUnderscoresAndAtSigns) {
    EXPECT_EQ("一行目\n二行目, 三", shown_text("一行目_二行目@ 三"));
}

TEST(Manifest, ExpandsGroupsAndSubstitutesTheirValues) {
    const auto m = art::parse_manifest("ui  fa_{0..1}_{a,b} 10 20 face $1 $2  # comment\n");
    ASSERT_TRUE(m.errors.empty());
    ASSERT_EQ(4u, m.entries.size());
    EXPECT_EQ("fa_1_a", m.entries[2].name);
    EXPECT_EQ((std::vector<std::string>{"1", "a"}), m.entries[2].args);
    EXPECT_EQ((std::vector<std::string>{"tex_1", "tex_2"}), m.entries[2].atlases);
}

TEST(Manifest, ReportsBadLinesAndKeepsTheGoodOnes) {
    const auto m = art::parse_manifest("tex_2 ok 10 10 rect ffffff\nnowhere x 1 1 rect\ntex_2 big 0 5 rect\nshort\n");
    EXPECT_EQ(1u, m.entries.size());
    EXPECT_EQ(3u, m.errors.size());
}

TEST(Packer, PlacesEveryPictureWithoutOverlapAndSplitsPagesAtTheLimit) {
    std::vector<Packed_region> in;
    for (int i = 0; i < 60; ++i) in.push_back({"p" + std::to_string(i), 0, 0, 0, 30 + i % 7, 40 + i % 5});
    const auto r = pack(in, 128);  // a small page limit forces several pages
    ASSERT_EQ(in.size(), r.regions.size());
    EXPECT_GT(r.page_sizes.size(), 1u);
    for (size_t i = 0; i < r.regions.size(); ++i) {
        const auto& a = r.regions[i];
        const auto [pw, ph] = r.page_sizes.at(static_cast<size_t>(a.page));
        EXPECT_LE(a.x + a.width, pw);
        EXPECT_LE(a.y + a.height, ph);
        EXPECT_LE(ph, 128);
        for (size_t j = i + 1; j < r.regions.size(); ++j) {
            const auto& b = r.regions[j];
            const bool overlap = a.page == b.page && a.x < b.x + b.width && b.x < a.x + a.width &&
                                 a.y < b.y + b.height && b.y < a.y + a.height;
            EXPECT_FALSE(overlap) << a.name << " " << b.name;
        }
    }
    // The same pictures in another order give the same places.
    std::vector<Packed_region> reversed(in.rbegin(), in.rend());
    const auto r2 = pack(reversed, 128);
    for (size_t i = 0; i < r.regions.size(); ++i) {
        EXPECT_EQ(r.regions[i].name, r2.regions[i].name);
        EXPECT_EQ(r.regions[i].x, r2.regions[i].x);
        EXPECT_EQ(r.regions[i].y, r2.regions[i].y);
    }
}

TEST(Packer, PinnedNamesShareTheFirstPage) {
    std::vector<Packed_region> in;
    for (int i = 0; i < 40; ++i) in.push_back({"z" + std::to_string(i), 0, 0, 0, 60, 60});
    for (int i = 0; i < 4; ++i) in.push_back({"monster_" + std::to_string(i), 0, 0, 0, 30, 30});
    const auto r = pack(in, 128, {"monster_"});
    ASSERT_GT(r.page_sizes.size(), 1u);
    for (const auto& reg : r.regions) {
        if (reg.name.rfind("monster_", 0) == 0) {
            EXPECT_EQ(0, reg.page) << reg.name;
        }
    }
}

TEST(Packer, PageNamesAndXmlEscapes) {
    EXPECT_EQ("tex_2", page_name("tex_2", 0));
    EXPECT_EQ("tex_2.page1", page_name("tex_2", 1));
    EXPECT_EQ("mozi_&amp;&lt;&quot;", xml_escape("mozi_&<\""));
}

TEST(Shout_letters, ANewCharacterAddsOneLetterAndASeenOneNone) {
    const auto base = Make_atlas::shout_characters({});
    const auto one = Make_atlas::shout_characters({"竜"});
    const auto seen = Make_atlas::shout_characters({"竜", "竜ジ"});  // ジ is in the fixed shouts
    EXPECT_EQ(base.size() + 1, one.size());
    EXPECT_EQ(one.size(), seen.size());
    EXPECT_EQ("ジ", base.front());
}

class Text_rendering : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(0, TTF_Init()); }
    static void TearDownTestSuite() { TTF_Quit(); }
};

TEST_F(Text_rendering, WrapNeverStartsALineWithAClosingMark) {
    Text_renderer r(default_font_map());
    const Text_style s{"logo", 12, {0, 0, 0, 1}, {}, false};
    // Twelve characters fit in 153 px at 12 px; the thirteenth here is "、".
    const auto lines = r.wrap(s, "あいうえおかきくけこさし、すせそ", 153);
    ASSERT_GE(lines.size(), 2u);
    for (const auto& l : lines) {
        EXPECT_LE(r.advance(s, l), 153) << l;
        EXPECT_NE(0u, l.rfind("、", 0)) << l;
    }
    std::string joined;
    for (const auto& l : lines) joined += l;
    EXPECT_EQ("あいうえおかきくけこさし、すせそ", joined);
}

TEST_F(Text_rendering, WrapKeepsHalfWidthRunsTogether) {
    Text_renderer r(default_font_map());
    const Text_style s{"logo", 12, {0, 0, 0, 1}, {}, false};
    const auto lines = r.wrap(s, "攻撃時、このターンの間+3/+0", 153);
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("+3/+0", lines[1]);
}

TEST_F(Text_rendering, EffectBlockIs153WideAnd12PxALinePlus3) {
    Text_renderer r(default_font_map());
    Make_atlas make(r, false);
    const auto c = make.card_effect({"速攻、挑発", "", "登場時：", "カードを1枚引く"});
    EXPECT_EQ(153, c.width());
    EXPECT_EQ(12 * 4 + 3, c.height());
}

// The lowest row holding text ink, -1 none.
int last_ink_row(const art::Canvas& c) {
    for (int y = c.height() - 1; y >= 0; --y)
        for (int x = 0; x < c.width(); ++x)
            if (c.at(x, y)[3] > 0.5f) return y;
    return -1;
}

TEST_F(Text_rendering, EffectTextsTallerThanThePlateAreSetSmallerToFitIt) {
    Text_renderer r(default_font_map());
    Make_atlas make(r, false);
    const int box = Make_atlas::card_effect_box(false);
    ASSERT_EQ(12 * 8 + 3, box);
    // Eight lines are what the plate holds: 12 px at a 12 px pitch, as every shorter text.
    const std::vector<std::string> eight(8, "一二三四五");
    EXPECT_EQ(box, make.card_effect(eight).height());
    // A ninth line (here a line of 13 characters that wraps at 12 px) no longer fits at 12 px.
    std::vector<std::string> wraps(7, "一二三四五");
    wraps.push_back("あいうえおかきくけこさしす");
    const auto w = make.card_effect(wraps);
    EXPECT_LE(w.height(), box);
    EXPECT_GT(last_ink_row(w), box - 12);  // the last line is drawn, at the foot of the plate
    // Thirteen lines: much smaller, and still inside.
    const std::vector<std::string> thirteen(13, "一二三四五六七八九十");
    const auto t = make.card_effect(thirteen);
    EXPECT_LE(t.height(), box);
    EXPECT_GT(last_ink_row(t), box / 2);
    // The English picture is drawn 1.1 times larger, so its box is smaller.
    Make_atlas english(r, true);
    EXPECT_LE(1.1 * english.card_effect(eight).height(), box);
    EXPECT_EQ(12 * 7 + 3, english.card_effect(std::vector<std::string>(7, "Haste")).height());
}

TEST_F(Text_rendering, PromptIsTheTabledSizeAndHasInk) {
    Text_renderer r(default_font_map());
    Make_atlas make(r, false);
    const auto c = make.prompt("再接続中");
    EXPECT_EQ(146, c.width());
    EXPECT_EQ(40, c.height());
    // White text: the middle row crosses opaque white pixels.
    int white = 0;
    for (int x = 0; x < c.width(); ++x) {
        const float* p = c.at(x, 20);
        if (p[3] > 0.9f && p[0] > 0.9f) ++white;
    }
    EXPECT_GT(white, 10);
}

}  // namespace
}  // namespace kolvex::atlas
