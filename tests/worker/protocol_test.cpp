// The planner's message protocol: kind 0 is silent, kinds 1 and 2 get exactly one answer each (the
// safe default when malformed), anything else is dropped; requests are parsed into the planner's
// fields and nothing of one battle outlives the next set-up.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <functional>
#include <memory>

#include "platform/log/Log.h"
#include "platform/worker/MessageChannel.h"
#include "worker/Main.h"

namespace kolvex::worker {
namespace {

// Skill rows: [text, ability, timing, class, English, flat, percent, move class, side, no move].
Value skill_table() {
    // Twenty rows make 0 to 19 the known skill ids, so 20 is the first unknown one in the
    // malformed requests. Column 7 is the move class, which the set-up sorts into the three move
    // lists.
    Value rows = Value::array();
    for (int id = 0; id < 20; ++id) rows.push_back(Value::array({"", 0, 0, 0, "", 0, 0, 0, 0, 0}));
    rows[3][7] = 1;
    rows[4][7] = 2;
    rows[7][7] = 3;
    rows[9][7] = 1;
    rows[11][7] = 4;  // not a move class
    return rows;
}

// Card rows: [name, colour, kind, cost, English, soul, skills, attack, health, doll, ...].
Value card_table() {
    // Ten rows make 0 to 9 the known card numbers. Cards 0 to 7 are monsters, 8 and 9 are spells,
    // which matches the hand that plan() sends.
    Value rows = Value::array();
    for (int n = 0; n < 10; ++n)
        rows.push_back(Value::array({"", "red", n < 8 ? "monster" : "spell", 2, "", 0, Value::array({0}), 2, 3, 0, 0,
                                     0, 0, 0, n, 0, 0, 0, 0, 0, 0, 0, 0}));
    return rows;
}

// A set-up message is kind 0, the CPU's side, its gem, then the two tables. Its lists of rows also
// fix which skill and card numbers later requests may use.
Value set_up(int side, int gem = 2) { return Value::array({0, side, gem, skill_table(), card_table()}); }

// An empty place still needs a full record of 16 values. The flag at index 10 marks it as empty,
// and both ids are -1, where an avatar has -100.
Value empty_cell() { return Value::parse(R"([0, 0, 0, [], 0, 0, 0, false, -1, -1, true, false, [0, 0], [0, 0], 0, 0])"); }
Value avatar_record() { return Value::parse(R"([0, 30, 0, [], 0, 0, 0, false, -100, -100, false, false, [0, 0], [0, 0], 0, 0])"); }

// A CPU (side 1) monster 2/3 with a lasting +1/+1 and a timed +2/+0, as the battle sends it.
Value monster_cell() {
    // Attack and health are sent as 0 because the planner recomputes them. The base values 2 and 3
    // are the last two numbers, and the pairs before them are the timed and the lasting bonus.
    return Value::parse(R"([0, 0, 1, [3, 7], 0, 0, 1, false, 41, 5, false, false, [2, 0], [1, 1], 2, 3])");
}

// Builds a well-formed request for side 1. The order of the parts matters, since the malformed
// rows spoil them by index: 1 is the field, 2 the side state, 4 the Jewel targets, 5 the playable
// entries, 6 the hands, 7 the monster costs. Only kind 2 has the pending effect at index 8.
Value plan(int kind = 1) {
    Value side0 = Value::array({empty_cell(), empty_cell(), empty_cell(), avatar_record()});
    Value side1 = Value::array({empty_cell(), monster_cell(), empty_cell(), avatar_record()});
    Value field = Value::array({side0, side1, Value::array({0, 0}), Value::array({0, 0})});
    Value state = Value::parse(R"([[3, 4], [1, 2], [0, 1], [20, 19], [3, 2], 7, [2, 1], [14, 15], [true, false], [0, 1], true])");
    // The three entries cover the forms of the target part: left out, null, and a list. Only the
    // list makes an entry need a target.
    Value hand_list = Value::parse(R"([[201, "monster", 2, 4], [202, "spell", 1, 8, null], [203, "spell", 1, 9, [[0, 1], [1, 3]]]])");
    Value hands = Value::parse("[[1, 2], [4, 8, 9]]");
    Value costs = Value::parse("[[4, 2, 0], [6, 5, 1]]");
    Value m = Value::array({kind, field, state, true, Value::parse("[[0, 0], [1, 3]]"), hand_list, hands, costs});
    if (kind == 2) m.push_back(Value::array({57, 1}));
    return m;
}

// Joins a planner to both ends of its channels, so a test can play the main side. The channels are
// declared before the planner because members are initialised in that order and its constructor
// takes them.
struct Wired {
    std::shared_ptr<platform::MessageChannel> to_child = std::make_shared<platform::MessageChannel>();
    std::shared_ptr<platform::MessageChannel> to_main = std::make_shared<platform::MessageChannel>();
    std::unique_ptr<Main> m = std::make_unique<Main>(to_child, to_main);
    // One message event per message sent; the answers that arrived.
    std::vector<Value> deliver(const std::vector<Value>& messages) {
        // All messages are queued first and the handler then runs once for each, as it takes one
        // message per call. The answers are drained until none is left, so a surplus answer shows
        // up in the count and nothing leaks into the next deliver call.
        for (const Value& v : messages) to_child->send(v);
        for (std::size_t i = 0; i < messages.size(); ++i) m->toChild_channelMessageHandler();
        std::vector<Value> got;
        while (auto a = to_main->try_receive()) got.push_back(*a);
        return got;
    }
};

// The set-up is checked alone first, so that the single answer afterwards can only come from the
// plan.
TEST(Protocol, SetUpIsSilentAndAPlanGetsOneAnswer) {
    Wired w;
    EXPECT_TRUE(w.deliver({set_up(1)}).empty());
    EXPECT_EQ(w.m->_player, 1);
    EXPECT_EQ(w.m->_enemy, 0);
    EXPECT_EQ(w.m->_gem, 2);
    // Skills 3 and 9 have class 1, skill 4 has class 2 and skill 7 class 3. Skill 11 has class 4
    // and so is in none of the lists.
    EXPECT_EQ(w.m->move_sklll_array_1, (std::vector<std::int32_t>{3, 9}));
    EXPECT_EQ(w.m->move_sklll_array_2, (std::vector<std::int32_t>{4}));
    EXPECT_EQ(w.m->move_sklll_array_3, (std::vector<std::int32_t>{7}));
    const std::vector<Value> answers = w.deliver({plan(1)});
    ASSERT_EQ(answers.size(), 1u);
    // The plain monster of the hand goes down beside the CPU's unit (the centre is taken).
    EXPECT_EQ(answers[0], Value::parse("[1, 1, 201, 0, 2]"));
    EXPECT_EQ(w.m->to_value(w.m->stock), answers[0]) << "stock keeps the last answer";
}

// Kind 2 is sent because it carries all that kind 1 does and the pending effect as well. The
// values of the two sides differ in most pairs, so a swap of sides would be noticed.
TEST(Protocol, APlanFillsTheRequestFields) {
    Wired w;
    w.deliver({set_up(1), plan(2)});
    const Main& m = *w.m;
    EXPECT_EQ(m.mana, (Pair{3, 4}));
    EXPECT_EQ(m.soul, (Pair{1, 2}));
    EXPECT_EQ(m.gem_level, (Pair{0, 1}));
    EXPECT_EQ(m.deck_length, (Pair{20, 19}));
    EXPECT_EQ(m.gem_cost, (Pair{3, 2}));
    EXPECT_EQ(m.now_turn, 7);
    EXPECT_EQ(m.sapphire_monster, (Pair{14, 15}));
    EXPECT_TRUE(m.gem_available[0]);
    EXPECT_FALSE(m.gem_available[1]);
    EXPECT_EQ(m.static_mana, (Pair{0, 1}));
    EXPECT_TRUE(m.awake_enable);
    EXPECT_EQ(m.gem_enable, (std::vector<Target>{{0, 0}, {1, 3}}));
    ASSERT_EQ(m.hand_enable.size(), 3u);
    EXPECT_EQ(m.hand_enable[0].kind, CardKind::monster);
    EXPECT_FALSE(m.hand_enable[1].needs_target);
    EXPECT_TRUE(m.hand_enable[2].needs_target);
    EXPECT_EQ(m.hand_enable[2].targets, (std::vector<Target>{{0, 1}, {1, 3}}));
    EXPECT_EQ(m.hand[1], (std::vector<std::int32_t>{4, 8, 9}));
    ASSERT_EQ(m.monster_cost.size(), 2u);
    EXPECT_EQ(m.monster_cost[1].soul, 1);
    EXPECT_EQ(m.now_effect.ability, 57);
    EXPECT_EQ(m.now_effect.source_cell, 1);
    // Ability 57 starts no search, so the counter is still 0 after the answer.
    EXPECT_EQ(m.ai_count, 0);
    // The board after buff_update, timed buffs included: 2 + 1 + 2 attack, 3 + 1 health.
    const Cell& c = m.default_field.at(1, 1);
    EXPECT_EQ(c.attack, 5);
    EXPECT_EQ(c.health, 4);
    EXPECT_EQ(c.damage, 1);
    EXPECT_EQ(c.unit_id, 41);
    EXPECT_TRUE(c.skills.has(7));
    EXPECT_TRUE(m.default_field.at(0, 0).empty);
    EXPECT_FALSE(m.default_field.at(0, 3).empty);
}

// The third number of the answer is 0 although the pending effect names source cell 1, so it
// doesn't repeat the source.
TEST(Protocol, AnEffectTargetKeepsThePresetUntilItIsSearched) {
    Wired w;
    const std::vector<Value> answers = w.deliver({set_up(1), plan(2)});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], Value::parse("[6, 1, 0, -1, -1]"));
}

