// Whole headless battles in which side 0 plays a deck made of the cards whose skills run the
// abilities 313 to 363 (traps and choices included), from many seeds: every battle ends or reaches
// the turn limit without a stall or a refused entry, and its written log replays to the same state.
#include <gtest/gtest.h>

#include <thread>

#include "battle/Ability.h"
#include "core/S_d.h"
#include "platform/log/Log.h"
#include "scenes/Battle_sim.h"
#include "utls/card_rules.h"

namespace kolvex {
namespace {

// The card numbers whose own skills name an ability of 313 to 363.
std::vector<int> late_skill_cards() {
    Battle_sim::ensure_tables();
    std::vector<int> out;
    const Value& cards = S_d::card_data();
    for (std::size_t n = 0; n < cards.size(); ++n) {
        if (card_rules::cell_int(cards[n], 15) < 0) continue;  // not a collectible card
        for (const int skill : card_rules::cell_int_list(cards[n], 6)) {
            const int ability = Ability::skill_ability(skill);
            if (ability >= 313 && ability <= 363) {
                out.push_back(static_cast<int>(n));
                break;
            }
        }
    }
    return out;
}

// The battles run on a thread of their own: the battle state and the loaded tables are per thread,
// so nothing of them reaches the other tests of this program.
TEST(LateSkillDecks, BattlesEndAndReplay) {
    std::thread([] {
        platform::LogCapture quiet;
        const std::vector<int> pool = late_skill_cards();
        ASSERT_GE(pool.size(), 9u);
        for (int seed = 1; seed <= 60; ++seed) {
            // 25 cards: the pool taken round from a seed-dependent start.
            std::vector<int> deck(S_d::card_data().size(), 0);
            for (int k = 0, placed = 0; placed < 25; ++k) {
                const int card = pool[static_cast<std::size_t>((seed * 7 + k) % static_cast<int>(pool.size()))];
                if (deck[static_cast<std::size_t>(card)] < 3) ++deck[static_cast<std::size_t>(card)], ++placed;
            }
            const Sim_result r = Battle_sim::play(seed, seed % 12, 1 + seed % 5, deck);
            ASSERT_FALSE(r.stalled) << "seed " << seed << ": " << r.last_line() << "\n" << r.log["phase"].dump();
            EXPECT_EQ(r.refused_entries, 0) << "seed " << seed;
            const Sim_result again = Battle_sim::replay(r.log);
            EXPECT_EQ(again.last_line(), r.last_line()) << "seed " << seed;
        }
    }).join();
}

}  // namespace
}  // namespace kolvex
