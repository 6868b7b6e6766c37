// Opponent messages: the handshake record, log tails and their merge, the link supervision's
// counters, and mutated real messages.
#include <gtest/gtest.h>

#include <random>

#include "network/Link_watch.h"
#include "network/Opponent_message.h"

namespace kolvex::network {
namespace {

// Number of card slots in a deck, each holding a count of copies. It is not the number of cards in
// the deck.
constexpr std::size_t kCards = 40;

Handshake sample() {
    Handshake h;
    h.side = 1;
    h.seed = 4321;
    h.device = "pc";
    h.jewel = 2;
    h.chara = 5;
    h.name = "Ann";
    h.rate = 1500;
    h.battle_times = 12;
    h.player_id = "ab12CD";
    h.deck = Value::array();
    // Eight slots of 3 and one of 1 give 8 * 3 + 1 = 25 cards, the total a deck must have.
    for (std::size_t i = 0; i < kCards; ++i) h.deck.push_back(i < 8 ? 3 : (i == 8 ? 1 : 0));
    return h;
}

// Puts the room id in front, so the kind is field 1, the side field 2, the seed 3, the player id
// 10 and the deck 11. Joining and splitting again sends each test through the real text form,
// separators included.
std::vector<std::string> message(const std::string& kind, const Handshake& h) {
    std::vector<std::string> f = {"room1"};
    for (const std::string& s : handshake_fields(kind, h)) f.push_back(s);
    return split_message(join_fields(f));
}

TEST(Handshake, RoundTripsThroughTheText) {
    const auto h = read_handshake(message("check1", sample()), kCards);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->side, 1);
    EXPECT_EQ(h->seed, 4321);
    EXPECT_EQ(h->name, "Ann");
    EXPECT_EQ(h->player_id, "ab12CD");
    EXPECT_EQ(h->deck, sample().deck);
    EXPECT_EQ(h->tail, "null");
}

TEST(Handshake, SeparatorInANameDoesNotShiftFields) {
    Handshake h = sample();
    // "_*_" separates the fields. Left in the name, it would split it in two and push the rate,
    // the player id and the deck one place on.
    h.name = "a_*_b";
    const auto read = read_handshake(message("check2", h), kCards);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, "a_b");
}

// One field of a good message replaced by bad text. The index counts from the room id at 0, so it
// must follow any change in the order of the handshake fields.
struct Bad_field {
    const char* name;
    std::size_t field;
    const char* text;
};
void PrintTo(const Bad_field& c, std::ostream* os) { *os << c.name; }

class HandshakeRefuses : public testing::TestWithParam<Bad_field> {};

TEST_P(HandshakeRefuses, Field) {
    std::vector<std::string> f = message("check1", sample());
    f[GetParam().field] = GetParam().text;
    std::string why;
    EXPECT_FALSE(read_handshake(f, kCards, &why));
    // A refusal must also give its reason through the optional third argument.
    EXPECT_FALSE(why.empty());
}

