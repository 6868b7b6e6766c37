// One headless frame of the battle board drawn by the software raster, as screenshots and
// captures draw it: the first shot uploads every picture, the later ones reuse them (and the
// samples of the scaled and turned draws, which come again unchanged).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/S_d.h"
#include "platform/Log.h"
#include "platform/app/Application.h"
#include "platform/store/KeyValueStore.h"
#include "tools/shot/Gallery.h"

namespace {

using namespace kolvex;

void BM_BattleBoardFrame(benchmark::State& state) {
    platform::Log::set_sink([](platform::Log::Level, std::string_view) {});
    S_d::local_store(platform::KeyValueStore::in_memory());
    platform::AppConfig config;
    config.headless = true;
    platform::Application app(config);
    const shot::GalleryScene* scene = shot::Gallery::find("battle_board");
    if (!scene) {
        state.SkipWithError("no battle_board gallery scene");
        return;
    }
    (*scene)(app);
    app.step(30);
    // The first shot uploads and samples every picture, the second keeps the filtered draws'
    // samples, the later ones put them again: all three must give the same pixels.
    const std::vector<std::uint32_t> first = app.capture(), second = app.capture(), third = app.capture();
    if (first != second || first != third) {
        state.SkipWithError("a later frame differs from the first");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(app.capture());
    platform::Log::set_sink(nullptr);
}

}  // namespace

BENCHMARK(BM_BattleBoardFrame)->Unit(benchmark::kMillisecond);
