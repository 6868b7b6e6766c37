// The online battle's records: the replay id, who uploads, the replay list and its date text.
#include <gtest/gtest.h>

#include "network/Online_record.h"

namespace kolvex::network {
namespace {

// Fifty symbols: '1' has index 0 and 'm' has index 49, the two ends the cases below use.
const std::string kAlphabet = "123456789QWERTYUPASDFGHJKLZXCVBNMqertuipadfghjkbnm";

TEST(ReplayId, FromBothIdsAndTheSeed) {
    EXPECT_EQ(replay_id("rate", "QWERTY", "ASDFGH", 1234, kAlphabet), "r1qVk");
    EXPECT_EQ(replay_id("free", "111111", "111111", 0, kAlphabet), "f1111");
    // An empty id and characters outside the alphabet count like '1', so this gives the same four
    // digits as the all-'1' ids with seed 0.
    EXPECT_EQ(replay_id("friend", "", "??", 0, kAlphabet), "k1111");
    // The highest symbols and seed still leave the first digit among the lowest three, so the id
    // keeps its length of a letter and four symbols.
    const std::string top = replay_id("rate", "mmmmmm", "mmmmmm", 9999, kAlphabet);
    EXPECT_TRUE(top[1] == '1' || top[1] == '2' || top[1] == '3') << top;
}

TEST(ReplayId, WinnerOrSideZeroOnADrawUploads) {
    EXPECT_TRUE(uploads(1, 0));
    EXPECT_FALSE(uploads(1, 1));
    EXPECT_TRUE(uploads(0, 1));
    EXPECT_TRUE(uploads(-1, 0));
    EXPECT_FALSE(uploads(-1, 1));
}

Value entries(int n) {
    Value list = Value::array();
    for (int i = 0; i < n; ++i) list.push_back(Value::array({"rate", "id" + std::to_string(i), "勝利", "x", "1/1 0:00"}));
    return list;
}

TEST(ReplayList, NewestFirstAndTheOldestUnlockedMakesRoom) {
    const Value entry = Value::array({"free", "new", "敗北", "y", "3/7 9:05"});
    Value list = add_replay_entry(entries(3), Value::array(), entry);
    EXPECT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0][1], "new");
    // Ten entries are the limit. The search for room runs from the end: id9 is locked and stays,
    // so id8 goes.
    list = add_replay_entry(entries(10), Value::array({"id9", "id7"}), entry);
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list[0][1], "new");
    EXPECT_EQ(list[9][1], "id9");
    EXPECT_EQ(list[8][1], "id7");  // id8 made room
    Value all = Value::array();
    for (int i = 0; i < 10; ++i) all.push_back("id" + std::to_string(i));
    // With all ten locked nothing can go, so the new entry is dropped and the list stays as it
    // was.
    EXPECT_EQ(add_replay_entry(entries(10), all, entry), entries(10));
}

TEST(ReplayList, DateTextHasTwoDigitMinutes) {
    EXPECT_EQ(replay_date(3, 7, 9, 5), "3/7 9:05");
    EXPECT_EQ(replay_date(12, 31, 23, 59), "12/31 23:59");
}

}  // namespace
}  // namespace kolvex::network
