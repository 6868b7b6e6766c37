/*
 * Tests how settings are built up in layers and how the key/value store keeps its properties.
 * Settings::apply takes one layer and the settings below it and returns the result, so a refused
 * value leaves the lower one standing; files and the environment variable add layers in the same
 * way. The store tests check what survives closing and opening, put the file store and the memory
 * store through the same calls, and then give the store places it cannot use. Tests that touch the
 * disk get a folder from temp_folder and remove it at the end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/Settings.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"

namespace {

using kolvex::Settings;
using kolvex::Value;
using kolvex::platform::KeyValueStore;
using kolvex::platform::LogCapture;
using kolvex::platform::LogLevel;

// The tag keeps the tests of one process apart and the process id keeps processes apart; whatever
// an earlier run left under the name is deleted first. The caller removes the folder.
std::filesystem::path temp_folder(const std::string& tag) {
    auto p = std::filesystem::temp_directory_path() / ("kolvex-" + tag + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

TEST(Settings, DefaultsPointAtLoopback) {
    const Settings s;
    EXPECT_TRUE(Settings::is_loopback_url(s.web_base));
    EXPECT_TRUE(Settings::is_loopback_url(s.backend_endpoint));
    EXPECT_EQ(s.web_base.substr(s.web_base.size() - 7), "kolvex/");
    EXPECT_EQ(s.backend_api_key().size(), 12u);  // the endpoint's last path segment
}

TEST(Settings, LayersOverrideAndBadValuesAreIgnored) {
    LogCapture log;
    const Value over = {{"web_base", "http://127.0.0.1:9/kolvex"},
                        {"crypt_key", "K2"},
                        {"crypt_marker", 5},
                        {"no_such_key", "x"}};
    const Settings s = Settings::apply(over, Settings(), "test");
    EXPECT_EQ(s.web_base, "http://127.0.0.1:9/kolvex/");  // the base always ends in "/"
    EXPECT_EQ(s.crypt_key, "K2");
    // A value of the wrong kind leaves the lower layer's value in place, while the good keys of
    // the same object still count.
    EXPECT_EQ(s.crypt_marker, Settings().crypt_marker);
    EXPECT_TRUE(log.contains("\"crypt_marker\" is not a text", LogLevel::warning));
    EXPECT_TRUE(log.contains("unknown key \"no_such_key\"", LogLevel::warning));
    EXPECT_FALSE(log.contains("K2"));  // values never reach the log
    EXPECT_EQ(Settings::apply(Value::array(), s, "test").crypt_key, "K2");
}

TEST(Settings, PlainSchemesOnlyOnLoopback) {
    // Each row gives two addresses and what they must become: off loopback, http turns into https
    // and ws into wss. The rows cover the loopback range beyond its first address, a host name
    // that merely begins like a loopback address, and a user part before the host.
    const struct {
        const char* web;
        const char* backend;
        const char* web_after;
        const char* backend_after;
    } cases[] = {
        {"http://example.org/kolvex/", "ws://example.org/kolvex/abcdefabcdef", "https://example.org/kolvex/",
         "wss://example.org/kolvex/abcdefabcdef"},
        {"http://localhost:8/kolvex/", "ws://[::1]:9/kolvex/abcdefabcdef", "http://localhost:8/kolvex/",
         "ws://[::1]:9/kolvex/abcdefabcdef"},
        {"http://127.9.9.9/kolvex/", "wss://example.org/k/abc", "http://127.9.9.9/kolvex/", "wss://example.org/k/abc"},
        {"http://127.0.0.1.example.org/kolvex/", "ws://user@127.0.0.1/k/a", "https://127.0.0.1.example.org/kolvex/",
         "ws://user@127.0.0.1/k/a"},
    };
    LogCapture log;
    for (const auto& c : cases) {
        const Settings s = Settings::apply({{"web_base", c.web}, {"backend_endpoint", c.backend}}, Settings(), "t");
        EXPECT_EQ(s.web_base, c.web_after);
        EXPECT_EQ(s.backend_endpoint, c.backend_after);
    }
}

TEST(Settings, FilesAndTheHarnessVariable) {
    const auto folder = temp_folder("settings");
    {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before it is read.
        std::ofstream(folder / "bad.json") << "{ not json";
        std::ofstream(folder / "good.json") << R"({"crypt_key": "FromFile", "web_base": "http://127.0.0.1:7/kolvex/"})";
    }
    LogCapture log;
    EXPECT_EQ(Settings::apply_file(folder / "bad.json", Settings()).crypt_key, Settings().crypt_key);
    EXPECT_TRUE(log.contains("is not valid JSON", LogLevel::error));
    EXPECT_EQ(Settings::apply_file(folder / "missing.json", Settings()).crypt_key, Settings().crypt_key);
    ::setenv("KOLVEX_SETTINGS", (folder / "good.json").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);  // no user file there
    const Settings loaded = Settings::load();
    ::unsetenv("KOLVEX_SETTINGS");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(loaded.crypt_key, "FromFile");
    EXPECT_EQ(loaded.web_base, "http://127.0.0.1:7/kolvex/");
    std::filesystem::remove_all(folder);
}

TEST(KeyValueStore, PropertiesPerStoreAndRename) {
    const auto folder = temp_folder("kv");
    {
        // The inner block closes this store before the folder is opened again, so the later reads
        // come from disk.
        KeyValueStore kv(folder);
        EXPECT_TRUE(kv.persistent());
        EXPECT_TRUE(kv.set("0", "a", "one"));
        EXPECT_TRUE(kv.set("1", "a", "other store"));
        EXPECT_TRUE(kv.set("0", "a", "two"));
        // The length is given because a plain C string would end at the zero byte and keep four of
        // the nine bytes.
        EXPECT_TRUE(kv.set("0", "b", std::string("with\0zero", 9)));
        EXPECT_FALSE(kv.rename("0", "a", "b"));  // the new name is taken
        EXPECT_FALSE(kv.rename("0", "zz", "c"));
        EXPECT_TRUE(kv.rename("0", "a", "c"));
        EXPECT_EQ(kv.properties("0"), (std::vector<std::string>{"b", "c"}));
    }
    KeyValueStore again(folder);
    EXPECT_EQ(again.get("0", "c"), "two");
    EXPECT_EQ(again.get("1", "a"), "other store");
    EXPECT_EQ(again.get("0", "b")->size(), 9u);
    EXPECT_FALSE(again.get("0", "a"));
    std::filesystem::remove_all(folder);
}

// The tools' and tests' store in memory keeps no database: it must answer every call as the file
// store does, names listed in the same byte order.
class StoreKinds : public ::testing::TestWithParam<bool> {};

TEST_P(StoreKinds, AnswerAlike) {
    const auto folder = temp_folder("kvkind");
    std::shared_ptr<KeyValueStore> kv =
        GetParam() ? KeyValueStore::in_memory() : std::make_shared<KeyValueStore>(folder);
    EXPECT_EQ(kv->persistent(), !GetParam());
    // Byte order puts "B" before "a", "a b" before "ab" since a space sorts below b, and the
    // two-byte é last.
    for (const char* name : {"ab", "a", "\xC3\xA9", "B", "a b"}) EXPECT_TRUE(kv->set("0", name, name));
    // Store "00" starts with the name of store "0", so a lookup by bare prefix would list its
    // entries there too.
    EXPECT_TRUE(kv->set("00", "a", "a longer store name sorts after"));
    EXPECT_TRUE(kv->set("", "z", "the empty store name"));
    EXPECT_EQ(kv->properties("0"), (std::vector<std::string>{"B", "a", "a b", "ab", "\xC3\xA9"}));
    EXPECT_EQ(kv->properties(""), (std::vector<std::string>{"z"}));
    EXPECT_TRUE(kv->properties("1").empty());
    EXPECT_TRUE(kv->set("0", "a", std::string("with\0zero", 9)));
    EXPECT_EQ(kv->get("0", "a"), std::string("with\0zero", 9));
    EXPECT_TRUE(kv->remove("0", "B"));
    // Removing a name that is not there counts as done, whereas rename reports a missing name as a
    // failure.
    EXPECT_TRUE(kv->remove("0", "never there"));
    EXPECT_FALSE(kv->get("0", "B"));
    EXPECT_FALSE(kv->rename("0", "a", "ab"));   // taken
    EXPECT_FALSE(kv->rename("0", "B", "c"));    // gone
    EXPECT_TRUE(kv->rename("0", "a", "c"));
    EXPECT_FALSE(kv->get("0", "a"));
    EXPECT_EQ(kv->get("0", "c")->size(), 9u);
    EXPECT_EQ(kv->get("00", "a"), "a longer store name sorts after");
    EXPECT_EQ(kv->properties("0"), (std::vector<std::string>{"a b", "ab", "c", "\xC3\xA9"}));
    kv.reset();
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(KeyValueStore, StoreKinds, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "InMemory" : "File"; });

TEST(KeyValueStore, UnusableFolderKeepsTheRunInMemory) {
    const auto folder = temp_folder("kvfile");
    std::ofstream(folder / "plain-file") << "x";
    LogCapture log;
    // No folder can be made below a plain file, so the store cannot use the disk; it still takes
    // and returns values for this run.
    KeyValueStore kv(folder / "plain-file" / "below");
    EXPECT_FALSE(kv.persistent());
    EXPECT_TRUE(log.contains("in memory only", LogLevel::error));
    EXPECT_TRUE(kv.set("0", "all_data_none", "{}"));
    EXPECT_EQ(kv.get("0", "all_data_none"), "{}");
    // A file that is not a database is left alone, not replaced.
    std::ofstream(folder / KeyValueStore::kFileName) << "this is not a database, but somebody's data";
    // The store falls back to memory here as well, and the first line is read back afterwards to
    // show that opening did not overwrite the foreign file.
    KeyValueStore on_garbage(folder);
    EXPECT_FALSE(on_garbage.persistent());
    std::ifstream in(folder / KeyValueStore::kFileName);
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "this is not a database, but somebody's data");
    std::filesystem::remove_all(folder);
}

}  // namespace
