// The online parts of the battle screen, case by case: at the game end the rating of each result,
// the room bonus limit of the day, the loser's battle bonus chance and the win milestones of each
// kind; at turn 3 of a league room ("match" passwords) the opponent noted in the league list.
#include <gtest/gtest.h>

#include <string>

#include "battle/Player_sprite.h"
#include "controller/controller_fixture.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Battle.h"

namespace kolvex::test {
namespace {

// Runs single steps of the battle screen against a prepared player record, without playing a game.
// The tests write the record, choose the connect type, build a Battle and call one step:
// online_end_lines for the result, online_win_bonus for milestones or league_note for the league
// list. They then read the saved record back through S_d::load_data and, for the first two steps,
// may also check the gold owed and the result text. The order matters, as the record and connect
// type are the input of the step.
class Online_end_fixture : public Controller_fixture {
protected:
    void SetUp() override {
        Controller_fixture::SetUp();
        twelve_card_decks();
        S_d::local_store(platform::KeyValueStore::in_memory());
        S_d::ai(false);
        S_d::english(false);
        // Side 0 is the local one, which gives the loser values in the tables their meaning and
        // makes "PEER22" at index 1 the opponent's id.
        B_d::player(0);
        B_d::player_id()[0] = "OWN111";
        B_d::player_id()[1] = "PEER22";
        // Equal ratings match the rate_calc(1500, 1500) used for the expected values; changing one
        // side here would put the tables out of step.
        B_d::rate()[0] = 1500;
        B_d::rate()[1] = 1500;
    }
    void TearDown() override {
        // The league replay row turns this flag on, and it would otherwise stay on for later
        // tests.
        S_d::replay(false);
        S_d::local_store(nullptr);
        Controller_fixture::TearDown();
    }
    // The record as the start of the battle left it: the ranked loss booked.
    static Value record(const std::string& kind) {
        // Each battle pair holds battles started and battles won, so {1, 0} is a battle already
        // counted but not yet won. Only a ranked record starts below 1500, by the loss that
        // rate_calc gives at index 1.
        Value r{{"id", "OWN111"},
                {"rate", kind == "rate" ? 1500 + S_d::rate_calc(1500, 1500)[1] : 1500},
                {"friend_id", Value::array()},
                {"archive", Value::array({0, 0, 0})},
                {"battle_rate", Value::array({1, 0})},
                {"battle_free", Value::array({1, 0})},
                {"battle_friend", Value::array({1, 0})}};
        return r;
    }
};

struct End_case {
    const char* name;
    const char* kind;
    int loser;              // 0 the local side, 1 the opponent, -1 a draw
    int room_met;           // room opponents already met today
    int turn;
    int rate_after;         // the saved rating
    int gold;               // owed gold
    const char* line;       // a line the result text must hold
    const char* absent;     // a line it must not hold ("" none)
};
void PrintTo(const End_case& c, std::ostream* os) { *os << c.name; }

class OnlineEnd : public Online_end_fixture, public testing::WithParamInterface<End_case> {};

TEST_P(OnlineEnd, SettlesTheRatingAndTheBonuses) {
    const End_case& c = GetParam();
    Value r = record(c.kind);
    // The generated ids, MET000 onwards, differ from each other and from PEER22, so the current
    // opponent is a new one. With room_met at 3 it is the fourth of the day, with 4 the fifth.
    for (int i = 0; i < c.room_met; ++i) r["friend_id"].push_back("MET00" + std::to_string(i));
    S_d::write_record(r);
    S_d::connect_type(c.kind);
    Battle b(false);
    b.send_online = [](const std::string&) {};
    B_d::now_turn(c.turn);
    std::string text;
    int owed = 0;
    b.online_end_lines(c.loser, text, owed);
    // For a ranked win the saved rating goes from 1500 + loss to 1500 + gain: the booked loss is
    // taken back, not merely added to. A draw returns it to 1500.
    EXPECT_EQ(S_d::load_data("rate"), c.rate_after);
    EXPECT_EQ(owed, c.gold);
    EXPECT_NE(text.find(c.line), std::string::npos) << text;
    if (*c.absent) {
        EXPECT_EQ(text.find(c.absent), std::string::npos) << text;
    }
}

// Both values are computed during static initialization, before any SetUp runs, so rate_calc has
// to work without fixture state. The loss is negative and is added, not subtracted.
const int gain = S_d::rate_calc(1500, 1500)[0];
const int loss = S_d::rate_calc(1500, 1500)[1];

// The ranked win expects exactly 20 gold although the record has no earlier win, so the first-win
// milestone is not part of online_end_lines. The last two rows put the room limit on both sides:
// four opponents already met cost the winner the 20 gold and the loser the bonus, even at turn 20.
INSTANTIATE_TEST_SUITE_P(
    Results, OnlineEnd,
    testing::Values(
        End_case{"ranked_win_takes_the_gain", "rate", 1, 0, 3, 1500 + gain, 20, "対人戦勝利ボーナス\u300020G", ""},
        End_case{"ranked_loss_keeps_the_booked_loss", "rate", 0, 0, 0, 1500 + loss, 0, "レートが -", "バトルボーナス"},
        End_case{"ranked_draw_gives_the_start_back", "rate", -1, 0, 3, 1500, 0, "引分のためレートは変わりません", ""},
        End_case{"a_loss_at_turn_20_earns_the_battle_bonus", "free", 0, 0, 20, 1500, 10, "バトルボーナス\u300010G", ""},
        End_case{"fourth_room_opponent_still_earns", "friend", 1, 3, 3, 1500, 20, "対人戦勝利ボーナス", ""},
        End_case{"fifth_room_opponent_earns_nothing", "friend", 1, 4, 3, 1500, 0, "ルームマッチでのボーナス分は終了しました",
                 "対人戦勝利ボーナス"},
        End_case{"fifth_room_loss_has_no_bonus_chance", "friend", 0, 4, 20, 1500, 0, "", "バトルボーナス"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Online_end_fixture, ARoomBattleNotesTheOpponentForTheDaysLimit) {
    S_d::write_record(record("friend"));
    S_d::connect_type("friend");
    Battle b(false);
    std::string text;
    int owed = 0;
    b.online_end_lines(1, text, owed);
    // The list was empty before the call, so this also shows that the id is added exactly once.
    EXPECT_EQ(S_d::load_data("friend_id"), Value::array({"PEER22"}));
}

struct Milestone_case {
    const char* name;
    const char* kind;
    int won_before;
    int slot_before;
    int gold;
    int slot_after;
    const char* line;
};
void PrintTo(const Milestone_case& c, std::ostream* os) { *os << c.name; }

class Milestones : public Online_end_fixture, public testing::WithParamInterface<Milestone_case> {};

TEST_P(Milestones, TheKindsSlotMovesOnOnlyFromThePreviousMilestone) {
    const Milestone_case& c = GetParam();
    Value r = record(c.kind);
    const std::string key = std::string("battle_") + c.kind;
    // The archive keeps one slot per kind in the order rate, free, friend; this mapping has to
    // follow that order.
    const std::size_t slot = std::string(c.kind) == "rate" ? 0 : std::string(c.kind) == "free" ? 1 : 2;
    // The battle is counted at its start but the win is not, so a player with 9 wins begins with
    // {10, 9} and the call must make the second number 10.
    r[key] = Value::array({c.won_before + 1, c.won_before});
    r["archive"][slot] = c.slot_before;
    S_d::write_record(r);
    S_d::connect_type(c.kind);
    Battle b(false);
    std::string text;
    int owed = 0;
    // Called without online_end_lines, so the owed gold and the text come from the milestone
    // alone.
    b.online_win_bonus(text, owed);
    // The win is counted in every row, including those that pay nothing.
    EXPECT_EQ(S_d::load_data(key)[1], c.won_before + 1);
    EXPECT_EQ(owed, c.gold);
    EXPECT_EQ(S_d::load_data("archive")[slot], c.slot_after);
    if (*c.line) {
        EXPECT_NE(text.find(c.line), std::string::npos) << text;
    } else {
        EXPECT_EQ(text, "");
    }
}

// A slot holds the last milestone paid. Win 10 pays 100 gold when the slot is 1 and moves it to
// 10; with the slot still 0 the same win pays nothing and leaves it at 0. Win 5 is no milestone,
// so slot 1 stays.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Milestones,
    testing::Values(Milestone_case{"first_ranked_win", "rate", 0, 0, 200, 1, "ランク戦初勝利ボーナス\u3000200G"},
                    Milestone_case{"tenth_free_win", "free", 9, 1, 100, 10, "フリー戦10勝ボーナス\u3000100G"},
                    Milestone_case{"hundredth_room_win", "friend", 99, 50, 100, 100, "フレンド戦100勝ボーナス\u3000100G"},
                    Milestone_case{"tenth_win_without_the_first_paid", "rate", 9, 0, 0, 0, ""},
                    Milestone_case{"no_milestone_count", "rate", 4, 1, 0, 1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct League_case {
    const char* name;
    const char* connect_type;
    const char* password;
    bool replay;
    const char* before;  // the saved list as JSON
    const char* after;
};
void PrintTo(const League_case& c, std::ostream* os) { *os << c.name; }

class League : public Online_end_fixture, public testing::WithParamInterface<League_case> {};

TEST_P(League, TheOpponentJoinsItsPasswordsEntryOnce) {
    const League_case& c = GetParam();
    // Each league entry is an array with the password first and opponent ids after it.
    S_d::write_record(Value{{"id", "OWN111"}, {"league", Value::parse(c.before)}});
    S_d::connect_type(c.connect_type);
    S_d::battle_password(c.password);
    S_d::replay(c.replay);
    Battle b(false);
    b.send_online = [](const std::string&) {};
    b.league_note();
    b.league_note();  // a second turn start at turn 3 (an extra turn) adds nothing
    // Comparing parsed values keeps spacing in the JSON text from mattering, while the order of
    // entries and ids still counts.
    EXPECT_EQ(S_d::load_data("league"), Value::parse(c.after));
}

// In the first row "match1" is the second entry, so PEER22 goes to its end and "match2" stays
// untouched. The ranked and replay rows use a "match" password as well, which shows that the
// password alone is not enough.
INSTANTIATE_TEST_SUITE_P(
    Rooms, League,
    testing::Values(
        League_case{"match_room_joins_its_entry", "friend", "match1", false, R"([["match2","AAAAAA"],["match1","BBBBBB"]])",
                    R"([["match2","AAAAAA"],["match1","BBBBBB","PEER22"]])"},
        League_case{"match_room_without_entry_adds_one", "friend", "match9", false, R"([["match1","BBBBBB"]])",
                    R"([["match1","BBBBBB"],["match9","PEER22"]])"},
        League_case{"other_room_changes_nothing", "friend", "abc123", false, R"([])", R"([])"},
        League_case{"ranked_battle_changes_nothing", "rate", "match1", false, R"([])", R"([])"},
        League_case{"replay_changes_nothing", "friend", "match1", true, R"([])", R"([])"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolvex::test
