// Start-up to the first title frame, headless: the program entry (tables, worker), the root scene
// (sound manager, asset stores), the title atlases and music loaded and the title screen built.
// The clock runs its frames as fast as the machine allows, so the title's own half-second wait
// after loading costs only its 25 frames. Each iteration is a fresh device on a fresh store.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "game/Main.h"
#include "core/S_d.h"
#include "core/WebServer.h"
#include "platform/app/Application.h"
#include "game/GameStart.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Top.h"

namespace {

using namespace kolvex;

void BM_StartUpToFirstTitleFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    const auto folder = std::filesystem::temp_directory_path() / ("kolvex-bench-start-" + std::to_string(::getpid()));
    // No server is asked: a first run posts nothing before its registration.
    WebServer::set_transport([](const std::string&, const platform::HttpClient::Fields&, WebServer::Done,
                                WebServer::Failed failed) { failed("benchmark"); });
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        S_d::local_store(std::make_shared<platform::KeyValueStore>(folder));
        S_d::erace_trelvik(false);
        S_d::none_save(false);
        state.ResumeTiming();
        platform::AppConfig config;
        config.headless = true;
        auto app = std::make_unique<platform::Application>(config);
        start_game(*app);
        auto* top = dynamic_cast<Top*>(app->root().get());
        int n = 0;
        while (top->phase() == Top::Phase::loading_title && n < 1000) {
            app->step(1);
            ++n;
        }
        frames = n;
        state.PauseTiming();
        stop_game();
        app.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames);
    WebServer::set_transport({});
    S_d::local_store(nullptr);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StartUpToFirstTitleFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
