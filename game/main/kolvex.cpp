// The game program. It reads no command line: everything it needs is built in or in its settings.
#include <cstdio>
#include <exception>

#include "game/Main.h"
#include "platform/app/Application.h"
#include "game/GameStart.h"

int main() {
    try {
        kolvex::platform::Application app{kolvex::platform::AppConfig{}};
        kolvex::start_game(app);
        const int code = app.run();
        kolvex::stop_game();
        return code;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kolvex: %s\n", e.what());
        return 1;
    }
}