// A plan before the first set-up is dropped rather than answered with the default, as the planner
// has no side or tables yet. In the second batch the set-up is silent and the four messages after
// it are dropped, two of them for having no kind at all.
TEST(Protocol, UnknownKindsAndEarlyPlansAreDroppedWithALogLine) {
    platform::LogCapture log;
    Wired w;
    EXPECT_TRUE(w.deliver({plan(1)}).empty()) << "no set-up yet";
    EXPECT_TRUE(w.deliver({set_up(0), Value::array({3, 1}), Value::array({-1}), Value("text"), Value::array()}).empty());
    EXPECT_TRUE(log.contains("unknown kind 3"));
    EXPECT_TRUE(log.contains("without a kind"));
    EXPECT_EQ(w.deliver({plan(1)}).size(), 1u) << "the planner still answers afterwards";
}

// Skill 3 loses its move class in the second table, so only 9 may remain in the first list. Had
// the set-up appended to the old list, it would hold 3, 9 and 9. The answer to the plan also names
// side 0 now.
TEST(Protocol, ASecondBattleSetsEverythingAnew) {
    Wired w;
    w.deliver({set_up(1, 4)});
    Value skills = skill_table();
    skills[3][7] = 0;
    w.deliver({Value::array({0, 0, 3, skills, card_table()})});
    EXPECT_EQ(w.m->_player, 0);
    EXPECT_EQ(w.m->_gem, 3);
    EXPECT_EQ(w.m->move_sklll_array_1, (std::vector<std::int32_t>{9}));
    EXPECT_EQ(w.deliver({plan(2)}), (std::vector<Value>{Value::parse("[6, 0, 0, -1, -1]")}));
}