INSTANTIATE_TEST_SUITE_P(Fields, HandshakeRefuses,
                         testing::Values(Bad_field{"side_two", 2, "2"}, Bad_field{"side_text", 2, "x"},
                                         Bad_field{"seed_over", 3, "10000"}, Bad_field{"seed_negative", 3, "-1"},
                                         Bad_field{"jewel_five", 5, "5"}, Bad_field{"id_short", 10, "abc"},
                                         Bad_field{"id_symbols", 10, "ab'--;"}, Bad_field{"deck_text", 11, "x"},
                                         Bad_field{"deck_short", 11, "[25]"},
                                         Bad_field{"kind_unknown", 12, "gold"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Handshake, DeckMustHoldTwentyFiveCards) {
    Handshake h = sample();
    // One more card makes 26, with each count still in itself plausible.
    h.deck[9] = 1;
    EXPECT_FALSE(read_handshake(message("check1", h), kCards));
    h.deck[9] = 0;
    // Taking slot 0 from 3 to -3 and slot 10 from 0 to 6 keeps the sum at 25, so checking the
    // total alone would let this deck through.
    h.deck[0] = -3;
    h.deck[10] = 6;
    EXPECT_FALSE(read_handshake(message("check1", h), kCards));
    EXPECT_FALSE(read_handshake(split_message("room1_*_check1_*_0"), kCards));
}

Value entry(int code, int side, int a = 0, int b = 0, int c = 0) { return Value{code, side, a, b, c}; }

// Builds the same entries for the same positions, so a shorter log is a prefix of a longer one.
// The index stored in each entry makes a misplaced one show up in a comparison.
Value log_of(int n) {
    Value log = Value::array();
    for (int i = 0; i < n; ++i) log.push_back(entry(2, i % 2, i));
    return log;
}

// Dereferences without a check, so it is only for logs whose tail read_tail accepts.
Value tail_of(const Value& log) { return *read_tail(log_tail(log)); }

TEST(MergeTail, ShortLogIsReplacedLongLogAppended) {
    Value sender = log_of(5);
    Value own = log_of(3);
    // The second argument is how many own entries have been run here, the fourth the sender's full
    // length. Five entries fit in one tail, so the whole log can be taken over.
    EXPECT_EQ(merge_tail(own, 3, tail_of(sender), 5), Merge::replaced);
    EXPECT_EQ(own, sender);

    sender = log_of(9);
    own = log_of(7);
    // The nine-entry log no longer fits in a tail. Its tail overlaps the own entries, and only
    // indexes 7 and 8 are new.
    EXPECT_EQ(merge_tail(own, 7, tail_of(sender), 9), Merge::appended);
    EXPECT_EQ(own, sender);
}

TEST(MergeTail, NotAheadChangesNothing) {
    Value own = log_of(7);
    const Value before = own;
    // Equal lengths count as not ahead, just like a shorter sender.
    EXPECT_EQ(merge_tail(own, 7, tail_of(log_of(7)), 7), Merge::none);
    EXPECT_EQ(merge_tail(own, 7, tail_of(log_of(4)), 4), Merge::none);
    EXPECT_EQ(own, before);
}

TEST(MergeTail, NeverOverwritesAnExecutedEntry) {
    Value own = log_of(3);
    Value forged = log_of(5);
    forged[1] = entry(1, 1, 9, 0, 2);  // rewrites an entry this device has run
    EXPECT_EQ(merge_tail(own, 3, forged, 5), Merge::refused);
    EXPECT_EQ(own, log_of(3));
    // Entries not yet run here may be replaced by the sender's.
    EXPECT_EQ(merge_tail(own, 0, forged, 5), Merge::replaced);

    own = log_of(7);
    Value long_forged = log_of(9);
    // Index 5 is below the 7 executed entries but still inside the tail of nine, so the overlap
    // has to be compared before anything is appended.
    long_forged[5] = entry(4, 1, 0, 0, 3);
    EXPECT_EQ(merge_tail(own, 7, tail_of(long_forged), 9), Merge::refused);
    EXPECT_EQ(own, log_of(7));
}

TEST(MergeTail, FarBehindOrLengthMismatchLeavesTheLog) {
    Value own = log_of(2);
    // A tail holds at most five entries, so that of twelve starts at index 7 or later. Entries 2
    // to 6 would be missing, and appending would leave a hole.
    EXPECT_EQ(merge_tail(own, 2, tail_of(log_of(12)), 12), Merge::behind);
    // Three entries cannot be the whole of a log said to be four long.
    EXPECT_EQ(merge_tail(own, 2, tail_of(log_of(3)), 4), Merge::refused);
    EXPECT_EQ(merge_tail(own, 2, tail_of(log_of(9)), -1), Merge::refused);
    EXPECT_EQ(own, log_of(2));
}

TEST(ReadTail, RefusesWhatIsNoLogTail) {
    EXPECT_TRUE(read_tail("[]"));
    // A null entry and a list of numbers inside an entry are both legal.
    EXPECT_TRUE(read_tail("[null,[8,1,[3,4],0,0]]"));
    EXPECT_FALSE(read_tail("[[1,0,0,0,0],[1],[1],[1],[1],[1]]"));  // six entries
    EXPECT_FALSE(read_tail("[[\"x\"]]"));
    EXPECT_FALSE(read_tail("[[[[[1]]]]]"));
    EXPECT_FALSE(read_tail("{\"a\":1}"));
    // So many open brackets would nest deeply enough to endanger a parser that recurses without a
    // limit, so the text must be refused early.
    EXPECT_FALSE(read_tail(std::string(20000, '[')));
}

TEST(TurnTime, OnlyEarlyTurnEnds) {
    Value log = log_of(3);
    EXPECT_EQ(turn_time_used(log, 5, 2000), 500);
    EXPECT_EQ(turn_time_used(log, 6, 2000), 0);
    log.push_back(entry(1, 0));
    EXPECT_EQ(turn_time_used(log, 2, 2000), 0);
    EXPECT_EQ(turn_time_used(log_of(1), 2, 2000), 0);
}

TEST(LinkWatch, PingEvery151FramesOr16InTheBackground) {
    Link_watch w;
    w.start();
    int first = 0, second = 0;
    for (int f = 1; f <= 400 && !second; ++f) {
        // Hearing the opponent on each frame keeps the silence count from reaching its limit and
        // mixing into the ping count.
        w.heard();
        // The conditional picks the variable to assign: the first ping goes to first, the next to
        // second, which also ends the loop.
        if (w.frame(true, false).ping) (first ? second : first) = f;
    }
    EXPECT_EQ(first, 151);
    EXPECT_EQ(second, 302);
    w.start();
    int pings = 0, last = 0;
    for (int f = 1; f <= 160; ++f) {
        w.heard();
        if (w.frame(false, false).ping) {
            // The first ping has no predecessor to measure from. Ten pings 16 frames apart within
            // 160 frames still force it to come by frame 16.
            if (pings) {
                EXPECT_EQ(f - last, 16);
            }
            ++pings;
            last = f;
        }
    }
    EXPECT_EQ(pings, 10);
}

TEST(LinkWatch, SilentOpponentGoneOnFrame252AndBackAfterItsMessage) {
    // The limit is the same in the foreground and in the background, unlike the ping interval.
    for (const bool active : {true, false}) {
        Link_watch w;
        w.start();
        int gone = 0;
        for (int f = 1; f <= 300 && !gone; ++f)
            if (w.frame(active, false).gone) gone = f;
        EXPECT_EQ(gone, 252) << active;
        // The second argument tells the watch that the opponent already counts as gone. Without a
        // message since then, it must not report a return.
        EXPECT_FALSE(w.frame(active, true).back);
        w.heard();
        EXPECT_TRUE(w.frame(active, true).back);
        EXPECT_FALSE(w.frame(active, false).gone);
    }
}

TEST(LinkWatch, ReconnectPingsOnTheNextFrame) {
    Link_watch w;
    w.start();
    w.ping_next_frame();
    EXPECT_TRUE(w.frame(true, false).ping);
}

// Mutated real messages: whatever the mutation, reading never crashes and a merged log never loses
// an executed entry.
TEST(PeerMessageFuzz, MutatedMessagesNeverBreakTheExecutedLog) {
    // A fixed seed repeats the same mutations on each run, so a failure can be reproduced.
    std::mt19937 rng(27);
    const std::vector<std::string> real = {
        join_fields(message("check1", sample())),
        "room1_*_execution_*_" + log_tail(log_of(9)) + "_*_9_*_120",
        "room1_*_execution2_*_" + log_tail(log_of(4)) + "_*_4_*_",
        "room1_*_marigan_*_[3,7]",
        "room1_*_execution_*_[null,[8,1,[1,2],0,0],[2,0,0,0,0]]_*_3_*_0",
    };
    // Mostly separator and JSON characters, so many mutants stay close enough to a real message to
    // get past the first checks.
    const std::string alphabet = "[]{},_*-0123456789\"nulabcexz \\";
    for (int round = 0; round < 20000; ++round) {
        std::string text = real[rng() % real.size()];
        const int edits = 1 + static_cast<int>(rng() % 6);
        // An edit may erase the last character, and the modulo below needs a size above zero.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = rng() % text.size();
            switch (rng() % 3) {
                case 0: text[at] = alphabet[rng() % alphabet.size()]; break;
                case 1: text.erase(at, 1 + rng() % 4); break;
                default: text.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
            }
        }
        const std::vector<std::string> f = split_message(text);
        if (f.size() > 1 && (f[1] == "check1" || f[1] == "check2")) {
            if (const auto h = read_handshake(f, kCards)) {
                EXPECT_TRUE(h->side == 0 || h->side == 1);
                EXPECT_TRUE(h->seed >= 0 && h->seed <= 9999);
                EXPECT_EQ(h->deck.size(), kCards);
            }
            continue;
        }
        // Fields 2 and 3 are read next. The marigan message has three fields and stops here unless
        // a mutation adds one.
        if (f.size() < 4) continue;
        const std::optional<Value> tail = read_tail(f[2]);
        if (!tail) continue;
        long long n = 0;
        try {
            // Throws on text without a leading number and on overflow. Such a round has no length
            // to merge with and is skipped.
            n = std::stoll(f[3]);
        } catch (...) {
            continue;
        }
        Value own = log_of(static_cast<int>(rng() % 8));
        // The whole own log counts as executed, so a merge may add entries but not change or
        // remove one.
        const std::size_t executed = own.size();
        const Value before = own;
        merge_tail(own, executed, *tail, n);
        // An assertion rather than an expectation: a shortened log would make the loop below read
        // past its end.
        ASSERT_GE(own.size(), executed);
        for (std::size_t i = 0; i < executed; ++i) ASSERT_EQ(own[i], before[i]) << text;
    }
}

}  // namespace
}  // namespace kolvex::network
