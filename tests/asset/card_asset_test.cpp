// Every card of the card table has its name picture, its effect picture when its skills compose a
// text, its art (with the art crop inside the picture; creatures in files of their own) and the
// shout letters of its name.
#include <gtest/gtest.h>

#include "built_assets.h"
#include "tools/art/Art_painter.h"
#include "tools/atlas/Card_effect_text.h"
#include "tools/atlas/Make_atlas.h"
#include "tools/atlas/Table_text.h"

namespace kolvex::test {
namespace {

int to_int(const std::string& s) {
    try {
        return std::stoi(s);
    } catch (const std::exception&) {
        return 0;
    }
}

class Card_assets : public ::testing::Test {
protected:
    void SetUp() override {
        bool real = false;
        const std::string text = table_text("card_data", &real);
        if (!real) GTEST_SKIP() << "the card table is not in data/ yet";
        cards = atlas::read_table_text("card_data", text);
        skills = atlas::parse_table("skill_data", table_text("skill_data"));
        tex2 = load_built_atlas("tex_2");
        ASSERT_TRUE(tex2.loaded);
    }
    std::vector<atlas::Text_row> cards;
    Value skills;
    Built_atlas tex2;
};

TEST_F(Card_assets, EveryCardHasItsNameAndEffectPictures) {
    ASSERT_FALSE(cards.empty());
    for (size_t id = 0; id < cards.size(); ++id) {
        const std::string n = std::to_string(id);
        EXPECT_TRUE(tex2.has("card_name_" + n)) << "card " << id;
        const auto effect = atlas::compose_card_effect(atlas::int_list(cards[id].size() > 6 ? cards[id][6] : ""), skills);
        // A card whose skills compose no text has no picture; the card view then shows none.
        EXPECT_EQ(effect.line_count > 0, tex2.has("card_effect_" + n)) << "card " << id;
        if (effect.line_count > 0) {
            EXPECT_EQ(153, tex2.regions.at("card_effect_" + n).width) << "card " << id;
            // 12 px lines, unless the text needs more than the card's text plate: then it is set
            // smaller to fit inside it.
            const int height = tex2.regions.at("card_effect_" + n).height;
            const int box = atlas::Make_atlas::card_effect_box(false);
            EXPECT_LE(height, box) << "card " << id;
            if (12 * (effect.line_count - 1) + 3 <= box) {
                EXPECT_GE(height, 12 * (effect.line_count - 1) + 3) << "card " << id;
            }
        }
    }
}

TEST_F(Card_assets, EnglishEffectPicturesFitThePlateAtTheirLargerScale) {
    const Built_atlas en = load_built_atlas("en/tex_2");
    if (!en.loaded) GTEST_SKIP() << "no English atlases built";
    int checked = 0;
    for (const auto& [name, r] : en.regions) {
        if (name.rfind("card_effect_", 0) != 0) continue;
        ++checked;
        EXPECT_LE(r.height, atlas::Make_atlas::card_effect_box(true)) << name;
    }
    EXPECT_GT(checked, 0);
}

TEST_F(Card_assets, EveryCardHasArtAndItsCropFitsInside) {
    for (size_t id = 0; id < cards.size(); ++id) {
        const auto& row = cards[id];
        ASSERT_GT(row.size(), 12u) << "card " << id;
        const std::string pic = std::to_string(to_int(row[10]));
        if (row[2] == "spell") {
            EXPECT_TRUE(tex2.has("spell_" + pic)) << "card " << id;
            continue;
        }
        // A creature is a file of its own, painted at the painter's density: the card-art region is
        // the 80 x 74 rectangle (layout units) at the crop offsets, inside the picture.
        const auto [w, h] = png_size(asset_dir() + "/card_art/monster_" + pic + ".png");
        ASSERT_GT(w, 0) << "card " << id << " has no picture card_art/monster_" << pic << ".png";
        EXPECT_EQ(w, art::Art_painter::creature_pixel_width) << "card " << id;
        EXPECT_EQ(h, art::Art_painter::creature_pixel_height) << "card " << id;
        const double d = art::Art_painter::creature_density;
        const int ox = to_int(row[11]), oy = to_int(row[12]);
        EXPECT_TRUE(ox >= 0 && oy >= 0 && (ox + 80) * d <= w && (oy + 74) * d <= h)
            << "card " << id << " crop " << ox << "," << oy << " in " << w << "x" << h;
        EXPECT_FALSE(tex2.has("monster_" + pic)) << "card " << id << ": a creature picture left in tex_2";
    }
}

TEST_F(Card_assets, ShoutLettersCoverEveryCardNameAndTheFixedShouts) {
    std::vector<std::string> names;
    for (const auto& row : cards) names.push_back(row[0]);
    for (const auto& ch : atlas::Make_atlas::shout_characters(names))
        EXPECT_TRUE(tex2.has("voice_" + ch)) << ch;
}

}  // namespace
}  // namespace kolvex::test
