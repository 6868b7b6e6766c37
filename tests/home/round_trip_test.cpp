// From home to a battle and back: a CPU battle, the tutorial and a saved puzzle, each started
// through battle_start as the battle tab starts them, played to the end by a local driver against
// a passive CPU in a worker thread, paid and saved once, and left through battle_end (what the
// result panel's close calls) back to the battle tab.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "home_fixture.h"
#include "platform/worker/MessageChannel.h"
#include "platform/worker/Worker.h"
#include "platform/worker/WorkerScope.h"
#include "scenes/Battle.h"
#include "battle_screen/battle_atlases.h"
#include "battle_screen/tutorial_touches.h"
#include "utls/card_rules.h"

namespace kolvex::test {
namespace {

// A CPU that never plays: it records every request it is sent and answers each decision with its
// turn end (a target question with the preset target).
class Passive_worker {
public:
    Passive_worker() {
        worker_ = std::make_unique<platform::Worker>([this](platform::WorkerScope& scope) {
            auto in = scope.shared_property("toChild");
            auto out = scope.shared_property("toMain");
            while (std::optional<Value> message = in->receive()) {
                const int kind = message->is_array() && !message->empty() ? (*message)[0].get<int>() : -1;
                int side = 1;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    received_.push_back(*message);
                    for (const Value& m : received_)
                        if (m[0] == 0) side = m[1].get<int>();
                }
                if (kind == 1) out->send(Value::array({2, side, 0, 0, 0}));
                if (kind == 2) out->send(Value::array({6, side, 0, -1, -1}));
            }
        });
        worker_->set_shared_property("toChild", to_child_);
        worker_->set_shared_property("toMain", to_main_);
        worker_->start();
        S_d::toChild(to_child_);
        S_d::toMain(to_main_);
    }
    ~Passive_worker() {
        to_child_->close();
        worker_.reset();
        S_d::toChild(nullptr);
        S_d::toMain(nullptr);
    }
    std::vector<Value> received() {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }

private:
    std::shared_ptr<platform::MessageChannel> to_child_ = std::make_shared<platform::MessageChannel>();
    std::shared_ptr<platform::MessageChannel> to_main_ = std::make_shared<platform::MessageChannel>();
    std::mutex mutex_;
    std::vector<Value> received_;
    std::unique_ptr<platform::Worker> worker_;
};

class RoundTrip : public Home_fixture {
protected:
    void SetUp() override {
        Home_fixture::SetUp();
        start_home();
    }

    // The local side keeps nothing back, then attacks the avatar where it can, summons, attacks.
    static void drive(Battle& battle) {
        battle.local_policy = [&battle](int kind) -> Value {
            if (kind == 3) return Value::array();
            if (kind != 0) return battle.time_out_entry();
            const std::vector<Value> legal = battle.legal_actions(B_d::player());
            for (const Value& e : legal)
                if (e[0] == 4 && e[4] == 3) return e;
            for (const Value& e : legal)
                if (e[0] == 1) return e;
            for (const Value& e : legal)
                if (e[0] == 4) return e;
            return Value::array({2, 0, 0, 0, 0});
        };
    }

    // battle_start, the driver on the new battle screen, the battle to its end; then the way out.
    // Returns the loser.
    int play_from_home() {
        title->battle_start();
        EXPECT_TRUE(run_until([&] { return title->battle != nullptr; }, 100));
        if (!title->battle) return -2;
        drive(*title->battle);
        EXPECT_TRUE(run_until([&] { return title->battle->ended(); }, 60000)) << "the battle never ended";
        return title->battle->result_loser();
    }

    void leave_and_expect_battle_tab() {
        const std::shared_ptr<Battle> screen = title->battle;
        title->battle_end();
        title->battle_end();  // a second close is ignored
        ASSERT_TRUE(run_until([&] { return !title->battle; }, 100));
        EXPECT_EQ(B_d::total_sprite(), nullptr);
        for (const auto& side : B_d::field_A)
            for (const auto& place : side) EXPECT_EQ(place, nullptr);
        EXPECT_TRUE(B_d::hand_A[0].empty() && B_d::hand_A[1].empty());
        EXPECT_EQ(screen.use_count(), 1) << "nothing keeps the battle screen";
        // The cover starts to go on the third frame after the home screen was built.
        EXPECT_DOUBLE_EQ(title->black_screen->alpha, 1);
        frames(2);
        EXPECT_DOUBLE_EQ(title->black_screen->alpha, 1);
        ASSERT_TRUE(run_until([&] { return title->black_screen->parent() == nullptr; }, 100));
        EXPECT_FALSE(S_d::exe());
        EXPECT_EQ(title->mode, "battle");
        EXPECT_EQ(scene_name(), "Battling");
        EXPECT_EQ(title->s_sprite("menu")->parent(), title.get());
        EXPECT_FALSE(S_d::tutorial());
        EXPECT_FALSE(S_d::tumemasu());
    }

