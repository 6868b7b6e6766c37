/*
 * Keeps accounts and challenges in two SQLite tables, with checks made partly in SQL and partly on
 * rows read back. After the setup done by exec, queries and writes go through Statement: built
 * from SQL, bound by position, stepped, and finalised at the end of its scope. A challenge starts
 * as open, find lists it until it expires or gains a joiner, and join moves it to started;
 * set_state and set_watch then change it by id alone. Account secrets and room passwords share
 * hash_secret and same_hash. The methods share db_, so sqlite3_changes has to be read right after
 * the write it describes.
 */
#include "server/backend/Backend_store.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>

#include <stdexcept>

#include "platform/log/Log.h"

namespace kolvex::backend {

namespace {

using Log = platform::Log;

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// Device secrets are long random texts; the iterations only slow down a stolen database.
constexpr int kIterations = 2000;
constexpr char kMask = '*';

// Throws when the generator fails, so no caller goes on with a string of zero bytes as its salt or
// id.
std::string random_bytes(int n) {
    std::string out(static_cast<std::size_t>(n), '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), n) != 1) throw std::runtime_error("no random bytes");
    return out;
}

// PBKDF2 with HMAC-SHA-256, giving raw bytes that may include zeros, so the result is bound as a
// blob and read back by length. The iteration count is not stored in the row: changing it, the
// digest or the hash length stops every existing hash from matching.
std::string hash_secret(const std::string& secret, const std::string& salt) {
    std::string out(kHashBytes, '\0');
    PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                      static_cast<int>(salt.size()), kIterations, EVP_sha256(), kHashBytes,
                      reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

// CRYPTO_memcmp takes the same time wherever the bytes differ. It reads a.size() bytes from both
// sides, so the length test has to come first.
bool same_hash(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string hex_id() {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // Eight bytes give 16 digits, high half first: 0x3f becomes "3f". With a signed char, a byte
    // from 0x80 up would make c >> 4 negative and index before the table. A repeated id is not
    // looked for here; the UNIQUE column makes the insert in create fail.
    for (unsigned char c : random_bytes(8)) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// One prepared statement with bound values; finalised when it goes.
class Statement {
public:
    // A failed prepare is only logged and leaves stmt_ null. Binding then does nothing useful and
    // step returns SQLITE_ERROR, so callers see a failed statement, not an exception.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            Log::error("backend store", std::string("prepare: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Bind positions start at 1, column positions at 0. SQLITE_TRANSIENT makes SQLite copy the
    // bytes, which is needed for temporaries such as the masked message in create, gone before
    // step runs.
    Statement& text(int i, const std::string& v) {
        sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& blob(int i, const std::string& v) {
        sqlite3_bind_blob(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& integer(int i, std::int64_t v) {
        sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error (logged).
    int step() {
        if (!stmt_) return SQLITE_ERROR;
        const int rc = sqlite3_step(stmt_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) Log::error("backend store", std::string("step: ") + sqlite3_errmsg(db_));
        return rc;
    }
    // True means the statement ran to its end, not that it changed a row; callers that care also
    // test sqlite3_changes.
    bool done() { return step() == SQLITE_DONE; }
    std::string column_text(int i) const {
        // Serves text and blob columns alike and takes the length from SQLite, so zero bytes
        // inside a hash survive. NULL and an empty blob both come back as a null pointer, hence
        // the empty string.
        const auto* p = sqlite3_column_blob(stmt_, i);
        return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i)))
                 : std::string();
    }
    std::int64_t column_int(int i) const { return sqlite3_column_int64(stmt_, i); }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// read_challenge reads these as columns 0 to 11, and find appends pw_salt and pw_hash as 12 and
// 13, so a column added here shifts both. The last expression is 0 for a room without a password,
// whose hash create stores empty.
constexpr const char* kChallengeColumns =
    "id, access, short_code, message, creator, joiner, state, expires_ms, ends_ms, creator_watch, joiner_watch, "
    "length(pw_hash) > 0";

Challenge read_challenge(const Statement& s) {
    Challenge c;
    c.id = s.column_text(0);
    c.access = s.column_text(1);
    c.short_code = s.column_text(2);
    c.message = s.column_text(3);
    c.creator = s.column_text(4);
    c.joiner = s.column_text(5);
    c.state = s.column_text(6);
    c.expires_ms = s.column_int(7);
    c.ends_ms = s.column_int(8);
    c.creator_watch = s.column_int(9) != 0;
    c.joiner_watch = s.column_int(10) != 0;
    c.has_password = s.column_int(11) != 0;
    return c;
}

// Keeps empty fields so that join_fields restores the same text: "a__b" gives "a", "" and "b", and
// an empty message gives one empty field.
std::vector<std::string> split_fields(const std::string& message) {
    std::vector<std::string> out(1);
    for (char ch : message) {
        if (ch == '_')
            out.emplace_back();
        else
            out.back() += ch;
    }
    return out;
}

std::string join_fields(const std::vector<std::string>& fields) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? "_" : "") + fields[i];
    return out;
}

}  // namespace

// Compares whole fields only: with the password "77", "5_77_770" becomes "5_*_770".
std::string mask_password(const std::string& message, const std::string& password) {
    if (password.empty()) return message;
    auto fields = split_fields(message);
    for (auto& f : fields)
        if (f == password) f.assign(1, kMask);
    return join_fields(fields);
}

// Puts the given text into each field that is just the mask, without checking it, so find calls
// this only after the password has matched the stored hash.
std::string unmask_password(const std::string& message, const std::string& password) {
    if (password.empty()) return message;
    auto fields = split_fields(message);
    for (auto& f : fields)
        if (f.size() == 1 && f[0] == kMask) f = password;
    return join_fields(fields);
}

Backend_store::Backend_store(const std::string& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
        // The error text belongs to the handle, so it is copied before the close. A constructor
        // that throws gets no destructor call, which is why both failure paths close db_
        // themselves.
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("cannot open " + file + ": " + why);
    }
    sqlite3_busy_timeout(db_, 2000);
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    // seq gives the oldest-first order that random ids cannot. The index starts with two of find's
    // equality tests and ends with seq to serve that order. IF NOT EXISTS leaves an older table as
    // it is, so a column added here does not reach existing files.
    const bool ok = exec(
        "CREATE TABLE IF NOT EXISTS account (user TEXT PRIMARY KEY, display_name TEXT NOT NULL, salt BLOB NOT NULL, "
        "hash BLOB NOT NULL)") &&
                    exec(
        "CREATE TABLE IF NOT EXISTS challenge (seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT UNIQUE NOT NULL, "
        "access TEXT NOT NULL, short_code TEXT NOT NULL, message TEXT NOT NULL, pw_salt BLOB NOT NULL, "
        "pw_hash BLOB NOT NULL, creator TEXT NOT NULL, joiner TEXT NOT NULL DEFAULT '', state TEXT NOT NULL, "
        "created_ms INTEGER NOT NULL, expires_ms INTEGER NOT NULL, ends_ms INTEGER NOT NULL, "
        "creator_watch INTEGER NOT NULL DEFAULT 0, joiner_watch INTEGER NOT NULL DEFAULT 0)") &&
                    exec("CREATE INDEX IF NOT EXISTS challenge_open ON challenge (state, short_code, seq)");
    if (!ok) {
        sqlite3_close(db_);
        throw std::runtime_error("cannot set up " + file);
    }
}

Backend_store::~Backend_store() { sqlite3_close(db_); }

bool Backend_store::exec(const char* sql) const {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    Log::error("backend store", std::string(sql).substr(0, 40) + ": " + (err ? err : "?"));
    sqlite3_free(err);
    return false;
}

bool Backend_store::register_account(const std::string& user, const std::string& secret, const std::string& display_name) {
    const std::string salt = random_bytes(kSaltBytes);
    // OR IGNORE lets an insert for a taken user succeed without changing a row, so a change count
    // of 0 reveals the duplicate and the existing secret stays.
    Statement s(db_, "INSERT OR IGNORE INTO account (user, display_name, salt, hash) VALUES (?, ?, ?, ?)");
    s.text(1, user).text(2, display_name).blob(3, salt).blob(4, hash_secret(secret, salt));
    return s.done() && sqlite3_changes(db_) == 1;
}

bool Backend_store::authenticate(const std::string& user, const std::string& secret) const {
    Statement s(db_, "SELECT salt, hash FROM account WHERE user = ?");
    s.text(1, user);
    if (s.step() != SQLITE_ROW) return false;
    return same_hash(hash_secret(secret, s.column_text(0)), s.column_text(1));
}

std::optional<std::string> Backend_store::create(const Challenge& c, const std::string& password, std::int64_t now_ms) {
    const std::string id = hex_id();
    // An empty hash marks a room without a password, and join goes by it. The id, joiner and state
    // in c are not used: the id is made here and the row starts open with no joiner.
    const std::string salt = password.empty() ? std::string() : random_bytes(kSaltBytes);
    const std::string hash = password.empty() ? std::string() : hash_secret(password, salt);
    Statement s(db_,
                "INSERT INTO challenge (id, access, short_code, message, pw_salt, pw_hash, creator, state, created_ms, "
                "expires_ms, ends_ms) VALUES (?, ?, ?, ?, ?, ?, ?, 'open', ?, ?, ?)");
    s.text(1, id).text(2, c.access).text(3, c.short_code).text(4, mask_password(c.message, password));
    s.blob(5, salt).blob(6, hash).text(7, c.creator).integer(8, now_ms).integer(9, c.expires_ms).integer(10, c.ends_ms);
    if (!s.done()) return std::nullopt;
    return id;
}

std::vector<Challenge> Backend_store::find(const std::string& access, const std::string& short_code,
                                           const std::string& caller, const std::string& password,
                                           std::int64_t now_ms, std::size_t limit) const {
    Statement s(db_, (std::string("SELECT ") + kChallengeColumns +
                      ", pw_salt, pw_hash FROM challenge WHERE state = 'open' AND joiner = '' AND short_code = ? AND "
                      "access = ? AND creator <> ? AND expires_ms > ? ORDER BY seq")
                         .c_str());
    s.text(1, short_code).text(2, access).text(3, caller).integer(4, now_ms);
    std::vector<Challenge> out;
    // The limit counts matches, not rows read, because the password test cannot run in SQL. With
    // limit 2, no password given and rows locked, free, free, the first is skipped and both free
    // ones are returned.
    while (out.size() < limit && s.step() == SQLITE_ROW) {
        Challenge c = read_challenge(s);
        if (c.has_password) {
            if (password.empty() || !same_hash(hash_secret(password, s.column_text(12)), s.column_text(13))) continue;
            c.message = unmask_password(c.message, password);
        } else if (!password.empty()) {
            continue;
        }
        out.push_back(std::move(c));
    }
    return out;
}

// Returns the row whatever its state or expiry, with the password field still masked.
std::optional<Challenge> Backend_store::get(const std::string& id) const {
    Statement s(db_, (std::string("SELECT ") + kChallengeColumns + " FROM challenge WHERE id = ?").c_str());
    s.text(1, id);
    if (s.step() != SQLITE_ROW) return std::nullopt;
    return read_challenge(s);
}

bool Backend_store::join(const std::string& id, const std::string& user, const std::string& password, std::int64_t now_ms) {
    {
        // This check can stand apart from the update because no statement here changes pw_salt or
        // pw_hash after the insert. The inner scope finalises the read before the write starts.
        Statement check(db_, "SELECT pw_salt, pw_hash FROM challenge WHERE id = ?");
        check.text(1, id);
        if (check.step() != SQLITE_ROW) return false;
        const std::string salt = check.column_text(0), hash = check.column_text(1);
        if (!hash.empty() && (password.empty() || !same_hash(hash_secret(password, salt), hash))) return false;
        if (hash.empty() && !password.empty()) return false;
    }
    // The one statement decides a race: only a challenge that is still open changes.
    Statement s(db_,
                "UPDATE challenge SET joiner = ?, state = 'started' WHERE id = ? AND state = 'open' AND joiner = '' AND "
                "creator <> ? AND expires_ms > ?");
    s.text(1, user).text(2, id).text(3, user).integer(4, now_ms);
    // Of two callers, the first sets the state to started; the second then matches no row, sees 0
    // changes and gets false.
    return s.done() && sqlite3_changes(db_) == 1;
}

// Accepts any text and checks no order of states. SQLite counts matched rows, so writing the state
// a challenge already has still returns true; an unknown id returns false.
bool Backend_store::set_state(const std::string& id, const std::string& state) {
    Statement s(db_, "UPDATE challenge SET state = ? WHERE id = ?");
    s.text(1, state).text(2, id);
    return s.done() && sqlite3_changes(db_) == 1;
}

// The flag is only ever set, not cleared. A column name cannot be bound as a value, hence two
// fixed statements.
bool Backend_store::set_watch(const std::string& id, bool creator_side) {
    Statement s(db_, creator_side ? "UPDATE challenge SET creator_watch = 1 WHERE id = ?"
                                  : "UPDATE challenge SET joiner_watch = 1 WHERE id = ?");
    s.text(1, id);
    return s.done() && sqlite3_changes(db_) == 1;
}

// Includes finished challenges and ignores ends_ms, so a caller that cares about the end time must
// test it.
std::vector<Challenge> Backend_store::started() const {
    Statement s(db_, (std::string("SELECT ") + kChallengeColumns +
                      " FROM challenge WHERE state IN ('started', 'finished') ORDER BY seq")
                         .c_str());
    std::vector<Challenge> out;
    while (s.step() == SQLITE_ROW) out.push_back(read_challenge(s));
    return out;
}

}  // namespace kolvex::backend
