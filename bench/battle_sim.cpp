// Headless battles against the CPU per second on one core: the whole controller and rules engine
// on the stepped clock, both sides driven by the seeded legal-random policy, without the board's
// pictures (and, in the second case, with the board built).
#include <benchmark/benchmark.h>

#include "platform/Log.h"
#include "scenes/Battle_sim.h"

namespace {

void battles(benchmark::State& state, bool board) {
    kolvex::platform::Log::set_sink([](kolvex::platform::Log::Level, std::string_view) {});
    kolvex::Battle_sim::ensure_tables();
    int seed = 1;
    long long turns = 0;
    for (auto _ : state) {
        const kolvex::Sim_result r = kolvex::Battle_sim::play(seed, seed % 12, 1 + seed % 5, {}, 120, board);
        turns += r.turns;
        benchmark::DoNotOptimize(r.loser);
        ++seed;
    }
    state.counters["battles/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["turns/battle"] = static_cast<double>(turns) / static_cast<double>(std::max<long long>(1, state.iterations()));
    kolvex::platform::Log::set_sink(nullptr);
}

void BM_RandomBattle(benchmark::State& state) { battles(state, false); }
void BM_RandomBattleWithBoard(benchmark::State& state) { battles(state, true); }

}  // namespace

BENCHMARK(BM_RandomBattle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomBattleWithBoard)->Unit(benchmark::kMillisecond);
