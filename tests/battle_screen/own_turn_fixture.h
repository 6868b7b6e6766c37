#pragma once
// A CPU battle on the local player's first turn, reached by touches (the mulligan decided by the
// button); the CPU only ends its turns. Tests may then arrange the board (units, mana) before they
// touch it, and recompute what is lit with field_selectable, as a turn start would.
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "touch_fixture.h"

namespace kolvex::test {

class Own_turn_fixture : public Touch_fixture {
protected:
    static constexpr int recruit = 0, sellsword = 1, scorch = 304, hour_of_prayer = 346;

    void SetUp() override {
        Touch_fixture::SetUp();
        make_cpu_battle(21, deck({{recruit, 10}, {scorch, 5}, {hour_of_prayer, 5}, {sellsword, 5}}),
                        deck({{recruit, 25}}));
        battle->cpu_policy = summoning_cpu();
        mulligan(0);
        ASSERT_TRUE(run_until([&] { return local_ready(); }, 1500));
        ASSERT_EQ(B_d::mover(), B_d::player());
    }

    // Arranges plenty of mana and recomputes the lit actions.
    void rich(int mana = 8) {
        B_d::mana_max()[0] = mana;
        B_d::mana_now()[0] = mana;
        battle->field_selectable();
    }

    // Summons the first monster card of the hand onto a free cell by a drag.
    void summon_by_touch(int cell) {
        const std::size_t before = logged();
        const auto card = first_card_of_type("monster");
        ASSERT_NE(card, nullptr);
        const platform::Point at = place_centre(0, cell);
        drop_card(*card, at.x, at.y);
        ASSERT_EQ(logged(), before + 1);
        ASSERT_TRUE(run_until([&] { return local_ready(); }, 1500));
    }

    // Ends the turn by the button and waits for the next own turn (the CPU summons meanwhile).
    void next_own_turn() {
        const int turn = B_d::now_turn();
        tap(435, 360);
        ASSERT_TRUE(run_until([&] { return B_d::now_turn() >= turn + 2 && local_ready(); }, 4000));
    }

    std::shared_ptr<Card> first_card_of_type(const char* type) {
        for (const auto& c : hand())
            if (c->type == type) return c;
        return nullptr;
    }

    // Drags a hand card so that its centre ends near (x, y) (it rides 60 px above the finger).
    void drop_card(const Card& card, double x, double y) {
        const platform::Point from = touch_point_of(card);
        drag(from.x, from.y, x, y + 60);
    }
};

}  // namespace kolvex::test
