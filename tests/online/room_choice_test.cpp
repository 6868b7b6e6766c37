// The room descriptor and the search's choice among open challenges.
#include <gtest/gtest.h>

#include "network/Room_descriptor.h"

namespace kolvex::network {
namespace {

Value challenge(const std::string& id, const std::string& message) { return Value{{"id", id}, {"message", message}}; }

// Any kind code may be passed, free ones included. The descriptor is built without a password.
Value ranked(const std::string& id, const std::string& creator, long long rate, int kind) {
    return challenge(id, make_descriptor(creator, rate, false, kind));
}

// Own rate 1500 and window 500 put the reachable rates at 1000 to 2000. The tests below pick their
// rates around that.
Search search(const std::string& type, bool both = false) {
    Search s;
    s.connect_type = type;
    s.both_battle = both;
    s.own_rate = 1500;
    s.window = 500;
    return s;
}

TEST(RoomDescriptor, WritesSixFieldsAndReadsThemBack) {
    EXPECT_EQ(make_descriptor("ab12cd", 1500, false, 1), "notdebug_ab12cd_1500_3200_nothing_1");
    const Descriptor d = read_descriptor("notdebug_ab12cd_1500_3200_nothing_1");
    EXPECT_EQ(d.marker, "notdebug");
    EXPECT_EQ(d.creator_id, "ab12cd");
    EXPECT_EQ(d.rate, 1500);
    EXPECT_EQ(d.version, 3200);
    EXPECT_EQ(d.password, "nothing");
    EXPECT_EQ(d.kind, 1);
}

TEST(RoomDescriptor, ShortOrGarbledFieldsReadSafely) {
    // The rate is no number and the version and kind are absent. Each reads as 0 instead of
    // failing.
    const Descriptor d = read_descriptor("notdebug_x_abc");
    EXPECT_EQ(d.rate, 0);
    EXPECT_EQ(d.version, 0);
    EXPECT_EQ(d.kind, 0);  // a missing kind reads as the number 0
    // A kind above 3 is read as 3, the free-only code.
    EXPECT_EQ(read_descriptor("a_b_1_3200_nothing_7").kind, 3);
    EXPECT_EQ(read_descriptor("").creator_id, "");
}

TEST(RoomDescriptor, KindCodeAndRoomsAlwaysThree) {
    // The flag says whether the player accepts both kinds. It selects the lower code of each pair,
    // 0 or 2, while a friend room ignores it.
    EXPECT_EQ(kind_code("rate", true), 0);
    EXPECT_EQ(kind_code("rate", false), 1);
    EXPECT_EQ(kind_code("free", true), 2);
    EXPECT_EQ(kind_code("free", false), 3);
    EXPECT_EQ(kind_code("friend", true), 3);
    // The room password never appears in the public text.
    EXPECT_EQ(make_descriptor("ab12cd", 1500, true, 3).find("match1"), std::string::npos);
}

TEST(RateWindow, ByLocalHour) {
    const Value first_start = {1, 2, 3, 4, 5, 4, 3, 2, 1, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The entry for the hour is taken off 500: index 4 holds 5, which leaves 495. An entry of 0
    // leaves the full window.
    EXPECT_EQ(rate_window(first_start, 4), 495);
    EXPECT_EQ(rate_window(first_start, 9), 500);
    EXPECT_EQ(rate_window(first_start, 23), 500);
    // The entry for hour 1 is text, so the full 500 applies, as it does when there is no list at
    // all.
    EXPECT_EQ(rate_window(Value{1, "x"}, 1), 500);
    EXPECT_EQ(rate_window(Value(), 3), 500);
}

TEST(RateWindow, EdgeOfTheWindowAtHour4) {
    Search s = search("rate");
    s.window = rate_window(Value{1, 2, 3, 4, 5}, 4);
    // The window includes its edge and works both ways: 1995 and 1005 are each 495 from the own
    // rate 1500, while 1996 is 496 away.
    EXPECT_EQ(choose_challenge(Value{ranked("a", "aaaaaa", 1995, 1)}, s).index, 0);
    EXPECT_EQ(choose_challenge(Value{ranked("a", "aaaaaa", 1996, 1)}, s).index, -1);
    EXPECT_EQ(choose_challenge(Value{ranked("a", "aaaaaa", 1005, 1)}, s).index, 0);
}

// One pairing of the searcher's kind code with the room's. The weight is the rate distance, 7, or
// ten times that, 70, when the pairing is a second choice. The lowest weight wins.
struct Cell_case {
    const char* name;
    int own, room;
    const char* kind;  // "" skipped
    long long weight;  // for d = 7
};
void PrintTo(const Cell_case& c, std::ostream* os) { *os << c.name; }

class KindsAndWeights : public testing::TestWithParam<Cell_case> {};

TEST_P(KindsAndWeights, Cell) {
    const Cell_case& c = GetParam();
    const Judgement j = judge(c.own, c.room, 7);
    // An empty text starts with its terminating zero. For these pairings only the weight counts,
    // so the kind is not compared.
    if (*c.kind == 0) {
        EXPECT_GE(j.weight, kNeverChosen);
        return;
    }
    EXPECT_EQ(j.kind, c.kind);
    EXPECT_EQ(j.weight, c.weight);
}

// Codes 1 and 3 accept just one kind each, so the two never meet. A free-only searcher meets a
// both-kinds room at the plain distance, while a both-kinds searcher pays tenfold for a free-only
// room. Code 9 gives the same result as code 3.
INSTANTIATE_TEST_SUITE_P(Table, KindsAndWeights,
                         testing::Values(Cell_case{"rate_both_vs_rate_both", 0, 0, "rate", 7},
                                         Cell_case{"rate_both_vs_rate_only", 0, 1, "rate", 7},
                                         Cell_case{"rate_both_vs_free_both", 0, 2, "rate", 70},
                                         Cell_case{"rate_both_vs_free_only", 0, 3, "free", 70},
                                         Cell_case{"rate_only_vs_free_both", 1, 2, "rate", 70},
                                         Cell_case{"rate_only_vs_free_only", 1, 3, "", 0},
                                         Cell_case{"free_both_vs_rate_both", 2, 0, "rate", 70},
                                         Cell_case{"free_both_vs_free_only", 2, 3, "free", 7},
                                         Cell_case{"free_only_vs_rate_both", 3, 0, "free", 7},
                                         Cell_case{"free_only_vs_rate_only", 3, 1, "", 0},
                                         Cell_case{"free_only_vs_free_both", 3, 2, "free", 7},
                                         Cell_case{"odd_room_code_reads_free_only", 0, 9, "free", 70}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChooseChallenge, EmptyOrAllSkippedCreatesOwn) {
    EXPECT_EQ(choose_challenge(Value::array(), search("rate")).index, -1);
    // Each entry fails for another reason: the debug marker, version 3100, no message at all, and
    // a free-only room for a ranked-only searcher.
    const Value all_bad = {challenge("a", "debug_aaaaaa_1500_3200_nothing_1"),
                           challenge("b", "notdebug_bbbbbb_1500_3100_nothing_1"), Value{{"id", "c"}},
                           ranked("d", "dddddd", 1500, 3)};
    EXPECT_EQ(choose_challenge(all_bad, search("rate")).index, -1);
}

TEST(ChooseChallenge, KindAndWeightDecideAndTheFirstOfEqualsWins) {
    // A free-only searcher plays a code-0 room as free and skips a code-1 room.
    Choice c = choose_challenge(Value{ranked("a", "aaaaaa", 1500, 1), ranked("b", "bbbbbb", 1520, 0)}, search("free"));
    // The first room is at distance 0 yet unusable, so the second wins at distance 20.
    EXPECT_EQ(c.index, 1);
    EXPECT_EQ(c.kind, "free");
    // A ranked-only searcher plays a code-2 room as ranked at 10 d; the nearer code-1 room wins.
    c = choose_challenge(Value{ranked("a", "aaaaaa", 1502, 2), ranked("b", "bbbbbb", 1515, 1)}, search("rate"));
    // The code-2 room is 2 away and weighs 20, the code-1 room is 15 away and weighs 15.
    EXPECT_EQ(c.index, 1);
    EXPECT_EQ(c.kind, "rate");
    // Both rooms are 10 away, one above and one below. A later room must be strictly lighter to
    // replace an earlier one.
    c = choose_challenge(Value{ranked("a", "aaaaaa", 1510, 1), ranked("b", "bbbbbb", 1490, 1)}, search("rate"));
    EXPECT_EQ(c.index, 0);
    // A ranked searcher with the box on takes a free-only room as free.
    c = choose_challenge(Value{ranked("a", "aaaaaa", 1500, 3)}, search("rate", true));
    EXPECT_EQ(c.kind, "free");
}

TEST(ChooseChallenge, LastOpponentSkippedInRankedButNotInRooms) {
    Search s = search("rate");
    s.before_opponent = "aaaaaa";
    EXPECT_EQ(choose_challenge(Value{ranked("a", "aaaaaa", 1500, 1)}, s).index, -1);
    // The same last opponent is still set, so only the connect type and the password lift the
    // skip.
    s.connect_type = "friend";
    s.battle_password = "abc123";
    EXPECT_EQ(choose_challenge(Value{challenge("a", make_descriptor("aaaaaa", 1500, true, 3))}, s).index, 0);
}

TEST(ChooseChallenge, RoomsTakeTheLastAndTheLeagueSkipsMetCreators) {
    Search s = search("friend");
    s.battle_password = "match1";
    const Value rooms = {challenge("a", make_descriptor("aaaaaa", 1500, true, 3)),
                         challenge("b", make_descriptor("bbbbbb", 2900, true, 3))};
    Choice c = choose_challenge(rooms, s);
    // The second room's rate is 1400 away, far outside the window of 500, so neither window nor
    // distance counts for friend rooms.
    EXPECT_EQ(c.index, 1);
    EXPECT_EQ(c.kind, "friend");
    // Each row starts with a league password, followed by the creators already met under it. Only
    // the row for the own password counts, so aaaaaa under match2 stays available and index 0 is
    // chosen.
    s.league = Value::array({Value::array({"match1", "bbbbbb"}), Value::array({"match2", "aaaaaa"})});
    EXPECT_EQ(choose_challenge(rooms, s).index, 0);
    s.league = Value::array({Value::array({"match1", "bbbbbb", "aaaaaa"})});
    EXPECT_EQ(choose_challenge(rooms, s).index, -1);
    // Outside a league password the list does not matter.
    s.battle_password = "abc123";
    EXPECT_EQ(choose_challenge(rooms, s).index, 1);
}

}  // namespace
}  // namespace kolvex::network
