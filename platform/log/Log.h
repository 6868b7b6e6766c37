#pragma once
// The program's log: one line per event, to standard error, with a level. Bad data, bad replies and
// failed requests are reported here and then replaced by a safe default by their caller.
// Tests install a sink (LogCapture) to assert that a line was written. Thread-safe.
// Never pass a secret (keys, passwords, scrambled fields) to the log.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kolvex::platform {

enum class LogLevel { info, warning, error };

class Log {
public:
    using Level = LogLevel;
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);
    // The same with the writing part named first: "where: what".
    static void info(std::string_view where, std::string_view what);
    static void warning(std::string_view where, std::string_view what);
    static void error(std::string_view where, std::string_view what);

    // Replaces the output (standard error) by the given sink; an empty sink restores it.
    // Returns the previous sink.
    static Sink set_sink(Sink sink);
};

// Collects every line written while it lives (for tests), and restores the previous sink after.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // True when a captured line of at least that level contains the text.
    bool contains(std::string_view text, LogLevel at_least = LogLevel::info) const;
    // Every captured line, one per line, each prefixed with its level.
    std::string all() const;
    void clear();

private:
    struct State;
    std::shared_ptr<State> state_;
    Log::Sink previous_;
};

}  // namespace kolvex::platform
