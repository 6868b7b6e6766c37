// A battle scene's start and its memory, headless with the built assets.
//
// BM_BattleSceneStart: the asset stores loaded from their files as the loading stages load them,
// the card-art regions made, a CPU battle built with its board on the stage and its first frame
// drawn, then frames (run as fast as they go) until the local side is asked its mulligan, the
// moment the battle's input opens, whose frame is drawn too. Each iteration has fresh stores.
// BM_BattlePlayedWithBoard: the same start, then the battle played on by the random policy on
// both sides for up to 12 turns with every 10th frame drawn; `peak_mb` is the process's peak
// resident memory. Run it alone (--benchmark_filter) for a figure of its own.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

#include "battle/B_d.h"
#include "core/Asset_list.h"
#include "core/G_d.h"
#include "core/S_d.h"
#include "platform/app/Application.h"
#include "platform/display/AssetStore.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Battle.h"
#include "scenes/Battle_sim.h"
#include "utls/New_Sprite.h"
#include "utls/Sfmt.h"
#include "utls/Toolkit.h"

namespace {

using namespace kolvex;

double peak_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// One device with its stores loaded from the built files, as the title and loading stages do.
struct Device {
    Device() {
        platform::AppConfig config;
        config.headless = true;
        app = std::make_unique<platform::Application>(config);
        Toolkit::set_clock(&app->juggler());
        const std::string root = platform::AssetStore::default_root();
        auto m0 = std::make_shared<platform::AssetStore>("asset_manager", root);
        auto m1 = std::make_shared<platform::AssetStore>("asset_manager_1", root);
        auto m2 = std::make_shared<platform::AssetStore>("asset_manager_2", root);
        Asset_list::enqueue(*m0, Asset_list::title_stage(false));
        Asset_list::enqueue(*m2, Asset_list::card_stage());
        Asset_list::enqueue(*m0, Asset_list::effect_stage(false, {}));
        Asset_list::enqueue(*m1, Asset_list::menu_stage());
        for (auto* s : {m0.get(), m1.get(), m2.get()}) s->load_now();
        G_d::asset_manager(m0);
        G_d::asset_manager_1(m1);
        G_d::asset_manager_2(m2);
        S_d::prepare();
    }
    ~Device() {
        battle.reset();
        app.reset();
        G_d::asset_manager(nullptr);
        G_d::asset_manager_1(nullptr);
        G_d::asset_manager_2(nullptr);
        Toolkit::set_clock(nullptr);
    }

    // A CPU battle against row 0 at level 1 with the starter deck, its board on the stage, its
    // first frame drawn; then frames until the mulligan is asked (false if it never is).
    bool start(int seed) {
        Battle_sim::reset_state(seed);
        B_d::now_cpu(0);
        B_d::now_lv(1);
        B_d::moto_deck({Battle_sim::starter_deck(), Battle_sim::cpu_deck(0, 1)});
        Battle_sim::set_up_cpu_side(0, 1);
        // The start-up seeded the game's generator from the device; the simulator's seed makes the
        // played battle the same from run to run.
        S_d::random(std::make_shared<Sfmt>(seed));
        battle = std::make_unique<Battle>(true);
        app->stage().add_child(B_d::total_sprite());
        random = Battle_sim::random_policy(*battle, 0, static_cast<std::uint32_t>(seed));
        battle->local_policy = [this](int kind) {
            if (kind == 3) asked_mulligan = true;
            return random(kind);
        };
        battle->cpu_policy = Battle_sim::random_policy(*battle, 1, static_cast<std::uint32_t>(seed) + 7);
        battle->load_ready_2();
        benchmark::DoNotOptimize(app->capture());
        for (int f = 0; f < 2000 && !asked_mulligan; ++f) app->step(1);
        benchmark::DoNotOptimize(app->capture());
        return asked_mulligan;
    }

    std::unique_ptr<platform::Application> app;
    std::unique_ptr<Battle> battle;
    std::function<Value(int)> random;
    bool asked_mulligan = false;
};

void quiet_device() {
    platform::Log::set_sink([](platform::Log::Level, std::string_view) {});
    Battle_sim::ensure_tables();
    S_d::local_store(platform::KeyValueStore::in_memory());
}

void BM_BattleSceneStart(benchmark::State& state) {
    quiet_device();
    int seed = 1;
    for (auto _ : state) {
        Device device;
        if (!device.start(seed++)) {
            state.SkipWithError("the battle never asked the mulligan");
            break;
        }
        state.PauseTiming();
        device.battle.reset();
        state.ResumeTiming();
    }
    state.counters["peak_mb"] = peak_mb();
    platform::Log::set_sink(nullptr);
}
BENCHMARK(BM_BattleSceneStart)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BattlePlayedWithBoard(benchmark::State& state) {
    quiet_device();
    long long frames = 0;
    for (auto _ : state) {
        Device device;
        if (!device.start(3)) {
            state.SkipWithError("the battle never asked the mulligan");
            break;
        }
        for (int f = 0; f < 60000 && !device.battle->ended() && B_d::now_turn() < 12; ++f, ++frames) {
            device.app->step(1);
            if (f % 10 == 0) benchmark::DoNotOptimize(device.app->capture());
        }
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["peak_mb"] = peak_mb();
    platform::Log::set_sink(nullptr);
}
BENCHMARK(BM_BattlePlayedWithBoard)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
