/*
 * Checks two sets of rules that need no display: the cost, attack, health and colours of a card in
 * hand, and the effect text split over two pages. Small builders make a HandCard and a HandContext
 * with just the fields a case needs, and hand_card_values turns the pair into the values shown.
 * The text tests share a made-up skill table and pass lists of skill ids through
 * compose_effect_text. Tables of cases cover the single codes and skills, and plain tests cover
 * how they combine.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "utls/card_rules.h"

using kolvex::Value;
using namespace kolvex::card_rules;

namespace {

// ---- cost codes and value changes ----

HandCard monster(int cost, int attack = 2, int health = 3) {
    HandCard c;
    c.type = "monster";
    c.cost_default = cost;
    c.attack_default = attack;
    c.health_default = health;
    return c;
}

// A spell has no printed attack or health, so only its type and cost can affect a result.
HandCard spell(int cost) {
    HandCard c = monster(cost, 0, 0);
    c.type = "spell";
    return c;
}

struct CodeCase {
    const char* name;
    std::vector<int> codes;
    int monster_change;  // cost change on a monster
    int spell_change;    // cost change on a spell
};
// GoogleTest finds this function through the type's namespace and prints the case's name in a
// failure instead of its raw bytes.
void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }

class CostCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(CostCodes, ChangeTheCostOfTheCardTypesTheyName) {
    const CodeCase& c = GetParam();
    HandContext ctx;
    // Codes 25 and 61 count these: three units make the change -3, and a hand of four makes it -4.
    // The two numbers differ so that a mix-up would show.
    ctx.units_on_board = 3;
    ctx.own_hand_size = 4;
    const int printed = 20;  // high enough that no clamp hides a change
    HandCard m = monster(printed);
    m.cost_change = c.codes;
    HandCard s = spell(printed);
    s.cost_change = c.codes;
    EXPECT_EQ(hand_card_values(m, ctx).cost, printed + c.monster_change);
    EXPECT_EQ(hand_card_values(s, ctx).cost, printed + c.spell_change);
}

// After the codes come the change on a monster and the change on a spell. 50 adds 1 for each time
// it is listed, so two give 2. Codes without a rule, a negative one included, change nothing. The
// case names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, CostCodes,
    ::testing::Values(CodeCase{"m24", {24}, -1, 0}, CodeCase{"all146", {146}, -1, -1},
                      CodeCase{"board25", {25}, -3, -3}, CodeCase{"m93", {93}, -1, 0},
                      CodeCase{"m60", {60}, -2, 0}, CodeCase{"m333", {333}, 4, 0},
                      CodeCase{"m304", {304}, 2, 0}, CodeCase{"s129", {129}, 0, 4},
                      CodeCase{"all485", {485}, 4, 4}, CodeCase{"once306", {306, 306}, -2, -2},
                      CodeCase{"s298", {298}, 0, -1}, CodeCase{"plus106", {106}, 1, 1},
                      CodeCase{"twice50", {50, 50}, 2, 2}, CodeCase{"hand61", {61}, -4, -4},
                      CodeCase{"minus59", {59}, -1, -1}, CodeCase{"minus51", {51}, -1, -1},
                      CodeCase{"minus52", {52}, -3, -3}, CodeCase{"m396", {396}, 2, 0},
                      CodeCase{"unknown", {7, 999, -4}, 0, 0},
                      CodeCase{"avatarCodes", {24, 60}, -3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CostCodes, SkillCardIsNeitherMonsterNorSpell) {
    HandCard c = monster(5);
    c.type = "skill";
    c.cost_change = {24, 129, 146};
    // 24 asks for a monster and 129 for a spell, so both pass this card by. Only 146, which
    // applies to any type, takes off 1.
    EXPECT_EQ(hand_card_values(c, {}).cost, 5 - 1);
}

TEST(CostCodes, FreeCardAndClampsWithColours) {
    HandCard c = monster(3);
    c.cost_change = {49};
    HandValues v = hand_card_values(c, {});
    EXPECT_EQ(v.cost, 0);
    EXPECT_EQ(v.cost_color, "green");

    c.cost_change = {51, 51, 51, 51, 51, 51};  // 3 - 6 = -3 shows 0
    v = hand_card_values(c, {});
    EXPECT_EQ(v.cost, 0);
    EXPECT_EQ(v.cost_color, "green");

    c.cost_change = {50};
    // The colour compares the final cost with the printed one, not whether changes were made: 4
    // against 3 is blue, while one up and one down comes back to 3 and stays white. Green means
    // cheaper.
    EXPECT_EQ(hand_card_values(c, {}).cost_color, "blue");
    c.cost_change = {50, 51};
    EXPECT_EQ(hand_card_values(c, {}).cost_color, "white");
}

TEST(ValueChanges, ReplaceThenAddInListOrderWithClamps) {
    HandCard c = monster(4, 2, 3);
    // An entry says whether it replaces or adds, then gives attack and health, where null leaves
    // that value alone. Attack goes 2, 4, 5 and health 3, 4, 3, so health ends at its printed
    // value and is white.
    c.buffs = Value::parse(R"([[true, 4, 4], [false, 1, null], [false, null, -1]])");
    HandValues v = hand_card_values(c, {});
    EXPECT_EQ(v.attack, 4 + 1);
    EXPECT_EQ(v.health, 4 - 1);
    EXPECT_EQ(v.attack_color, "green");
    EXPECT_EQ(v.health_color, "white");

    c.buffs = Value::parse(R"([[false, -5, -3]])");  // 2-5 and 3-3
    v = hand_card_values(c, {});
    // The floors differ: attack stops at 0 (2 - 5 = -3) but health stops at 1 (3 - 3 = 0), so
    // changes in hand never show a monster with no health.
    EXPECT_EQ(v.attack, 0);
    EXPECT_EQ(v.health, 1);
    EXPECT_EQ(v.attack_color, "blue");
    EXPECT_EQ(v.health_color, "blue");

    // A replace after an add wins; malformed entries are skipped.
    c.buffs = Value::parse(R"([[false, 1, 1], "bad", [true], [true, 7, null]])");
    v = hand_card_values(c, {});
    // Attack becomes 3 and is then replaced by 7. The null beside that 7 keeps the health the
    // first entry raised to 4.
    EXPECT_EQ(v.attack, 7);
    EXPECT_EQ(v.health, 3 + 1);
}

// ---- the card's own cost skills ----

struct OwnSkillCase {
    const char* name;
    int skill;
    HandContext ctx;
    int cost_change;
    int health_change;
};
void PrintTo(const OwnSkillCase& c, std::ostream* os) { *os << c.name; }

DestroyedMonster dead(int owner, bool doll, int printed_health = 3) {
    return DestroyedMonster{1, owner, doll, printed_health};
}

HandContext with_dead(std::vector<DestroyedMonster> d) {
    HandContext ctx;
    ctx.destroyed = std::move(d);
    return ctx;
}

class OwnSkills : public ::testing::TestWithParam<OwnSkillCase> {};

TEST_P(OwnSkills, ApplyOnce) {
    const OwnSkillCase& c = GetParam();
    // A printed cost of 30 keeps the largest reduction in the table clear of the floor at 0.
    HandCard card = monster(30, 2, 3);
    card.skills = {c.skill, c.skill};  // listed twice, counted once
    HandValues v = hand_card_values(card, c.ctx);
    EXPECT_EQ(v.cost, 30 + c.cost_change);
    EXPECT_EQ(v.health, 3 + c.health_change);
}

HandContext hand_of(int n) {
    HandContext c;
    c.own_hand_size = n;
    return c;
}
// The two fields are set together because skill 366 needs both: two used cards take off 2 on the
// owner's turn and nothing on the opponent's.
HandContext turn(bool own, int used) {
    HandContext c;
    c.owners_turn = own;
    c.used_card_this_turn = used;
    return c;
}
HandContext life(int l) {
    HandContext c;
    c.own_avatar_life = l;
    return c;
}
HandContext occupied(int n) {
    HandContext c;
    c.own_occupied_cells = n;
    return c;
}

std::vector<DestroyedMonster> n_dead(int n, int owner, bool doll) {
    return std::vector<DestroyedMonster>(static_cast<std::size_t>(n), dead(owner, doll));
}

// 357 counts only the owner's destroyed monsters that are not dolls, two of the four here. 479
// counts both sides and adds a third of the number, rounded down: five give 1 health and six give
// 2. 475 counts the owner's dolls with a printed health of 2 or less, so only the first of its
// four qualifies. 183 works at a life of 10 and no longer at 11.
INSTANTIATE_TEST_SUITE_P(
    Table, OwnSkills,
    ::testing::Values(
        OwnSkillCase{"hand61", 61, hand_of(6), -6, 0},
        OwnSkillCase{"usedOwnTurn366", 366, turn(true, 2), -2, 0},
        OwnSkillCase{"usedOpponentTurn366", 366, turn(false, 2), 0, 0},
        OwnSkillCase{"life10", 183, life(10), -5, 0}, OwnSkillCase{"life11", 183, life(11), 0, 0},
        OwnSkillCase{"ownNonDolls357", 357,
                     with_dead({dead(0, false), dead(0, false), dead(1, false), dead(0, true)}), -2, 0},
        OwnSkillCase{"fiveDead479", 479, with_dead(n_dead(5, 1, false)), 0, 5 / 3},
        OwnSkillCase{"sixDead479", 479, with_dead(n_dead(6, 0, false)), 0, 6 / 3},
        OwnSkillCase{"smallDolls475", 475,
                     with_dead({dead(0, true, 2), dead(0, true, 3), dead(1, true, 1), dead(0, false, 1)}),
                     -1, 0},
        OwnSkillCase{"cells426", 426, occupied(2), -3 * 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OwnSkills, Hand61OnCardAndAvatarCountsTwice) {
    HandCard c = monster(20);
    // The same number held as a skill and as a cost code is counted in both places: 20 - 6 - 6 =
    // 8. Dropping repeats happens within the card's own skills, not across the two lists.
    c.skills = {61};
    c.cost_change = {61};
    EXPECT_EQ(hand_card_values(c, hand_of(6)).cost, 20 - 6 - 6);
}

TEST(OwnSkills, MonsterWithAvatarCodesAndSpellInSameHand) {
    HandContext ctx;
    HandCard m = monster(5);
    m.cost_change = {24, 60};
    HandCard s = spell(5);
    s.cost_change = {24, 60};
    EXPECT_EQ(hand_card_values(m, ctx).cost, 5 - 1 - 2);
    EXPECT_EQ(hand_card_values(s, ctx).cost, 5);
}

// ---- effect text ----

constexpr int kKeyword = 1;
constexpr int kLong = 0;

// A skill table with rows only where the tests need them; the rest are empty long texts.
Value fixture_skills() {
    Value t = Value::array();
    // There are 500 rows, so every id set below has a row to overwrite and 9999 is surely unknown.
    for (int i = 0; i < 500; ++i) t.push_back(Value::array({"", 0, 0, kLong, ""}));
    // In the texts an underscore stands for a line break, and in the English ones @ stands for a
    // comma.
    auto set = [&](int id, const char* ja, int cls, const char* en) {
        t[static_cast<std::size_t>(id)] = Value::array({ja, 0, 0, cls, en});
    };
    set(0, "", kKeyword, "");
    set(1, "速攻", kKeyword, "Haste");
    set(2, "挑発", kKeyword, "Taunt");
    set(8, "貫通", kKeyword, "Pierce");
    set(10, "大装甲", kKeyword, "Big armour");
    set(6, "迷彩", kKeyword, "Camouflage");
    set(20, "病気", kKeyword, "Illness");
    set(30, "一行目_二行目_三行目", kLong, "Line one_line two_line three");
    set(31, "一_二_三_四", kLong, "One@ two_three_four_five");
    set(32, "一_二_三_四_五_六_七_八", kLong, "8 lines");
    set(33, "一_二_三_四_五_六_七", kLong, "7 lines");
    set(34, "単独", kLong, "a@b@c@d@e@f");
    set(473, "共通", kLong, "Common");
    set(484, "共通二", kLong, "Common two");
    set(471, "隠し", kLong, "Hidden");
    set(482, "隠し二", kLong, "Hidden two");
    return t;
}

class EffectText : public ::testing::Test {
protected:
    Value skills = fixture_skills();
    EffectPages ja(std::vector<int> list) { return compose_effect_text(std::move(list), skills, false); }
    EffectPages en(std::vector<int> list) { return compose_effect_text(std::move(list), skills, true); }
};

TEST_F(EffectText, WorkedExampleTwoKeywordsTwoLongTexts) {
    EffectPages p = ja({1, 2, 30, 31});
    EXPECT_EQ(p.page1, "速攻、挑発\n\n一行目\n二行目\n三行目");
    // 2 + 3 + 1 = 6 on page 1; 6 + 4 + 1 passes 8.
    EXPECT_EQ(p.page2, "一\n二\n三\n四");
    // The pages are joined by a blank line only when both hold text; with an empty page 1 the
    // whole is page 2 alone.
    EXPECT_EQ(p.whole(), p.page1 + "\n\n" + p.page2);
    EXPECT_EQ(ja({32}).whole(), ja({32}).page2);
}

TEST_F(EffectText, JapaneseKeywordLinesCountTheWholeBlock) {
    EffectPages p = ja({1, 2, 8, 10, 6});
    EXPECT_EQ(p.page1, "速攻、挑発、貫通、\n大装甲\n迷彩");
    EXPECT_EQ(p.page2, "");
    // L = 4 here: a 4-line text still fits (4 + 3 + 1 = 8), a 5-line one would not.
    EXPECT_EQ(ja({1, 2, 8, 10, 6, 30}).page2, "");
    // The count starts at the keyword lines plus one, here 3 + 1 = 4. Text 30 has three lines and
    // 4 + 3 + 1 = 8 still fits; text 31 has four, and 9 sends it to page 2.
    EXPECT_EQ(ja({1, 2, 8, 10, 6, 31}).page2, "一\n二\n三\n四");
}

TEST_F(EffectText, EnglishThreeKeywordsALine) {
    EffectPages p = en({1, 2, 8, 10, 6});
    // The break comes after the third keyword and its separator, so the first line ends in a comma
    // and a space.
    EXPECT_EQ(p.page1, "Haste, Taunt, Pierce, \nBig armour, Camouflage");
}

TEST_F(EffectText, EnglishTextsShowCommasAndLineBreaks) {
    EXPECT_EQ(en({31}).page1, "One, two\nthree\nfour\nfive");
    EXPECT_EQ(en({34}).page1, "a,b,c,d,e,f");
}

TEST_F(EffectText, RepeatsAndZeros) {
    // Keyword 8 shows once however often it is listed, while keyword 20 and long texts show each
    // time. Id 0 is left out without a trace, not even a separator.
    EXPECT_EQ(ja({8, 0, 8}).page1, "貫通");
    EXPECT_EQ(ja({20, 20}).page1, "病気、病気");
    EXPECT_EQ(ja({34, 34}).page1, "単独\n\n単独");
    EXPECT_EQ(ja({0}).page1, "");
}

TEST_F(EffectText, PageBreaksWithoutKeywords) {
    EffectPages eight = ja({32});
    EXPECT_EQ(eight.page1, "");  // 0 + 8 + 1 is more than 8
    EXPECT_EQ(eight.page2, "一\n二\n三\n四\n五\n六\n七\n八");
    EffectPages seven = ja({33});
    // 0 + 7 + 1 is exactly 8, and the limit itself still fits.
    EXPECT_EQ(seven.page1, "一\n二\n三\n四\n五\n六\n七");
    EXPECT_EQ(seven.page2, "");
    // Once page 2 has begun every later text goes there, separated by blank lines.
    EffectPages three = ja({32, 34, 34});
    EXPECT_EQ(three.page1, "");
    EXPECT_EQ(three.page2, "一\n二\n三\n四\n五\n六\n七\n八\n\n単独\n\n単独");
}

TEST_F(EffectText, HiddenVariantsShowTheirCommonTextLast) {
    // Keywords come before long texts whatever the list order, so 1 leads even when 471 is kept.
    // When hidden, 471 leaves its place and 473 is added at the end.
    const std::vector<int> list = {471, 1, 34};
    EXPECT_EQ(compose_effect_text(list, skills, false, true).page1, "速攻\n\n単独\n\n共通");
    EXPECT_EQ(compose_effect_text(list, skills, false, false).page1, "速攻\n\n隠し\n\n単独");

    std::vector<int> both = {482, 471, 471};
    hide_variant_skills(both);
    // The list is changed in place. The second 471 stays where it was, and 473 goes in before 484
    // although 482 was listed first.
    EXPECT_EQ(both, (std::vector<int>{471, 473, 484}));  // only the first of each is replaced
}

TEST_F(EffectText, CardRowAndBadInput) {
    Value cards = Value::array();
    cards.push_back(Value::array({"名", "red", "monster", 1, "Name", 0, Value::array({1, 2})}));
    EXPECT_EQ(card_effect_text(0, cards, skills, false).page1, "速攻、挑発");
    // A card id without a row gives empty pages instead of a failed lookup.
    EXPECT_EQ(card_effect_text(5, cards, skills, false).page1, "");
    EXPECT_EQ(ja({-3, 9999}).page1, "");  // unknown ids show nothing
    EXPECT_EQ(compose_effect_text({1}, Value("not a table"), false).page1, "");
}

TEST(TextLength, CountsCharactersNotBytes) {
    // These three characters take nine bytes in UTF-8.
    EXPECT_EQ(text_length("速攻、"), 3u);
    EXPECT_EQ(text_length("ab\n"), 3u);
}

}  // namespace
