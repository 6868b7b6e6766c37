// Spells, Jewel powers and upkeep through the scenario harness: a table of cases (ability number,
// board, target -> key values), each run from its real stack entry to quiescence, plus the
// check-mode answers and the turn-start upkeep order.
#include <gtest/gtest.h>

#include <sstream>

#include "battle/B_d.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "support/scenario/Scenario.h"
#include "utls/Card.h"

namespace kolvex {
namespace {

using test::Scenario;

constexpr int sp = 1;  // the spell power the static of skill 30 gives in the boards below

// Skill 30 is a static that gives its side one spell power; 14, 20 are the upkeep drawbacks;
// cards 14, 15, 26, 147, 149, 257, 258 and 261 are the spells' and the sapphire's monsters.
constexpr const char* tables = R"("skills": {"30": [700, 5], "14": [601, 60], "20": [604, 60], "16": [603, 60]},
 "cards": {"14": ["imp", "monster", 1, [], 1, 1], "15": ["imp2", "monster", 2, [], 2, 2],
           "26": ["ghost", "monster", 1, [], 1, 1], "147": ["frog", "monster", 1, [], 1, 1],
           "149": ["spirit", "monster", 1, [], 4, 4], "257": ["golem", "monster", 1, [], 1, 1],
           "258": ["seed", "monster", 1, [], 0, 2], "261": ["egg", "monster", 1, [], 0, 1]})";

std::string board(const std::string& sides, const std::string& extra = "") {
    return std::string("{") + tables + ", " + (extra.empty() ? "" : extra + ", ") + "\"sides\": " + sides + "}";
}

void give_spell_power(Scenario& s) {
    s.stand_in(700, [](Ability&, Ability_step& st) {
        if (!st.from_settle) return false;
        ++B_d::spell_power()[static_cast<std::size_t>(st.a(0) & 1)];
        return true;
    });
}

// Key values of the state: "life S", "avatk S", "card S C" (-1 empty), "atk S C", "hp S C",
// "dmg S C", "has S C K" (skill K in the unit's skill list, avatar at C 3), "hand S", "deck S",
// "max S", "static S", "mana S", "soul S", "turns S" (extra turns), "hand_card S" (first card),
// "turn_end" (the caster's turn ends once the chain is done).
int probe(const std::string& key) {
    std::istringstream in(key);
    std::string what;
    int S = 0, C = 0, K = 0;
    in >> what >> S >> C >> K;
    const std::size_t i = static_cast<std::size_t>(S);
    const Monster_sprite* m = B_d::monster(S, C);
    if (what == "life") return B_d::avatar(S)->life();
    if (what == "avatk") return B_d::avatar(S)->attack;
    if (what == "card") return m ? m->card_number : -1;
    if (what == "atk") return m ? m->attack : -1;
    if (what == "hp") return m ? m->health : -1;
    if (what == "dmg") return m ? m->damage : -1;
    if (what == "has") {
        const Field_sprite* u = B_d::field_A[i][static_cast<std::size_t>(C)].get();
        return u ? static_cast<int>(std::count(u->skill.begin(), u->skill.end(), K)) : -1;
    }
    if (what == "hand") return static_cast<int>(B_d::hand_A[i].size());
    if (what == "hand_card") return B_d::hand_A[i].empty() ? -1 : B_d::hand_A[i][0]->card_number;
    if (what == "deck") return static_cast<int>(B_d::deck()[i].size());
    if (what == "max") return B_d::mana_max()[i];
    if (what == "static") return B_d::static_mana()[i];
    if (what == "mana") return B_d::mana_now()[i];
    if (what == "soul") return B_d::soul_now()[i];
    if (what == "turns") return B_d::add_turn()[i];
    if (what == "turn_end") return B_d::turn_end_flag() ? 1 : 0;
    ADD_FAILURE() << "unknown probe " << key;
    return 0;
}

struct Case {
    const char* name;
    int num;
    std::string sides;
    std::string A;  // the entry's argument list
    int check;      // the check-mode answer before the run
    std::vector<std::pair<std::string, int>> expect;
    std::string extra = "";
};

// Side 0 casts; cell 0 of side 0 holds the spell-power source unless a case says otherwise.
const std::string sp_unit = R"({"card": 0, "skills": [30]})";
const std::string enemy_ogre = R"({"cells": [{"card": 4}]})";
std::string with_sp(const std::string& own_rest, const std::string& enemy, const std::string& own_extra = "") {
    return "[{" + own_extra + (own_extra.empty() ? "" : ", ") + "\"cells\": [" + sp_unit + own_rest + "]}, " + enemy + "]";
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Spells : public ::testing::TestWithParam<Case> {};

// The case's check-mode answer, then its run after a settle, and the probes after it. The settle
// comes first as the card play's (or the Jewel use's) does: it gives the spell power before a
// spell runs, while a spell-power static must change nothing for a Jewel power.
void check_and_resolve(const Case& c) {
    Scenario s(board(c.sides, c.extra));
    give_spell_power(s);
    EXPECT_EQ(s.ability().play(c.num, 0, true).check, c.check);
    ASSERT_TRUE(s.run_entries(Value::array({Value::parse("[-1, 0, false, [0, 1, 0, 0], 0]"),
                                            Value::array({c.num, 0, false, Value::parse(c.A), 0})})))
        << Scenario::digest();
    for (const auto& [key, value] : c.expect) EXPECT_EQ(probe(key), value) << key << "\n" << Scenario::digest();
    EXPECT_EQ(B_d::stock(), Value::array());
}

TEST_P(Spells, ChecksAndResolves) { check_and_resolve(GetParam()); }

const Case spell_cases[] = {
    {"Fireball_adds_spell_power", 440, with_sp("", enemy_ogre), "[3, 0, 1, 0]", 1, {{"dmg 1 0", 3 + sp}}},
    {"Mass_heal_adds_none", 406, with_sp("", R"({"damage": 5, "cells": [{"card": 4, "damage": 4}]})", R"("damage": 5)"),
     "[3, 0, 0, 0]", 0, {{"life 0", 25 - 5 + 3}, {"dmg 1 0", 4 - 3}, {"life 1", 25 - 5 + 3}}},
    {"Bolt_on_empty_enemy_board_hits_avatar", 402, with_sp("", "{}"), "[3, 0, 0, 0]", 0, {{"life 1", 25 - (3 + sp)}, {"life 0", 25}}},
    {"Palsy_bolt_is_combat_damage", 441, with_sp("", R"({"cells": [{"card": 4, "skills": [23]}]})"), "[3, 0, 1, 0]", 1,
     {{"dmg 1 0", 0}, {"has 1 0 5", 1}}},
    {"Palsy_bolt_hurts", 441, with_sp("", enemy_ogre), "[3, 0, 1, 0]", 1, {{"dmg 1 0", 2 + sp}, {"has 1 0 5", 1}}},
    {"Palsy_bolt_destroys_a_doll", 441, with_sp("", R"({"cells": [{"card": 2}]})"), "[3, 0, 1, 0]", 1, {{"card 1 0", -1}}},
    {"Mana_cap_15", 431, with_sp("", "{}", R"("mana": 3, "mana_max": 14, "static": 1, "hand": [0, 0], "deck": [0, 0])"),
     "[3, 0, 0, 0]", 0, {{"max 0", 15}, {"static 0", 15 - 15}, {"hand 0", 2}}},
    {"Mana_spell_fills_hand_to_2", 431, with_sp("", "{}", R"("mana_max": 3, "deck": [0, 0, 0])"), "[3, 0, 0, 0]", 0,
     {{"max 0", 3 + 2}, {"hand 0", 2}, {"deck 0", 3 - 2}}},
    {"Taunt_is_not_doubled", 433, with_sp(R"(, {"card": 1, "skills": [2]})", "{}"), "[3, 0, 0, 1]", 1,
     {{"atk 0 1", 3 + 2}, {"hp 0 1", 4 + 3}, {"has 0 1 2", 1}}},
    {"Blessing_on_own_avatar_heals_and_draws", 433, with_sp("", "{}", R"("damage": 5, "deck": [0, 0, 0])"), "[3, 0, 0, 3]", 1,
     {{"life 0", 25 - 5 + 2}, {"hand 0", 2}}},
    {"Two_golems_with_one_soul", 447, with_sp("", "{}", R"("soul": 1)"), "[3, 0, 0, 0]", 0,
     {{"card 0 1", 257}, {"card 0 2", 257}, {"soul 0", 1}, {"turns 0", 0}}},
    {"Extra_turn_for_two_soul", 447, with_sp("", "{}", R"("soul": 3)"), "[3, 0, 0, 0]", 0, {{"soul 0", 3 - 2}, {"turns 0", 1}}},
    {"Seed_then_facing_damage", 413, with_sp("", R"({"cells": [null, null, {"card": 4}]})"), "[3, 0, 0, 1]", 1,
     {{"card 0 1", 258}, {"dmg 1 2", 0}}},
    {"Seed_on_cell_0_hits_facing_cell_2", 413, "[{}, {\"cells\": [null, null, {\"card\": 4}]}]", "[3, 0, 0, 0]", 1,
     {{"card 0 0", 258}, {"dmg 1 2", 3}}},
    {"Egg_for_the_enemy", 427, with_sp("", "{}"), "[3, 0, 1, 1]", 1, {{"card 1 1", 261}}},
    {"Golem_ghosts_face_enemies", 437, "[{}, {\"cells\": [{\"card\": 0}, null, {\"card\": 0}]}]", "[3, 0, 0, 0]", 0,
     {{"card 0 0", 26}, {"card 0 1", -1}, {"card 0 2", 26}}},
    {"Take_control_mirrors_the_cell", 410, with_sp("", R"({"cells": [{"card": 4}]})"), "[3, 0, 1, 0]", 1,
     {{"card 0 2", 4}, {"card 1 0", -1}}},
    {"Armour_and_growth", 401, with_sp("", enemy_ogre), "[3, 0, 1, 0]", 1, {{"atk 1 0", 5 + 2}, {"hp 1 0", 5 + 2}, {"has 1 0 10", 1}}},
    {"Weaken_and_hit", 404, with_sp("", enemy_ogre), "[3, 0, 1, 0]", 1, {{"atk 1 0", 5 - 2}, {"dmg 1 0", 2 + sp}}},
    {"Exile_small", 407, with_sp("", R"({"cells": [{"card": 1}]})"), "[3, 0, 1, 0]", 1, {{"card 1 0", -1}, {"soul 1", 0}}},
    {"Palsy_wave", 412, with_sp("", R"({"cells": [{"card": 4}, {"card": 4}]})"), "[3, 0, 0, 0]", 0,
     {{"dmg 1 0", 1 + sp}, {"dmg 1 1", 1 + sp}, {"has 1 1 5", 1}, {"dmg 0 0", 0}}},
    {"Draw_three", 414, with_sp("", "{}", R"("deck": [0, 0, 0, 0])"), "[3, 0, 0, 0]", 0, {{"hand 0", 3}}},
    {"Bounce", 415, with_sp("", enemy_ogre), "[3, 0, 1, 0]", 1, {{"card 1 0", -1}, {"hand 1", 1}, {"hand_card 1", 4}}},
    {"Frog", 416, with_sp("", enemy_ogre), "[3, 0, 1, 0]", 1, {{"card 1 0", 147}}},
    {"Hide", 417, with_sp("", "{}"), "[3, 0, 0, 0]", 1, {{"has 0 0 6", 1}, {"has 0 0 24", 1}}},
    {"Storm_hits_everything", 420, with_sp("", enemy_ogre), "[3, 0, 0, 0]", 0,
     {{"life 0", 25 - (4 + sp)}, {"life 1", 25 - (4 + sp)}, {"card 0 0", -1}, {"card 1 0", -1}}},  // 4 + sp meets the ogre's 5
    {"Drain", 421, with_sp("", enemy_ogre, R"("damage": 4)"), "[3, 0, 1, 0]", 1, {{"dmg 1 0", 2 + sp}, {"life 0", 25 - 4 + 2}}},
    {"Destroy_not_a_doll", 422, with_sp("", enemy_ogre), "[3, 0, 1, 0]", 1, {{"card 1 0", -1}}},
    {"Fury", 423, with_sp("", enemy_ogre), "[3, 0, 1, 0]", 1, {{"atk 1 0", 5 + 3}, {"hp 1 0", 5 - 1}}},
    {"Sacrifice", 424, with_sp(R"(, {"card": 1, "damage": 1})", "{}", R"("damage": 10)"), "[3, 0, 0, 1]", 1,
     {{"card 0 1", -1}, {"avatk 0", 3 + 2}, {"life 0", 25 - 10 + (4 - 1 + 2)}, {"turn_end", 1}}},
    // Cast on the device that is not the caster's: the same gain, and this device ends no turn.
    {"Sacrifice_seen_by_the_opponent", 424, with_sp(R"(, {"card": 1})", "{}", R"("damage": 10)"), "[3, 0, 0, 1]", 1,
     {{"card 0 1", -1}, {"avatk 0", 3 + 2}, {"life 0", 25 - 10 + (4 + 2)}, {"turn_end", 0}}, R"("player": 1)"},
    // A standing exiler (skill 262) turns the death into an exile: the monster is gone, but it did
    // not die, so the avatar gains nothing and the turn goes on.
    {"Sacrifice_exiled_instead_of_dying", 424, with_sp(R"(, {"card": 1})", R"({"cells": [{"card": 4, "skills": [262]}]})",
                                                       R"("damage": 10)"),
     "[3, 0, 0, 1]", 1, {{"card 0 1", -1}, {"avatk 0", 0}, {"life 0", 25 - 10}, {"turn_end", 0}}},
    {"Spirit_after_exile", 426, with_sp(R"(, {"card": 4})", "{}"), "[3, 0, 0, 0]", 0, {{"card 0 0", -1}, {"card 0 1", 149}}},
    {"Rally", 430, with_sp(R"(, {"card": 4})", "{}"), "[3, 0, 0, 0]", 0, {{"atk 0 1", 5 + 2}, {"hp 0 1", 5 + 2}}},
    {"Doll_hit_draws", 432, with_sp("", R"({"cells": [{"card": 2, "health": 9, "doll": true}]})", R"("deck": [0])"), "[3, 0, 1, 0]", 1,
     {{"dmg 1 0", 2 + sp}, {"hand 0", 1}}},
    {"Cleave_centre", 434, with_sp("", R"({"cells": [{"card": 4, "health": 9}, {"card": 4, "health": 9}, {"card": 4, "health": 9}]})"), "[3, 0, 1, 1]", 1,
     {{"dmg 1 0", 2 + sp}, {"dmg 1 1", 5 + sp}, {"dmg 1 2", 2 + sp}}},
    // A marked monster draws the cleave onto itself even on the caster's side: the blow and its
    // splash land around it, never on the enemy cell of the same number.
    {"Cleave_drawn_onto_a_marked_own_monster", 434,
     with_sp(R"(, {"card": 4, "health": 9, "skills": [7]}, {"card": 4, "health": 9})",
             R"({"cells": [{"card": 4, "health": 9}, {"card": 4, "health": 9}, {"card": 4, "health": 9}]})"),
     "[3, 0, 0, 1]", 1, {{"dmg 0 1", 5 + sp}, {"dmg 0 2", 2 + sp}, {"dmg 1 0", 0}, {"dmg 1 1", 0}, {"dmg 1 2", 0}}},
    {"Avatar_attack", 435, with_sp("", "{}"), "[3, 0, 0, 0]", 0, {{"avatk 0", 4}}},
    {"Avatar_heal", 436, with_sp("", "{}", R"("damage": 8)"), "[3, 0, 0, 0]", 0, {{"life 0", 25 - 8 + 6}}},
    {"Silence", 442, with_sp("", R"({"cells": [{"card": 1}]})", R"("deck": [0])"), "[3, 0, 1, 0]", 1,
     {{"has 1 0 2", 0}, {"atk 1 0", 3 + 2}, {"hand 0", 1}}},
    {"Big_bolt_on_avatar", 443, with_sp("", "{}"), "[3, 0, 1, 3]", 1, {{"life 1", 25 - (8 + sp)}}},
    {"Enemy_draws_two", 444, with_sp("", R"({"deck": [0, 0, 0]})"), "[3, 0, 1, 3]", 1, {{"hand 1", 2}, {"hand 0", 0}}},
    {"Discount", 446, with_sp("", "{}"), "[3, 0, 0, 0]", 0, {{"has 0 3 52", 1}}},
    {"Seal_by_caster_side", 403, with_sp("", "{}"), "[3, 0, 0, 0]", 1, {{"has 0 0 260", 1}}},
    {"Step_aside_own", 411, with_sp("", "{}"), "[3, 0, 0, 0]", 1, {{"card 0 0", -1}, {"card 0 1", 0}}},
    {"Step_aside_enemy_is_hit", 411, with_sp("", enemy_ogre), "[3, 0, 1, 0]", 1, {{"dmg 1 0", 2 + sp}}},
    {"Copy_into_the_one_empty_cell", 445, with_sp(R"(, {"card": 1})", "{}"), "[3, 0, 0, 1]", 1,
     {{"card 0 2", 1}, {"atk 0 2", 3}}},
    {"Shove_into_the_one_empty_neighbour", 448, with_sp(R"(, null, {"card": 4})", "{}"), "[3, 0, 0, 2]", 1,
     {{"card 0 1", 4}, {"card 0 2", -1}}},
    {"Wipe", 400, with_sp("", enemy_ogre), "[3, 0, 0, 0]", 0, {{"card 0 0", -1}, {"card 1 0", -1}}},
};

INSTANTIATE_TEST_SUITE_P(Table, Spells, ::testing::ValuesIn(spell_cases),
                         [](const auto& info) { return std::string(info.param.name); });

class Forces : public ::testing::TestWithParam<Case> {};

TEST_P(Forces, ChecksAndResolves) { check_and_resolve(GetParam()); }

const Case force_cases[] = {
    {"Topaz_heals_never_above", 500, R"([{"damage": 1}, {}])", "[0, 3, 0, 3]", 1, {{"life 0", 25}}},
    {"Awakened_topaz_kills", 501, R"([{}, {"cells": [{"card": 4, "damage": 3}]}])", "[0, 3, 1, 0]", 1, {{"card 1 0", -1}}},
    {"Sapphire_on_avatar_gives_card", 510, "[{}, {}]", "[0, 3, 0, 3]", 1, {{"hand 0", 1}, {"hand_card 0", 14}}},
    {"Awakened_sapphire_on_avatar", 511, "[{}, {}]", "[0, 3, 0, 3]", 1, {{"hand 0", 1}, {"hand_card 0", 15}}},
    {"Sapphire_summons", 510, "[{}, {}]", "[0, 3, 0, 1]", 1, {{"card 0 1", 14}, {"hand 0", 0}}},
    {"Ruby_on_armour", 520, R"([{}, {"cells": [{"card": 4, "skills": [10]}]}])", "[0, 3, 1, 0]", 1, {{"dmg 1 0", 0}}},
    {"Awakened_ruby_hits_for_2", 521, R"([{"cells": [{"card": 0, "skills": [30]}]}, {"cells": [{"card": 4}]}])", "[0, 3, 1, 0]", 1,
     {{"dmg 1 0", 2}}},
    {"Ruby_adds_no_spell_power", 522, R"([{"cells": [{"card": 0, "skills": [30]}]}, {}])", "[0, 3, 1, 3]", 1, {{"life 1", 25 - 3}}},
    {"Emerald_avatar", 530, "[{}, {}]", "[0, 3, 0, 3]", 1, {{"avatk 0", 1}}},
    {"Emerald_monster", 531, R"([{"cells": [{"card": 0}]}, {}])", "[0, 3, 0, 0]", 1, {{"atk 0 0", 1 + 2}}},
    {"Third_topaz_weakens_enemy", 502, R"([{}, {"cells": [{"card": 4}]}])", "[0, 3, 1, 0]", 1, {{"hp 1 0", 5 - 2}, {"atk 1 0", 5}}},
    {"Third_sapphire_on_avatar_gives_nothing", 512, "[{}, {}]", "[0, 3, 0, 3]", 1, {{"hand 0", 0}}},
    {"Third_emerald", 532, R"([{"cells": [{"card": 0}]}, {}])", "[0, 3, 0, 0]", 1, {{"atk 0 0", 1 + 3}}},
    {"Third_amethyst_draws_and_costs", 542, R"([{"deck": [0, 0], "damage": 4}, {}])", "[0, 0, -1, -1]", 0,
     {{"hand 0", 1}, {"life 0", 21 - 3}}},
    {"Amethyst_25_life", 540, R"([{"deck": [0, 0]}, {}])", "[0, 0, -1, -1]", 0, {{"hand 0", 1}, {"life 0", 25 - 3}}},
    {"Amethyst_10_life", 540, R"([{"deck": [0, 0], "damage": 15}, {}])", "[0, 0, -1, -1]", 0, {{"hand 0", 1}, {"life 0", 10 - 1}}},
    {"Awakened_amethyst_only_draws", 541, R"([{"deck": [0, 0]}, {}])", "[0, 0, -1, -1]", 0, {{"hand 0", 1}, {"life 0", 25}}},
};

INSTANTIATE_TEST_SUITE_P(Table, Forces, ::testing::ValuesIn(force_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpellChecks, UncastableAndSpecialAnswers) {
    Scenario empty(board("[{}, {}]"));
    for (const int num : {401, 404, 407, 410, 415, 416, 422, 424, 434, 441, 442, 448}) EXPECT_EQ(empty.ability().play(num, 0, true).check, 2) << num;
    EXPECT_EQ(empty.ability().play(425, 0, true).check, 2);  // empty cells, but nothing has died
    EXPECT_EQ(empty.ability().play(540, 0, true).check, 2);  // no deck
    EXPECT_EQ(empty.ability().play(510, 0, true).select_array,
              Value::parse("[[true,true,true,true],[false,false,false,false],[false]]"));
    B_d::destroyed_monster().push_back({4, -1, 1, false});
    EXPECT_EQ(empty.ability().play(425, 0, true).check, 1);
    // 442 offers only enemy monsters, 445 only while the caster has an empty cell.
    Scenario full(board(R"([{"cells": [{"card": 0}, {"card": 0}, {"card": 0}]}, {"cells": [{"card": 0}]}])"));
    EXPECT_EQ(full.ability().play(442, 0, true).select_array,
              Value::parse("[[false,false,false,false],[true,false,false,false],[false]]"));
    EXPECT_EQ(full.ability().play(445, 0, true).check, 2);
}

TEST(SpellEdges, DrawCountsOwnDeathsOfThisTurn) {
    Scenario s(board(R"([{"deck": [0, 0, 0, 0, 0]}, {}])"));
    auto& dead = B_d::destroyed_monster();
    dead = {{0, 0, 0, false}, {2, 0, 0, true}, {0, -1, 0, false}, {0, 0, 1, false}};
    ASSERT_TRUE(s.run_entries(Value::parse("[[405, 0, false, [3, 0, 0, 0], 0]]")));
    EXPECT_EQ(probe("hand 0"), 1 + 2);  // one plus this turn's own deaths, the doll included
}

TEST(SpellEdges, RaiseTheNewestDeadOnTheChosenCell) {
    Scenario s(board("[{}, {}]"));
    B_d::destroyed_monster() = {{1, -2, 0, false}, {4, 0, 1, false}};
    ASSERT_TRUE(s.run_entries(Value::parse("[[425, 0, false, [3, 0, 0, 2], 0]]")));
    EXPECT_EQ(probe("card 0 2"), 4);  // the enemy's ogre, newest, now the caster's
}

TEST(SpellEdges, CleaveQueuesNeighboursBeforeCentre) {
    Scenario s(board(R"([{}, {"cells": [{"card": 4}, {"card": 4}, {"card": 4}]}])"));
    s.ability().play(434, 0, false, Value::parse("[3, 0, 1, 1]"), 0);
    EXPECT_EQ(s.ability().damage_array, Value::parse("[[2, 1, 0, 3], [2, 1, 2, 3], [5, 1, 1, 3]]"));
    s.settle_down();
}

// The cell choice of 411, 445 and 448 (the caster's device picks among the empty cells beside
// or on the target's side): asked of the local caster with the cells as the mask, the first cell
// as the default, the pick then taken.
struct Cell_case {
    const char* name;
    int num;
    std::string sides;
    std::string A;
    const char* mask;  // the cells offered
    int pick;          // the cell the player picks (not the default)
    std::vector<std::pair<std::string, int>> expect;
};

void PrintTo(const Cell_case& c, std::ostream* os) { *os << c.name; }

class SpellCells : public ::testing::TestWithParam<Cell_case> {};

TEST_P(SpellCells, AskTheCasterAndTakeThePick) {
    const Cell_case& c = GetParam();
    Scenario s(board(c.sides));
    ASSERT_TRUE(s.run_entries(Value::array({Value::array({c.num, 0, false, Value::parse(c.A), 0})})));
    ASSERT_EQ(s.effect_selects.size(), 1u) << Scenario::digest();
    EXPECT_EQ(s.effect_selects[0][0], 0);
    EXPECT_EQ(s.effect_selects[0][1], Value::parse(c.mask));
    // The paused step holds the first offered cell as its default.
    ASSERT_FALSE(B_d::stock().empty());
    const Value& front = B_d::stock()[0];
    EXPECT_EQ(front[0], c.num);
    EXPECT_NE(front[3][3], c.pick);
    B_d::stock()[0][3][3] = c.pick;
    ASSERT_TRUE(s.run([&] { s.ability().next_play(); })) << Scenario::digest();
    for (const auto& [key, value] : c.expect) EXPECT_EQ(probe(key), value) << key << "\n" << Scenario::digest();
    EXPECT_EQ(B_d::stock(), Value::array());
}

const Cell_case cell_cases[] = {
    {"Step_aside_from_the_centre", 411, R"([{"cells": [null, {"card": 4}]}, {}])", "[3, 0, 0, 1]",
     "[[true,false,true,false],[false,false,false,false],[false]]", 2, {{"card 0 2", 4}, {"card 0 1", -1}, {"card 0 0", -1}}},
    {"Copy_into_the_second_empty_cell", 445, R"([{"cells": [{"card": 1}]}, {}])", "[3, 0, 0, 0]",
     "[[false,true,true,false],[false,false,false,false],[false]]", 2, {{"card 0 2", 1}, {"card 0 1", -1}, {"card 0 0", 1}}},
    {"Shove_an_enemy_from_the_centre", 448, R"([{}, {"cells": [null, {"card": 4}]}])", "[3, 0, 1, 1]",
     "[[false,false,false,false],[true,false,true,false],[false]]", 2, {{"card 1 2", 4}, {"card 1 1", -1}}},
};

INSTANTIATE_TEST_SUITE_P(Table, SpellCells, ::testing::ValuesIn(cell_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpellCells, NobodyElseIsAskedAndTheFirstCellStands) {
    // The CPU casting: the cell choice has no CPU branch, the default is taken at once.
    Scenario cpu(board(R"([{}, {"cells": [null, {"card": 4}]}])", R"("turn": 1)"));
    ASSERT_TRUE(cpu.run_entries(Value::parse("[[448, 1, false, [3, 0, 1, 1], 0]]")));
    EXPECT_TRUE(cpu.effect_selects.empty());
    EXPECT_EQ(cpu.ai_selects, 0);
    EXPECT_EQ(probe("card 1 0"), 4);
    // A replay takes the recorded pick: it asks for the next log entry.
    Scenario replay(board(R"([{"cells": [null, {"card": 4}]}, {}])", R"("replay": true)"));
    ASSERT_TRUE(replay.run_entries(Value::parse("[[448, 0, false, [3, 0, 0, 1], 0]]")));
    EXPECT_EQ(replay.next_replays, 1);
    EXPECT_TRUE(replay.effect_selects.empty());
}

TEST(SpellCells, AGoneModelOrVictimAsksNothing) {
    // The card-use triggers ran first and the chosen monster is gone: no cell is asked for a copy
    // that cannot be made, and the silence finds nobody to hush.
    for (const int num : {445, 442}) {
        Scenario s(board(R"([{"deck": [0]}, {}])"));
        ASSERT_TRUE(s.run_entries(Value::array({Value::array({num, 0, false, Value::parse("[3, 0, 0, 0]"), 0})}))) << num;
        EXPECT_TRUE(s.effect_selects.empty()) << num;
        EXPECT_EQ(probe("card 0 0"), -1) << num;
        EXPECT_EQ(probe("hand 0"), 0) << num;
        EXPECT_EQ(B_d::stock(), Value::array()) << num;
    }
}

TEST(SpellEdges, TheTakenMonsterAnswersToItsNewOwnersTouch) {
    for (const int caster : {0, 1}) {
        const std::string enemy = R"({"cells": [{"card": 4, "turn": 3}]})";
        Scenario s(board(caster == 0 ? "[{}, " + enemy + "]" : "[" + enemy + ", {}]", "\"turn\": " + std::to_string(caster)));
        const int E = 1 - caster;
        std::vector<bool> local;
        s.ability().bat.action_touch = [&local](Field_sprite&, bool is_local) { local.push_back(is_local); };
        const std::string e = "[[410, " + std::to_string(caster) + ", false, [3, 0, " + std::to_string(E) + ", 0], 0]]";
        ASSERT_TRUE(s.run_entries(Value::parse(e)));
        const Monster_sprite* taken = B_d::monster(caster, 2);
        ASSERT_NE(taken, nullptr) << caster;
        EXPECT_EQ(taken->player, caster);
        EXPECT_EQ(taken->turn_count, 0) << caster;  // summoning-sick again
        // The local side is 0: its own takeover is touchable here, the opponent's is not.
        EXPECT_EQ(local, (std::vector<bool>{caster == 0})) << caster;
    }
}

TEST(Upkeep, OneManaComesFromWhatIsLeft) {
    Scenario s(board(R"([{"mana": 0, "static": 1, "cells": [{"card": 0, "skills": [13]}]}, {}])"));
    ASSERT_TRUE(s.run_entries(Value::parse("[[600, 0, false, [0, 0, null, null, 13], 0, 1, 13]]")));
    EXPECT_EQ(probe("static 0"), 0);  // no refilling mana left: the static mana pays
    Scenario t(board(R"([{"mana": 0, "static": 0, "cells": [{"card": 0, "skills": [13]}]}, {}])"));
    ASSERT_TRUE(t.run_entries(Value::parse("[[600, 0, false, [0, 0, null, null, 13], 0, 1, 13]]")));
    EXPECT_EQ(probe("mana 0"), 0);
    EXPECT_EQ(probe("static 0"), 0);
    EXPECT_TRUE(t.trace_of("settle").empty());  // nothing to pay: nothing shown, nothing settled
}

TEST(Upkeep, ManaPaidWholeOrNotAtAll) {
    Scenario s(board(R"([{"mana": 1, "cells": [{"card": 0, "skills": [14]}]}, {}])"));
    ASSERT_TRUE(s.run_entries(Value::parse("[[601, 0, false, [0, 0, null, null, 14], 0, 1, 14]]")));
    EXPECT_EQ(probe("mana 0"), 1);
    Scenario t(board(R"([{"mana": 1, "static": 2, "cells": [{"card": 0, "skills": [14]}]}, {}])"));
    ASSERT_TRUE(t.run_entries(Value::parse("[[601, 0, false, [0, 0, null, null, 14], 0, 1, 14]]")));
    EXPECT_EQ(probe("mana 0") + probe("static 0"), 1 + 2 - 2);
    EXPECT_EQ(probe("mana 0"), 0);  // refilling mana goes first
}

TEST(Upkeep, ManaAndIllnessAmounts) {
    Scenario s(board(R"([{"mana": 3, "cells": [{"card": 0}]}, {}])"));
    ASSERT_TRUE(s.run_entries(Value::parse("[[602, 0, false, [0, 0], 0, 1, -1]]")));
    EXPECT_EQ(probe("mana 0"), 3 - 3);
    Scenario t(board(R"([{"cells": [{"card": 4}, {"card": 4, "damage": 2}]}, {}])"));
    ASSERT_TRUE(t.run_entries(Value::parse("[[605, 0, false, [0, 0], 0, 1, -1], [606, 0, false, [0, 1], 0, 2, -1]]")));
    EXPECT_EQ(probe("atk 0 0"), 5 - 2);
    EXPECT_EQ(probe("hp 0 0"), 5 - 2);
    EXPECT_EQ(probe("card 0 1"), -1);  // 5 - 3 health with 2 damage: dies at the settle
}

TEST(Upkeep, SoulAndIllnessOnPoison) {
    Scenario s(board(R"([{"soul": 0, "cells": [{"card": 0, "skills": [16]}]}, {}])"));
    ASSERT_TRUE(s.run_entries(Value::parse("[[603, 0, false, [0, 0, null, null, 16], 0, 1, 16]]")));
    EXPECT_EQ(probe("soul 0"), 0);
    EXPECT_EQ(s.trace_of("push").size(), 1u);  // the entry itself: nothing shown, nothing queued
    EXPECT_TRUE(s.trace_of("settle").empty());
    Scenario p(board(R"([{"poison": [0], "cells": [{"card": 4, "skills": [20]}]}, {}])", R"("no_draw": true)"));
    ASSERT_TRUE(p.run([&] { p.ability().turn_start(); }));
    EXPECT_EQ(probe("atk 0 0"), 5 - 1 - 1);
    EXPECT_EQ(probe("hp 0 0"), 5 - 1 - 1);
}

}  // namespace
}  // namespace kolvex
