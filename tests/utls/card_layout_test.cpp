/*
 * Feeds plain numbers and small tables to the layout functions and checks their answers: the face
 * a skew shows, the tint of a frame, the related cards beside a large card, the parsed state
 * override and the layers of a card face. The FaceLayers fixture stands in for loaded pictures
 * with a map of sizes, which face_layers asks through the size_of callback. Its tests build a
 * card, turn it into a list of layers and look those up by key, or by place where the order
 * matters. The expected positions are written as sums so that a failure shows which term moved.
 */
#include <gtest/gtest.h>

#include <map>
#include <numbers>

#include "utls/card_layout.h"

using namespace kolvex;
using namespace kolvex::card_layout;

namespace {

constexpr double pi = std::numbers::pi;

TEST(FlipRule, FaceByVerticalSkew) {
    struct Case {
        double skew;
        std::optional<Face> face;
    };
    // Exactly a quarter turn either way gives no face, so a caller has to keep the one it is
    // showing. The cases 1e-6 to each side pin the limit down: a skew beyond a quarter turn is the
    // back, a smaller one the front.
    const std::vector<Case> cases = {
        {pi, Face::back},          {-pi, Face::back},          {pi / 2 + 1e-6, Face::back},
        {-pi / 2 - 1e-6, Face::back}, {pi / 2 - 1e-6, Face::front}, {0, Face::front},
        {-pi / 2 + 1e-6, Face::front}, {pi / 2, std::nullopt},   {-pi / 2, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(face_at_skew(c.skew), c.face) << c.skew;
}

TEST(FrameTint, TableAndUnknownColour) {
    // A colour without an entry, such as pink, gives tint 0 instead of an error.
    const std::map<std::string, std::uint32_t> table = {{"red", 0xF06050},  {"yellow", 0xF0B030},
                                                        {"blue", 0x5050C0}, {"green", 0x30B030},
                                                        {"purple", 0xB020B0}, {"grey", 0xA0A0A0},
                                                        {"pink", 0x000000}, {"", 0x000000}};
    for (const auto& [colour, tint] : table) EXPECT_EQ(frame_tint(colour), tint) << colour;
}

// ---- related cards ----

Value cards_fixture() {
    // id: [name, colour, type, cost]
    Value t = Value::array();
    // The place in this list is the card id. Ids 3 and 4 are the spells, id 2 is the monster that
    // costs 3, and id 5 is free.
    const std::vector<std::pair<const char*, int>> rows = {
        {"monster", 1}, {"monster", 2}, {"monster", 3}, {"spell", 1}, {"spell", 4}, {"monster", 0}, {"monster", 2}};
    for (const auto& [type, cost] : rows) t.push_back(Value::array({"n", "red", type, cost}));
    return t;
}

TEST(RelatedCards, FirstSkillDecidesAndChoosesFromTheNewest) {
    const Value cards = cards_fixture();
    const std::vector<int> destroyed = {0, 1, 2, 1, 5, 6};
    const std::vector<int> used = {3, 0, 4, 1};

    // 425 is first in the list and decides alone: it takes the last id in destroyed, 6, and the
    // other two skills add nothing.
    auto r = related_cards({425, 213, 135}, destroyed, used, cards);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].card_id, 6);

    r = related_cards({135, 213}, destroyed, used, cards);  // 213 before 135 whatever the list order
    ASSERT_EQ(r.size(), 1u);
    // 213 walks used from its end: 1 is a monster and is passed over, then 4 is a spell and is
    // taken.
    EXPECT_EQ(r[0].card_id, 4);
    EXPECT_EQ(r[0].x, 142);
    EXPECT_EQ(r[0].y, -66);

    // 135: newest first, cost 2 or less, each id once, at most three.
    r = related_cards({135}, destroyed, used, cards);
    // From the end of destroyed, 6 costs 2, 5 costs 0 and 1 costs 2. Then 2 costs 3 and is
    // refused, the second 1 is a repeat, and 0 would qualify but the three places are full.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].card_id, 6);
    EXPECT_EQ(r[1].card_id, 5);
    EXPECT_EQ(r[2].card_id, 1);
    // Neighbours stand 71 apart, so the third card is at 142 + 142 = 284.
    EXPECT_EQ(r[2].x, 142 + 71 * 2);
}

TEST(RelatedCards, NothingToShow) {
    const Value cards = cards_fixture();
    // Each skill looks in one list only. 425 ignores the used spell 3, 213 finds only monsters in
    // used, and 135 finds only the monster that costs 3.
    EXPECT_TRUE(related_cards({425}, {}, {3}, cards).empty());
    EXPECT_TRUE(related_cards({213}, {1}, {0, 1}, cards).empty());
    EXPECT_TRUE(related_cards({135}, {2, 2}, {}, cards).empty());
    EXPECT_TRUE(related_cards({1, 2}, {1}, {3}, cards).empty());
    EXPECT_TRUE(related_cards({213}, {}, {99, -1}, cards).empty());  // unknown ids are skipped
}

// ---- state override ----

TEST(StateOverride, PartsMayBeAbsentOrMalformed) {
    // The parts go by position: cost, skills, doll, attack, health. A cost or a stat is a pair of
    // value and colour.
    auto o = parse_override(Value::parse(R"([[2, "green"], [1, 8], true, [5, "blue"], [1, "red"]])"));
    ASSERT_TRUE(o);
    EXPECT_EQ(o->cost->value, 2);
    EXPECT_EQ(o->cost->colour, "green");
    EXPECT_EQ(o->skills, (std::vector<int>{1, 8}));
    EXPECT_TRUE(o->doll);
    EXPECT_EQ(o->health->colour, "red");

    o = parse_override(Value::parse(R"([[2, "white"], [], false])"));
    ASSERT_TRUE(o);
    // An empty skill list still counts as given: it means a card with no skills, which differs
    // from an override that says nothing about them.
    EXPECT_TRUE(o->has_skills);
    EXPECT_FALSE(o->attack);
    EXPECT_FALSE(o->health);

    EXPECT_FALSE(parse_override(Value()));
    EXPECT_FALSE(parse_override(Value("x")));
    // A part of the wrong shape is dropped by itself and the override survives. Only a value that
    // is no list at all gives no override.
    o = parse_override(Value::parse(R"(["x", 3, 1, [1]])"));
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->cost);
    EXPECT_FALSE(o->has_skills);
}

