#pragma once
// The server's SQLite database: one connection, used by one request at a time (the caller holds
// lock() for the whole request), in WAL mode with synchronous commits, so a write the server has
// acknowledged survives a kill of the process. Statements are prepared once and always bound:
// no outside text ever becomes part of SQL.
//
// Errors of SQLite throw Db_error; transaction() rolls back on any exception, so a request writes
// all or nothing.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

struct sqlite3;
struct sqlite3_stmt;

namespace kolvex::web {

class Db_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Db {
public:
    // A prepared statement borrowed from the cache; reset and unbound when it goes out of scope.
    class Stmt {
    public:
        Stmt(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
        ~Stmt();
        Stmt(const Stmt&) = delete;
        Stmt& operator=(const Stmt&) = delete;

        Stmt& bind(int index, std::string_view text);
        Stmt& bind(int index, std::int64_t number);
        Stmt& bind_blob(int index, std::string_view bytes);
        Stmt& bind_null(int index);
        Stmt& bind_opt(int index, const std::optional<std::string>& text) {
            return text ? bind(index, *text) : bind_null(index);
        }
        Stmt& bind_opt(int index, const std::optional<std::int64_t>& number) {
            return number ? bind(index, *number) : bind_null(index);
        }
        // Steps once: true while a row is there.
        bool step();
        // Runs the statement to its end.
        void run();
        bool is_null(int column) const;
        std::string text(int column) const;
        std::int64_t integer(int column) const;
        std::optional<std::string> optional_text(int column) const;

    private:
        sqlite3* db_;
        sqlite3_stmt* stmt_;
    };

    // Opens (creating when missing) the database file and its schema.
    explicit Db(const std::string& file);
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    Stmt prepare(const std::string& sql);
    void exec(const char* sql);
    std::int64_t last_insert_id() const;
    int changes() const;
    std::mutex& lock() { return lock_; }

    // Runs f inside BEGIN IMMEDIATE ... COMMIT; any exception rolls back and is rethrown.
    template <class F>
    auto transaction(F&& f) {
        exec("BEGIN IMMEDIATE");
        try {
            if constexpr (std::is_void_v<decltype(f())>) {
                f();
                exec("COMMIT");
            } else {
                auto result = f();
                exec("COMMIT");
                return result;
            }
        } catch (...) {
            exec("ROLLBACK");
            throw;
        }
    }

private:
    void create_schema();

    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> cache_;
    std::mutex lock_;
};

}  // namespace kolvex::web
