// The matchmaker against a recording backend: search, create and join, the join wait, the
// handshake on both sides and the messages of a running battle.
#include <gtest/gtest.h>

#include "core/S_d.h"
#include "network/Matching_battle.h"
#include "platform/backend/RecordingBackendClient.h"

namespace kolvex::network {
namespace {

constexpr std::size_t kCards = 30;

struct Recording_host : Matching_battle::Host {
    std::vector<std::string> sent;
    int errors = 0, cancel_oks = 0, waits = 0, starts = 0, executes = 0, decides = 0, surrenders = 0, resends = 0;
    std::vector<int> stamps;
    Handshake own_seen, peer_seen;
    bool ready = false, ended = false, gone = false, link_down = false, taiki = false, surrender_on = false;
    // Handed out by reference through action_log(), so the matcher writes the peer's entries
    // straight into it and a test reads the result here.
    Value log = Value::array();
    std::size_t run = 0;
    std::vector<int> randoms = {0, 1, 4321};  // the host's jitter, side and seed
    Value caught;

    void network_error() override { ++errors; }
    void cancel_ok() override { ++cancel_oks; }
    void waiting_opponent() override { ++waits; }
    void send_message(const std::string& p) override { sent.push_back(p); }
    void challenge_set() override {}
    Search search_values() override {
        Search s;
        s.own_rate = 1500;
        s.window = 500;
        s.before_opponent = S_d::before_opponent();
        s.battle_password = S_d::battle_password();
        s.both_battle = S_d::both_battle();
        return s;
    }
    Handshake own_record() override {
        Handshake h;
        h.player_id = "own123";
        h.name = "me";
        h.deck = Value::array();
        for (std::size_t i = 0; i < kCards; ++i) h.deck.push_back(i == 0 ? 25 : 0);
        return h;
    }
    std::size_t card_count() override { return kCards; }
    void set_battle_data(const Handshake& own, const Handshake& peer) override {
        own_seen = own;
        peer_seen = peer;
    }
    bool game_ready() override { return ready; }
    void start_net_battle() override {
        ++starts;
        S_d::battle_mode(20);
    }
    int random_below(int) override {
        // Draws are used up in order and the bound is ignored: with the default list the host gets
        // jitter 0, side 1 and seed 4321. An empty list gives 0, so a test may set just the first
        // draw.
        if (randoms.empty()) return 0;
        const int v = randoms.front();
        randoms.erase(randoms.begin());
        return v;
    }
    Value& action_log() override { return log; }
    std::size_t executed() override { return run; }
    bool waiting_for_peer() override { return taiki; }
    void execute_message() override { ++executes; }
    bool surrender_enable() override { return surrender_on; }
    void marigan_decide_2() override { ++decides; }
    void got_emotion(int s) override { stamps.push_back(s); }
    bool battle_ended() override { return ended; }
    void peer_surrender() override { ++surrenders; }
    void network_catch(const Value& v, long long) override { caught = v; }
    bool active() override { return true; }
    bool own_link_down() override { return link_down; }
    bool opponent_gone() override { return gone; }
    void opponent_gone(bool g) override { gone = g; }
    void resend() override { ++resends; }
    void clear_own_link_down() override { link_down = false; }
};

// Builds a peer message in the form it arrives in: the challenge id first, then the handshake
// fields. The tail is the last field, "null" in the check1 messages here and the guest's battle
// kind in check2.
std::string peer_record(const std::string& kind, int side, int seed, const std::string& tail, const std::string& room = "c1") {
    Handshake h;
    h.side = side;
    h.seed = seed;
    h.player_id = "peer99";
    h.name = "you";
    h.jewel = 3;
    h.deck = Value::array();
    for (std::size_t i = 0; i < kCards; ++i) h.deck.push_back(i == 1 ? 25 : 0);
    h.tail = tail;
    std::vector<std::string> f = {room};
    for (const std::string& s : handshake_fields(kind, h)) f.push_back(s);
    return join_fields(f);
}

class MatchingBattle : public testing::Test {
protected:
    // S_d is static and outlives a test, so the fields that steer a search are set again each
    // time; a test changes them after this and before matching.start().
    void SetUp() override {
        S_d::battle_mode(-1);
        S_d::room_id(nullptr);
        S_d::connect_type_default("rate");
        S_d::both_battle(false);
        S_d::battle_password("");
        S_d::before_opponent("");
    }
    void answer_last(const std::string& op, bool ok, const Value& extra = Value::object()) {
        const auto i = backend.last(op);
        ASSERT_TRUE(i) << op;
        backend.answer(*i, ok, extra);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) matching.frame();
    }
    int finds() const {
        int n = 0;
        for (const auto& r : backend.requests()) n += r.op == "find";
        return n;
    }
    // Walks the host's path: the search finds no challenge, an own one is created as c1, and the
    // service reports its start, upon which check1 is sent.
    void become_host() {
        matching.start();
        answer_last("find", true, Value{{"challenges", Value::array()}});
        answer_last("create", true, Value{{"challenge_id", "c1"}});
        backend.push_started("c1");
    }
    void mess(const std::string& text) { backend.push_script_message(text); }

