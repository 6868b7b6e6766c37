// Legal attacks and moves of the CPU's places: acting tests, reach, taunt, the skills that bend
// them and the skill-4 rule; one-step moves in their fixed order.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>
#include <vector>

#include "planner_fixture.h"

namespace kolvex::worker {
namespace {

using testing::avatar;
using testing::doll;
using testing::monster;
using testing::planner;

// One attacking place on a board and the targets open to it. The rows run with the CPU on side 0,
// so side 1 in the builders is the opponent.
struct AttackRow {
    const char* name;
    int place;  // the CPU's acting place, 3 for its avatar
    std::function<void(Main&)> build;
    const char* flags;  // opponent cells 0, 1, 2, avatar: "1" may be attacked
};
void PrintTo(const AttackRow& c, std::ostream* os) { *os << c.name; }

// Turns the flags into text in index order, so that a failed comparison shows the whole row of
// targets at once.
std::string flags_text(const AttackFlags& f) {
    std::string s;
    for (bool b : f) s += b ? '1' : '0';
    return s;
}

// The opponent's three cells occupied by plain 2/5 monsters.
void full_opponent(Main& m) {
    // Leaves cell 3 alone, so the opponent's avatar stays as the fixture made it. Builders that
    // change a single cell have to do so after this call.
    for (int c = 0; c < 3; ++c) m.now_field.at(1, c) = monster(2, 5);
}

// The default attack of 2 equals that of the opponent's plain monsters, which matters for skill
// 95: it spares only cells with less attack than the attacker.
Cell attacker(std::initializer_list<int> skills = {}, int attack = 2) { return monster(attack, 5, skills); }

class Attack_selectable : public ::testing::TestWithParam<AttackRow> {};

TEST_P(Attack_selectable, Matrix) {
    const AttackRow& r = GetParam();
    auto m = planner(0);
    r.build(*m);
    EXPECT_EQ(flags_text(m->attack_selectable(r.place)), r.flags);
}

// A side cell reaches the facing cell, the centre and the avatar, but not the far cell, which
// bears its own number: place 0 misses cell 0 and place 2 misses cell 2. The centre reaches
// everything, so rows that test a skill on a side cell attack from there, and a 0 can then come
// only from the skill.
INSTANTIATE_TEST_SUITE_P(
    Reach, Attack_selectable,
    ::testing::Values(
        AttackRow{"empty_cell", 0, full_opponent, "0000"},
        AttackRow{"side_cell_0_open", 0, [](Main& m) { full_opponent(m); m.now_field.at(0, 0) = attacker(); }, "0111"},
        AttackRow{"side_cell_2_open", 2, [](Main& m) { full_opponent(m); m.now_field.at(0, 2) = attacker(); }, "1101"},
        AttackRow{"centre_open", 1, [](Main& m) { full_opponent(m); m.now_field.at(0, 1) = attacker(); }, "1111"},
        AttackRow{"empty_opponent_cells", 0, [](Main& m) { m.now_field.at(0, 0) = attacker(); }, "0001"},
        AttackRow{"avatar_reaches_244",
                  3,
                  [](Main& m) {
                      // Skill 244 shuts out attackers that are not dolls, but the avatar is not
                      // bound by it and keeps its full reach.
                      full_opponent(m);
                      m.now_field.at(1, 1).skills.push(244);
                      m.now_field.at(0, 3) = avatar(3);
                  },
                  "1111"},
        AttackRow{"avatar_without_attack", 3, full_opponent, "0000"},
        AttackRow{"avatar_with_5",
                  3,
                  [](Main& m) {
                      // The avatar has attack 3, so it is skill 5 alone that takes its targets
                      // away.
                      full_opponent(m);
                      m.now_field.at(0, 3) = avatar(3, 30, 0, {5});
                  },
                  "0000"},
        AttackRow{"cell_244_needs_a_doll",
                  1,
                  [](Main& m) {
                      // The centre would reach cell 0, so the leading 0 is the work of 244 against
                      // a non-doll.
                      full_opponent(m);
                      m.now_field.at(1, 0).skills.push(244);
                      m.now_field.at(0, 1) = attacker();
                  },
                  "0111"},
        AttackRow{"doll_attacks_244",
                  1,
                  [](Main& m) {
                      // The same board with a doll of the same attack and health as the attacker:
                      // only the doll flag differs, and cell 0 opens.
                      full_opponent(m);
                      m.now_field.at(1, 0).skills.push(244);
                      m.now_field.at(0, 1) = doll(2, 5);
                  },
                  "1111"},
        AttackRow{"24_is_never_attackable",
                  1,
                  [](Main& m) {
                      full_opponent(m);
                      m.now_field.at(1, 2).skills.push(24);
                      m.now_field.at(0, 1) = attacker();
                  },
                  "1101"},
        AttackRow{"95_spares_weaker_cells",
                  1,
                  [](Main& m) {
                      // Attack 1 is below the attacker's 2, so cell 0 closes. The other two cells
                      // have exactly 2 and stay open, which fixes the comparison as strict.
                      full_opponent(m);
                      m.now_field.at(1, 0).attack = 1;
                      m.now_field.at(0, 1) = attacker({95});
                  },
                  "0111"},
        AttackRow{"175_not_the_avatar",
                  0,
                  [](Main& m) {
                      // Place 0 normally has 0111; skill 175 removes the last flag and leaves the
                      // monsters open.
                      full_opponent(m);
                      m.now_field.at(0, 0) = attacker({175});
                  },
                  "0110"},
        AttackRow{"399_shields_the_avatar",
                  0,
                  [](Main& m) {
                      // The result is that of 175, but here the skill sits on the defending avatar
                      // and not on the attacker.
                      full_opponent(m);
                      m.now_field.at(1, 3).skills.push(399);
                      m.now_field.at(0, 0) = attacker();
                  },
                  "0110"}),
    testing::row_name<AttackRow>);

// A taunt (skill 2) in the opponent's centre, plain monsters beside it.
void centre_taunt(Main& m) {
    // The centre is within reach of all four attacking places, so a taunt there can bind any of
    // them.
    full_opponent(m);
    m.now_field.at(1, 1).skills.push(2);
}

INSTANTIATE_TEST_SUITE_P(
    Taunt, Attack_selectable,
    ::testing::Values(
        AttackRow{"binds_a_side_cell", 0, [](Main& m) { centre_taunt(m); m.now_field.at(0, 0) = attacker(); }, "0100"},
        AttackRow{"binds_the_avatar", 3, [](Main& m) { centre_taunt(m); m.now_field.at(0, 3) = avatar(2); }, "0100"},
        AttackRow{"out_of_reach_does_not_bind",
                  0,
                  [](Main& m) {
                      // Place 0 cannot reach cell 0, so the taunt there is ignored and the flags
                      // are those of a board without one.
                      full_opponent(m);
                      m.now_field.at(1, 0).skills.push(2);
                      m.now_field.at(0, 0) = attacker();
                  },
                  "0111"},
        AttackRow{"64_ignores_it_and_takes_the_avatar",
                  0,
                  [](Main& m) { centre_taunt(m); m.now_field.at(0, 0) = attacker({64}); },
                  "0001"},
        AttackRow{"64_with_175_has_nothing",
                  0,
                  [](Main& m) { centre_taunt(m); m.now_field.at(0, 0) = attacker({64, 175}); },
                  "0000"},
        AttackRow{"64_against_399_has_nothing",
                  0,
                  [](Main& m) {
                      // Skill 64 leaves the avatar as the only target and 399 closes it. The
                      // attacker does not fall back on the monsters, so nothing is left.
                      centre_taunt(m);
                      m.now_field.at(1, 3).skills.push(399);
                      m.now_field.at(0, 0) = attacker({64});
                  },
                  "0000"},
        AttackRow{"taunt_with_24_does_not_bind",
                  0,
                  [](Main& m) {
                      // A taunt binds only if its holder can be attacked. 24 rules that out, so
                      // the centre is closed and the other targets in reach stay open.
                      centre_taunt(m);
                      m.now_field.at(1, 1).skills.push(24);
                      m.now_field.at(0, 0) = attacker();
                  },
                  "0011"},
        AttackRow{"taunt_with_244_does_not_bind_a_non_doll",
                  0,
                  [](Main& m) {
                      // The same reasoning with 244: a non-doll cannot attack the centre, so it is
                      // not held by the taunt there.
                      centre_taunt(m);
                      m.now_field.at(1, 1).skills.push(244);
                      m.now_field.at(0, 0) = attacker();
                  },
                  "0011"},
        AttackRow{"taunt_with_244_binds_a_doll",
                  0,
                  [](Main& m) {
                      // A doll can attack the 244 holder, so the taunt binds it again and only the
                      // centre remains.
                      centre_taunt(m);
                      m.now_field.at(1, 1).skills.push(244);
                      m.now_field.at(0, 0) = doll(2, 5);
                  },
                  "0100"},
        AttackRow{"weaker_taunt_does_not_bind_95",
                  0,
                  [](Main& m) {
                      centre_taunt(m);
                      m.now_field.at(1, 1).attack = 1;
                      // Raised to the attacker's own 3 so that 95 does not spare this cell too;
                      // left at 2 it would be closed and the row would read 0001. The centre with
                      // attack 1 is spared and its taunt falls away.
                      m.now_field.at(1, 2).attack = 3;
                      m.now_field.at(0, 0) = attacker({95}, 3);
                  },
                  "0011"}),
    testing::row_name<AttackRow>);

// Skill 4 narrows the attack to one target: the monster in the facing cell or, if there is none
// that can be attacked, the avatar. From place 0 the facing cell is 2, from the centre and from
// the avatar it is 1.
INSTANTIATE_TEST_SUITE_P(
    Skill4, Attack_selectable,
    ::testing::Values(
        AttackRow{"facing_cell", 0, [](Main& m) { full_opponent(m); m.now_field.at(0, 0) = attacker({4}); }, "0010"},
        AttackRow{"centre_faces_centre", 1, [](Main& m) { full_opponent(m); m.now_field.at(0, 1) = attacker({4}); }, "0100"},
        AttackRow{"avatar_faces_centre",
                  3,
                  [](Main& m) {
                      full_opponent(m);
                      m.now_field.at(0, 3) = avatar(2, 30, 0, {4});
                  },
                  "0100"},
        AttackRow{"empty_facing_cell_gives_the_avatar_despite_399_and_taunt",
                  0,
                  [](Main& m) {
                      // The taunt in the centre would normally bind place 0, and 399 would close
                      // the avatar. Neither is consulted once skill 4 finds the facing cell empty.
                      centre_taunt(m);
                      m.now_field.at(1, 2) = Cell{};
                      m.now_field.at(1, 3).skills.push(399);
                      m.now_field.at(0, 0) = attacker({4});
                  },
                  "0001"},
        AttackRow{"facing_244_and_a_non_doll",
                  0,
                  [](Main& m) {
                      // A 244 holder that the attacker may not strike is treated like an empty
                      // cell, so the attack passes on to the avatar.
                      full_opponent(m);
                      m.now_field.at(1, 2).skills.push(244);
                      m.now_field.at(0, 0) = attacker({4});
                  },
                  "0001"},
        AttackRow{"facing_244_and_a_doll",
                  0,
                  [](Main& m) {
                      // For a doll the facing 244 holder is an ordinary target, so nothing passes
                      // on to the avatar.
                      full_opponent(m);
                      m.now_field.at(1, 2).skills.push(244);
                      m.now_field.at(0, 0) = doll(2, 5, {4});
                  },
                  "0010"},
        AttackRow{"avatar_facing_244",
                  3,
                  [](Main& m) {
                      // Without skill 4 the avatar does reach a 244 holder; with it the facing 244
                      // is passed over and the opponent's avatar is the target.
                      full_opponent(m);
                      m.now_field.at(1, 1).skills.push(244);
                      m.now_field.at(0, 3) = avatar(2, 30, 0, {4});
                  },
                  "0001"},
        AttackRow{"facing_24_is_still_attacked",
                  0,
                  [](Main& m) {
                      // Skill 4 comes before the other rules: 24 does not protect the facing
                      // monster, and 64 does not redirect the attack to the avatar.
                      full_opponent(m);
                      m.now_field.at(1, 2).skills.push(24);
                      m.now_field.at(0, 0) = attacker({4, 64});
                  },
                  "0010"}),
    testing::row_name<AttackRow>);

// A record for the CPU's centre and whether it may still attack and move.
struct ActingRow {
    const char* name;
    std::function<Cell()> cell;
    bool attack, move;
};
void PrintTo(const ActingRow& c, std::ostream* os) { *os << c.name; }

class Acting : public ::testing::TestWithParam<ActingRow> {};

TEST_P(Acting, Tests) {
    auto m = planner(0);
    m->now_field.at(0, 1) = GetParam().cell();
    EXPECT_EQ(m->attack_enable(1), GetParam().attack);
    EXPECT_EQ(m->move_enable(1), GetParam().move);
    // The opponent has no monsters here, so for the centre the flag at stake is the avatar's. Rows
    // that may attack leave the flags unchecked.
    if (!GetParam().attack) {
        EXPECT_EQ(flags_text(m->attack_selectable(1)), "0000");
    }
}

// The change is applied after the skills are set, to a record that could otherwise act, so a row
// differs from the ready one only in what it names.
Cell with(std::function<void(Cell&)> f, std::initializer_list<int> skills = {}) {
    Cell c = monster(2, 5, skills);
    f(c);
    return c;
}

// A count stops the record only when it is exactly 1, so 2 does not. One attack also ends moving
// and one move ends attacking, whereas an attack of 0 stops only the attack. With turns at 0 the
// record needs skill 1 to act at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, Acting,
    ::testing::Values(
        ActingRow{"ready", [] { return monster(2, 5); }, true, true},
        ActingRow{"new_without_1", [] { return with([](Cell& c) { c.turns = 0; }); }, false, false},
        ActingRow{"new_with_1", [] { return with([](Cell& c) { c.turns = 0; }, {1}); }, true, true},
        ActingRow{"attacked_once", [] { return with([](Cell& c) { c.attacks = 1; }); }, false, false},
        ActingRow{"moved_once", [] { return with([](Cell& c) { c.moves = 1; }); }, false, false},
        ActingRow{"count_of_2_does_not_stop", [] { return with([](Cell& c) { c.attacks = 2; }); }, true, true},
        ActingRow{"no_attack_may_still_move", [] { return with([](Cell& c) { c.attack = 0; }); }, false, true},
        ActingRow{"skill_3", [] { return monster(2, 5, {3}); }, false, false},
        ActingRow{"skill_5", [] { return monster(2, 5, {5}); }, false, false},
        ActingRow{"empty_record", [] { return Cell{}; }, false, false}),
    testing::row_name<ActingRow>);

// A move pairs the cell it starts from with a target number, which is the destination cell plus 5:
// 5, 6 and 7 stand for the CPU's own cells 0, 1 and 2.
struct MoveRow {
    const char* name;
    int cell;
    std::function<void(Main&)> build;
    std::vector<ActionPair> moves;
};
void PrintTo(const MoveRow& c, std::ostream* os) { *os << c.name; }

class Move_selectable : public ::testing::TestWithParam<MoveRow> {};

TEST_P(Move_selectable, InOrder) {
    auto m = planner(0);
    // The ban on moving is read from the skill table. It is set for all rows, but only the row
    // whose record carries 450 is affected.
    m->tables.skills[450].no_move = true;
    GetParam().build(*m);
    const MoveList got = m->move_selectable(GetParam().cell);
    // Compared as a sequence, so the order counts too: from the centre, the step to cell 0 comes
    // before the step to cell 2.
    EXPECT_EQ(std::vector<ActionPair>(got.begin(), got.end()), GetParam().moves);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Move_selectable,
    ::testing::Values(
        MoveRow{"centre_both_ways", 1, [](Main& m) { m.now_field.at(0, 1) = monster(2, 5); }, {{1, 5}, {1, 7}}},
        MoveRow{"centre_one_way",
                1,
                [](Main& m) {
                    // The neighbour blocks target 5 only; the step to the other side stays open.
                    m.now_field.at(0, 1) = monster(2, 5);
                    m.now_field.at(0, 0) = monster(2, 5);
                },
                {{1, 7}}},
        MoveRow{"side_into_the_centre", 2, [](Main& m) { m.now_field.at(0, 2) = monster(2, 5); }, {{2, 6}}},
        MoveRow{"side_blocked",
                0,
                [](Main& m) {
                    // A side cell can step only into the centre. Cell 2 is free here, but a record
                    // cannot jump over the occupied centre to get there.
                    m.now_field.at(0, 0) = monster(2, 5);
                    m.now_field.at(0, 1) = monster(2, 5);
                },
                {}},
        MoveRow{"no_move_skill", 1, [](Main& m) { m.now_field.at(0, 1) = monster(2, 5, {450}); }, {}},
        MoveRow{"empty_cell", 1, [](Main&) {}, {}},
        MoveRow{"opponent_side_is_not_read",
                0,
                [](Main& m) {
                    // The opponent's centre is taken and the CPU's own is free, so the step to 6
                    // stays open.
                    m.now_field.at(0, 0) = monster(2, 5);
                    m.now_field.at(1, 1) = monster(2, 5);
                },
                {{0, 6}}}),
    testing::row_name<MoveRow>);

// The two sides are filled differently on purpose. If side 0 were read as the CPU's, place 0 would
// find only one opposing monster, out of its reach, and give 0001, and the full row would leave it
// no move.
TEST(Legality, ReadsTheCpuSideWhenItIsSide1) {
    auto m = planner(1);
    for (int c = 0; c < 3; ++c) m->now_field.at(0, c) = monster(2, 5);
    m->now_field.at(1, 0) = monster(2, 5);
    EXPECT_EQ(flags_text(m->attack_selectable(0)), "0111");
    const MoveList moves = m->move_selectable(0);
    // Stops the test if the list has another length, so that the first item is not read from an
    // empty list.
    ASSERT_EQ(moves.size, 1);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(moves.item[0], (ActionPair{0, 6}));
}

}  // namespace
}  // namespace kolvex::worker
