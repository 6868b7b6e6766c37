#pragma once
// The backend service's durable state in SQLite: accounts (only a salted hash of each device's
// secret is kept) and two-player challenges (a room password is kept only as a salted hash). Every
// change is one transaction with bound statements, so a kill leaves every acknowledged write.
// Single-threaded: the service's loop owns it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace kolvex::backend {

struct Challenge {
    std::string id;
    std::string access;
    std::string short_code;
    std::string message;      // as published (the room password field masked)
    std::string creator;
    std::string joiner;       // "" while open
    std::string state;        // "open", "started", "finished", "withdrawn", "deleted"
    std::int64_t expires_ms = 0;  // an open challenge lapses then
    std::int64_t ends_ms = 0;     // a started one relays nothing after this
    bool creator_watch = false;   // challenge_set by the creator: tell it when the joiner drops
    bool joiner_watch = false;
    bool has_password = false;
};

class Backend_store {
public:
    // Opens (creating) the database file; ":memory:" keeps it in memory. Throws on failure.
    explicit Backend_store(const std::string& file);
    ~Backend_store();
    Backend_store(const Backend_store&) = delete;
    Backend_store& operator=(const Backend_store&) = delete;

    // False when the user exists or the write failed.
    bool register_account(const std::string& user, const std::string& secret, const std::string& display_name);
    bool authenticate(const std::string& user, const std::string& secret) const;

    // The new challenge's id, or nothing when the write failed.
    std::optional<std::string> create(const Challenge& c, const std::string& password, std::int64_t now_ms);
    // Open, unexpired challenges of that access and short code, not the caller's own, whose
    // password matches the given one ("" lists only rooms without one), oldest first, at most limit.
    std::vector<Challenge> find(const std::string& access, const std::string& short_code, const std::string& caller,
                                const std::string& password, std::int64_t now_ms, std::size_t limit) const;
    std::optional<Challenge> get(const std::string& id) const;
    // Takes the second place: true only for the one caller that got it.
    bool join(const std::string& id, const std::string& user, const std::string& password, std::int64_t now_ms);
    bool set_state(const std::string& id, const std::string& state);
    bool set_watch(const std::string& id, bool creator_side);
    // Every started challenge (the relay's cache after a restart).
    std::vector<Challenge> started() const;

private:
    bool exec(const char* sql) const;
    sqlite3* db_ = nullptr;
};

// Room passwords travel inside the room descriptor ("_"-separated fields); the stored and published
// form has the field that equals the password replaced by a mask, and a finder that gave the right
// password sees its own password back in that field.
std::string mask_password(const std::string& message, const std::string& password);
std::string unmask_password(const std::string& message, const std::string& password);

}  // namespace kolvex::backend
