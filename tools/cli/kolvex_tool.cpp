// kolvex-tool: developer CLI. `kolvex-tool` alone lists the subcommands.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "Command.h"
#include "core/S_d.h"
#include "platform/store/KeyValueStore.h"

int main(int argc, char** argv) {
    using kolvex::tool::Command;
    std::vector<Command> commands = Command::all();
    std::sort(commands.begin(), commands.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
    if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "help") {
        std::fprintf(argc < 2 ? stderr : stdout, "usage: kolvex-tool COMMAND ARGS...\n");
        for (const auto& c : commands)
            std::fprintf(argc < 2 ? stderr : stdout, "  %-34.*s %.*s\n", static_cast<int>(c.usage.size()),
                         c.usage.data(), static_cast<int>(c.summary.size()), c.summary.data());
        return argc < 2 ? 2 : 0;
    }
    // The developer commands never open the player's store: their battles pay into this one.
    kolvex::S_d::local_store(kolvex::platform::KeyValueStore::in_memory());
    const std::string name = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    for (const auto& c : commands) {
        if (c.name != name) continue;
        int status = 1;
        try {
            status = c.run(args);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "kolvex-tool %s: %s\n", name.c_str(), e.what());
        }
        // A command's files are closed when it returns. What is left is the thread's game state
        // (every parsed table, the battle's records): tearing it down value by value costs a tenth
        // of a short battle's process, and the system takes the memory back as a whole anyway.
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(status);
    }
    std::fprintf(stderr, "kolvex-tool: unknown command \"%s\" (run kolvex-tool --help)\n", name.c_str());
    return 2;
}