// A string stands where the skill rows belong. The set-up is refused with a log line, and the move
// list still holds both 3 and 9 from the first one.
TEST(Protocol, ABadSetUpKeepsThePreviousOne) {
    platform::LogCapture log;
    Wired w;
    w.deliver({set_up(1)});
    w.deliver({Value::array({0, 1, 2, "skills", card_table()})});
    EXPECT_TRUE(log.contains("lists of rows"));
    EXPECT_EQ(w.m->_player, 1);
    EXPECT_EQ(w.m->move_sklll_array_1.size(), 2u);
}

// One way to damage a request. spoil changes a message that is otherwise well formed, so the
// rejection has a single cause, and reason ties the log line to that cause.
struct BadRow {
    const char* name;
    int kind;
    std::function<void(Value&)> spoil;
    const char* reason;  // a part of the log line
};
void PrintTo(const BadRow& c, std::ostream* os) { *os << c.name; }

class Malformed : public ::testing::TestWithParam<BadRow> {};

// The set-up goes in first, since a plan without one would get no answer. The default for kind 1
// ends the turn; for kind 2 it is the answer of no choice, which carries the CPU's side 1 and -1
// for both target numbers.
TEST_P(Malformed, IsAnsweredOnceWithTheSafeDefault) {
    const BadRow& r = GetParam();
    platform::LogCapture log;
    Wired w;
    w.deliver({set_up(1)});
    Value message = plan(r.kind);
    r.spoil(message);
    const std::vector<Value> answers = w.deliver({message});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], r.kind == 1 ? Value::parse("[2, 0, 0, 0, 0]") : Value::parse("[6, 1, 0, -1, -1]"));
    EXPECT_TRUE(log.contains(r.reason)) << log.all();
}

