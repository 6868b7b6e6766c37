// Ability coverage of random play: headless CPU battles from fixed seeds, with decks that rotate
// through every card a deck may hold (on side 1 every card, on side 0, whose Jewel is the ruby,
// every card its Jewel allows), until each ability number the shipped tables name has been played
// by its case. Prints one coverage line per family and asserts that every family is fully covered.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "battle/Ability.h"
#include "core/NumberText.h"
#include "core/S_d.h"
#include "core/content/ContentCheck.h"
#include "core/content/TableText.h"
#include "data/embedded.h"
#include "platform/log/Log.h"
#include "scenes/Battle_sim.h"

namespace kolvex {
namespace {

struct Family {
    const char* name;
    int lo;
    int hi;
};

constexpr Family families[] = {
    {"skills", 20, 81},
    {"skills", 82, 142},
    {"skills", 143, 209},
    {"skills", 210, 262},
    {"skills", 263, 312},
    {"skills", 313, 363},
    {"spells", 400, 448},
    {"Jewels", 500, 542},
    {"upkeep", 600, 606},
};

// Rounds of battles: each round plays every chunk of cards once on side 1. The rarest numbers
// (a 2-cost unit's own-move trigger, a token's last words) take about 15 rounds.
constexpr int rounds = 40;
constexpr int distinct_per_deck = 12;  // two copies each, and one more card: 25
constexpr int jewel_count = 5;
constexpr const char* jewel_colours[jewel_count] = {"yellow", "blue", "red", "green", "purple"};
constexpr int ruby = 2;  // side 0's Jewel in every simulated battle

int cell_int(const Value& row, std::size_t c) {
    return row.is_array() && c < row.size() ? NumberText::value_to_int(row[c]) : 0;
}

std::string cell_text(const Value& row, std::size_t c) {
    return row.is_array() && c < row.size() && row[c].is_string() ? row[c].get<std::string>() : std::string();
}

// Every ability number a shipped row names: each skill row's ability and each Jewel's powers.
std::set<int> named_numbers() {
    std::set<int> out;
    for (const Value& row : S_d::skill_data())
        if (row.is_array() && row.size() > 1 && row[1].is_number_integer()) out.insert(row[1].get<int>());
    for (const Value& row : S_d::gem_data())
        if (row.is_array() && row.size() > 3 && row[3].is_array())
            for (const Value& n : row[3])
                if (n.is_number_integer()) out.insert(n.get<int>());
    return out;
}

struct Battle_plan {
    int seed = 0;
    int cpu = 0;
    int level = 1;
    std::vector<int> cards[2];  // one card number per copy
};

// Fisher-Yates over a generator the standard fixes, so the plans are the same everywhere.
void shuffle(std::vector<int>& v, std::mt19937& rng) {
    for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[rng() % i]);
}

std::vector<int> counts_of(const std::vector<int>& cards) {
    std::vector<int> counts;
    for (const int c : cards) {
        if (counts.size() <= static_cast<std::size_t>(c)) counts.resize(static_cast<std::size_t>(c) + 1, 0);
        ++counts[static_cast<std::size_t>(c)];
    }
    return counts;
}

// The battles: every deck-legal card (monster or spell, rarity 0 or more) falls in one chunk of
// its colour per round, the chunks reshuffled each round so that cards meet new neighbours. Side 1
// plays every chunk with the Jewel of the chunk's colour (a grey chunk takes the Jewels in turn);
// side 0 plays, in turn, the chunks its ruby allows (no soul card of another colour).
std::vector<Battle_plan> battle_plans() {
    const Value& cards = S_d::card_data();
    std::vector<int> pools[jewel_count + 1];  // by Jewel colour, grey last
    std::vector<bool> foreign_soul(cards.size(), false);
    for (std::size_t id = 0; id < cards.size(); ++id) {
        const Value& row = cards[id];
        const std::string type = cell_text(row, 2);
        if ((type != "monster" && type != "spell") || cell_int(row, 15) < 0) continue;
        const std::string colour = cell_text(row, 1);
        int pool = jewel_count;
        for (int j = 0; j < jewel_count; ++j)
            if (colour == jewel_colours[j]) pool = j;
        if (pool == jewel_count && colour != "grey") continue;
        pools[pool].push_back(static_cast<int>(id));
        foreign_soul[id] = cell_int(row, 5) != 0 && pool != ruby && pool != jewel_count;
    }
    int cpu_of_jewel[jewel_count] = {-1, -1, -1, -1, -1};
    const Value& cpus = S_d::cpu_data();
    for (std::size_t c = 0; c < cpus.size(); ++c) {
        const int j = cell_int(cpus[c], 1);
        if (j >= 0 && j < jewel_count && cpu_of_jewel[j] < 0) cpu_of_jewel[j] = static_cast<int>(c);
    }
    std::vector<Battle_plan> plans;
    int grey_jewel = 0;
    int filler = 0;
    for (int round = 0; round < rounds; ++round) {
        std::mt19937 rng(static_cast<std::uint32_t>(round + 1));
        struct Chunk {
            std::vector<int> cards;
            int jewel;
            bool ruby_allows;
        };
        std::vector<Chunk> chunks;
        for (int pool = 0; pool <= jewel_count; ++pool) {
            std::vector<int> order = pools[pool];
            shuffle(order, rng);
            for (std::size_t at = 0; at < order.size(); at += distinct_per_deck) {
                Chunk chunk{{}, pool == jewel_count ? grey_jewel++ % jewel_count : pool, true};
                for (std::size_t i = 0; i < static_cast<std::size_t>(distinct_per_deck); ++i) {
                    // The last chunk of a colour is filled up from the colour's first cards.
                    const int id = order[(at + i) % order.size()];
                    chunk.cards.insert(chunk.cards.end(), {id, id});
                    if (foreign_soul[static_cast<std::size_t>(id)]) chunk.ruby_allows = false;
                }
                // One grey card more, not one of the chunk's (a third copy is not allowed).
                const std::vector<int>& grey = pools[jewel_count];
                int extra = grey[static_cast<std::size_t>(filler++) % grey.size()];
                while (std::count(chunk.cards.begin(), chunk.cards.end(), extra) > 0)
                    extra = grey[static_cast<std::size_t>(filler++) % grey.size()];
                chunk.cards.push_back(extra);
                chunks.push_back(chunk);
            }
        }
        std::vector<const Chunk*> ruby_chunks;
        for (const Chunk& c : chunks)
            if (c.ruby_allows) ruby_chunks.push_back(&c);
        for (std::size_t i = 0; i < chunks.size(); ++i) {
            Battle_plan p;
            p.seed = static_cast<int>(plans.size()) + 1;
            p.cpu = cpu_of_jewel[chunks[i].jewel];
            p.level = 1 + p.seed % 5;
            p.cards[1] = chunks[i].cards;
            p.cards[0] = ruby_chunks[(i + 1 + static_cast<std::size_t>(round)) % ruby_chunks.size()]->cards;
            plans.push_back(p);
        }
    }
    return plans;
}

TEST(AbilityCoverage, RandomPlayPlaysEveryNamedAbility) {
    Battle_sim::ensure_tables();
    const std::vector<Battle_plan> plans = battle_plans();
    ASSERT_FALSE(plans.empty());

    // Every deck obeys the deck editor's rules.
    const TableText card_table({"card_data", 3, true, ',', 23}, embedded_table("C_card_data"));
    const TableText gem_table({"gem_data", 2, true, ',', 7}, embedded_table("C_gem_data"));
    for (const Battle_plan& p : plans)
        for (int side = 0; side < 2; ++side) {
            const int jewel = side == 0 ? ruby : cell_int(S_d::cpu_data()[static_cast<std::size_t>(p.cpu)], 1);
            std::vector<std::string> faults = deck_rule_faults(p.cards[side], jewel, card_table, gem_table);
            EXPECT_TRUE(faults.empty()) << "seed " << p.seed << " side " << side << ": " << faults.front();
        }

    platform::LogCapture quiet;
    Ability::reset_played();
    std::atomic<std::size_t> next{0};
    std::vector<std::string> faults(plans.size());
    const unsigned workers = std::max(1U, std::min(4U, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w)
        pool.emplace_back([&] {
            for (std::size_t i = next++; i < plans.size(); i = next++) {
                const Battle_plan& p = plans[i];
                const Sim_result r =
                    Battle_sim::play_decks(p.seed, p.cpu, p.level, counts_of(p.cards[0]), counts_of(p.cards[1]));
                if (r.stalled) faults[i] = "stalled: " + r.last_line();
                else if (r.refused_entries > 0) faults[i] = std::to_string(r.refused_entries) + " refused entries";
            }
        });
    for (std::thread& t : pool) t.join();
    for (std::size_t i = 0; i < plans.size(); ++i) EXPECT_EQ(faults[i], "") << "seed " << plans[i].seed;

    const std::vector<int> played = Ability::played();
    const std::set<int> named = named_numbers();
    for (const Family& f : families) {
        std::vector<int> missing;
        int total = 0;
        for (auto it = named.lower_bound(f.lo); it != named.end() && *it <= f.hi; ++it) {
            ++total;
            if (std::binary_search(played.begin(), played.end(), *it)) continue;
            missing.push_back(*it);
        }
        std::string line = std::string(f.name) + " " + std::to_string(f.lo) + "-" + std::to_string(f.hi) + ": " +
                           std::to_string(total - static_cast<int>(missing.size())) + " of " + std::to_string(total) +
                           " played";
        if (!missing.empty()) {
            line += "; not played:";
            for (const int n : missing) line += " " + std::to_string(n);
        }
        std::printf("%s\n", line.c_str());
        EXPECT_TRUE(missing.empty()) << line << ": never played by random play";
    }
    std::printf("%zu battles\n", plans.size());
}

}  // namespace
}  // namespace kolvex
