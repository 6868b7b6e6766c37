/*
 * Stores text values under a store name and a property name, in an SQLite table or, when the
 * library or the file cannot be opened, in a map. The constructor settles which: a null db_ sends
 * each later operation to the map, and the handle does not change again until destruction.
 * Statements are prepared afresh for each call and finalised on leaving it. Both forms are meant
 * to answer alike, including the order of names.
 */
#include "platform/store/KeyValueStore.h"

#include <cstdlib>

#include "platform/data_folder.h"
#include "platform/log/Log.h"
#include "platform/store/Sqlite_library.h"

namespace kolvex::platform {

namespace {

// A prepared statement that finalises itself.
class Statement {
public:
    // A null database or a failed prepare leaves stmt_ null. Check ok() before bind() or step(),
    // which use it unchecked.
    Statement(const Sqlite_library* sql, sqlite3* db, const char* text) : sql_(sql) {
        if (db && sql_->prepare_v2(db, text, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() {
        if (stmt_) sql_->finalize(stmt_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    void bind(int i, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the text need not outlive this call.
        // Parameters count from 1, columns from 0.
        sql_->bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    int step() { return sql_->step(stmt_); }
    std::string column_text(int i) const {
        // The text is fetched before its byte count, so the count describes the UTF-8 form. Using
        // the length keeps zero bytes inside a value; NULL becomes an empty string.
        const auto* p = reinterpret_cast<const char*>(sql_->column_text(stmt_, i));
        return p ? std::string(p, static_cast<std::size_t>(sql_->column_bytes(stmt_, i))) : std::string();
    }

private:
    const Sqlite_library* sql_;
    sqlite3_stmt* stmt_ = nullptr;
};

// The pair (store, name) is the primary key, so the same name can exist in several stores and a
// second write to a pair replaces the first.
const char* kSchema =
    "CREATE TABLE IF NOT EXISTS property ("
    " store TEXT NOT NULL, name TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY (store, name))";

}  // namespace

std::filesystem::path KeyValueStore::default_folder() {
    return data_folder().value_or(std::filesystem::temp_directory_path() / "kolvex");
}

KeyValueStore::KeyValueStore(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    file_ = folder / kFileName;
    std::string why;
    sql_ = Sqlite_library::get(&why);
    if (!sql_) {
        Log::error("store: cannot open " + file_.string() + " (" + why + "); this run keeps its data in memory only");
        return;
    }
    // A folder that already exists leaves ec clear, so only a real failure to create it prevents
    // the open.
    if (!ec && open(file_.string())) {
        persistent_ = true;
        return;
    }
    Log::error("store: cannot open " + file_.string() + "; this run keeps its data in memory only");
    // SQLite can hand back a handle even when opening fails, and it still has to be closed.
    // Clearing db_ then switches the object to the map.
    if (db_) sql_->close(db_);
    db_ = nullptr;
}

KeyValueStore::KeyValueStore(Memory_only) {}

std::shared_ptr<KeyValueStore> KeyValueStore::in_memory() {
    return std::shared_ptr<KeyValueStore>(new KeyValueStore(Memory_only{}));
}

bool KeyValueStore::open(const std::string& path) {
    // SQLITE_OPEN_NOMUTEX turns off SQLite's own locking of the connection, so two threads must
    // not use this object at the same time.
    if (sql_->open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK)
        return false;
    sql_->busy_timeout(db_, 5000);
    // WAL with a full sync: a commit is on disk when set() returns, and a torn write is rolled back
    // at the next open.
    return exec("PRAGMA journal_mode=WAL") && exec("PRAGMA synchronous=FULL") && exec(kSchema);
}

KeyValueStore::~KeyValueStore() {
    if (db_) sql_->close(db_);
}

bool KeyValueStore::exec(const char* text) const {
    char* message = nullptr;
    if (sql_->exec(db_, text, nullptr, nullptr, &message) == SQLITE_OK) return true;
    Log::error(std::string("store: ") + (message ? message : "unknown SQLite error"));
    // SQLite allocated the message, so its own free must release it; a null message is harmless.
    sql_->free(message);
    return false;
}

std::optional<std::string> KeyValueStore::get(const std::string& store, const std::string& property) const {
    if (!db_) {
        const auto it = memory_.find({store, property});
        if (it == memory_.end()) return std::nullopt;
        return it->second;
    }
    Statement st(sql_, db_, "SELECT value FROM property WHERE store = ?1 AND name = ?2");
    // A database error and a missing property look the same to the caller: both give nothing.
    if (!st.ok()) return std::nullopt;
    st.bind(1, store);
    st.bind(2, property);
    if (st.step() != SQLITE_ROW) return std::nullopt;
    return st.column_text(0);
}

bool KeyValueStore::set(const std::string& store, const std::string& property, const std::string& value) {
    if (!db_) {
        memory_[{store, property}] = value;
        return true;
    }
    // IMMEDIATE takes the write lock at once, so any wait for another writer happens here, before
    // the insert.
    if (!exec("BEGIN IMMEDIATE")) return false;
    Statement st(sql_, db_, "INSERT OR REPLACE INTO property (store, name, value) VALUES (?1, ?2, ?3)");
    bool ok = st.ok();
    if (ok) {
        st.bind(1, store);
        st.bind(2, property);
        st.bind(3, value);
        ok = st.step() == SQLITE_DONE;
    }
    if (!ok) {
        // The error text is read before ROLLBACK, which would overwrite it with its own result.
        Log::error(std::string("store: write failed: ") + sql_->errmsg(db_));
        exec("ROLLBACK");
        return false;
    }
    return exec("COMMIT");
}

bool KeyValueStore::remove(const std::string& store, const std::string& property) {
    if (!db_) {
        memory_.erase({store, property});
        return true;
    }
    Statement st(sql_, db_, "DELETE FROM property WHERE store = ?1 AND name = ?2");
    if (!st.ok()) return false;
    st.bind(1, store);
    st.bind(2, property);
    // Deleting a property that does not exist still ends in SQLITE_DONE, so it counts as success,
    // as in the map.
    return st.step() == SQLITE_DONE;
}

bool KeyValueStore::rename(const std::string& store, const std::string& from, const std::string& to) {
    // An existing target is never overwritten, and a missing source fails. Renaming a property to
    // its own name is therefore refused too.
    if (get(store, to) || !get(store, from)) return false;
    if (!db_) {
        // Map keys cannot change in place, so the entry is taken out, renamed and put back. The
        // check above ensures that the node is not empty.
        auto node = memory_.extract({store, from});
        node.key().second = to;
        memory_.insert(std::move(node));
        return true;
    }
    Statement st(sql_, db_, "UPDATE property SET name = ?3 WHERE store = ?1 AND name = ?2");
    if (!st.ok()) return false;
    st.bind(1, store);
    st.bind(2, from);
    st.bind(3, to);
    // SQLITE_DONE alone would also be the result if no row matched; the change count confirms that
    // one row was renamed.
    return st.step() == SQLITE_DONE && sql_->changes(db_) == 1;
}

std::vector<std::string> KeyValueStore::properties(const std::string& store) const {
    std::vector<std::string> out;
    if (!db_) {
        // The map's order is the byte order of the names, as the file store's ORDER BY gives it.
        for (auto it = memory_.lower_bound({store, std::string()}); it != memory_.end() && it->first.first == store; ++it)
            out.push_back(it->first.second);
        return out;
    }
    Statement st(sql_, db_, "SELECT name FROM property WHERE store = ?1 ORDER BY name");
    // A failed prepare gives an empty list, the same as a store without properties.
    if (!st.ok()) return out;
    st.bind(1, store);
    while (st.step() == SQLITE_ROW) out.push_back(st.column_text(0));
    return out;
}

}  // namespace kolvex::platform
