/*
 * Looks up the SQLite entry points by name in the shared library and hands out one read-only table
 * of them, or nullptr with the reason when the library reports a failure.
 */
#include "platform/store/Sqlite_library.h"

#include "platform/Shared_library.h"

namespace kolvex::platform {

namespace {

struct Opened {
    Sqlite_library api;
    std::string why;
};

Opened open_library() {
    Opened o;
    Shared_library lib(KOLVEX_SQLITE_SONAME);
    Sqlite_library& a = o.api;
    lib.resolve("sqlite3_open_v2", a.open_v2);
    lib.resolve("sqlite3_close", a.close);
    lib.resolve("sqlite3_busy_timeout", a.busy_timeout);
    lib.resolve("sqlite3_exec", a.exec);
    lib.resolve("sqlite3_free", a.free);
    lib.resolve("sqlite3_errmsg", a.errmsg);
    lib.resolve("sqlite3_prepare_v2", a.prepare_v2);
    lib.resolve("sqlite3_finalize", a.finalize);
    lib.resolve("sqlite3_bind_text", a.bind_text);
    lib.resolve("sqlite3_step", a.step);
    lib.resolve("sqlite3_column_text", a.column_text);
    lib.resolve("sqlite3_column_bytes", a.column_bytes);
    lib.resolve("sqlite3_changes", a.changes);
    o.why = lib.why();
    return o;
}

}  // namespace

const Sqlite_library* Sqlite_library::get(std::string* why) {
    // The static is built on the first call, and C++ makes concurrent first callers wait for it. A
    // failure is kept as well, so later calls return the same reason without trying again.
    static const Opened opened = open_library();
    if (!opened.why.empty() && why) *why = opened.why;
    return opened.why.empty() ? &opened.api : nullptr;
}

}  // namespace kolvex::platform
