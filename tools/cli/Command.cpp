/*
 * Keeps the list of subcommands, filled by Registration objects during static initialisation, and
 * the argument helpers they share.
 */
#include "Command.h"

#include <charconv>
#include <cstdio>

namespace kolvex::tool {

namespace {

std::vector<Command>& registry() {
    // Built on first use, so registrations from other files work in whatever order their statics
    // are initialised.
    static std::vector<Command> commands;
    return commands;
}

}  // namespace

const std::vector<Command>& Command::all() { return registry(); }

Command::Registration::Registration(const Command& command) { registry().push_back(command); }

bool parse_int(const std::string& text, long long& out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // "12x" stops at the x and is refused.
    const auto result = std::from_chars(begin, end, out);
    return result.ec == std::errc() && result.ptr == end;
}

int usage_error(std::string_view name) {
    for (const auto& c : Command::all())
        if (c.name == name) std::fprintf(stderr, "usage: kolvex-tool %.*s\n", static_cast<int>(c.usage.size()), c.usage.data());
    return 2;
}

}  // namespace kolvex::tool