    static int money() { return S_d::load_data("money").get<int>(); }
};

TEST_F(RoundTrip, ACpuBattleStartsTheWorkerPaysOnceAndReturnsToTheBattleTab) {
    Passive_worker worker;
    S_d::save_data({{"first_win", true}});
    B_d::now_cpu(0);
    B_d::now_lv(1);
    const int before = money();
    const int loser = play_from_home();
    const int own = B_d::player();
    ASSERT_EQ(loser, 1 - own) << "the passive CPU loses";

    // The worker was told the battle: [0, CPU side, CPU Jewel, skill table, card table].
    const std::vector<Value> received = worker.received();
    ASSERT_FALSE(received.empty());
    const Value& kind0 = received.front();
    ASSERT_EQ(kind0.size(), 5u);
    EXPECT_EQ(kind0[0], 0);
    EXPECT_EQ(kind0[1], 1 - own);
    EXPECT_EQ(kind0[2], card_rules::cell_int(S_d::cpu_data()[0], 1));
    EXPECT_EQ(kind0[3], S_d::skill_data());
    EXPECT_EQ(kind0[4], S_d::card_data());
    EXPECT_GT(received.size(), 1u) << "the CPU was asked for its decisions";

    const int first_win_gold = card_rules::cell_int(S_d::cpu_data()[0], 14);  // level 1's first-win gold
    const int daily = 50;
    EXPECT_EQ(money(), before + first_win_gold + daily);
    EXPECT_EQ(S_d::load_data("win_cpu")[0], 1);
    EXPECT_EQ(S_d::load_data("first_win"), false);
    leave_and_expect_battle_tab();
    frames(50);
    EXPECT_EQ(money(), before + first_win_gold + daily) << "paid once";
}

TEST_F(RoundTrip, TheTutorialPaysItsRewardAndClosesItsPrompt) {
    Passive_worker worker;
    set_archive(3, 0);
    S_d::tutorial(true);
    B_d::now_cpu(1);
    B_d::now_lv(1);
    // The guide's touches land on what is drawn: the battle board gets the built atlases.
    ASSERT_TRUE(install_battle_atlases()) << "the built atlases are missing: build the assets first";
    const int before = money();
    title->battle_start();
    ASSERT_TRUE(run_until([&] { return title->battle != nullptr; }, 100));
    Battle& battle = *title->battle;
    ASSERT_NE(battle.tutorial, nullptr);
    // The player follows the guide row by row, as a player taps and drags.
    Tutorial_touches touches(*app, battle);
    int stuck = 0;
    for (int guard = 0; guard < 60000 && !battle.ended(); ++guard) {
        if (touches.do_row())
            stuck = 0;
        else if (++stuck > 4000)
            FAIL() << "the tutorial stopped at row " << touches.guide().shown_row();
        frames(1);
    }
    ASSERT_TRUE(battle.ended()) << "the tutorial never ended";
    EXPECT_EQ(battle.result_loser(), 1);
    EXPECT_EQ(B_d::player(), 0);
    EXPECT_EQ(money(), before + 300);
    EXPECT_EQ(S_d::load_data("archive")[3], 1);
    leave_and_expect_battle_tab();
    EXPECT_EQ(money(), before + 300);
}

TEST_F(RoundTrip, ASavedPuzzleSolvedPaysOnceAndMarksItSolved) {
    // One own monster with attack on cell 0, the opponent at 1 life and an empty board.
    int fighter = -1;
    const Value& cards = S_d::card_data();
    for (std::size_t i = 0; i < cards.size() && fighter < 0; ++i) {
        const Value& row = cards[i];
        const std::vector<int> skills = card_rules::cell_int_list(row, 6);
        if (card_rules::cell_text(row, 2) == "monster" && card_rules::cell_int(row, 7) > 0 &&
            std::all_of(skills.begin(), skills.end(), [](int s) { return s == 0; }))
            fighter = static_cast<int>(i);
    }
    ASSERT_GE(fighter, 0);
    Value puzzle = Value::array({Value::array(), Value::array({fighter, -1, -1, -1, -1, -1}), 1, 0, 0, 2, Value::array()});
    S_d::save_data({{"tumemasu", puzzle}});
    set_archive(10, 0);  // not solved yet
    S_d::tumemasu(true);
    S_d::ai(true);
    B_d::now_cpu(1);
    B_d::now_lv(1);
    const int before = money();
    const int loser = play_from_home();
    EXPECT_EQ(loser, 1);
    EXPECT_EQ(money(), before + 200);
    EXPECT_EQ(S_d::load_data("archive")[10], 1);
    leave_and_expect_battle_tab();
    EXPECT_EQ(money(), before + 200);
}

}  // namespace
}  // namespace kolvex::test
