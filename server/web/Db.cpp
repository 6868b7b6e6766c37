/*
 * Wraps one SQLite connection and turns its error codes into Db_error. Opening a Db sets up the
 * connection and creates missing tables; prepare then compiles each distinct SQL text once and
 * lends it out as a Stmt. A Stmt is bound, stepped and read, and its destructor readies the shared
 * statement for the next user. The connection owns the compiled statements and finalizes them
 * before it closes.
 */
#include "server/web/Db.h"

#include <sqlite3.h>

namespace kolvex::web {

namespace {

// ROW and DONE are the normal results of a step, so they pass as well. sqlite3_errmsg describes
// the latest call on the connection, so check must directly follow the call it judges.
void check(sqlite3* db, int rc, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw Db_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// The schema. Flags are 0/1; texts that the login reply passes on are stored as the operator gave
// them. present.grp ties the rows of one delivery (a card purchase gives a row per edition).
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS account(
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL DEFAULT '',
  pass_salt BLOB NOT NULL, pass_hash BLOB NOT NULL,
  token_salt BLOB NOT NULL, token_hash BLOB NOT NULL,
  ban INTEGER NOT NULL DEFAULT 0, trans INTEGER NOT NULL DEFAULT 0, god INTEGER NOT NULL DEFAULT 0,
  can_not INTEGER NOT NULL DEFAULT 0, no_move INTEGER NOT NULL DEFAULT 0,
  summary TEXT,
  logins INTEGER NOT NULL DEFAULT 0,
  created TEXT NOT NULL, last_login TEXT);
CREATE TABLE IF NOT EXISTS present(
  id INTEGER PRIMARY KEY, text TEXT NOT NULL, apple INTEGER NOT NULL DEFAULT 0, card INTEGER, rate INTEGER,
  start_date TEXT, end_date TEXT, days INTEGER, english INTEGER NOT NULL DEFAULT 0,
  targeted INTEGER NOT NULL DEFAULT 0, grp INTEGER);
CREATE TABLE IF NOT EXISTS present_player(present INTEGER NOT NULL, player TEXT NOT NULL,
  PRIMARY KEY(player, present));
CREATE TABLE IF NOT EXISTS news(
  id INTEGER PRIMARY KEY, month INTEGER NOT NULL, day INTEGER NOT NULL, title TEXT NOT NULL,
  text TEXT NOT NULL, english INTEGER NOT NULL DEFAULT 0, targeted INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS news_player(news INTEGER NOT NULL, player TEXT NOT NULL,
  PRIMARY KEY(player, news));
CREATE TABLE IF NOT EXISTS twitter(
  id INTEGER PRIMARY KEY, url TEXT NOT NULL, start_date TEXT, end_date TEXT, tag TEXT,
  english INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS tumemasu(
  id INTEGER PRIMARY KEY, hand TEXT NOT NULL, field TEXT NOT NULL, life INTEGER NOT NULL,
  mana INTEGER NOT NULL, soul INTEGER NOT NULL, juwel INTEGER NOT NULL, skill TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS config(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS replay(seq INTEGER PRIMARY KEY, name TEXT NOT NULL, type TEXT NOT NULL,
  record TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS replay_key ON replay(name, type, seq);
CREATE TABLE IF NOT EXISTS ranking(player TEXT NOT NULL, season INTEGER NOT NULL, name TEXT NOT NULL,
  rate INTEGER NOT NULL, PRIMARY KEY(player, season));
CREATE INDEX IF NOT EXISTS ranking_order ON ranking(season, rate DESC);
CREATE TABLE IF NOT EXISTS purchase(seq INTEGER PRIMARY KEY, player TEXT NOT NULL, card INTEGER NOT NULL,
  currency TEXT NOT NULL, at TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS picture(path TEXT PRIMARY KEY, data BLOB NOT NULL);
)sql";

}  // namespace

// The statement stays in the cache, so it is reset rather than finalized. Reset alone keeps the
// bound values, hence the second call. A reset may repeat the error of the last step, which step
// has already thrown, so its result is not looked at.
Db::Stmt::~Stmt() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text may be gone before the first
// step. Parameters count from 1 and must be bound before stepping begins.
Db::Stmt& Db::Stmt::bind(int index, std::string_view text) {
    check(db_, sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT),
          "bind");
    return *this;
}

Db::Stmt& Db::Stmt::bind(int index, std::int64_t number) {
    check(db_, sqlite3_bind_int64(stmt_, index, number), "bind");
    return *this;
}

Db::Stmt& Db::Stmt::bind_blob(int index, std::string_view bytes) {
    check(db_, sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT),
          "bind");
    return *this;
}

Db::Stmt& Db::Stmt::bind_null(int index) {
    check(db_, sqlite3_bind_null(stmt_, index), "bind");
    return *this;
}

// False means the statement has finished; a failure throws and so cannot be mistaken for the end
// of the rows.
bool Db::Stmt::step() {
    const int rc = sqlite3_step(stmt_);
    check(db_, rc, "step");
    return rc == SQLITE_ROW;
}

// Any rows are discarded; stepping to the end makes sure a write is complete.
void Db::Stmt::run() {
    while (step()) {
    }
}

// Ask this before reading the column as text, because SQLite leaves the type undefined once a read
// has converted the value.
bool Db::Stmt::is_null(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

// Reads blobs as well as texts: the length comes from SQLite, so zero bytes inside are kept. The
// pointer is null for NULL and for an empty blob, and both give an empty string. The size is asked
// for after the pointer, so that it matches that form of the value.
std::string Db::Stmt::text(int column) const {
    const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    const int n = sqlite3_column_bytes(stmt_, column);
    return p ? std::string(p, static_cast<std::size_t>(n)) : std::string();
}

// NULL reads as 0; use is_null where the two must be told apart.
std::int64_t Db::Stmt::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

std::optional<std::string> Db::Stmt::optional_text(int column) const {
    if (is_null(column)) return std::nullopt;
    return text(column);
}

Db::Db(const std::string& file) {
    const int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still leaves a handle, which holds the message and must be closed.
        // The message is copied first because closing frees it.
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw Db_error("cannot open " + file + ": " + message);
    }
    try {
        // Waits up to 5000 milliseconds for another connection's lock before giving up. It is set
        // first so that the statements below wait too.
        sqlite3_busy_timeout(db_, 5000);
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
        exec("PRAGMA foreign_keys=ON");
        create_schema();
    } catch (...) {
        // The destructor does not run when a constructor throws, so the connection has to be
        // closed here.
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

Db::~Db() {
    // Statements go first, because sqlite3_close refuses to close a connection that still has
    // some.
    for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

// Runs at every open and creates only what is missing. A table that exists is left as it is, so a
// column added to kSchema does not reach older databases.
void Db::create_schema() { exec(kSchema); }

// The cache key is the full SQL text, so values should be bound, not written into it, or each
// value would add an entry. Two live Stmts for the same text share one statement and would disturb
// each other's bindings and position.
Db::Stmt Db::prepare(const std::string& sql) {
    auto it = cache_.find(sql);
    if (it == cache_.end()) {
        sqlite3_stmt* stmt = nullptr;
        check(db_, sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr), "prepare");
        // Reached only after a successful compile, so a failed text is not cached.
        it = cache_.emplace(sql, stmt).first;
    }
    return Stmt(db_, it->second);
}

// Runs all statements in the text, which the schema needs, while prepare compiles just the first.
// It takes no parameters and discards rows.
void Db::exec(const char* sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        // The message is copied before its buffer, which SQLite allocated, is freed.
        const std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw Db_error(message);
    }
}

// Both values describe the connection's latest write, so read them before the next one.
std::int64_t Db::last_insert_id() const { return sqlite3_last_insert_rowid(db_); }
int Db::changes() const { return sqlite3_changes(db_); }

}  // namespace kolvex::web
