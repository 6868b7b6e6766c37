#pragma once
// The one log of the program: a line per event, written to stderr. Any thread may log (the worker
// does). Tests install a sink to capture lines and assert that bad input was reported.
#include <functional>
#include <string>
#include <string_view>

namespace kolvex::platform {

class Log {
public:
    enum class Level { info, warning, error };
    using Sink = std::function<void(Level, std::string_view line)>;

    static void info(std::string_view where, std::string_view what);
    static void warning(std::string_view where, std::string_view what);
    static void error(std::string_view where, std::string_view what);

    // Replaces the output (nullptr restores stderr); returns the previous sink. Lines are
    // "where: what"; the sink is called under the log's lock, one line at a time.
    static Sink set_sink(Sink sink);

private:
    static void write(Level level, std::string_view where, std::string_view what);
};

}  // namespace kolvex::platform
