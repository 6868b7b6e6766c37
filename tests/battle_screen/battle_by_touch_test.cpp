// Whole CPU battles played on the stage by synthetic touches only: the local side's every
// decision is a drag or a tap on the board, the menu or the result panel.
#include <set>

#include "battle/Monster_sprite.h"
#include "scenes/Battle_menu.h"
#include "touch_fixture.h"

namespace kolvex {
namespace {

constexpr int recruit = 0, sellsword = 1, ember_imp = 5, axeman = 7, archer = 9, water_doll = 14, ice_doll = 15,
              sapphire_doll = 16, shapeshifter = 20, village_guard = 23, wraith = 28, sapling = 31, sunlit_knight = 33,
              dryad = 35, scorch = 304, hex_thorn = 332, fireball = 340;

class Battle_by_touch : public test::Touch_fixture {
protected:
    // The local player's next move, chosen by what the board shows lit, made by touches. Returns
    // false when it only ended the turn.
    bool act() {
        const int me = B_d::player(), foe = 1 - me;
        if (B_d::effect_exe()) {
            if (!B_d::choice_card_A().empty()) {
                const platform::Point at = touch_point_of(*B_d::choice_card_A().front());
                tap(at.x, at.y);
                return true;
            }
            for (int s = 0; s < 2; ++s)
                for (int p = 0; p < 4; ++p)
                    if (battle->e_A.at(s, p)) {
                        const platform::Point at = place_centre(s, p);
                        tap(at.x, at.y);
                        return true;
                    }
            return true;
        }
        if (B_d::selecting_exe()) {
            const platform::Point at = touch_point_of(*hand().front());
            drag(at.x, at.y, at.x, 420);
            return true;
        }
        auto done = [&](int code) { return codes.count(code) > 0; };
        auto foe_unit = [&]() -> int {
            for (int c = 0; c < 3; ++c)
                if (B_d::monster(foe, c)) return c;
            return -1;
        };
        const Battle::Mask m = battle->e_A;
        // Awakening: from the avatar to the own Jewel.
        if (m.at(me, 5) && !done(10)) {
            drag(240, 550, 70, 550);
            return true;
        }
        // The Jewel power on an opposing unit.
        if (m.at(me, 4) && !done(5) && foe_unit() >= 0) {
            const platform::Point to = place_centre(foe, foe_unit());
            drag(70, 550, to.x, to.y);
            return true;
        }
        // A lit hand card: a spell onto an opposing unit, a monster onto a free cell.
        for (const auto& [id, colour] : battle->hand_pulses) {
            (void)colour;
            std::shared_ptr<Card> card;
            for (const auto& c : hand())
                if (c->total_card_number == id) card = c;
            if (!card) continue;
            const platform::Point from = touch_point_of(*card);
            if (card->type == "spell") {
                if (foe_unit() < 0) continue;
                const platform::Point to = place_centre(foe, foe_unit());
                drag(from.x, from.y, to.x, to.y + 60);
                return true;
            }
            for (int c = 0; c < 3; ++c)
                if (!B_d::monster(me, c)) {
                    const platform::Point to = place_centre(me, c);
                    drag(from.x, from.y, to.x, to.y + 60);
                    return true;
                }
        }
        for (int c = 0; c < 3; ++c) {
            if (!m.at(me, c)) continue;
            const platform::Point from = place_centre(me, c);
            const Battle::Actions can = Battle::action_enable(me, c);
            // One move, from an edge to the empty centre or from the centre aside.
            if (can.move && !done(3)) {
                for (const int to : Battle::move_targets(me, c)) {
                    const platform::Point at = place_centre(me, to);
                    drag(from.x, from.y, at.x, at.y);
                    return true;
                }
            }
            if (can.attack) {
                const std::vector<int> targets = Battle::attack_targets(me, c);
                if (targets.empty()) continue;
                // A unit first while one stands in reach, then the avatar.
                const int t = targets.front();
                const platform::Point at = place_centre(foe, t);
                drag(from.x, from.y, at.x, at.y);
                return true;
            }
        }
        tap(435, 360);
        return false;
    }

    // Plays until the battle ends or `turns` turns have passed, recording the codes logged by
    // the local side.
    void play(int turns) {
        std::size_t seen = logged();
        for (int guard = 0; guard < 2000 && !battle->ended() && B_d::now_turn() < turns; ++guard) {
            ASSERT_TRUE(run_until([&] { return local_ready(); }, 6000)) << "the battle stopped at turn " << B_d::now_turn();
            if (battle->ended() || B_d::end()) break;
            const std::size_t before = logged();
            act();
            run_until([&] { return logged() > before || battle->ended(); }, 60);
            for (; seen < logged(); ++seen) {
                const Value& e = B_d::phase()[seen];
                if (!e.is_array() || e.size() < 2) continue;
                const int code = e[0].get<int>();
                const bool own = code == 6 || code == 9 || code == 2 || e[1] == B_d::player();
                if (!own || (code == 6 && B_d::mover() != B_d::player())) continue;
                codes.insert(code);
                if (code == 4 && e[4] == 3) avatar_attacked = true;
                if (code == 4 && e[4] != 3) unit_attacked = true;
                if (code == 6 && e[3] == 0 && e[4].get<int>() > 3) card_chosen = true;
            }
        }
    }

