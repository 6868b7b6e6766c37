/*
 * Checks the player's save record as the game reads and changes it through S_d, with a real
 * KeyValueStore in a temporary folder beneath. A test registers a player by writing a first
 * record, then works on single keys with load_data and save_data, and opens the store again to see
 * what reached the disk. Damaged records are planted by writing to the store directly, past S_d.
 * The shape tests work on the record value alone, and the summary tests turn the stored record
 * into one line of ten fields.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/S_d.h"
#include "core/Save_record.h"
#include "core/Save_summary.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"

namespace {

using kolvex::S_d;
using kolvex::Save_record;
using kolvex::Save_summary;
using kolvex::Value;
using kolvex::platform::KeyValueStore;
using kolvex::platform::LogCapture;
using kolvex::platform::LogLevel;

// A fresh store folder per test, installed as this thread's local store.
class SaveRecord : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("kolvex-save-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by a run that died before TearDown must go before the store opens, or its
        // record would make the player look registered.
        std::filesystem::remove_all(folder_);
        reopen();
    }
    void TearDown() override {
        // S_d lets go of the store first, since the other order would delete files beneath an open
        // store.
        S_d::local_store(nullptr);
        std::filesystem::remove_all(folder_);
    }
    // A new store object on the same folder has the files alone to go by, so what is read after
    // this call did reach the disk.
    void reopen() { S_d::local_store(std::make_shared<KeyValueStore>(folder_)); }
    void register_player(int cards = 300) { S_d::write_record(Save_record::first_record("AB12cd", "なまえ", 1.0, cards)); }

    std::filesystem::path folder_;
};

TEST_F(SaveRecord, NoRecordUntilRegistration) {
    LogCapture log;
    EXPECT_FALSE(S_d::has_save_record());
    EXPECT_TRUE(S_d::load_data("money").is_null());
    S_d::save_data({{"money", 5}});  // a caller fault: refused, not a partial record
    EXPECT_FALSE(S_d::has_save_record());
    EXPECT_TRUE(log.contains("without a record", LogLevel::error));
    register_player();
    EXPECT_TRUE(S_d::has_save_record());
    EXPECT_EQ(S_d::load_data("id"), "AB12cd");
    EXPECT_EQ(S_d::load_data("rate"), 1500);
}

TEST_F(SaveRecord, LaterPairWinsAndAbsentKeysStayAbsent) {
    register_player();
    S_d::save_data({{"money", 5}, {"money", 7}});
    EXPECT_EQ(S_d::load_data("money"), 7);
    // Comparing the raw text shows that asking for an absent key adds no null entry to the stored
    // record.
    const std::string before = *S_d::local_store().get("0", "all_data_none");
    EXPECT_TRUE(S_d::load_data("never_written").is_null());
    EXPECT_EQ(*S_d::local_store().get("0", "all_data_none"), before);
}

TEST_F(SaveRecord, ReadsAreCopiesAndWritesSurviveReopening) {
    register_player();
    Value card = S_d::load_data("card");
    card[0] = 99;
    EXPECT_EQ(S_d::load_data("card")[0], 0);
    S_d::save_data({{"card", card}});
    reopen();
    EXPECT_EQ(S_d::load_data("card")[0], 99);
}

TEST_F(SaveRecord, CounterShorthands) {
    register_player();
    S_d::save_data({{"money", 30}});
    S_d::change_money(-20);
    EXPECT_EQ(S_d::load_data("money"), 30 - 20);
    S_d::change_apple(12);
    S_d::change_apple(-2);
    EXPECT_EQ(S_d::load_data("apple"), 12 - 2);
    S_d::set_rate(1612);
    EXPECT_EQ(S_d::load_data("rate"), 1612);
}

TEST_F(SaveRecord, UnreadableRecordIsKeptAsideNotDeleted) {
    const std::string broken = "{\"money\": 12, \"card\": [1, 2";
    S_d::local_store().set("0", "all_data_none", broken);
    LogCapture log;
    // The question itself does the work: it reads the text, finds it cut short inside a list, and
    // moves it to a numbered name, so the place is free for a new record.
    EXPECT_FALSE(S_d::has_save_record());
    EXPECT_TRUE(log.contains("does not parse", LogLevel::error));
    EXPECT_FALSE(S_d::local_store().get("0", "all_data_none"));
    EXPECT_EQ(S_d::local_store().get("0", "all_data_none.unreadable-1"), broken);
    // A second broken record gets its own name; the first is still there.
    S_d::local_store().set("0", "all_data_none", "[1,2]");
    // This text is valid JSON but not an object, so it counts as unreadable too, and load_data
    // moves it aside just as has_save_record did.
    EXPECT_TRUE(S_d::load_data("money").is_null());
    EXPECT_EQ(S_d::local_store().get("0", "all_data_none.unreadable-1"), broken);
    EXPECT_EQ(S_d::local_store().get("0", "all_data_none.unreadable-2"), "[1,2]");
    // The start then registers again.
    register_player();
    EXPECT_EQ(S_d::load_data("player_name"), "なまえ");
}

// A device that keeps failing keeps only the newest few records aside.
TEST_F(SaveRecord, OnlyTheNewestUnreadableRecordsAreKept) {
    LogCapture log;
    // Each round moves one broken text aside under the next number, so ten rounds end with 8, 9
    // and 10; dropping the old ones does not restart the numbering.
    for (int n = 1; n <= 10; ++n) {
        S_d::local_store().set("0", "all_data_none", "broken " + std::to_string(n));
        EXPECT_FALSE(S_d::has_save_record());
    }
    std::vector<std::string> aside;
    for (const std::string& name : S_d::local_store().properties("0"))
        if (name.rfind("all_data_none.unreadable-", 0) == 0) aside.push_back(name);
    EXPECT_EQ(aside.size(), 3u);
    EXPECT_EQ(S_d::local_store().get("0", "all_data_none.unreadable-10"), "broken 10");
    EXPECT_EQ(S_d::local_store().get("0", "all_data_none.unreadable-8"), "broken 8");
    EXPECT_FALSE(S_d::local_store().get("0", "all_data_none.unreadable-7"));
}

// Balances stay within what a count holds: never below 0, never wrapping past 2^31 - 1.
TEST_F(SaveRecord, BalancesNeitherWrapNorGoNegative) {
    register_player();
    S_d::save_data({{"money", 2147483600}, {"apple", 5}});
    // 2147483600 + 100 would be 2147483700, 53 over the limit, so the balance is held at
    // 2147483647 and the next +1 leaves it there. Below, 5 - 50 is held at 0.
    S_d::change_money(100);
    S_d::change_money(1);
    EXPECT_EQ(S_d::load_data("money"), 2147483647);
    S_d::change_apple(-50);
    EXPECT_EQ(S_d::load_data("apple"), 0);
}

TEST_F(SaveRecord, EmptyTextIsNoRecord) {
    S_d::local_store().set("0", "all_data_none", "");
    EXPECT_FALSE(S_d::has_save_record());
}

TEST_F(SaveRecord, SavePlaceSelectsTheStore) {
    register_player();
    // The place names the store in which the record is looked up, so the record in "0" is hidden,
    // not lost, until the place is set back.
    S_d::save_place("other");
    EXPECT_FALSE(S_d::has_save_record());
    S_d::save_place("0");
    EXPECT_TRUE(S_d::has_save_record());
}

TEST(SaveRecordShape, FirstRecordValues) {
    const int cards = 360;
    const Value r = Save_record::first_record("x", "y", 1.5, cards);
    ASSERT_EQ(r["deck"].size(), 16u);
    EXPECT_EQ(r["deck"][0][0], 2);
    EXPECT_EQ(r["deck"][0][2], "ファーストデッキ");
    EXPECT_EQ(r["deck"][5], Value::array({-1, Value::array(), ""}));
    int total = 0;
    for (const auto& c : r["deck"][0][1]) total += c.get<int>();
    EXPECT_EQ(total, 12 * 2 + 1);  // twelve cards twice, card 29 once: 25
    EXPECT_EQ(r["deck"][0][1][29], 1);
    EXPECT_EQ(r["deck"][0][1][340], 2);
    EXPECT_EQ(r["card"], r["deck"][0][1]);
    EXPECT_EQ(r["win_cpu"].size(), 12u);
    EXPECT_EQ(r["archive"].size(), 35u);
    EXPECT_EQ(r["battle_match"].size(), 24u);
    EXPECT_EQ(r["before_ver"], 1.5);
}

TEST(SaveRecordShape, RepairPadsToTheCardTable) {
    Value r = Save_record::first_record("x", "y", 1, 300);
    EXPECT_TRUE(Save_record::repair(r, 300));  // the empty decks' count lists are padded too
    // repair returns whether it changed anything, so a second call with the same table size must
    // give false.
    EXPECT_FALSE(Save_record::repair(r, 300));
    EXPECT_TRUE(Save_record::repair(r, 310));
    ASSERT_EQ(r["card"].size(), 310u);
    for (int i = 300; i < 310; ++i) EXPECT_EQ(r["card"][i], 0);
    for (const auto& deck : r["deck"]) EXPECT_EQ(deck[1].size(), 310u);
    // A record from the time of eight decks gets eight empty decks appended.
    Value old = Save_record::first_record("x", "y", 1, 10);
    old["deck"].erase(old["deck"].begin() + 8, old["deck"].end());
    ASSERT_EQ(old["deck"].size(), 8u);
    EXPECT_TRUE(Save_record::repair(old, 10));
    EXPECT_EQ(old["deck"].size(), 16u);
    EXPECT_EQ(old["deck"][15][0], -1);
}

TEST_F(SaveRecord, SummaryText) {
    register_player(3);
    S_d::save_data({{"win_cpu", Value::array({5, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
                    {"rate", 1500.0},  // a whole real is written as an integer
                    {"money", 250},
                    {"apple", 7},
                    {"present_id", 104},
                    {"battle_rate", Value::array({3, 1})}});
    std::string archive = "[0";
    for (int i = 1; i < 35; ++i) archive += ",0";
    archive += "]";
    const std::string text = Save_summary::text();
    EXPECT_EQ(text, "1500 [0,0,0] 250 7 [5,2,0,0,0,0,0,0,0,0,0,0] [3,1] [0,0] [0,0] 104 " + archive);
    const auto fields = Save_summary::split(text);
    ASSERT_EQ(fields.size(), 10u);
    EXPECT_EQ(fields[4], "[5,2,0,0,0,0,0,0,0,0,0,0]");
    EXPECT_TRUE(Save_summary::split("1 2 3").empty());
}

TEST_F(SaveRecord, SummaryOfAWrongValueStillSplits) {
    register_player(2);
    // Copied as they stand, these texts would bring three more spaces into the line and split
    // would not find ten fields, so a value of the wrong kind is replaced by an empty list or 0.
    S_d::save_data({{"card", "not a list"}, {"money", "12 gold"}});
    LogCapture log;
    const auto fields = Save_summary::split(Save_summary::text());
    ASSERT_EQ(fields.size(), 10u);
    EXPECT_EQ(fields[1], "[]");
    EXPECT_EQ(fields[2], "0");
    EXPECT_TRUE(log.contains("unexpected value", LogLevel::warning));
}

// A child process saves in a tight loop and is killed at a random moment; the record it leaves is
// always one of the records it wrote whole.
TEST_F(SaveRecord, KilledMidSaveLeavesThePreviousRecord) {
    register_player(400);
    for (int round = 0; round < 6; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            // The child opens its own store rather than share the one inherited through fork,
            // which the parent still holds.
            reopen();
            // The loop has no exit, so the child ends by the signal and does not reach TearDown,
            // which would delete the folder the parent is about to read.
            for (int n = 1;; ++n) {
                // Each record's counter and payload agree, so a torn write would show.
                Value deck = Value::array();
                for (int i = 0; i < 400; ++i) deck.push_back(n);
                // Both keys go in one call and so into one record; with two calls the kill could
                // fall between them and leave a counter and payload that differ.
                S_d::save_data({{"login", n}, {"card", deck}});
                if (n == 3) (void)!::write(ready[1], "x", 1);
            }
        }
        ::close(ready[1]);
        char c;
        // The parent's own write end is closed by now, so if the child dies early this read
        // returns 0 and the test fails instead of hanging.
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(3 + 7 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        reopen();
        ASSERT_TRUE(S_d::has_save_record()) << "round " << round;
        const int n = S_d::load_data("login").get<int>();
        // The byte was sent after the third save returned, so a lower counter here would mean that
        // a finished save was lost.
        EXPECT_GE(n, 3);
        const Value card = S_d::load_data("card");
        ASSERT_EQ(card.size(), 400u);
        for (const auto& v : card) ASSERT_EQ(v, n) << "round " << round;
        EXPECT_EQ(S_d::load_data("id"), "AB12cd");
    }
}

}  // namespace
