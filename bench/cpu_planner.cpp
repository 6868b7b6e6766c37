// The CPU planner's decision time on one core: p50, p99 and the worst answer over a corpus of
// requests captured from CPU-against-CPU battles, the same for synthetic worst cases (every
// attack option open, several units that strike again, eight targeted spells of one cost, a topaz
// with many targets, an effect target for ability 20), with the evaluations spent (`ai_count`);
// and CPU-against-CPU battles per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/S_d.h"
#include "platform/Log.h"
#include "scenes/Battle_sim.h"
#include "worker/WorkerTest.h"

namespace {

using kolvex::Value;
using Clock = std::chrono::steady_clock;

struct Captured {
    int side = 0;
    int gem = 0;
    Value request;
};

// Drops the log lines, so writing them does not count towards the measured times.
void quiet() { kolvex::platform::Log::set_sink([](kolvex::platform::Log::Level, std::string_view) {}); }

// The leading 0 marks a set-up message, where a request starts with its kind, 1 or 2. It hands the
// planner its side, its gem and the skill and card tables.
Value set_up(int side, int gem) {
    return Value::array({0, side, gem, kolvex::S_d::skill_data(), kolvex::S_d::card_data()});
}

// A battle of two planners (one per side) from a seed: CPU rows and levels vary with it.
kolvex::Sim_setup cpu_against_cpu(int seed, kolvex::WorkerTest* planners) {
    // Seed 1 gives row 1 at level 2 against row 10; seed 12 gives row 0 at level 3 against row 3.
    // The two rows differ by 6 * seed + 3 modulo 12, which is 3 or 9, so a battle never pits a row
    // against itself.
    kolvex::Sim_setup s;
    s.seed = seed;
    s.cpu = seed % 12;
    s.level = 1 + seed % 5;
    s.cpu0 = (seed * 7 + 3) % 12;
    for (int side = 0; side < 2; ++side)
        s.planner[static_cast<std::size_t>(side)] = [planners, side](const Value& r) {
            // The lambda holds only the raw pointer, so the caller's planner array must outlive
            // the battle. A request without an answer becomes an empty Value.
            return planners[side].handle(r).value_or(Value());
        };
    return s;
}

// Plays CPU-against-CPU battles until `count` requests are captured.
std::vector<Captured> corpus(std::size_t count) {
    std::vector<Captured> out;
    auto planners = std::make_unique<kolvex::WorkerTest[]>(2);
    for (int seed = 1; out.size() < count; ++seed) {
        kolvex::Sim_setup s = cpu_against_cpu(seed, planners.get());
        // The gem is read from the planner at the moment of the request, because the request does
        // not carry it and the timed replay needs it to repeat the set-up.
        s.on_request = [&](int side, const Value& request, const Value&) {
            out.push_back({side, planners[side].gem(), request});
        };
        kolvex::Battle_sim::play(s);
    }
    // The count is tested only between battles, so the last battle usually runs past it and the
    // surplus is cut off here.
    out.resize(count);
    return out;
}

// Builds a unit's 16-entry row: skills at index 3, id and card at 8 and 9, attack and health in
// the last two places.
Value unit(int id, int attack, int health, std::vector<int> skills, int card = 290) {
    Value s = Value::array();
    for (int k : skills) s.push_back(k);
    return Value::array({0, 0, 0, s, 0, 0, 1, false, id, card, false, false, Value::array({0, 0}), Value::array({0, 0}),
                         attack, health});
}
// The row has the same 16 entries as unit(), but attack and damage stand at indexes 0 and 2, and
// the last two places, a unit's attack and health, are 0.
Value avatar(int attack, int damage) {
    return Value::array({attack, 30, damage, Value::array(), 0, 0, 0, false, -100, -100, false, false,
                         Value::array({0, 0}), Value::array({0, 0}), 0, 0});
}

// A kind 1 (or 2) request for CPU side 1 on a full board; `cpu_skills` go on each CPU monster.
Value full_board(std::vector<int> cpu_skills, Value gem_targets, Value hand, int kind = 1, Value effect = Value()) {
    // Three monsters fill places 0 to 2 and the avatar place 3, so a target such as [1,3] means
    // the avatar of side 1.
    Value side0 = Value::array({unit(1, 3, 6, {}), unit(2, 4, 7, {}), unit(3, 2, 5, {}), avatar(2, 10)});
    Value side1 = Value::array({unit(4, 3, 8, cpu_skills), unit(5, 5, 8, cpu_skills), unit(6, 2, 9, cpu_skills), avatar(3, 8)});
    Value field = Value::array({side0, side1, Value::array({0, 0}), Value::array({0, 0})});
    Value state = Value::parse("[[6,8],[2,2],[0,0],[15,15],[2,2],9,[2,0],[14,15],[true,true],[0,0],false]");
    Value r = Value::array({kind, field, state, true, gem_targets, hand, Value::parse("[[1,1,1],[1,1,1,1]]"),
                            Value::array()});
    // The effect is a ninth entry that only a kind 2 request has; a kind 1 request ends after
    // eight.
    if (kind == 2) r.push_back(effect);
    return r;
}

struct Case {
    const char* name;
    int gem;
    Value request;
};

// The order of the cases is the benchmark's argument: 0 is the first entry and 4 the last.
std::vector<Case> worst_cases() {
    Value spells = Value::array();
    int id = 100;
    // The eight spells get their own ids, 100 to 107, but share the cost 3 and the full list of
    // eight targets, so neither cost nor targets narrow the choice between them.
    for (int n : {301, 304, 306, 321, 332, 333, 340, 343})
        spells.push_back(Value::array({id++, "spell", 3, n, Value::parse("[[0,0],[0,1],[0,2],[0,3],[1,0],[1,1],[1,2],[1,3]]")}));
    return {
        {"fourteen_attack_options", 2, full_board({}, Value::array(), Value::array())},
        {"three_units_striking_again", 2, full_board({62}, Value::array(), Value::array())},
        {"eight_targeted_spells_of_one_cost", 2, full_board({}, Value::array(), spells)},
        {"topaz_with_many_targets", 0,
         full_board({}, Value::parse("[[1,0],[1,1],[1,2],[1,3],[0,0],[0,1],[0,2]]"), Value::array())},
        {"effect_target_for_ability_20", 2, full_board({}, Value::array(), Value::array(), 2, Value::array({20, 1}))},
    };
}

// Times are in milliseconds for one answer; the ai figures are the planner's ai_count for one
// answer.
struct Figures {
    double p50 = 0, p99 = 0, max = 0;
    int ai_max = 0;
    double ai_mean = 0;
};

// Answers every request once, each after its own set-up; times the answer alone.
Figures time_requests(const std::vector<Captured>& requests) {
    kolvex::WorkerTest planner;
    std::vector<double> ms;
    long long ai_total = 0;
    Figures f;
    for (const Captured& c : requests) {
        // The set-up is sent before the clock is read, so its cost stays out of the figure and
        // each request meets a planner that was just set up.
        planner.handle(set_up(c.side, c.gem));
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(planner.handle(c.request));
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        ai_total += planner.planner().ai_count;
        f.ai_max = std::max(f.ai_max, planner.planner().ai_count);
    }
    std::sort(ms.begin(), ms.end());
    // Takes the value at index q * size of the sorted times. With 5000 requests p99 is index 4950;
    // with 20 it is index 19, the slowest, so p99 equals max there. The list must not be empty,
    // since size() - 1 would wrap around.
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * static_cast<double>(ms.size())))]; };
    f.p50 = at(0.5);
    f.p99 = at(0.99);
    f.max = ms.back();
    f.ai_mean = static_cast<double>(ai_total) / static_cast<double>(ms.size());
    return f;
}

