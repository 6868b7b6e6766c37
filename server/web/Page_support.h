#pragma once
// Shared pieces of the page handlers: the refusal line, the guarded transaction, the server's own
// settings rows (season, minimum versions, the hourly matchmaking table).
#include <mutex>
#include <string>
#include <string_view>

#include "platform/log/Log.h"
#include "server/web/Db.h"

namespace kolvex::web {

// Logs why a page refused its request and gives the refused reply (no variables).
inline std::string refused(std::string_view page, std::string_view why, std::string reply = {}) {
    platform::Log::warning(page, std::string("refused: ") + std::string(why));
    return reply;
}

// Runs one page as one transaction under the database lock. A database failure rolls back, is
// logged, and gives the failed reply.
template <class F>
std::string guarded(Db& db, std::string_view page, F&& f, std::string failed = {}) {
    std::lock_guard<std::mutex> hold(db.lock());
    try {
        return db.transaction(f);
    } catch (const std::exception& e) {
        platform::Log::error(page, e.what());
        return failed;
    }
}

// Runs a read outside any transaction under the database lock; false (logged) when it failed.
template <class F>
bool read_locked(Db& db, std::string_view page, F&& f) {
    std::lock_guard<std::mutex> hold(db.lock());
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        platform::Log::error(page, e.what());
        return false;
    }
}

// The server's settings rows, with their defaults when the operator never set them.
inline constexpr const char* kConfigKeys[] = {"season", "android", "ios", "battle_match"};
std::string config_value(Db& db, const std::string& key);
void set_config_value(Db& db, const std::string& key, const std::string& value);

}  // namespace kolvex::web