// m[1][1][1] is the CPU monster's record in the centre cell. Several rows use the first value past
// the limit: skill 20, card 10, side 2, place 4. short_side_state erases index 10 before index 9,
// because the other order would shift the last part and leave nothing at 10. The rows of kind 2
// show that a bad effect, or a bad board under a good effect, still gets the answer of its own
// kind.
INSTANTIATE_TEST_SUITE_P(
    Requests, Malformed,
    ::testing::Values(
        BadRow{"short_request", 1, [](Value& m) { m.erase(m.size() - 1); }, "short plan request"},
        BadRow{"short_cell_record", 1, [](Value& m) { m[1][1][1].erase(15); }, "short cell record"},
        BadRow{"skill_list_not_a_list", 1, [](Value& m) { m[1][1][1][3] = 5; }, "without a skill list"},
        BadRow{"unknown_skill", 1, [](Value& m) { m[1][1][1][3].push_back(20); }, "unknown skill 20"},
        BadRow{"unknown_card_on_the_board", 1, [](Value& m) { m[1][1][1][9] = 10; }, "unknown card 10"},
        BadRow{"three_places", 1, [](Value& m) { m[1][0].erase(3); }, "not four places"},
        BadRow{"draw_counters_missing", 1, [](Value& m) { m[1][2] = Value::array(); }, "draw counters"},
        BadRow{"short_side_state", 1, [](Value& m) { m[2].erase(10); m[2].erase(9); }, "short side-state"},
        BadRow{"mana_not_a_pair", 1, [](Value& m) { m[2][0] = 3; }, "malformed side-state"},
        BadRow{"jewel_target_side_out_of_range", 1, [](Value& m) { m[4][0][0] = 2; }, "bad target"},
        BadRow{"jewel_target_place_out_of_range", 1, [](Value& m) { m[4][1][1] = 4; }, "bad target"},
        BadRow{"spell_target_out_of_range", 1, [](Value& m) { m[5][2][4][0][1] = -1; }, "bad target"},
        BadRow{"hand_entry_of_unknown_card", 1, [](Value& m) { m[5][0][3] = 99; }, "unknown card 99"},
        BadRow{"hand_entry_of_unknown_kind", 1, [](Value& m) { m[5][0][1] = "trap"; }, "kind \"trap\""},
        BadRow{"hands_of_unknown_cards", 1, [](Value& m) { m[6][1].push_back(40); }, "two hands"},
        BadRow{"bad_monster_cost", 1, [](Value& m) { m[7][0] = Value::array({4, 2}); }, "bad monster cost"},
        BadRow{"effect_missing", 2, [](Value& m) { m.erase(8); }, "without its pending effect"},
        BadRow{"effect_source_out_of_range", 2, [](Value& m) { m[8][1] = 7; }, "source cell 7"},
        BadRow{"effect_malformed", 2, [](Value& m) { m[8] = "57"; }, "malformed pending effect"},
        BadRow{"effect_request_with_a_bad_board", 2, [](Value& m) { m[1] = 0; }, "field snapshot"}),
    [](const auto& info) { return std::string(info.param.name); });

// Numbers are made to fit instead of having the request refused: -2.7 becomes -2, not -3, and text
// in place of the damage reads 0. 1e12 is far beyond a 32-bit integer, and C++ leaves such a
// conversion undefined, so the value has to be limited before it is converted.
TEST(Protocol, NumbersAreCutTowardZeroAndBounded) {
    Wired w;
    w.deliver({set_up(1)});
    Value m = plan(1);
    m[1][1][1][14] = -2.7;     // base attack
    m[1][1][1][15] = 1e12;     // base health, far out of range
    m[1][1][1][2] = "x";       // damage that is not a number reads 0
    w.deliver({m});
    const Cell& c = w.m->default_field.at(1, 1);
    EXPECT_EQ(c.base_attack, -2);
    EXPECT_EQ(c.damage, 0);
    // The lower limit shows that the huge value was capped, not replaced by 0.
    EXPECT_GT(c.base_health, 1000);
    EXPECT_LT(c.base_health, 1 << 24) << "bounded so the model's sums cannot overflow";
}

// Three messages wait and the handler runs twice: the first call takes the silent set-up, the
// second answers one plan. The third call then brings the answers to two. The queue lengths are
// read directly because deliver would run the handler for each message and hide the waiting one.
TEST(Protocol, OneMessagePerEvent) {
    Wired w;
    w.to_child->send(set_up(1));
    w.to_child->send(plan(1));
    w.to_child->send(plan(1));
    w.m->toChild_channelMessageHandler();
    w.m->toChild_channelMessageHandler();
    EXPECT_EQ(w.to_main->queued(), 1u);
    EXPECT_EQ(w.to_child->queued(), 1u) << "the second plan waits for its own event";
    w.m->toChild_channelMessageHandler();
    w.m->toChild_channelMessageHandler();  // nothing waiting: nothing happens
    EXPECT_EQ(w.to_main->queued(), 2u);
}

}  // namespace
}  // namespace kolvex::worker
