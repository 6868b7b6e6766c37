// The rules engine's hottest paths: a settle of a full board (it runs after nearly every step and
// in every CPU look-ahead of the simulator), target selection, and a whole turn change run on the
// stepped clock with the shipped tables.
#include <benchmark/benchmark.h>

#include <memory>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "core/S_d.h"
#include "platform/Log.h"
#include "platform/clock/Juggler.h"
#include "utls/Card.h"
#include "utls/Sfmt.h"
#include "utls/Toolkit.h"
#include "utls/card_rules.h"

namespace {

using namespace kolvex;

// A full board for the benchmarks below. The field, hands, clock and tables are shared static
// state, so only one Board may exist at a time; the destructor empties the field and hands and
// takes the clock and log sink away again.
struct Board {
    platform::Juggler clock;
    std::unique_ptr<Ability> engine;
    int handed_back = 0;

    Board() {
        platform::Log::set_sink([](platform::Log::Level, std::string_view) {});
        Toolkit::set_clock(&clock);
        S_d::parse_tables();
        S_d::random(std::make_shared<Sfmt>(1));
        B_d::battle_reset();
        B_d::make_places();
        std::vector<int> monsters;
        const Value& cards = S_d::card_data();
        // Fourteen monsters are needed: indexes 0 to 5 go on the field, three a side, and 6 to 13
        // into the hands, four a side.
        for (std::size_t id = 0; id < cards.size() && monsters.size() < 14; ++id)
            if (card_rules::cell_text(cards[id], card_column::type) == "monster") monsters.push_back(static_cast<int>(id));
        int unit = 1;
        for (int s = 0; s < 2; ++s) {
            B_d::field_A[static_cast<std::size_t>(s)][3] = std::make_shared<Player_sprite>(s, 30, s);
            for (int c = 0; c < 3; ++c) {
                auto m = std::make_shared<Monster_sprite>(monsters[static_cast<std::size_t>(s * 3 + c)], s);
                m->position_number = c;
                m->total_field_number = unit++;
                B_d::field_A[static_cast<std::size_t>(s)][static_cast<std::size_t>(c)] = m;
            }
            for (int k = 0; k < 4; ++k) {
                auto card = std::make_shared<Card>(monsters[static_cast<std::size_t>(6 + s * 4 + k)], 1, false, s);
                // Hand cards are numbered 10 to 17, clear of the units' 1 to 6.
                card->total_card_number = 10 + s * 4 + k;
                B_d::hand_A[static_cast<std::size_t>(s)].push_back(card);
            }
        }
        Battle_link link;
        // Counts the finished chains; settle_down() watches this number to see that one has ended.
        link.after_use_ability = [this] { ++handed_back; };
        engine = std::make_unique<Ability>(link, nullptr);
    }
    ~Board() {
        // The engine is destroyed while the clock it was built under is still set, and calls left
        // on the clock are purged before the board is emptied.
        engine.reset();
        clock.purge();
        for (auto& side : B_d::field_A) side.fill(nullptr);
        for (auto& hand : B_d::hand_A) hand.clear();
        B_d::stock(Value::array());
        Toolkit::set_clock(nullptr);
        platform::Log::set_sink(nullptr);
    }
    // Runs until the chain hands back (bounded, so a stall cannot hang the benchmark).
    void settle_down(int before) {
        // `before` must be read before the chain is started, or a chain that hands back at once
        // would go unnoticed and all 5000 frames would run.
        for (int f = 0; f < 5000 && handed_back == before; ++f) clock.advance_frame();
    }
};

void BM_SettleFullBoard(benchmark::State& state) {
    Board b;
    for (auto _ : state) {
        b.engine->status_check();
        b.clock.advance_frames(11);  // the continuation, so no call piles up
    }
}
BENCHMARK(BM_SettleFullBoard);

void BM_CheckTargetEveryType(benchmark::State& state) {
    Board b;
    const Value self = Value::parse("[0,0]");
    // One iteration is 45 calls, types 0 to 44, so the reported time is their sum.
    for (auto _ : state)
        for (int type = 0; type <= 44; ++type) benchmark::DoNotOptimize(Ability::check_target(false, type, self).count);
}
BENCHMARK(BM_CheckTargetEveryType);

void BM_TurnChange(benchmark::State& state) {
    Board b;
    B_d::no_draw(true);
    for (auto _ : state) {
        // A turn change is three chains, each waited for before the next begins: turn_end,
        // turn_end_2 and, once the turn number has gone up, turn_start. The count is read afresh
        // for each, since the last chain has already raised it.
        int before = b.handed_back;
        b.engine->turn_end();
        b.settle_down(before);
        before = b.handed_back;
        b.engine->turn_end_2();
        b.settle_down(before);
        B_d::now_turn(B_d::now_turn() + 1);
        B_d::no_draw(true);
        before = b.handed_back;
        b.engine->turn_start();
        b.settle_down(before);
    }
}
BENCHMARK(BM_TurnChange);

}  // namespace
