#pragma once
// SQLite, opened when the first store file is (platform/Shared_library): a program whose store
// lives in memory only (the developer CLI, the test programs) never loads it.
#include <sqlite3.h>

#include <string>

namespace kolvex::platform {

struct Sqlite_library {
    decltype(&::sqlite3_open_v2) open_v2 = nullptr;
    decltype(&::sqlite3_close) close = nullptr;
    decltype(&::sqlite3_busy_timeout) busy_timeout = nullptr;
    decltype(&::sqlite3_exec) exec = nullptr;
    decltype(&::sqlite3_free) free = nullptr;
    decltype(&::sqlite3_errmsg) errmsg = nullptr;
    decltype(&::sqlite3_prepare_v2) prepare_v2 = nullptr;
    decltype(&::sqlite3_finalize) finalize = nullptr;
    decltype(&::sqlite3_bind_text) bind_text = nullptr;
    decltype(&::sqlite3_step) step = nullptr;
    decltype(&::sqlite3_column_text) column_text = nullptr;
    decltype(&::sqlite3_column_bytes) column_bytes = nullptr;
    decltype(&::sqlite3_changes) changes = nullptr;

    // The opened library; nullptr when it cannot be opened or lacks an entry point (the reason in
    // why when given). Safe from any thread.
    static const Sqlite_library* get(std::string* why = nullptr);
};

}  // namespace kolvex::platform
