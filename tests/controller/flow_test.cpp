// A battle's course against the CPU: the mulligan and the renumbering, the log of a battle of turn
// ends, the CPU's answers, the time-out entries, and the end that pays and saves once.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <unistd.h>

#include "battle/Ability.h"
#include "controller_fixture.h"
#include "core/NumberText.h"
#include "core/Save_record.h"
#include "platform/store/KeyValueStore.h"
#include "platform/worker/MessageChannel.h"
#include "worker/WorkerTest.h"
#include "scenes/Battle.h"
#include "utls/Card.h"

namespace kolvex {
namespace {

// Gives each test twelve-card decks but leaves building the battle to it, because the policies
// must be set between the constructor and load_ready_2(). After that the test only advances the
// clock through run_until() and reads the log, the hands and the turn.
class Flow : public test::Controller_fixture {
protected:
    void SetUp() override {
        Controller_fixture::SetUp();
        twelve_card_decks();
    }
    void TearDown() override {
        // The policies refer to local variables of the test body, which are gone by now, so the
        // clock must not advance between the end of a test and this reset.
        battle.reset();
        Controller_fixture::TearDown();
    }
    // Builds the battle and runs it to the open mulligan.
    void to_mulligan() {
        // Sets no local_policy, so the mulligan stays open until the test calls marigan_decide().
        // The wait needs both conditions: four cards in hand alone do not show that the dealing
        // has finished.
        battle = std::make_unique<Battle>(false);
        battle->load_ready_2();
        ASSERT_TRUE(run_until([] { return B_d::hand_A[0].size() == 4 && !S_d::exe(); }));
    }
    // Lists ids in hand order. total_card_number names one copy within this battle, while
    // card_number, read by numbers(), names the kind of card and may occur twice.
    static std::vector<int> ids(int side) {
        std::vector<int> out;
        for (const auto& c : B_d::hand_A[static_cast<std::size_t>(side)]) out.push_back(c->total_card_number);
        return out;
    }
    static std::vector<int> numbers(int side) {
        std::vector<int> out;
        for (const auto& c : B_d::hand_A[static_cast<std::size_t>(side)]) out.push_back(c->card_number);
        return out;
    }
    std::unique_ptr<Battle> battle;
};

TEST_F(Flow, MulliganRenumbersBothHandsAndRebuildsTheDecks) {
    to_mulligan();
    EXPECT_EQ(ids(0), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(ids(1), (std::vector<int>{5, 6, 7, 8}));
    // Taken before the decision, which changes the hand and gives out new ids.
    const std::vector<int> dealt = numbers(0);
    // Two exchanges, an id that was never dealt, and one id twice.
    battle->marigan_decide({2, 99, 2, 4});
    const Value& phase = B_d::phase();
    ASSERT_EQ(phase.size(), 2u);
    // Of {2, 99, 2, 4} the unknown 99 and the second 2 drop out. Ids 2 and 4 sit at hand indexes 1
    // and 3, and the log stores their card numbers, since the ids are dealt again afterwards.
    EXPECT_EQ(phase[0], Value::array({dealt[1], dealt[3]}));
    // A side that exchanges nothing still logs an empty list. Both slots are therefore filled, and
    // ordinary entries begin at index 2.
    EXPECT_EQ(phase[1], Value::array());
    EXPECT_EQ(B_d::now_phase(), 2);
    for (int s = 0; s < 2; ++s) {
        std::vector<std::pair<int, int>> hand;
        for (const auto& c : B_d::hand_A[static_cast<std::size_t>(s)]) hand.emplace_back(c->total_card_number, c->card_number);
        // Sorting by id makes the comparison independent of hand order. Side 0 must then hold ids
        // 1 to 4 and side 1 ids 5 to 8, with card numbers that never fall as the ids rise.
        std::sort(hand.begin(), hand.end());
        ASSERT_EQ(hand.size(), 4u);
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(hand[k].first, 1 + 4 * s + static_cast<int>(k)) << "side " << s;
            if (k > 0) {
                EXPECT_LE(hand[k - 1].second, hand[k].second) << "ids follow ascending card numbers";
            }
        }
        EXPECT_EQ(B_d::deck()[static_cast<std::size_t>(s)].size(), 12u - 4u) << "rebuilt without the hand";
    }
    EXPECT_EQ(B_d::total_card_number(), 9);
}

TEST_F(Flow, MulliganListIsBoundedByTheExchangesAllowed) {
    to_mulligan();
    B_d::marigan_rest(1);
    battle->marigan_decide({1, 2, 3});
    // Three valid ids against one allowed exchange leave one logged card. The test fixes only the
    // count, not which of the three is kept.
    EXPECT_EQ(B_d::phase()[0].size(), 1u);
}

TEST_F(Flow, BattleOfTurnEndsLogsOnlyTurnEndsAndEndsByDeckOut) {
    battle = std::make_unique<Battle>(false);
    int asked_open = 0;
    battle->local_policy = [&](int kind) -> Value {
        // Kind 3 asks for the mulligan, whose answer is a list of ids to exchange; an empty list
        // keeps the hand. The other requests get a turn end.
        if (kind == 3) return Value::array();
        // Input opens only when every entry has run.
        EXPECT_EQ(B_d::now_phase(), static_cast<int>(B_d::phase().size()));
        ++asked_open;
        return Value::array({2, 0, 0, 0, 0});
    };
    battle->cpu_policy = [](int) { return Value::array({2, 0, 0, 0, 0}); };
    // A start value that is neither a side nor -1, the draw, so a match below also proves that
    // on_end was called.
    int loser = -2;
    battle->on_end = [&](int l) { loser = l; };
    battle->load_ready_2();
    // Both piles hold 12 - 4 = 8 cards. Side 0 skips its draw in turn 0, which leaves side 1 one
    // draw ahead for the rest of the battle.
    ASSERT_TRUE(run_until([&] { return battle->ended(); }, 200000));
    // The battle's first turn start draws nothing, so side 1 draws first and its pile of 8 runs
    // out first.
    EXPECT_EQ(loser, 1);
    const Value& phase = B_d::phase();
    // Starts behind the two mulligan lists. Draws and turn starts leave no entries of their own;
    // the log holds only the players' decisions.
    for (std::size_t i = 2; i < phase.size(); ++i) EXPECT_EQ(phase[i], Value::array({2, 0, 0, 0, 0})) << i;
    // Guards the check inside local_policy, which would pass unnoticed if input had never opened.
    EXPECT_GT(asked_open, 0);
}

TEST_F(Flow, CpuAnswersTheRulesCannotApplyBecomeTurnEnds) {
    battle = std::make_unique<Battle>(false);
    battle->local_policy = [](int kind) { return kind == 3 ? Value::array() : Value::array({2, 0, 0, 0, 0}); };
    int answers = 0;
    battle->cpu_policy = [&](int) {
        ++answers;
        return Value::array({1, 1, 1, 0, 0});  // card id 1 is side 0's
    };
    battle->load_ready_2();
    ASSERT_TRUE(run_until([] { return B_d::now_turn() >= 2; }, 20000));
    // One answer for the whole CPU turn: a refused entry is replaced by a turn end, and the CPU is
    // not asked again.
    EXPECT_EQ(answers, 1);
    const Value& phase = B_d::phase();
    // Index 3 is the CPU's first entry, after two mulligan lists and side 0's turn end at index 2.
    EXPECT_EQ(phase[3], Value::array({2, 0, 0, 0, 0}));
}

TEST_F(Flow, NoCpuReplyRunsAfterTheEnd) {
    battle = std::make_unique<Battle>(false);
    battle->local_policy = [](int kind) { return kind == 3 ? Value::array() : Value::array({2, 0, 0, 0, 0}); };
    int answers = 0;
    battle->cpu_policy = [&](int) {
        ++answers;
        return Value::array({2, 0, 0, 0, 0});
    };
    battle->load_ready_2();
    // The CPU's first request is pending (0.4 s after the turn end): the battle ends meanwhile.
    ASSERT_TRUE(run_until([] { return B_d::mover() == 1 && !S_d::exe() && B_d::surrender_enable(); }, 20000));
    const std::size_t logged = B_d::phase().size();
    battle->ability->finish(1);
    // At 0.02 s a frame this is 2 s, well past the 0.4 s after which the pending request would
    // have been answered. The log must not have grown by then.
    clock.advance_frames(100);
    EXPECT_EQ(B_d::phase().size(), logged);
    EXPECT_EQ(battle->result_loser(), 1);
}

TEST_F(Flow, TimeOutEntries) {
    battle = std::make_unique<Battle>(false);
    EXPECT_EQ(battle->time_out_entry(), Value::array({2, 0, 0, 0, 0}));
    // The time-out picks 369, the smallest number on offer although it stands second. The offer
    // itself must stay as laid out.
    B_d::choice_A({371, 369, 370});
    battle->effect_select(1, Value(), Value());
    EXPECT_EQ(battle->time_out_entry(), Value::array({6, 0, 0, 0, 369}));
    EXPECT_EQ(B_d::choice_A(), (std::vector<int>{371, 369, 370})) << "the laid-out offer keeps its order";
    // effect_select() raises this flag and nothing here answers the selection, so the test lowers
    // it by hand before opening the next one.
    B_d::effect_exe(false);
    battle->effect_select(0, Value::parse("[[true,false,false,false],[false,false,false,true],[false]]"), Value());
    EXPECT_EQ(battle->time_out_entry(), Value::array({6, 0, 0, -1, -1}));
    // Until a target is chosen the entry carries -1, -1, even though the mask allows two places.
    // Once side 1, place 3 is chosen, the time-out sends that choice.
    battle->select = {1, 3};
    EXPECT_EQ(battle->time_out_entry(), Value::array({6, 0, 0, 1, 3}));
    B_d::effect_exe(false);
    B_d::now_turn(1);
    battle->card_select(1);
    EXPECT_EQ(battle->time_out_entry(), Value::array({9, 1, -1, 0, 0}));
}

// The end of a CPU battle against a store of its own.
class Rewards : public Flow {
protected:
    void SetUp() override {
        Flow::SetUp();
        // The process id keeps test processes that run side by side out of each other's folder.
        // The remove_all() below clears what an earlier process with the same id may have left.
        folder = std::filesystem::temp_directory_path() / ("kolvex-rewards-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        S_d::local_store(std::make_shared<platform::KeyValueStore>(folder));
        S_d::write_record(Save_record::first_record("Id", "name", 1, 4));
        Value rows = Value::array();
        for (int r = 0; r < 12; ++r) {
            Value row = Value::array({"cpu" + std::to_string(r), 2, "Cpu" + std::to_string(r)});
            while (row.size() < 14) row.push_back(0);
            // The row is padded to 14 fields first, so the gold for level lv lands at index 13 +
            // lv: 100 at index 14 for level 1, 500 at index 18 for level 5.
            for (int lv = 1; lv <= 5; ++lv) row.push_back(gold(lv));
            rows.push_back(row);
        }
        S_d::cpu_data(rows);
        // Row 11 is the last of the twelve, so beating it leaves no further opponent to unlock.
        B_d::now_cpu(11);
        B_d::now_lv(1);
        battle = std::make_unique<Battle>(false);
    }
    void TearDown() override {
        // Releases the battle first, so that the store's folder is not deleted while a battle is
        // still alive.
        Flow::TearDown();
        std::filesystem::remove_all(folder);
    }
    static int gold(int level) { return 100 * level; }
    static int money() { return NumberText::value_to_int(S_d::load_data("money")); }
    std::filesystem::path folder;
};

TEST_F(Rewards, FirstWinPaysOnceWithTheDailyBonus) {
    S_d::save_data({{"first_win", true}});
    const int before = money();
    battle->game_end(1);
    battle->game_end(1);  // a second end (a surrender in the closing pause) changes nothing
    // Level 1 pays 100 and the day's first win adds 50. The sum must appear once despite two
    // calls, and the win also clears first_win.
    EXPECT_EQ(money(), before + gold(1) + 50);
    EXPECT_EQ(S_d::load_data("win_cpu")[11], 1);
    EXPECT_EQ(S_d::load_data("first_win"), Value(false));
    EXPECT_NE(battle->result_text.find("を使用できるようになりました"), std::string::npos);
    EXPECT_EQ(battle->result_text.find("と戦えるようになりました"), std::string::npos) << "the last opponent";
}

TEST_F(Rewards, LossDrawAndABeatenLevelPayNothing) {
    for (const int loser : {0, -1}) {
        // A battle accepts only its first end, so each result needs a battle of its own.
        battle = std::make_unique<Battle>(false);
        const int before = money();
        battle->game_end(loser);
        EXPECT_EQ(money(), before) << loser;
    }
    // Records level 1 as already beaten for opponent 11, the level being played. The win below
    // must then leave the money unchanged.
    S_d::save_data({{"win_cpu", Value::array({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1})}});
    battle = std::make_unique<Battle>(false);
    const int before = money();
    battle->game_end(1);
    EXPECT_EQ(money(), before);
}

TEST_F(Rewards, TutorialPaysAtEveryEnd) {
    // Set before the battle is built and taken back at the end of the test, because the flag
    // outlives the battle. The result passed below is a loss, and the 300 is still paid.
    S_d::tutorial(true);
    battle = std::make_unique<Battle>(false);
    const int before = money();
    battle->game_end(0);
    EXPECT_EQ(money(), before + 300);
    EXPECT_EQ(S_d::load_data("archive")[3], 1);
    S_d::tutorial(false);
}

}  // namespace
}  // namespace kolvex

namespace kolvex {
namespace {

// The CPU side through the worker's channels; the test carries each request to the worker module
// and its answer back, as the worker thread would.
class Worker_channel : public Flow {
protected:
    void SetUp() override {
        Flow::SetUp();
        to_child = std::make_shared<platform::MessageChannel>();
        to_main = std::make_shared<platform::MessageChannel>();
        S_d::toChild(to_child);
        S_d::toMain(to_main);
    }
    void TearDown() override {
        // Takes the channels away again, so that a later test without a worker does not find them.
        S_d::toChild(nullptr);
        S_d::toMain(nullptr);
        Flow::TearDown();
    }
    // Carries every waiting request to the module; returns the kinds carried.
    std::vector<int> carry() {
        // Nothing answers the battle unless a test calls this, which lets a test keep the worker
        // silent or late. Requests are handled in the order sent, and one for which the module
        // returns nothing puts no message into to_main.
        std::vector<int> kinds;
        while (std::optional<Value> m = to_child->try_receive()) {
            kinds.push_back((*m)[0].get<int>());
            if (std::optional<Value> answer = module.handle(*m)) to_main->send(*answer);
        }
        return kinds;
    }
    std::shared_ptr<platform::MessageChannel> to_child, to_main;
    WorkerTest module;
};

TEST_F(Worker_channel, StaleRepliesAreDroppedAndEachRequestGetsItsAnswer) {
    to_main->send(Value::parse("[1, 1, 1, 0, 0]"));  // left over from an earlier battle
    battle = std::make_unique<Battle>(false);
    battle->local_policy = [](int kind) { return kind == 3 ? Value::array() : Value::array({2, 0, 0, 0, 0}); };
    battle->load_ready_2();
    std::vector<int> kinds;
    ASSERT_TRUE(run_until([&] {
        // Carrying inside the condition serves requests while the clock runs; the CPU's turn could
        // not get its replies otherwise.
        for (const int k : carry()) kinds.push_back(k);
        return B_d::now_turn() >= 2;
    }, 20000));
    ASSERT_GE(kinds.size(), 2u);
    EXPECT_EQ(kinds[0], 0) << "the tables first, then action requests";
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 1), static_cast<long>(kinds.size()) - 1);
    const Value& phase = B_d::phase();
    ASSERT_GE(phase.size(), 4u);
    EXPECT_NE(phase[3], Value::parse("[1, 1, 1, 0, 0]")) << "the stale reply is not taken";
    EXPECT_EQ(phase[phase.size() - 1], Value::array({2, 0, 0, 0, 0})) << "the CPU's turn ends, in its one form";
    // Three entries are not the CPU's: two mulligan lists and side 0's turn end. One request is
    // not for an action: the tables. If the CPU ends its turn at once, this reads 4 - 3 = 2 - 1.
    EXPECT_EQ(phase.size() - 3, kinds.size() - 1) << "one entry per action request";
    EXPECT_TRUE(quiet.contains("earlier battle"));
}

TEST_F(Worker_channel, LateReplyToAnAbandonedRequestIsNotTakenForTheNextOne) {
    battle = std::make_unique<Battle>(false);
    battle->local_policy = [](int kind) { return kind == 3 ? Value::array() : Value::array({2, 0, 0, 0, 0}); };
    battle->load_ready_2();
    // The worker stays silent through the CPU's first turn: the battle ends that turn by itself.
    ASSERT_TRUE(run_until([&] { return quiet.contains("did not answer"); }, 20000));
    const std::size_t ended_at = B_d::phase().size();
    // No request has been carried yet, so the abandoned one still waits in to_child when the CPU's
    // second turn begins.
    ASSERT_TRUE(run_until([] { return B_d::now_turn() >= 3; }, 20000));
    // Now the worker answers the abandoned request and the new one, in order.
    ASSERT_TRUE(run_until([&] {
        carry();
        return B_d::now_turn() >= 4;
    }, 20000));
    EXPECT_TRUE(quiet.contains("dropped a CPU reply to an earlier request"));
    // At least two entries must follow: side 0's turn end in turn 2 and the CPU's own entry in
    // turn 3.
    EXPECT_GT(B_d::phase().size(), ended_at + 1);
}

TEST_F(Worker_channel, SilentWorkerEndsTheCpuTurn) {
    battle = std::make_unique<Battle>(false);
    battle->local_policy = [](int kind) { return kind == 3 ? Value::array() : Value::array({2, 0, 0, 0, 0}); };
    battle->load_ready_2();
    // carry() is never called here, so turn 2 can be reached only if the battle gives up waiting
    // and ends the CPU's turn itself.
    ASSERT_TRUE(run_until([] { return B_d::now_turn() >= 2; }, 20000));
    EXPECT_TRUE(quiet.contains("did not answer"));
}

}  // namespace
}  // namespace kolvex
