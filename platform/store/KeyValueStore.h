#pragma once
// The local key-value store: named stores of named text properties, persisted in one SQLite file in
// the user's data folder ($XDG_DATA_HOME/kolvex or ~/.local/share/kolvex). Every write is one
// transaction with a full sync, so a crash or a kill in the middle of a write leaves the previous
// value readable. When the file cannot be opened the store keeps its values in memory for the run
// and says so in the log. One object per device (thread); it is not shared between threads.
// A store in memory holds its values in a plain map: it needs no SQLite at all.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace kolvex::platform {

struct Sqlite_library;

class KeyValueStore {
public:
    // Opens (creating when missing) the store file in the given folder.
    explicit KeyValueStore(const std::filesystem::path& folder);
    // A store that lives in memory only, for programs and tests that must never touch the
    // player's store.
    static std::shared_ptr<KeyValueStore> in_memory();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The user's data folder for the game.
    static std::filesystem::path default_folder();
    static constexpr const char* kFileName = "store.sqlite3";

    std::optional<std::string> get(const std::string& store, const std::string& property) const;
    // Writes and flushes; false (and a log line) when the write failed.
    bool set(const std::string& store, const std::string& property, const std::string& value);
    bool remove(const std::string& store, const std::string& property);
    // Moves a property to a new name in one transaction; false when it does not exist or the new
    // name is taken.
    bool rename(const std::string& store, const std::string& from, const std::string& to);
    std::vector<std::string> properties(const std::string& store) const;

    bool persistent() const { return persistent_; }
    const std::filesystem::path& file() const { return file_; }

private:
    struct Memory_only {};
    explicit KeyValueStore(Memory_only);
    bool exec(const char* sql) const;
    bool open(const std::string& path);

    const Sqlite_library* sql_ = nullptr;  // set with db_
    sqlite3* db_ = nullptr;                // nullptr: the values live in memory_
    std::map<std::pair<std::string, std::string>, std::string> memory_;  // (store, property) -> value
    bool persistent_ = false;
    std::filesystem::path file_;
};

}  // namespace kolvex::platform