void report(benchmark::State& state, const Figures& f) {
    state.counters["p50_ms"] = f.p50;
    state.counters["p99_ms"] = f.p99;
    state.counters["max_ms"] = f.max;
    state.counters["ai_count_max"] = f.ai_max;
    state.counters["ai_count_mean"] = f.ai_mean;
}

void BM_CapturedRequests(benchmark::State& state) {
    quiet();
    kolvex::Battle_sim::ensure_tables();
    const std::vector<Captured> requests = corpus(static_cast<std::size_t>(state.range(0)));
    Figures f;
    // The framework's own time covers the whole pass, set-ups included; the time per answer is in
    // the counters.
    for (auto _ : state) f = time_requests(requests);
    report(state, f);
    state.counters["requests"] = static_cast<double>(requests.size());
}
BENCHMARK(BM_CapturedRequests)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WorstCase(benchmark::State& state) {
    quiet();
    kolvex::Battle_sim::ensure_tables();
    // The case is copied because the vector it comes from is gone at the end of this statement.
    const Case c = worst_cases()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(c.name);
    // The side is 1 because full_board() builds its requests for CPU side 1. Twenty equal copies
    // show the spread of the time for one decision.
    const std::vector<Captured> requests(20, Captured{1, c.gem, c.request});
    Figures f;
    for (auto _ : state) f = time_requests(requests);
    report(state, f);
}
// The range must match the entries of worst_cases(), as the index is not checked.
BENCHMARK(BM_WorstCase)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CpuAgainstCpuBattles(benchmark::State& state) {
    quiet();
    kolvex::Battle_sim::ensure_tables();
    auto planners = std::make_unique<kolvex::WorkerTest[]>(2);
    int seed = 1;
    for (auto _ : state) {
        // Both planners are kept from battle to battle, while the seed moves on, so each iteration
        // plays a different pairing or level.
        benchmark::DoNotOptimize(kolvex::Battle_sim::play(cpu_against_cpu(seed, planners.get())).loser);
        ++seed;
    }
    state.counters["battles/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CpuAgainstCpuBattles)->Unit(benchmark::kMillisecond);

}  // namespace
