/*
 * Routes every log line to one process-wide sink, or to standard error when none is installed. The
 * info, warning and error calls all end in write, which copies the sink under a mutex and calls it
 * after releasing that mutex. LogCapture builds on set_sink: it installs a sink that appends to
 * its own state, and hands the previous sink back when it is destroyed.
 */
#include "platform/log/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace kolvex::platform {

namespace {

// A function-local static is built on first use, so logging works even from another file's static
// initialiser.
std::mutex& sink_lock() {
    static std::mutex m;
    return m;
}

Log::Sink& current_sink() {
    static Log::Sink sink;
    return sink;
}

const char* level_name(LogLevel level) {
    switch (level) {
        case LogLevel::info: return "info";
        case LogLevel::warning: return "warning";
        case LogLevel::error: return "error";
    }
    return "?";
}

}  // namespace

void Log::info(std::string_view text) { write(LogLevel::info, text); }
void Log::warning(std::string_view text) { write(LogLevel::warning, text); }
void Log::error(std::string_view text) { write(LogLevel::error, text); }

void Log::info(std::string_view where, std::string_view what) {
    write(LogLevel::info, std::string(where) + ": " + std::string(what));
}
void Log::warning(std::string_view where, std::string_view what) {
    write(LogLevel::warning, std::string(where) + ": " + std::string(what));
}
void Log::error(std::string_view where, std::string_view what) {
    write(LogLevel::error, std::string(where) + ": " + std::string(what));
}

void Log::write(LogLevel level, std::string_view text) {
    const std::string line(text);
    Sink sink;
    {
        // Only the copy is made under the lock; a sink that itself logs or calls set_sink would
        // otherwise deadlock on this non-recursive mutex.
        std::lock_guard<std::mutex> guard(sink_lock());
        sink = current_sink();
    }
    if (sink) {
        sink(level, line);
        return;
    }
    std::fprintf(stderr, "kolvex %s: %s\n", level_name(level), line.c_str());
}

Log::Sink Log::set_sink(Sink sink) {
    std::lock_guard<std::mutex> guard(sink_lock());
    Sink previous = std::move(current_sink());
    current_sink() = std::move(sink);
    return previous;
}

// Needs its own lock because write calls the sink unlocked, so several threads can append at once.
struct LogCapture::State {
    std::mutex lock;
    std::vector<std::pair<LogLevel, std::string>> lines;
};

LogCapture::LogCapture() : state_(std::make_shared<State>()) {
    // A weak pointer, since another thread may have copied this sink just before the capture was
    // destroyed; its late line is then dropped.
    std::weak_ptr<State> weak = state_;
    previous_ = Log::set_sink([weak](LogLevel level, const std::string& text) {
        if (auto state = weak.lock()) {
            std::lock_guard<std::mutex> guard(state->lock);
            state->lines.emplace_back(level, text);
        }
    });
}

LogCapture::~LogCapture() { Log::set_sink(std::move(previous_)); }

// Levels compare in declaration order: at_least warning matches warning and error, not info.
bool LogCapture::contains(std::string_view text, LogLevel at_least) const {
    std::lock_guard<std::mutex> guard(state_->lock);
    for (const auto& [level, line] : state_->lines)
        if (level >= at_least && line.find(text) != std::string::npos) return true;
    return false;
}

std::string LogCapture::all() const {
    std::lock_guard<std::mutex> guard(state_->lock);
    std::string out;
    for (const auto& [level, line] : state_->lines) out += std::string(level_name(level)) + ": " + line + "\n";
    return out;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->lines.clear();
}

}  // namespace kolvex::platform
