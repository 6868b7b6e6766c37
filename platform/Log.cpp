/*
 * Formats each message as one line and hands it to the installed sink, or to stderr when there is
 * none. One mutex guards both replacing the sink and using it, so messages from several threads go
 * out one at a time.
 */
#include "platform/Log.h"

#include <cstdio>
#include <mutex>

namespace kolvex::platform {

namespace {
// As function statics, the mutex and the sink are built at first use, so logging works even from
// another file's static initialisers.
std::mutex& log_mutex() {
    static std::mutex m;
    return m;
}
Log::Sink& log_sink() {
    static Log::Sink sink;
    return sink;
}
const char* level_name(Log::Level level) {
    switch (level) {
        case Log::Level::info: return "info";
        case Log::Level::warning: return "warning";
        case Log::Level::error: return "error";
    }
    return "?";
}
}  // namespace

void Log::info(std::string_view where, std::string_view what) { write(Level::info, where, what); }
void Log::warning(std::string_view where, std::string_view what) { write(Level::warning, where, what); }
void Log::error(std::string_view where, std::string_view what) { write(Level::error, where, what); }

Log::Sink Log::set_sink(Sink sink) {
    std::lock_guard lock(log_mutex());
    Sink old = std::move(log_sink());
    log_sink() = std::move(sink);
    return old;
}

void Log::write(Level level, std::string_view where, std::string_view what) {
    std::string line;
    line.reserve(where.size() + what.size() + 2);
    line.append(where).append(": ").append(what);
    std::lock_guard lock(log_mutex());
    if (log_sink()) {
        // The sink runs with the mutex held, so it must not log or call set_sink itself: one
        // thread can't lock a std::mutex twice.
        log_sink()(level, line);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", level_name(level), line.c_str());
}

}  // namespace kolvex::platform