// ---- face layers ----

class FaceLayers : public ::testing::Test {
protected:
    std::map<std::string, Size> sizes = {{"card_effect_7", {150, 40}}, {"card_name_7", {100, 30}}};
    // The callback reads sizes when it is called, so a test may change or erase an entry first and
    // the next layers() call sees it.
    SizeOf size_of = [this](const std::string& k) -> std::optional<Size> {
        auto it = sizes.find(k);
        if (it == sizes.end()) return std::nullopt;
        return it->second;
    };
    FaceCard card(const std::string& type) {
        FaceCard c;
        c.id = 7;
        c.colour = "blue";
        c.type = type;
        c.cost = 3;
        c.attack = 4;
        c.health = 12;
        c.art = 9;
        return c;
    }
    // In these tests make_type 0 is a compact card, 1 a hand card and 2 a large one. The override
    // is passed as a pointer and must live through the call.
    std::vector<Layer> layers(const FaceCard& c, int make_type, const Override* st = nullptr, bool en = false) {
        return face_layers(c, FaceOptions{make_type, en, st}, size_of);
    }
    // Searching backwards from position 0 can match only at the start of the key, so this is a
    // prefix test.
    static int count(const std::vector<Layer>& ls, const std::string& prefix) {
        int n = 0;
        for (const auto& l : ls)
            if (l.key.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    // The pointer leads into the list given, so it is good only while that list lives. Tests that
    // pass a temporary use the result within the same expression.
    static const Layer* find(const std::vector<Layer>& ls, const std::string& key) {
        for (const auto& l : ls)
            if (l.key == key) return &l;
        return nullptr;
    }
};

TEST_F(FaceLayers, CompactMonsterPrintsEverything) {
    const auto ls = layers(card("monster"), 0);
    EXPECT_EQ(ls[0].key, "card_white");
    EXPECT_EQ(ls[0].tint, 0x5050C0u);
    EXPECT_EQ(ls[1].key, "card_main");
    EXPECT_EQ(ls[2].key, "monster_card_9");
    EXPECT_EQ(ls[2].scale, 1.5);
    EXPECT_TRUE(find(ls, "back_attack"));
    EXPECT_TRUE(find(ls, "back_mana_cost"));
    // Attack 4 (one digit), health 12 (two), cost 3: four big digits.
    EXPECT_EQ(count(ls, "number_big_white_"), 1 + 2 + 1);
    const Layer* effect = find(ls, "card_effect_7");
    ASSERT_TRUE(effect);
    // The text is centred on 198: a picture 40 high starts at 178.
    EXPECT_EQ(effect->y, 198 - 40 / 2);
    EXPECT_EQ(ls.back().key, "card_name_7");
    EXPECT_EQ(ls.back().scale, 0.65);
}

TEST_F(FaceLayers, HandCardLeavesDigitsToLiveStrips) {
    const auto ls = layers(card("monster"), 1);
    EXPECT_EQ(count(ls, "number_big_"), 0);
    EXPECT_TRUE(find(ls, "back_health"));
}

TEST_F(FaceLayers, SpellHasCostButNoAttackOrHealth) {
    const auto ls = layers(card("spell"), 0);
    EXPECT_TRUE(find(ls, "spell_9"));
    EXPECT_FALSE(find(ls, "back_attack"));
    // The helper's card also carries attack 4 and health 12, so a single digit proves that a spell
    // leaves both out.
    EXPECT_EQ(count(ls, "number_big_"), 1);
}

TEST_F(FaceLayers, NoCostBadgeForSkillCardsAndTheThreeSpecialIds) {
    for (int id : {297, 298, 299}) {
        FaceCard c = card("spell");
        c.id = id;
        EXPECT_FALSE(find(layers(c, 0), "back_mana_cost")) << id;
    }
    FaceCard c = card("spell");
    // 296 is the neighbour just below the special ids and keeps its badge.
    c.id = 296;
    EXPECT_TRUE(find(layers(c, 0), "back_mana_cost"));
    const auto skill = layers(card("skill"), 0);
    EXPECT_FALSE(find(skill, "back_mana_cost"));
    EXPECT_FALSE(find(skill, "back_attack"));
    EXPECT_TRUE(find(skill, "monster_card_9"));
    EXPECT_FALSE(find(skill, "card_effect_7"));  // a skill card composes its own text
}

TEST_F(FaceLayers, SoulMarksAndRarity) {
    FaceCard c = card("monster");
    c.soul = 3;
    c.rarity = 2;
    auto ls = layers(c, 0);
    std::vector<double> ys;
    for (const auto& l : ls)
        if (l.key == "soul") ys.push_back(l.y);
    // Marks start at 32 and follow 24 apart, so soul 3 gives 32, 56 and 80.
    EXPECT_EQ(ys, (std::vector<double>{32, 32 + 24, 32 + 48}));
    EXPECT_TRUE(find(ls, "rare_2"));
    for (int r : {0, -1, -2}) {
        c.rarity = r;
        EXPECT_EQ(count(layers(c, 0), "rare_"), 0) << r;
    }
}

TEST_F(FaceLayers, LargeCardUsesTheOverride) {
    auto o = parse_override(Value::parse(R"([[1, "green"], [1], true, [6, "green"], [2, "red"]])"));
    const auto ls = layers(card("monster"), 2, &*o);
    EXPECT_EQ(ls[0].kind, LayerKind::separate);
    EXPECT_EQ(ls[1].kind, LayerKind::separate);
    EXPECT_EQ(find(ls, "monster_card_9")->kind, LayerKind::art_mesh);
    EXPECT_TRUE(find(ls, "doll_card"));
    EXPECT_TRUE(find(ls, "number_big_green_6"));
    EXPECT_TRUE(find(ls, "number_big_red_2"));
    EXPECT_TRUE(find(ls, "number_big_green_1"));
    // Cost, attack and health each take their override's colour, so no white digit is left.
    EXPECT_EQ(count(ls, "number_big_white_"), 0);
    EXPECT_FALSE(find(ls, "card_effect_7"));  // composed text instead
    // The attack strip stands at (32, 128): its one glyph starts half a glyph left of it.
    const Layer* a = find(ls, "number_big_green_6");
    EXPECT_EQ(a->x, 32 - 21);
    EXPECT_EQ(a->y, 128 - 27);
}

TEST_F(FaceLayers, OverrideWithoutStatsShowsPrintedValuesInWhite) {
    auto o = parse_override(Value::parse(R"([[5, "blue"], [], false])"));
    const auto ls = layers(card("monster"), 2, &*o);
    EXPECT_TRUE(find(ls, "number_big_blue_5"));
    // The attack of 4 comes from the card, since this override ends after its third part.
    EXPECT_TRUE(find(ls, "number_big_white_4"));
    EXPECT_FALSE(find(ls, "doll_card"));
}

TEST_F(FaceLayers, LongValuesCopyTheirFirstTwoDigits) {
    FaceCard c = card("monster");
    c.health = 123;
    // The cost must not be the helper's 3, or its digit would hide whether the third digit of 123
    // was left out.
    c.cost = 5;
    const auto ls = layers(c, 0);
    EXPECT_TRUE(find(ls, "number_big_white_1"));
    EXPECT_TRUE(find(ls, "number_big_white_2"));
    EXPECT_FALSE(find(ls, "number_big_white_3"));
}

TEST_F(FaceLayers, EnglishNameNeverPasses135Pixels) {
    struct Case {
        double width;
        double k;
    };
    // At the usual scale of 0.7 a name 192 wide takes 134.4 pixels and fits. At 300 wide, 13500 /
    // 210 is cut down to 64, which gives a scale of 0.448 and again 134.4. Rounding up instead
    // could pass 135.
    for (const Case& c : {Case{100, 100}, Case{192, 100}, Case{300, std::floor(13500 / (0.7 * 300))}}) {
        sizes["card_name_7"] = {c.width, 30};
        const Layer name = layers(card("monster"), 0, nullptr, true).back();
        EXPECT_DOUBLE_EQ(name.scale, 0.007 * c.k) << c.width;
        EXPECT_DOUBLE_EQ(name.y, 7 + 200 / c.k) << c.width;
        EXPECT_LE(name.scale * c.width, 135.0 + 1e-9);
    }
    const auto english = layers(card("monster"), 0, nullptr, true);
    const Layer* effect = find(english, "card_effect_7");
    EXPECT_EQ(effect->scale, 1.1);
    EXPECT_DOUBLE_EQ(effect->y, 203 - 1.1 * 40 / 2);
}

TEST_F(FaceLayers, MissingEffectPictureShowsNoText) {
    // With no size known the text cannot be centred, and its layer is left out.
    sizes.erase("card_effect_7");
    EXPECT_EQ(count(layers(card("monster"), 0), "card_effect_"), 0);
}

}  // namespace

namespace {

TEST(Rainbow, FortyOneFramesFromPaleRedToPaleYellowGreen) {
    const auto frames = kolvex::card_layout::rainbow_frames();
    ASSERT_EQ(frames.size(), 41u);  // counters 20, 40, ..., 820
    EXPECT_EQ(frames.front(), (255u << 16) | (134u << 8) | 129u);
    EXPECT_EQ(frames.back(), (180u << 16) | (255u << 8) | 129u);
    // Frame i belongs to counter 20 * (i + 1), so index 39 is counter 800.
    EXPECT_EQ(frames[39], kolvex::card_layout::rainbow_colour(800));
    EXPECT_EQ(frames[39], (184u << 16) | (255u << 8) | 129u);
}

}  // namespace