    std::set<int> codes;
    bool avatar_attacked = false, unit_attacked = false, card_chosen = false;
};

TEST_F(Battle_by_touch, AWholeBattleEndsAtTheResultPanelAndItsLogReplays) {
    // Decks a player could build: 25 cards, two copies at most.
    make_cpu_battle(11,
                    deck({{recruit, 2}, {sellsword, 2}, {axeman, 2}, {village_guard, 2}, {wraith, 2}, {water_doll, 2},
                          {ice_doll, 2}, {ember_imp, 2}, {shapeshifter, 2}, {scorch, 2}, {hex_thorn, 2}, {fireball, 2},
                          {archer, 1}}),
                    deck({{recruit, 2}, {sellsword, 2}, {axeman, 2}, {village_guard, 2}, {wraith, 2}, {water_doll, 2},
                          {ice_doll, 2}, {ember_imp, 2}, {sapling, 2}, {dryad, 2}, {sunlit_knight, 2}, {sapphire_doll, 2},
                          {archer, 1}}));
    battle->cpu_policy = summoning_cpu();
    mulligan(1);
    EXPECT_EQ(B_d::phase()[0].size(), 1u) << "one card went back";
    play(80);
    ASSERT_TRUE(battle->ended()) << "turn " << B_d::now_turn();
    EXPECT_EQ(battle->result_loser(), 1);
    for (const int code : {1, 2, 3, 4, 5, 6, 7, 10}) EXPECT_TRUE(codes.count(code)) << "code " << code;
    EXPECT_TRUE(unit_attacked);
    EXPECT_TRUE(avatar_attacked);
    EXPECT_TRUE(card_chosen);

    // The result panel shows the win; its button is the way out.
    run_until([&] { return battle->menu->result_shown(); }, 600);
    ASSERT_TRUE(battle->menu->result_shown());
    frames(30);
    platform::DisplayObject* close = find(battle->menu->end_panel().get(), "close_game");
    ASSERT_NE(close, nullptr);
    const platform::Point at = centre(*close);
    tap(at.x, at.y);
    EXPECT_EQ(exits, 1);

    const std::string digest = Battle::digest();
    log["phase"] = B_d::phase();
    battle.reset();
    const Sim_result again = Battle_sim::replay(log);
    EXPECT_EQ(again.error, "");
    EXPECT_EQ(again.digest, digest);
    EXPECT_EQ(again.loser, 1);
}

TEST_F(Battle_by_touch, ASurrenderThroughTheMenuLosesTheBattle) {
    make_cpu_battle(5, deck({{recruit, 25}}), deck({{recruit, 25}}));
    battle->cpu_policy = [](int kind) -> Value {
        return kind == 0 ? Value::array({2, 0, 0, 0, 0}) : Value::array({6, 1, 0, -1, -1});
    };
    battle->load_ready_2();
    ASSERT_TRUE(run_until([] { return hand().size() == 4 && !S_d::exe(); }, 600));
    // During the mulligan the option window has no surrender.
    tap(430, 31);
    frames(20);
    EXPECT_EQ(battle->menu->gamen_state, 0);
    EXPECT_FALSE(battle->menu->surrender_shown());
    tap(430, 31);
    frames(20);
    EXPECT_EQ(battle->menu->gamen_state, -1);
    tap(435, 360);
    ASSERT_TRUE(run_until([&] { return local_ready(); }, 1000));

    tap(430, 31);
    frames(20);
    ASSERT_TRUE(battle->menu->surrender_shown());
    platform::DisplayObject* give_up = named("surrender");
    ASSERT_NE(give_up, nullptr);
    const platform::Point at = centre(*give_up);
    tap(at.x, at.y);
    ASSERT_TRUE(run_until([&] { return battle->ended(); }, 600));
    EXPECT_EQ(battle->result_loser(), B_d::player());
    const Value& last = B_d::phase()[B_d::phase().size() - 1];
    EXPECT_EQ(last, Value::array({14, B_d::player()}));
    run_until([&] { return battle->menu->result_shown(); }, 300);
    EXPECT_TRUE(battle->menu->result_shown());
}

}  // namespace
}  // namespace kolvex
