// S_d's tables are parsed when first read: a table nobody reads costs nothing, and a broken one
// is reported when it is read.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <thread>

#include "core/S_d.h"
#include "core/Settings.h"
#include "platform/log/Log.h"

namespace {

using kolvex::S_d;
using kolvex::Value;

// A table source that counts what it is asked for; it lives as long as the tables may ask it.
struct CountingSource {
    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, int, std::less<>> asked;

    S_d::TableSource source() {
        return [this](std::string_view name) -> std::string_view {
            ++asked[std::string(name)];
            const auto it = texts.find(name);
            return it == texts.end() ? std::string_view() : std::string_view(it->second);
        };
    }
};

class DeferredTables : public ::testing::Test {
protected:
    void SetUp() override {
        // The card table's fourth line has two columns where the table has 23.
        tables.texts["C_card_data"] = "\xEF\xBB\xBF" "h\r\nh\r\nh\r\n0,騎士,red\r\n";
        tables.texts["C_face_data"] = "\xEF\xBB\xBF" "0,1,a\r\n";
    }
    void TearDown() override {
        kolvex::Settings::install(kolvex::Settings());
        S_d::parse_tables();  // the embedded tables again for the rest of the program
    }
    CountingSource tables;
};

TEST_F(DeferredTables, EachTableIsParsedAtItsFirstReadAndReportedThen) {
    kolvex::platform::LogCapture log;
    S_d::defer_tables(tables.source());
    EXPECT_TRUE(tables.asked.empty());
    EXPECT_EQ(log.all(), "");

    ASSERT_EQ(S_d::face_data().size(), 1u);
    EXPECT_EQ(tables.asked, (std::map<std::string, int, std::less<>>{{"C_face_data", 1}}));
    EXPECT_FALSE(log.contains("card_data"));

    ASSERT_EQ(S_d::card_data().size(), 1u);
    EXPECT_EQ(S_d::card_data()[0][0], "騎士");
    EXPECT_TRUE(log.contains("tables: data/card_data.txt:4: has 2 columns", kolvex::platform::LogLevel::error)) << log.all();
    log.clear();
    S_d::card_data();
    S_d::face_data();
    EXPECT_EQ(tables.asked["C_card_data"], 1);
    EXPECT_EQ(tables.asked["C_face_data"], 1);
    EXPECT_EQ(log.all(), "");

    // A table that is not there is reported when it is read, and reads as no rows.
    EXPECT_TRUE(S_d::gem_data().is_array());
    EXPECT_TRUE(S_d::gem_data().empty());
    EXPECT_TRUE(log.contains("C_gem_data is not embedded", kolvex::platform::LogLevel::warning));
}

TEST_F(DeferredTables, ASetTableIsNeverParsedAndASecondSetUpReadsAgain) {
    kolvex::platform::LogCapture log;
    S_d::defer_tables(tables.source());
    S_d::card_data(Value::array({Value::array({"mine"})}));
    EXPECT_EQ(S_d::card_data()[0][0], "mine");
    EXPECT_EQ(tables.asked.count("C_card_data"), 0u);

    S_d::defer_tables(tables.source());
    EXPECT_EQ(S_d::card_data()[0][0], "騎士");
    EXPECT_EQ(tables.asked["C_card_data"], 1);
}

// Facts cached off the card and skill tables are read again when the version moves: at every set-up
// and every replacement of those two, not at the first read, which parses what the set-up named.
TEST_F(DeferredTables, TheVersionMovesWithEachSetUpAndReplacementOnly) {
    kolvex::platform::LogCapture log;
    S_d::defer_tables(tables.source());
    const std::uint64_t set_up = S_d::tables_version();
    S_d::card_data();
    S_d::skill_data();
    EXPECT_EQ(S_d::tables_version(), set_up);
    S_d::gem_data(Value::array());
    EXPECT_EQ(S_d::tables_version(), set_up);
    S_d::skill_data(Value::array());
    EXPECT_EQ(S_d::tables_version(), set_up + 1);
    S_d::defer_tables(tables.source());
    EXPECT_EQ(S_d::tables_version(), set_up + 2);
    S_d::parse_tables(tables.source());
    EXPECT_EQ(S_d::tables_version(), set_up + 3);
}

TEST_F(DeferredTables, TheConfigurationHoldsTheSettingsOfTheSetUp) {
    kolvex::Settings first;
    first.crypt_key = "key-at-set-up";
    kolvex::Settings::install(first);
    kolvex::platform::LogCapture log;
    S_d::defer_tables(tables.source());
    kolvex::Settings later;
    later.crypt_key = "key-installed-later";
    kolvex::Settings::install(later);
    EXPECT_EQ(S_d::config(7), "key-at-set-up");
    EXPECT_EQ(S_d::crypt_data().size(), 23u);  // padded so the settings rows exist
}

TEST_F(DeferredTables, EveryThreadReadsItsOwnTables) {
    kolvex::platform::LogCapture log;
    S_d::defer_tables(tables.source());
    std::size_t other_cards = 99;
    std::thread([&] { other_cards = S_d::card_data().size(); }).join();
    EXPECT_EQ(other_cards, 0u);  // that thread never set its tables up
    EXPECT_EQ(tables.asked.count("C_card_data"), 0u);
    EXPECT_EQ(S_d::card_data().size(), 1u);
}

}  // namespace
