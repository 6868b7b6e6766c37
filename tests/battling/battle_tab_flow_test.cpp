// The battle tab inside the home hub, on a headless stage with the built atlases and a prepared
// save record, driven by taps on the stage: the deck chooser, the page switch, an opponent and its
// level page, a CPU battle played out to a win and the return to the tab with the next opponent
// open; and the tab's guards (drags, hidden pieces, the lock, the hidden unlock's count).
#include <gtest/gtest.h>

#include <string>

#include "battle/B_d.h"
#include "battling/battle_tab_fixture.h"
#include "core/NumberText.h"
#include "core/S_d.h"
#include "scenes/Battle.h"
#include "scenes/Battling.h"
#include "scenes/Cpu_button.h"
#include "scenes/Deck_button.h"
#include "scenes/Title.h"
#include "utls/Menu_button.h"
#include "utls/New_button.h"
#include "utls/New_window.h"

namespace kolvex {
namespace {

class BattleTabFlow : public BattleTabFixture {};

// The local side plays every attack and summon it may, the CPU only ends its turns: the battle
// ends in a win for the player without depending on the CPU's search.
Value aggressive(Battle& b, int kind) {
    const int side = B_d::player();
    if (kind == 3) return Value::array();
    if (kind == 2) return Value::array({9, B_d::mover(), -1, 0, 0});
    if (kind == 1) {
        if (b.choice_mask.is_array() && b.choice_mask.size() >= 2)
            for (int s = 1; s >= 0; --s)
                for (int p = 3; p >= 0; --p) {
                    const Value& row = b.choice_mask[static_cast<std::size_t>(s)];
                    if (row.is_array() && static_cast<std::size_t>(p) < row.size() && row[static_cast<std::size_t>(p)] == true)
                        return Value::array({6, side, 0, s, p});
                }
        const auto& offer = B_d::choice_A();
        if (!offer.empty()) return Value::array({6, side, 0, 0, offer.front()});
        return Value::array({6, side, 0, -1, -1});
    }
    const std::vector<Value> legal = b.legal_actions(side);
    for (const int code : {4, 1, 7, 5})
        for (const Value& e : legal)
            if (e.is_array() && !e.empty() && e[0] == code) return e;
    return Value::array({2, side, 0, 0, 0});
}

TEST_F(BattleTabFlow, ChooseDeckOpponentAndLevelByTapsWinTheCpuBattleAndSeeTheNextOpponentOpen) {
    open_home();
    // Two complete decks: the current one is a button that opens the chooser.
    auto change = std::dynamic_pointer_cast<Deck_button>(tab().s_sprite("deck_change_online"));
    ASSERT_TRUE(change);
    EXPECT_EQ(change->number, 0);
    tap(*change);
    ASSERT_TRUE(tab().s_window("deck")->parent()) << "the deck chooser is open";
    EXPECT_EQ(tab().deck_page(), 1);
    tap(*tab().s_button("deck_up"));
    EXPECT_EQ(tab().deck_page(), 2);
    tap(*tab().deck_tiles.at(12));
    EXPECT_EQ(saved("deck_number"), Value(12));
    EXPECT_FALSE(tab().s_window("deck")->parent()) << "the chooser closed";
    for (const char* n : {"deck_change_online", "deck_change_cpu"}) {
        auto tile = std::dynamic_pointer_cast<Deck_button>(tab().s_sprite(n));
        EXPECT_EQ(tile->number, 12) << n;
        EXPECT_TRUE(tile->now) << n << " carries the change mark";
    }

    tap(*tab().s_sprite("to_cpu"), 60);
    EXPECT_EQ(S_d::battling_battle_mode(), "cpu");
    ASSERT_TRUE(tab().s_window("cpu")->parent());
    EXPECT_FALSE(tab().cpu_A.at(1)->touchable) << "opponent 1 is locked before opponent 0 is beaten";

    tap(*tab().cpu_A.at(0));
    ASSERT_TRUE(tab().s_window("cpu_battle")->parent()) << "the level page is open";
    EXPECT_EQ(B_d::now_cpu(), 0);
    EXPECT_EQ(B_d::now_lv(), 1);
    EXPECT_EQ(tab().s_button("lv_up")->alpha, 0);
    EXPECT_EQ(tab().s_button("lv_down")->alpha, 0);
    tap(*tab().s_button("cpu_kettei"), 2);
    EXPECT_TRUE(S_d::exe()) << "the battle start holds the lock";

    for (int i = 0; i < 200 && !title->battle; ++i) frames(1);
    ASSERT_TRUE(title->battle) << "the hub built the CPU battle";
    Battle& battle = *title->battle;
    EXPECT_EQ(B_d::moto_deck()[static_cast<std::size_t>(B_d::player())], [&] {
        std::vector<int> counts;
        for (const Value& c : record["deck"][12][1]) counts.push_back(c.get<int>());
        return counts;
    }()) << "the player battles with the chosen deck";
    battle.local_policy = [&battle](int kind) { return aggressive(battle, kind); };
    battle.cpu_policy = [](int kind) {
        const int cpu = 1 - B_d::player();
        return kind == 1 ? Value::array({6, cpu, 0, -1, -1}) : Value::array({2, cpu, 0, 0, 0});
    };
    for (int i = 0; i < 60000 && !battle.ended(); ++i) frames(1);
    ASSERT_TRUE(battle.ended()) << "the battle finished";
    ASSERT_NE(battle.result_loser(), B_d::player()) << "the player won";
    EXPECT_EQ(saved("win_cpu")[0], Value(1));

    // The result's close returns to the tab.
    title->battle_end();
    for (int i = 0; i < 300 && (S_d::exe() || !std::dynamic_pointer_cast<Battling>(title->mode_A.at(0))); ++i) frames(1);
    ASSERT_FALSE(S_d::exe());
    ASSERT_TRUE(tab().s_window("cpu")->parent()) << "the tab reopens on the CPU page";
    EXPECT_TRUE(tab().cpu_A.at(1)->open) << "the next opponent opened";
    EXPECT_TRUE(tab().cpu_A.at(1)->touchable);
    EXPECT_EQ(tab().cpu_A.at(0)->stars, 1);
    tap(*tab().cpu_A.at(0));
    EXPECT_EQ(B_d::now_lv(), 2) << "the next level opened";
    EXPECT_EQ(tab().s_button("lv_down")->alpha, 1);
    EXPECT_EQ(tab().s_button("lv_up")->alpha, 0);
    tap(*tab().s_button("lv_down"));
    EXPECT_EQ(B_d::now_lv(), 1);
    EXPECT_EQ(tab().s_button("lv_up")->alpha, 1);
    EXPECT_EQ(tab().s_button("lv_down")->alpha, 0);

    // Cancelled, the page closes onto the CPU page; the next opponent's page is built anew.
    tap(*tab().s_button("cpu_cancel"));
    EXPECT_FALSE(tab().s_window("cpu_battle")->parent());
    EXPECT_TRUE(tab().s_window("cpu")->parent());
    tap(*tab().cpu_A.at(1));
    EXPECT_EQ(B_d::now_cpu(), 1);
    EXPECT_EQ(B_d::now_lv(), 1);
    EXPECT_EQ(tab().s_button("lv_up")->alpha, 0);
    EXPECT_EQ(tab().s_button("lv_down")->alpha, 0);
    EXPECT_TRUE(tab().s_button("cpu_kettei")->parent()) << "the page keeps its buttons";
}

TEST_F(BattleTabFlow, DragsHiddenPiecesAndTheLockLeaveEverythingAsItWas) {
    record["tumemasu"] = Value::array();
    S_d::battling_battle_mode("cpu");
    open_home();
    // A touch that ends 15 pixels from where it began is a drag; 14 is still a tap.
    auto to_online = tab().s_sprite("to_online");
    const platform::Rect r = to_online->bounds_in(nullptr);
    app->drag(r.x + r.width / 2, r.y + r.height / 2, r.x + r.width / 2 + 15, r.y + r.height / 2, -1, 3);
    frames(40);
    EXPECT_EQ(S_d::battling_battle_mode(), "cpu");
    EXPECT_FALSE(S_d::exe());
    app->drag(r.x + r.width / 2, r.y + r.height / 2, r.x + r.width / 2 + 14, r.y + r.height / 2, -1, 3);
    frames(60);
    EXPECT_EQ(S_d::battling_battle_mode(), "online");
    tap(*tab().s_sprite("to_cpu"), 60);

    // No puzzle record: the puzzle button is hidden and its tap does nothing.
    Battling& t = tab();
    ASSERT_EQ(t.cpu_A.back()->name, "tumemasu");
    EXPECT_EQ(t.cpu_A.back()->alpha, 0);
    tap(*t.cpu_A.back());
    EXPECT_FALSE(S_d::exe());
    EXPECT_FALSE(S_d::tumemasu());

    // While the lock is set, nothing reacts.
    S_d::exe(true);
    tap(*t.cpu_A.at(0));
    EXPECT_FALSE(t.s_window("cpu_battle")->parent());
    S_d::exe(false);
}

TEST_F(BattleTabFlow, NoCompleteDeckBlinksInsteadOfOpeningTheLevelPage) {
    for (auto& deck : record["deck"]) deck[0] = -1;
    S_d::battling_battle_mode("cpu");
    open_home();
    Battling& t = tab();
    EXPECT_TRUE(t.no_deck);
    EXPECT_FALSE(t.s_sprite("deck_change_cpu"));
    tap(*t.cpu_A.at(0), 10);
    EXPECT_FALSE(t.s_window("cpu_battle")->parent());
    EXPECT_TRUE(S_d::exe()) << "the blink holds the lock";
    EXPECT_LT(t.s_image("cpu_no_deck")->alpha, 1);
    frames(80);
    EXPECT_FALSE(S_d::exe());
    EXPECT_EQ(t.s_image("cpu_no_deck")->alpha, 1);
}

TEST_F(BattleTabFlow, TenthHeaderTapUnlocksWithoutLoweringAndTheCountRestartsWithTheVisit) {
    record["win_cpu"] = Value::array({4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    open_home();
    for (int i = 0; i < 9; ++i) tap(*tab().s_image("debug"), 2);
    EXPECT_EQ(saved("win_cpu")[1], Value(0)) << "nine taps do nothing";
    // A tab change builds the tab anew: the count starts again.
    auto deck_tab = title->s_menu_button("menu_deck");
    auto battle_tab = title->s_menu_button("menu_battle");
    ASSERT_TRUE(deck_tab && battle_tab);
    tap(*deck_tab, 80);
    tap(*battle_tab, 80);
    ASSERT_FALSE(S_d::exe());
    tap(*tab().s_image("debug"), 2);
    EXPECT_EQ(saved("win_cpu")[1], Value(0)) << "the count restarted with the visit";
    for (int i = 0; i < 9; ++i) tap(*tab().s_image("debug"), 2);
    const Value wins = saved("win_cpu");
    EXPECT_EQ(wins[0], Value(4)) << "the unlock never lowers the progress";
    for (int n = 1; n < 12; ++n) EXPECT_EQ(wins[static_cast<std::size_t>(n)], Value(1)) << n;
    const Value cards = saved("card");
    const Value& rows = S_d::card_data();
    for (std::size_t id = 0; id < rows.size(); ++id) {
        const bool collectable = NumberText::value_to_int(rows[id][15]) > -1;
        const int before = record["card"][id].get<int>();
        EXPECT_EQ(cards[id].get<int>(), collectable ? std::max(before, 2) : before) << "card " << id;
    }
}

}  // namespace
}  // namespace kolvex