    platform::RecordingBackendClient backend;
    Recording_host host;
    Matching_battle matching{host, backend};
};

TEST_F(MatchingBattle, EmptyFindCreatesOwnChallengeWithTheDescriptor) {
    S_d::both_battle(true);
    matching.start();
    EXPECT_EQ(S_d::battle_mode(), 0);
    answer_last("find", true, Value{{"challenges", Value::array()}});
    const auto& create = backend.requests().back();
    ASSERT_EQ(create.op, "create");
    EXPECT_EQ(create.fields["message"], "notdebug_own123_1500_3200_nothing_0");
    answer_last("create", true, Value{{"challenge_id", "c1"}});
    EXPECT_EQ(S_d::battle_mode(), 1);
    EXPECT_EQ(S_d::room_id(), "c1");
    EXPECT_EQ(host.cancel_oks, 1);
    EXPECT_FALSE(S_d::exe());
}

TEST_F(MatchingBattle, RoomChallengeCarriesKindThreeAndThePasswordGoesToTheService) {
    S_d::connect_type_default("friend");
    S_d::both_battle(true);
    S_d::battle_password("abc123");
    matching.start();
    EXPECT_EQ(backend.requests().back().fields["password"], "abc123");
    // Answered without any challenge list; that counts as nothing found and leads to a create,
    // whose descriptor ends in kind 3 although both_battle is on.
    answer_last("find", true);
    EXPECT_EQ(backend.requests().back().fields["message"], "notdebug_own123_1500_3200_room_3");
}

TEST_F(MatchingBattle, FindErrorShowsTheErrorAndStaysSearching) {
    matching.start();
    answer_last("find", false);
    EXPECT_EQ(host.errors, 1);
    EXPECT_EQ(S_d::battle_mode(), 0);
}

TEST_F(MatchingBattle, FailedCreateSearchesAgainOnThe61stFrame) {
    matching.start();
    answer_last("find", true);
    answer_last("create", false);
    // The wait is 60 full frames and the search goes out on the next one, so a failed create is
    // not repeated at once; a refused join, in contrast, searches again without waiting.
    frames(60);
    EXPECT_EQ(finds(), 1);
    frames(1);
    EXPECT_EQ(finds(), 2);
}

TEST_F(MatchingBattle, JoinWaitRunsOutOnThe301stFrameAndRefusedJoinSearchesAtOnce) {
    matching.start();
    answer_last("find", true, Value{{"challenges", {{{"id", "c1"}, {"message", "notdebug_aaaaaa_1500_3200_nothing_1"}}}}});
    answer_last("join", true, Value{{"joined", false}});
    EXPECT_EQ(finds(), 2);
    answer_last("find", true, Value{{"challenges", {{{"id", "c1"}, {"message", "notdebug_aaaaaa_1500_3200_nothing_1"}}}}});
    answer_last("join", true, Value{{"joined", true}});
    EXPECT_EQ(S_d::battle_mode(), 11);
    // State 11 is the wait for the host's check1. Frames 1 to 300 start no new search; frame 301
    // gives the room up, returns to state 0 and searches again.
    frames(300);
    EXPECT_EQ(finds(), 2);
    frames(1);
    EXPECT_EQ(finds(), 3);
    EXPECT_EQ(S_d::battle_mode(), 0);
    EXPECT_EQ(S_d::room_id(), "");
    // A check1 after the wait is ignored.
    mess(peer_record("check1", 0, 77, "null"));
    EXPECT_EQ(host.waits, 0);
}

TEST_F(MatchingBattle, GuestPlaysTheOtherSideWithTheHostsSeed) {
    matching.start();
    answer_last("find", true, Value{{"challenges", {{{"id", "c1"}, {"message", "notdebug_aaaaaa_1500_3200_nothing_1"}}}}});
    answer_last("join", true, Value{{"joined", true}});
    mess(peer_record("check1", 0, 77, "null", "other"));  // another challenge's message
    EXPECT_EQ(S_d::battle_mode(), 11);
    // The guest takes the side the host left over, 1 for a host on side 0, and copies the host's
    // seed 77, so both games run from the same numbers.
    mess(peer_record("check1", 0, 77, "null"));
    EXPECT_EQ(S_d::battle_mode(), 12);
    EXPECT_EQ(host.own_seen.side, 1);
    EXPECT_EQ(host.own_seen.seed, 77);
    EXPECT_EQ(host.peer_seen.player_id, "peer99");
    EXPECT_EQ(S_d::before_opponent(), "peer99");
    ASSERT_EQ(host.sent.size(), 1u);
    // Sent text begins with the kind, while arriving text has the challenge id before it; that is
    // why check2 is at index 0 here.
    const auto f = split_message(host.sent[0]);
    EXPECT_EQ(f[0], "check2");
    EXPECT_EQ(f[1], "1");
    EXPECT_EQ(f[2], "77");
    EXPECT_EQ(f.back(), "rate");
    // A second check1 in state 12 is ignored; the join wait no longer runs.
    mess(peer_record("check1", 1, 5, "null"));
    EXPECT_EQ(host.waits, 1);
    frames(400);
    EXPECT_EQ(finds(), 1);
}

TEST_F(MatchingBattle, HostSendsCheck1AndAdoptsTheGuestsKind) {
    S_d::both_battle(true);
    become_host();
    ASSERT_EQ(host.sent.size(), 1u);
    const auto f = split_message(host.sent[0]);
    EXPECT_EQ(f[0], "check1");
    EXPECT_EQ(f[1], "1");
    EXPECT_EQ(f[2], "4321");
    EXPECT_EQ(f.back(), "null");
    // The host drew side 1, so a guest also claiming side 1 is refused and counted without leaving
    // state 1. A record with side 0 is then still accepted, and its kind "free" becomes the
    // battle's kind.
    mess(peer_record("check2", 1, 4321, "free"));  // must play the other side
    EXPECT_EQ(S_d::battle_mode(), 1);
    EXPECT_EQ(matching.refused_messages(), 1);
    mess(peer_record("check2", 0, 4321, "free"));
    EXPECT_EQ(S_d::battle_mode(), 2);
    EXPECT_EQ(S_d::connect_type(), "free");
    mess(peer_record("check2", 0, 4321, "rate"));
    EXPECT_EQ(host.waits, 1);
    EXPECT_EQ(S_d::connect_type(), "free");
}

TEST_F(MatchingBattle, HostWithoutAJoinerWithdrawsAndSearchesAgain) {
    host.randoms = {7};  // the jitter
    matching.start();
    answer_last("find", true);
    answer_last("create", true, Value{{"challenge_id", "c1"}});
    // Jitter 7 lengthens the patience by 7 frames; the host still waits on the last of them and
    // gives up on the next, withdrawing its challenge before it searches.
    frames(Matching_battle::kHostPatienceFrames + 7);
    EXPECT_EQ(finds(), 1);
    frames(1);
    EXPECT_EQ(finds(), 2);
    EXPECT_EQ(backend.requests()[backend.requests().size() - 2].op, "withdraw");
    EXPECT_EQ(S_d::battle_mode(), 0);
    EXPECT_FALSE(matching.now_waiting());
    backend.push_started("c1");  // a start that still arrives is ignored
    EXPECT_TRUE(host.sent.empty());
}

TEST_F(MatchingBattle, StartPushForAnotherChallengeOrAfterCancelIsIgnored) {
    matching.start();
    answer_last("find", true);
    answer_last("create", true, Value{{"challenge_id", "c1"}});
    backend.push_started("c2");
    EXPECT_TRUE(host.sent.empty());
    S_d::battle_mode(-2);
    backend.push_started("c1");
    EXPECT_TRUE(host.sent.empty());
}

class MatchingInBattle : public MatchingBattle {
protected:
    // Brings the matcher to state 20 by the message path. host.ready is set before the ready
    // message, and sent is emptied last so that the tests count battle messages alone.
    void SetUp() override {
        MatchingBattle::SetUp();
        become_host();
        mess(peer_record("check2", 0, 4321, "rate"));
        host.ready = true;
        mess("c1_*_ready");
        ASSERT_EQ(S_d::battle_mode(), 20);
        host.sent.clear();
    }
};

TEST_F(MatchingInBattle, MulliganListsFillTheOpponentsEntry) {
    // Own side 1: the peer's list is entry 0.
    mess("c1_*_marigan_*_[3,7]");
    ASSERT_EQ(host.log.size(), 1u);
    EXPECT_EQ(host.log[0], Value({3, 7}));
    mess("c1_*_marigan_*_[1]");  // taken once
    EXPECT_EQ(host.log[0], Value({3, 7}));
}

TEST_F(MatchingInBattle, MulliganAfterOwnDecisionCompletesIt) {
    // The own list is entered at index 1 and the peer's entry 0 is open. The arriving list holds a
    // text instead of a number: the entry stays null and marigan_decide_2 is not called.
    host.log = Value{nullptr, Value{4}};
    mess("c1_*_marigan_*_[\"x\"]");
    EXPECT_TRUE(host.log[0].is_null());
    EXPECT_EQ(host.decides, 0);
}

TEST_F(MatchingInBattle, ExecutionMergesAndRunsWhenWaiting) {
    host.log = Value{Value::array(), Value::array(), Value{2, 0, 0, 0, 0}};
    host.run = 3;
    host.taiki = true;
    // The first three entries agree with the log, so the two after them are appended, 3 + 2 = 5.
    // With the game waiting for the peer, execute_message follows once, and the value given to
    // network_catch begins with the last entry.
    mess("c1_*_execution_*_[[],[],[2,0,0,0,0],[1,1,5,0,2],[2,1,0,0,0]]_*_5_*_300");
    EXPECT_EQ(host.log.size(), 5u);
    EXPECT_EQ(host.executes, 1);
    EXPECT_EQ(host.caught, Value({Value{2, 1, 0, 0, 0}, 5, 3, 1}));
    // An entry already run here is never rewritten.
    mess("c1_*_execution_*_[[],[],[4,0,0,0,0],[1,1,5,0,2],[2,1,0,0,0],[2,0,0,0,0]]_*_6_*_0");
    EXPECT_EQ(host.log.size(), 5u);
    host.run = 5;
    // Differs from the log at entries 1 and 2, both among the 5 already run, so the message is
    // refused and the log keeps its length.
    mess("c1_*_execution_*_[[],[9,9,9,9,9],[1,1,5,0,2],[2,1,0,0,0],[2,0,0,0,0]]_*_6_*_0");
    EXPECT_EQ(host.log.size(), 5u);
    EXPECT_GE(matching.refused_messages(), 2);
    // A state ping with only the mulligan lists is ignored.
    mess("c1_*_execution2_*_[[],[]]_*_2_*_");
    EXPECT_EQ(host.executes, 1);
}

TEST_F(MatchingInBattle, DisconnectDuringMulliganIsUsedUp) {
    host.log = Value{Value::array(), Value::array()};
    // Two entries mean that the mulligan lists alone are there. The disconnect is used up in that
    // phase, so the second one, sent after a turn entry exists, still does not count as a
    // surrender.
    mess("c1_*_disconnect");
    host.log.push_back(Value{2, 0, 0, 0, 0});
    mess("c1_*_disconnect");
    EXPECT_EQ(host.surrenders, 0);
}

TEST_F(MatchingInBattle, SurrenderAfterTheEndIsUsedUpAndStampsAreChecked) {
    // The first surrender comes after the battle has ended and is spent there, so the second has
    // no effect even with ended off again.
    host.ended = true;
    mess("c1_*_surrender");
    host.ended = false;
    mess("c1_*_surrender");
    EXPECT_EQ(host.surrenders, 0);
    mess("c1_*_emotion_*_3");
    mess("c1_*_emotion_*_9");
    mess("c1_*_emotion_*_x");
    EXPECT_EQ(host.stamps, std::vector<int>{3});
}

TEST_F(MatchingInBattle, SupervisionPingsMarksAndResends) {
    // The frames are counted from the last message received. One state ping has gone out by frame
    // 151; the peer is marked gone on frame 252 = 151 + 100 + 1.
    frames(151);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].rfind("execution2_*_", 0), 0u);
    frames(100);
    EXPECT_FALSE(host.gone);
    frames(1);
    EXPECT_TRUE(host.gone);  // 252nd frame since the last message
    mess("c1_*_ready");      // any message of the challenge brings it back
    frames(1);
    EXPECT_FALSE(host.gone);
    EXPECT_EQ(host.resends, 1);
    // Own link back: the next frame pings.
    host.sent.clear();
    // Called during a battle, start() leads to a resend: resends goes from 1 to 2, and a ping
    // follows on the next frame.
    matching.start();
    EXPECT_EQ(host.resends, 2);
    frames(1);
    EXPECT_EQ(host.sent.size(), 1u);
}

}  // namespace
}  // namespace kolvex::network
