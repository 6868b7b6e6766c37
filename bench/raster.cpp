// One headless frame of the battle board drawn by the software raster, as screenshots and
// captures draw it: the first shot uploads every picture, the later ones reuse them.
#include <benchmark/benchmark.h>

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
    benchmark::DoNotOptimize(app.capture());  // the first shot: uploads
    for (auto _ : state) benchmark::DoNotOptimize(app.capture());
    platform::Log::set_sink(nullptr);
}

}  // namespace

BENCHMARK(BM_BattleBoardFrame)->Unit(benchmark::kMillisecond);
