// Battle set-up of the home hub: the CPU bonus codes, the reset, the CPU, tutorial, puzzle and
// replay set-ups as battle_start leaves B_d when the battle screen is built.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <string>
#include <vector>

#include "home_fixture.h"
#include "scenes/Battle.h"
#include "utls/Sfmt.h"

namespace kolvex::test {
namespace {

// ---- bonus codes ----------------------------------------------------------------------------------

struct Bonus_case {
    const char* name;
    // The cases below give the codes in several forms: a list, a text with dots between the
    // numbers such as "1.3", or a single number.
    Value codes;
    int player;
    std::vector<int> add_skill;
    B_d::Sides mana_max;
};
void PrintTo(const Bonus_case& c, std::ostream* os) { *os << c.name; }

class BonusCodes : public ::testing::TestWithParam<Bonus_case> {};

TEST_P(BonusCodes, GiveTheCpuSideItsSkillsAndMana) {
    const Bonus_case& c = GetParam();
    // B_d is static state shared by the cases, and add_skill and mana_max are compared whole, so
    // each case first resets to lose what an earlier one added.
    B_d::battle_reset();
    B_d::player(c.player);
    // player() must be set before this call: the mana raise goes to the side opposite the player,
    // so code 3 gives {0, 1} for player 0 and {1, 0} for player 1.
    Title::apply_bonus_codes(c.codes);
    EXPECT_EQ(B_d::add_skill(), c.add_skill);
    EXPECT_EQ(B_d::mana_max(), c.mana_max);
}

// Code 3 raises mana_max by 1 and code 4 by 2, so [3, 4] gives 3. A repeated code counts once: [7,
// 3, 1, 3] still raises by 1. Code 1 gives skill 290 and code 7 skill 294; the skills come out in
// ascending order even when the list names 7 first.
INSTANTIATE_TEST_SUITE_P(
    Codes, BonusCodes,
    ::testing::Values(Bonus_case{"each_code_once_7_3_1_3", Value::parse("[7, 3, 1, 3]"), 0, {290, 294}, {0, 1}},
                      Bonus_case{"codes_3_and_4_raise_by_3", Value::parse("[3, 4]"), 0, {}, {0, 1 + 2}},
                      Bonus_case{"codes_8_and_0_do_nothing", Value::parse("[8, 0]"), 0, {}, {0, 0}},
                      Bonus_case{"the_raise_lands_on_side_0_when_the_player_is_1", Value::parse("[3]"), 1, {}, {1, 0}},
                      Bonus_case{"skills_in_table_order", Value::parse("[7, 6, 5, 2, 1]"), 0, {290, 291, 292, 293, 294}, {0, 0}},
                      Bonus_case{"a_dotted_table_text", Value("1.3"), 0, {290}, {0, 1}},
                      Bonus_case{"one_number", Value(4), 1, {}, {2, 0}},
                      Bonus_case{"an_empty_cell", Value(""), 0, {}, {0, 0}}),
    [](const ::testing::TestParamInfo<Bonus_case>& info) { return std::string(info.param.name); });

// ---- the reset ----------------------------------------------------------------------------------

TEST(TitleReset, ClearsWhatTheLastBattleLeftAndKeepsTheSetUpsFields) {
    // The fields to be cleared get values unlike their cleared ones, so a skipped field shows;
    // player, seed, gem and name are written too, to prove that the reset leaves them.
    B_d::player(1);
    B_d::seed(321);
    B_d::gem({3, 4});
    B_d::name({"a", "b"});
    B_d::now_targeting(5);
    B_d::now_destroying({3});
    B_d::now_discarding(7);
    B_d::selecting_type(2);
    B_d::enemy_pick(4);
    B_d::enemy_pick_count(2);
    B_d::other_wait(true);
    B_d::draw_wait(true);
    B_d::blocker_power(true);
    B_d::soul_delay(true);
    B_d::awake(true);
    B_d::yakudo(true);
    B_d::marigan_rest(2);
    B_d::add_card_A({Value::array({Value::array({5})}), Value::array()});
    B_d::doll_bakuha(true);
    B_d::kyomei(true);
    B_d::mana_now({4, 4});
    B_d::phase(Value::array({Value::array(), Value::array()}));

    Title title;
    // The second pass resets a battle that is already reset: the values must come out the same, so
    // nothing in the reset may add to or toggle what it finds.
    for (int twice = 0; twice < 2; ++twice) {
        title.battle_reset();
        EXPECT_EQ(B_d::now_targeting(), -1);
        EXPECT_TRUE(B_d::now_destroying().empty());
        EXPECT_EQ(B_d::now_discarding(), -1);
        EXPECT_EQ(B_d::selecting_type(), 0);
        EXPECT_EQ(B_d::enemy_pick(), -1);
        EXPECT_EQ(B_d::enemy_pick_count(), -1);
        EXPECT_FALSE(B_d::other_wait());
        EXPECT_FALSE(B_d::draw_wait());
        EXPECT_FALSE(B_d::blocker_power());
        EXPECT_FALSE(B_d::soul_delay());
        EXPECT_FALSE(B_d::awake());
        EXPECT_FALSE(B_d::yakudo());
        EXPECT_EQ(B_d::marigan_rest(), 0);
        EXPECT_TRUE(B_d::add_card_A()[0].empty());
        // The battle-start values themselves.
        EXPECT_EQ(B_d::mana_now(), (B_d::Sides{0, 0}));
        EXPECT_EQ(B_d::static_mana(), (B_d::Sides{0, 1}));
        EXPECT_TRUE(B_d::phase().empty());
        EXPECT_EQ(B_d::rest_time(), 1000);
        // Set before every use, kept as they are.
        EXPECT_TRUE(B_d::doll_bakuha());
        EXPECT_TRUE(B_d::kyomei());
        // Only the set-ups write these.
        EXPECT_EQ(B_d::player(), 1);
        EXPECT_EQ(B_d::seed(), 321);
        EXPECT_EQ(B_d::gem(), (B_d::Sides{3, 4}));
        EXPECT_EQ(B_d::name()[1], "b");
    }
    // The reset leaves these two flags alone, so the test puts them back by hand; B_d is static
    // and a later test would otherwise start with them on.
    B_d::doll_bakuha(false);
    B_d::kyomei(false);
}

// ---- set-ups through battle_start ---------------------------------------------------------------

class BattleSetUp : public Home_fixture {
protected:
    void SetUp() override {
        Home_fixture::SetUp();
        saved_cpu = S_d::cpu_data();
        start_home();
    }
    // The random source and the CPU table are static and would reach later tests, so both are put
    // back before the base class tears down its part.
    void TearDown() override {
        Title::platform_random = nullptr;
        S_d::cpu_data(saved_cpu);
        Home_fixture::TearDown();
    }
    // Starts the battle and runs until the battle screen is built (the cover is then opaque).
    void start_and_build() {
        title->battle_start();
        ASSERT_TRUE(run_until([&] { return title->battle != nullptr; }, 100));
    }
    // Makes the platform's draws give `side` (and a seed of 10000 times the same fraction).
    static void next_local_side(int side) {
        // Every draw returns the same fraction, so the side draw and the seed draw are fixed
        // together: 0.25 gives side 0 and seed 2500, 0.75 gives side 1 and seed 7500.
        Title::platform_random = [side] { return side == 0 ? 0.25 : 0.75; };
    }
    // Edits a copy of the whole table and stores it back through the setter, so the change reaches
    // the code that reads S_d::cpu_data(). The row is the CPU number; the columns used here are 3
    // plus the level for bonus codes and 18 plus the level for the deck.
    static void set_cpu_cell(std::size_t row, std::size_t column, Value v) {
        Value rows = S_d::cpu_data();
        rows[row][column] = std::move(v);
        S_d::cpu_data(rows);
    }
    Value saved_cpu;
};

TEST_F(BattleSetUp, ACpuBattleGetsTheSavedDeckAndTheCpuRowsLevel) {
    const std::size_t cards = S_d::card_data().size();
    // Level 2 of CPU row 4: its deck names card 7 three times; bonus codes 3 and 5.
    set_cpu_cell(4, 18 + 2, Value::parse("[7, 7, 7, 9]"));
    // Level 1 codes sit in column 4, directly after the character in column 3 that is read below
    // as row[3]; level 2 uses column 5.
    set_cpu_cell(4, 3 + 2, Value::parse("[3, 5]"));
    B_d::now_cpu(4);
    B_d::now_lv(2);
    B_d::mana_now({5, 5});  // a leftover the reset clears
    S_d::save_data({{"chara", 6}, {"player_name", "Mika"}});
    start_and_build();

    // The draw is not fixed in this test, so the player may be side 0 or 1. That is why the checks
    // index by own and cpu and test the seed as a range.
    const int own = B_d::player();
    const int cpu = 1 - own;
    const Value& row = S_d::cpu_data()[4];
    EXPECT_TRUE(S_d::ai());
    EXPECT_EQ(S_d::connect_type(), "cpu");
    EXPECT_EQ(S_d::cpu_string(), "cpu_4_2");
    EXPECT_GE(B_d::seed(), 0);
    EXPECT_LT(B_d::seed(), 10000);
    EXPECT_EQ(B_d::mana_now(), (B_d::Sides{0, 0}));
    ASSERT_EQ(B_d::moto_deck()[static_cast<std::size_t>(cpu)].size(), cards);
    // The CPU cell is a list of card numbers while moto_deck holds a count per card: [7, 7, 7, 9]
    // becomes 3 at index 7 and 1 at index 9, in a list as long as the card table.
    EXPECT_EQ(B_d::moto_deck()[static_cast<std::size_t>(cpu)][7], 3);
    EXPECT_EQ(B_d::moto_deck()[static_cast<std::size_t>(cpu)][9], 1);
    EXPECT_EQ(B_d::character()[static_cast<std::size_t>(cpu)], row[3].get<int>());
    EXPECT_EQ(B_d::gem()[static_cast<std::size_t>(cpu)], row[1].get<int>());
    EXPECT_EQ(B_d::name()[static_cast<std::size_t>(cpu)], row[0].get<std::string>());
    EXPECT_EQ(B_d::add_skill(), (std::vector<int>{292}));
    EXPECT_EQ(B_d::mana_max()[static_cast<std::size_t>(cpu)], 1);
    EXPECT_EQ(B_d::mana_max()[static_cast<std::size_t>(own)], 0);

    // A saved deck holds its gem at index 0 and the counts per card at index 1. The count list may
    // be shorter than the card table, so it is filled up with zeros before the comparison.
    const Value deck = S_d::load_data("deck")[0];
    std::vector<int> saved_counts;
    for (const Value& n : deck[1]) saved_counts.push_back(n.get<int>());
    saved_counts.resize(cards, 0);
    EXPECT_EQ(B_d::moto_deck()[static_cast<std::size_t>(own)], saved_counts);
    EXPECT_EQ(B_d::gem()[static_cast<std::size_t>(own)], deck[0].get<int>());
    EXPECT_EQ(B_d::character()[static_cast<std::size_t>(own)], 6);
    EXPECT_EQ(B_d::name()[static_cast<std::size_t>(own)], "Mika");

    // Behind the cover the home is gone: the battle display is the visible scene, no menu bar.
    EXPECT_EQ(title->mode_A[0], B_d::total_sprite());
    EXPECT_EQ(title->s_sprite("menu")->parent(), nullptr);
    EXPECT_DOUBLE_EQ(title->black_screen->alpha, 1);
}

TEST_F(BattleSetUp, SideAndSeedComeFromThePlatformsRandomSource) {
    next_local_side(1);
    B_d::now_cpu(0);
    B_d::now_lv(1);
    start_and_build();
    EXPECT_EQ(B_d::player(), 1);
    EXPECT_EQ(B_d::seed(), 7500);
}

TEST_F(BattleSetUp, TheRevealFadeBeginsOnTheSecondFrameAfterTheBattleIsBuilt) {
    B_d::now_cpu(0);
    B_d::now_lv(1);
    start_and_build();
    frames(1);
    // The two single frames pin the start exactly: still 1 after the first, below 1 after the
    // second. The fade is finished when the cover has been taken off its parent.
    EXPECT_DOUBLE_EQ(title->black_screen->alpha, 1);
    frames(1);
    EXPECT_LT(title->black_screen->alpha, 1);
    ASSERT_TRUE(run_until([&] { return title->black_screen->parent() == nullptr; }, 30));
}

struct Scripted_case {
    const char* name;
    bool tutorial;
};
void PrintTo(const Scripted_case& c, std::ostream* os) { *os << c.name; }

// BattleSetUp already brings in ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base and make the class ambiguous.
class ScriptedBattle : public BattleSetUp, public ::testing::WithParamInterface<Scripted_case> {};

// Tutorial and puzzle run from side 0: the mana raise of the CPU row's codes goes to side 1 even
// when the side draw said the player was side 1.
TEST_P(ScriptedBattle, TheCpuBonusesLandOnTheCpusSide) {
    set_cpu_cell(1, 3 + 1, Value::parse("[4, 1]"));
    if (GetParam().tutorial) {
        S_d::tutorial(true);
    } else {
        S_d::save_data({{"tumemasu", Value::parse("[[2, 0], [-1, -1, -1, -1, -1, -1], 7, 4, 2, 3, []]")}});
        S_d::tumemasu(true);
        S_d::ai(true);
    }
    B_d::now_cpu(1);
    B_d::now_lv(1);
    // Asks for side 1 on purpose: player() must still come out as 0, and the bonus must go to the
    // side opposite that final 0. Applying the codes before the player is settled would put the
    // raise of 2 on side 0.
    next_local_side(1);
    start_and_build();
    EXPECT_EQ(B_d::player(), 0);
    EXPECT_EQ(B_d::mana_max()[1], 2);
    EXPECT_EQ(B_d::mana_max()[0], GetParam().tutorial ? 0 : 4) << "the puzzle sets its own mana itself";
    EXPECT_EQ(B_d::add_skill(), (std::vector<int>{290}));
    EXPECT_EQ(S_d::cpu_string(), "cpu_1_1");
}

INSTANTIATE_TEST_SUITE_P(Modes, ScriptedBattle,
                         ::testing::Values(Scripted_case{"tutorial", true}, Scripted_case{"puzzle", false}),
                         [](const ::testing::TestParamInfo<Scripted_case>& info) { return std::string(info.param.name); });

// ---- replays --------------------------------------------------------------------------------------

struct Replay_case {
    const char* name;
    std::string p1_id;
    std::string replay_id;
    int player;
    std::string connect_type;
};
void PrintTo(const Replay_case& c, std::ostream* os) { *os << c.name; }

class ReplaySetUp : public BattleSetUp, public ::testing::WithParamInterface<Replay_case> {};

Value replay_row(const std::string& p1_id, const std::string& id, int seed) {
    Value r = Value::object();
    r["seed"] = seed;
    r["p0_id"] = "OTHER1";
    r["p1_id"] = p1_id;
    // Decks of the deck rules (25 cards, at most 2 copies): a record is checked before it plays.
    r["p0_deck"] = Value::parse("[2, 2, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2]");
    // The index is the card number and the value its copies: twelve 2s and a 1 make 25. This list
    // starts with 0 and the other with 2, so the check of card 0 notices when the two sides are
    // swapped.
    r["p1_deck"] = Value::parse("[0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1]");
    r["p0_chara"] = 4;
    r["p1_chara"] = 5;
    r["p0_jewel"] = 1;
    r["p1_jewel"] = 3;
    r["p0_name"] = "Ann";
    r["p1_name"] = 1234;  // a name the row-set reply turned into a number
    r["p0_rate"] = 1510;
    r["p1_rate"] = 1490;
    r["phase"] = Value::parse("[[], [], [2, 0, 0, 0, 0]]");
    r["win"] = 2;
    r["name"] = id;
    return r;
}

TEST_P(ReplaySetUp, WatchesTheLastRowFromTheRightSideAndReturnsToTheOptions) {
    const Replay_case& c = GetParam();
    tap_tab("option");
    ASSERT_TRUE(run_until([&] { return !title->switching(); }, 100));
    S_d::replay_A(Value::array({replay_row("H0ME01", "rAAAA", 11), replay_row(c.p1_id, c.replay_id, 4321)}));
    S_d::replay(true);
    S_d::exe(true);  // the options tab holds the lock while the battle is built
    start_and_build();
    // Keeps a second owner of the battle screen, so that after the end use_count() can show this
    // pointer as the last one; any other holder would keep the screen alive.
    const std::shared_ptr<Battle> screen = title->battle;

    EXPECT_FALSE(S_d::ai());
    EXPECT_EQ(B_d::seed(), 4321) << "only the last row is used";
    EXPECT_EQ(B_d::player(), c.player);
    EXPECT_EQ(S_d::connect_type(), c.connect_type);
    // Sides keep the record's order p0, p1 in every case, also when the watcher is side 1: the
    // viewpoint changes player() but not the data.
    EXPECT_EQ(B_d::character(), (B_d::Sides{4, 5}));
    EXPECT_EQ(B_d::gem(), (B_d::Sides{1, 3}));
    EXPECT_EQ(B_d::name()[0], "Ann");
    EXPECT_EQ(B_d::name()[1], "1234");
    EXPECT_EQ(B_d::rate(), (B_d::Sides{1510, 1490}));
    EXPECT_EQ(B_d::replay_win(), 2);
    ASSERT_EQ(B_d::moto_deck()[0].size(), S_d::card_data().size());
    EXPECT_EQ(B_d::moto_deck()[0][0], 2);
    EXPECT_EQ(B_d::moto_deck()[1][1], 2);
    EXPECT_EQ(B_d::phase(), Value::parse("[[], [], [2, 0, 0, 0, 0]]"));

    // Left while it is still being revealed: the return takes over the cover.
    title->battle_end();
    ASSERT_TRUE(run_until([&] { return !title->battle; }, 100));
    EXPECT_TRUE(screen.use_count() == 1) << "the battle screen is gone with its display";
    ASSERT_TRUE(run_until([&] { return title->black_screen->parent() == nullptr; }, 100));
    EXPECT_EQ(scene_name(), "Optioning");
    EXPECT_EQ(title->mode, "option");
    // Both have to be off after the return: a replay flag left on would turn the next battle start
    // into a replay, and a held lock would block the tabs.
    EXPECT_FALSE(S_d::replay());
    EXPECT_FALSE(S_d::exe());
}

INSTANTIATE_TEST_SUITE_P(
    Records, ReplaySetUp,
    ::testing::Values(Replay_case{"own_replay_from_side_1_ranked", "H0ME01", "rB3cd", 1, "rate"},
                      Replay_case{"two_other_players_from_side_0", "ZZZZZZ", "fB3cd", 0, "free"},
                      Replay_case{"room_battle_is_free", "ZZZZZZ", "kB3cd", 0, "free"}),
    [](const ::testing::TestParamInfo<Replay_case>& info) { return std::string(info.param.name); });

TEST_F(BattleSetUp, AReplayWithoutARecordGoesBackHome) {
    S_d::replay_A(Value::array());
    S_d::replay(true);
    title->battle_start();
    ASSERT_TRUE(run_until([&] { return title->black_screen->parent() == nullptr && !S_d::exe(); }, 200));
    EXPECT_EQ(title->battle, nullptr);
    EXPECT_EQ(scene_name(), "Battling");
    EXPECT_NE(title->s_sprite("menu")->parent(), nullptr);
    EXPECT_TRUE(quiet.contains("no replay record"));
}


// The start's deck repair pads a short deck list to sixteen but never grows a longer one; a
// chosen deck number outside the list starts the battle with an empty deck, never a crash.
TEST_F(BattleSetUp, ADeckListOfMoreThanSixteenStaysAndABadDeckNumberIsSafe) {
    Value record = Save_record::first_record("x", "y", 1, static_cast<int>(S_d::card_data().size()));
    record["deck"].push_back(Value::array({-1, Value::array(), ""}));
    ASSERT_EQ(record["deck"].size(), 17u);
    Save_record::repair(record, static_cast<int>(S_d::card_data().size()));
    EXPECT_EQ(record["deck"].size(), 17u);

    S_d::save_data({{"deck_number", 40}});
    B_d::now_cpu(0);
    B_d::now_lv(1);
    start_and_build();
    const auto own = static_cast<std::size_t>(B_d::player());
    // An empty deck is still a full-length list: one zero for each card in the table, not a list
    // of length 0.
    EXPECT_EQ(B_d::moto_deck()[own], std::vector<int>(S_d::card_data().size(), 0));
    EXPECT_TRUE(quiet.contains("deck 40 is missing"));
}

}  // namespace
}  // namespace kolvex::test
