// kolvex-shot: runs the game (or a gallery scene) headless for a number of frames with scripted
// touches and writes the 480 x 800 stage as a PNG. See ShotScript.h for the command line.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "game/GameStart.h"
#include "core/S_d.h"
#include "platform/store/KeyValueStore.h"
#include "tools/shot/Gallery.h"
#include "tools/shot/ShotScript.h"

int main(int argc, char** argv) {
    using namespace kolvex;
    // Software output is the same on every machine; no window, no sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        std::string error;
        const auto script = shot::ShotScript::parse(args, &error);
        if (!script) {
            std::fprintf(stderr, "kolvex-shot: %s\n%s", error.c_str(), shot::ShotScript::usage());
            return 2;
        }
        if (script->list) {
            for (const auto& n : shot::Gallery::names()) std::printf("%s\n", n.c_str());
            return 0;
        }
        // Shots start from a fresh device and never touch the player's store.
        S_d::local_store(platform::KeyValueStore::in_memory());
        platform::AppConfig config;
        config.headless = true;
        platform::Application app(config);
        if (script->scene.empty()) {
            start_game(app);
        } else {
            const shot::GalleryScene* scene = shot::Gallery::find(script->scene);
            if (!scene) {
                std::fprintf(stderr, "kolvex-shot: no gallery scene \"%s\" (try --list)\n", script->scene.c_str());
                return 2;
            }
            (*scene)(app);
        }
        for (const auto& t : script->taps) app.tap(t.x, t.y, t.frame);
        for (const auto& d : script->drags) app.drag(d.x1, d.y1, d.x2, d.y2, d.frame);
        app.step(static_cast<int>(script->frames));
        if (!app.screenshot(script->out)) return 1;
        std::printf("kolvex-shot: %lld frames, wrote %s\n", script->frames, script->out.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kolvex-shot: %s\n", e.what());
        return 1;
    }
}
