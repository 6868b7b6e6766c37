#pragma once
// The subcommands of kolvex-tool. Each subcommand lives in its own file and registers itself with a
// static Command::Registration, so a new subcommand is one new file.
#include <string>
#include <string_view>
#include <vector>

namespace kolvex::tool {

struct Command {
    using Run = int (*)(const std::vector<std::string>& args);  // exit status; 2 for a usage error

    std::string_view name;
    std::string_view usage;    // "sfmt SEED COUNT [N]"
    std::string_view summary;  // one line
    Run run;

    static const std::vector<Command>& all();

    struct Registration {
        explicit Registration(const Command& command);
    };
};

// Strict integer argument parsing for the subcommands: the whole text must be a decimal integer in
// range.
bool parse_int(const std::string& text, long long& out);
// Prints the command's usage line to standard error and returns 2.
int usage_error(std::string_view command);

}  // namespace kolvex::tool
