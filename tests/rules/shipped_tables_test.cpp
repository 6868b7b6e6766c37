// The engine over the shipped card and skill tables: every monster of the card table stands on a
// board through a turn end, the end-of-turn settle and a turn start, and each chain comes to rest
// (numbers without a case yet continue the chain; no step may stall it).
#include <gtest/gtest.h>

#include "battle/B_d.h"
#include "battle/Monster_sprite.h"
#include "core/S_d.h"
#include "support/scenario/Scenario.h"
#include "utls/card_rules.h"

namespace kolvex {
namespace {

using test::Scenario;

TEST(ShippedTables, EveryMonsterGoesThroughATurnChangeAndTheChainComesToRest) {
    Scenario probe(R"({"tables": "shipped"})");
    std::vector<int> monsters;
    const Value& cards = S_d::card_data();
    for (std::size_t id = 0; id < cards.size(); ++id)
        if (card_rules::cell_text(cards[id], card_column::type) == "monster") monsters.push_back(static_cast<int>(id));
    ASSERT_GT(monsters.size(), 6u);

    for (std::size_t first = 0; first < monsters.size(); first += 6) {
        Scenario s(R"({"tables": "shipped", "seed": 4, "sides": [{"mana": 5, "deck": [1, 2, 3]}, {"mana": 5, "deck": [1, 2, 3]}]})");
        int unit_id = 1;
        for (std::size_t k = 0; k < 6; ++k) {
            const int card = monsters[(first + k) % monsters.size()];
            const int side = static_cast<int>(k / 3);
            const int cell = static_cast<int>(k % 3);
            auto m = std::make_shared<Monster_sprite>(card, side);
            m->position_number = cell;
            m->total_field_number = unit_id++;
            B_d::field_A[static_cast<std::size_t>(side)][static_cast<std::size_t>(cell)] = m;
        }
        B_d::total_field_number(unit_id);
        ASSERT_TRUE(s.run([&] { s.ability().status_check(); })) << "monsters from " << first;
        ASSERT_TRUE(s.run([&] { s.ability().turn_end(); })) << "monsters from " << first;
        ASSERT_TRUE(s.run([&] { s.ability().turn_end_2(); })) << "monsters from " << first;
        B_d::now_turn(B_d::now_turn() + 1);
        ASSERT_TRUE(s.run([&] { s.ability().turn_start(); })) << "monsters from " << first;
        EXPECT_FALSE(s.ability().finished() && s.game_ends.empty());
    }
}

}  // namespace
}  // namespace kolvex
