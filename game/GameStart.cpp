// The game's entry into a ready application (the program and the screenshot driver call it): one
// session per thread, holding the phone services, the runtime binding and the program entry.
#include <memory>

#include "game/Main.h"
#include "game/MainAppHost.h"
#include "core/WebServer.h"
#include "core/app_version.h"
#include "game/GameStart.h"
#include "worker/WorkerTest.h"

namespace kolvex {

namespace {
struct GameSession {
    std::unique_ptr<platform::Services> services;
    std::unique_ptr<MainAppHost> host;
    std::unique_ptr<Main> main;
    platform::Application* app = nullptr;
    platform::ListenerId web_poll = 0;

    ~GameSession() {
        // The entry first (it joins the worker), then what it used.
        main.reset();
        host.reset();
        if (app && web_poll && platform::Application::current() == app) app->remove_frame_hook(web_poll);
        if (platform::Services::current() == services.get()) platform::Services::install(nullptr);
    }
};
thread_local std::unique_ptr<GameSession> session;
}  // namespace

void start_game(platform::Application& app) {
    session.reset();
    auto s = std::make_unique<GameSession>();
    s->services = platform::Services::desktop(kAppVersion);
    platform::Services::install(s->services.get());
    s->host = std::make_unique<MainAppHost>(app);
    // The web server's replies arrive from this per-frame poll.
    s->web_poll = app.add_frame_hook([] { WebServer::poll(); });
    s->app = &app;
    s->main = std::make_unique<Main>(*s->host, *s->services, Main::shared_state_links(), &WorkerTest::run);
    session = std::move(s);
}

void stop_game() { session.reset(); }

}  // namespace kolvex
