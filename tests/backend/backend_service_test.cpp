// The backend service, driven by scripted clients over real sockets: ordering of replies and
// pushes, what find lists, join races, room passwords, expiry, the relay's access rules, bad input
// and the disconnect notice.
#include <gtest/gtest.h>

#include <ostream>

#include <fstream>
#include <iterator>

#include "backend/script_client.h"
#include "support/backend_server.h"

namespace kolvex::test {
namespace {

using ms = std::chrono::milliseconds;

// Runs a real service and talks to it through scripted clients that exchange JSON frames over
// sockets. A test calls start first, then opens logged-in clients, and uses the static helpers to
// send one request and read its reply, or match to get a started challenge between two players.
// Replies and pushes collect in each client's frames, so tests check order by index and wait with
// wait_until. To show that something does not arrive, they idle for a while first and then look
// for an empty list.
class BackendService : public ::testing::Test {
protected:
    // Tests call this themselves, not SetUp, because the grace has to be set before the server
    // starts and differs between them. The default of 10 s is far longer than the other waits, so
    // a dropped client causes no notice by accident. A failed assertion leaves only this helper,
    // not the test that called it.
    void start(int grace_ms = 10000) {
        server_.grace_ms = grace_ms;
        ASSERT_TRUE(server_.start());
    }
    void SetUp() override {}

    // Registers and then logs in; the registration reply is ignored. Checks are EXPECT and not
    // ASSERT because a function that returns a value cannot use the fatal form.
    std::unique_ptr<Script_client> client(const std::string& user) {
        auto c = std::make_unique<Script_client>();
        EXPECT_TRUE(c->open(server_.endpoint(), server_.api_secret()));
        c->call({{"op", "register"}, {"user", user}, {"password", "secret-of-" + user}, {"display_name", "p"}});
        // The default given to value is the opposite of what is expected, so a reply without the
        // field fails the check. The tests below follow the same pattern: value("error", true)
        // where false is wanted, value("error", false) where true is wanted.
        EXPECT_EQ(c->call({{"op", "authenticate"}, {"user", user}, {"password", "secret-of-" + user}}).value("error", true),
                  false);
        return c;
    }
    // The password also picks the short code: without one the challenge is listed under "rate",
    // with one under "friend". The default expiry is 30 * 60 * 1000 = 1,800,000 ms, half an hour.
    // The result is an empty string when the reply carries no id.
    static std::string create(Script_client& c, const std::string& message, const std::string& password = "",
                              std::int64_t expiry_ms = 30 * 60 * 1000) {
        const Value r = c.call({{"op", "create"}, {"access", "PUBLIC"}, {"short_code", password.empty() ? "rate" : "friend"},
                                {"message", message}, {"password", password}, {"min_players", 2}, {"max_players", 2},
                                {"expiry_ms", expiry_ms}, {"end_ms", 120 * 60 * 1000}});
        return r.value("challenge_id", "");
    }
    // Returns the messages in the order the service lists them. A reply without a challenges array
    // gives an empty result, so a refused search looks the same as one without matches.
    static std::vector<std::string> find(Script_client& c, const std::string& code = "rate", const std::string& password = "") {
        const Value r = c.call({{"op", "find"}, {"access", "PUBLIC"}, {"short_code", code}, {"password", password}});
        std::vector<std::string> out;
        for (const auto& ch : r.value("challenges", Value::array())) out.push_back(ch.value("message", ""));
        return out;
    }
    static Value join(Script_client& c, const std::string& id, const std::string& password = "") {
        return c.call({{"op", "join"}, {"challenge_id", id}, {"password", password}});
    }
    // The text has to begin with the challenge id followed by "_*_", which is how the service
    // knows where to relay it; text without an id is refused, as the bad-frame cases show.
    static Value say(Script_client& c, const std::string& str) {
        return c.call({{"op", "log_event"}, {"key", "message_opponent"}, {"attributes", {{"str", str}}}});
    }
    static Value event(Script_client& c, const std::string& key, const Value& attributes) {
        return c.call({{"op", "log_event"}, {"key", key}, {"attributes", attributes}});
    }
    // A started challenge between a new host and a new guest.
    std::string match(std::unique_ptr<Script_client>& host, std::unique_ptr<Script_client>& guest) {
        host = client("host1");
        guest = client("guest1");
        const std::string id = create(*host, "notdebug_host1_1500_3200_nothing_1");
        EXPECT_EQ(join(*guest, id).value("joined", false), true);
        // Waits until the host has seen the start push, so that later counts of messages and
        // frames begin from a settled state.
        EXPECT_TRUE(host->wait_until([&] { return host->pushes("challenge_started") == 1; }));
        return id;
    }

    // Clients are locals of each test, so they are destroyed before the server they are connected
    // to.
    Backend_server server_;
};

TEST_F(BackendService, CreateReplyPrecedesStartPushAndJoinReplyPrecedesRelayedText) {
    start();
    auto host = client("H1");
    auto guest = client("G1");
    // Uses send, which returns the request id without waiting for the answer, so the position of
    // the reply among the host's frames can be looked up afterwards.
    const int create_id = host->send({{"op", "create"}, {"access", "PUBLIC"}, {"short_code", "rate"},
                                      {"message", "notdebug_H1_1500_3200_nothing_1"}, {"max_players", 2}});
    const std::string id = host->reply(create_id).value("challenge_id", "");
    ASSERT_FALSE(id.empty());
    // The guest joins and the host answers at once on the start push.
    const int join_id = guest->send({{"op", "join"}, {"challenge_id", id}});
    ASSERT_TRUE(host->wait_until([&] { return host->pushes("challenge_started") == 1; }));
    // The reply must not be the last frame: with the reply at index n, the start push has to sit
    // at n + 1 or later.
    EXPECT_LT(host->index_of_reply(create_id), static_cast<int>(host->frames.size()) - 1);
    say(*host, id + "_*_check1_*_0");
    ASSERT_TRUE(guest->wait_until([&] { return guest->messages().size() == 1; }));
    const int join_at = guest->index_of_reply(join_id);
    // Checked before the cast to size_t below, where a negative index would turn into a huge one.
    ASSERT_GE(join_at, 0);
    EXPECT_EQ(guest->frames[static_cast<std::size_t>(join_at)].value("joined", false), true);
    // Looks only at frames ahead of the join reply: a relayed text there would reach the guest
    // before it knew that it had joined.
    for (std::size_t i = 0; i < static_cast<std::size_t>(join_at); ++i)
        EXPECT_NE(guest->frames[i].value("push", ""), "script_message");
    for (const auto& f : host->frames) {
        if (f.value("push", "") == "challenge_started") { EXPECT_EQ(f.value("challenge_id", ""), id); }
    }
}

TEST_F(BackendService, RelayForwardsUnchangedInOrderToTheOtherParticipantOnly) {
    start();
    std::unique_ptr<Script_client> host, guest;
    const std::string id = match(host, guest);
    auto outsider = client("X1");
    // Frames from the login and the join are already stored, so the 50 replies are counted from
    // this mark.
    const std::size_t before = guest->frames.size();
    // The text itself contains the separator, brackets and commas, and is compared whole below, so
    // any splitting or rewriting on the way would show.
    for (int i = 0; i < 50; ++i) guest->send({{"op", "log_event"}, {"key", "message_opponent"},
                                              {"attributes", {{"str", id + "_*_execution_*_[[2,1,0,0,0]]_*_" + std::to_string(i)}}}});
    // The guest's loop must run for its frames to leave; each gets a reply.
    ASSERT_TRUE(guest->wait_until([&] { return guest->frames.size() == before + 50; }));
    ASSERT_TRUE(host->wait_until([&] { return host->messages().size() == 50; }));
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(host->messages()[static_cast<std::size_t>(i)], id + "_*_execution_*_[[2,1,0,0,0]]_*_" + std::to_string(i));
    EXPECT_TRUE(guest->messages().empty()) << "a sender never hears itself";
    // An outsider can neither send into the challenge nor read it.
    EXPECT_EQ(say(*outsider, id + "_*_surrender").value("error", false), true);
    // Gives a wrongly relayed message time to arrive; checking for an empty list at once would
    // prove nothing.
    outsider->idle(ms(100));
    EXPECT_TRUE(outsider->messages().empty());
    EXPECT_EQ(host->messages().size(), 50u);
}

// Four challenges are made and two must stay hidden: "taken" is full once B1 joins it, and
// "other-code" has a password and so lies under "friend". That leaves "first" from A1 and "second"
// from B1. C1 sees both, while A1 and B1 each see only the other's.
TEST_F(BackendService, FindListsOnlyOpenChallengesOfOthersInCreationOrder) {
    start();
    auto a = client("A1");
    auto b = client("B1");
    auto c = client("C1");
    create(*a, "first");
    create(*b, "second");
    const std::string taken = create(*a, "taken");
    create(*a, "other-code", "pw1234");
    ASSERT_EQ(join(*b, taken).value("joined", false), true);
    EXPECT_EQ(find(*c), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(find(*a), (std::vector<std::string>{"second"})) << "never the caller's own";
    EXPECT_EQ(find(*b), (std::vector<std::string>{"first"}));
}

TEST_F(BackendService, TwoJoinersOneWins) {
    start();
    auto host = client("H2");
    auto g1 = client("G2");
    auto g2 = client("G3");
    const std::string id = create(*host, "room");
    // Both requests are sent before either reply is read, so the two joins compete for the one
    // free place.
    const int r1 = g1->send({{"op", "join"}, {"challenge_id", id}});
    const int r2 = g2->send({{"op", "join"}, {"challenge_id", id}});
    const bool j1 = g1->reply(r1).value("joined", false);
    const bool j2 = g2->reply(r2).value("joined", false);
    EXPECT_NE(j1, j2) << "exactly one joiner gets the second place";
    EXPECT_EQ(host->wait_until([&] { return host->pushes("challenge_started") == 1; }), true);
    // The wait above ends at the first start push; this pause lets a second one arrive if the
    // losing join had caused it.
    host->idle(ms(100));
    EXPECT_EQ(host->pushes("challenge_started"), 1);
    EXPECT_EQ(join(*host, id).value("joined", true), false) << "the creator cannot take its own second place";
}

// The message text contains the password too, so the database check covers the stored message as
// well as the password field. A search without the password or with a wrong one gives an empty
// list, and joining with either is refused even when the id is known.
TEST_F(BackendService, RoomPasswordIsCheckedAtJoinAndNeverPublishedOrStored) {
    start();
    auto host = client("H3");
    auto guest = client("G4");
    const std::string id = create(*host, "notdebug_H3_1500_3200_qz81xy_3", "qz81xy");
    EXPECT_TRUE(find(*guest, "friend").empty()) << "a room is not listed without its password";
    EXPECT_TRUE(find(*guest, "friend", "wrong1").empty());
    EXPECT_EQ(find(*guest, "friend", "qz81xy"), (std::vector<std::string>{"notdebug_H3_1500_3200_qz81xy_3"}));
    EXPECT_EQ(join(*guest, id, "wrong1").value("joined", true), false);
    EXPECT_EQ(join(*guest, id).value("joined", true), false);
    EXPECT_EQ(join(*guest, id, "qz81xy").value("joined", false), true);
    // The service is stopped first so that the files are read after its last write.
    server_.stop();
    // The second file is the write-ahead log, where recent writes can sit before they reach the
    // main database. If it does not exist the stream reads as empty and the check passes.
    for (const char* suffix : {"", "-wal"}) {
        std::ifstream in(server_.database().string() + suffix, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find("qz81xy"), std::string::npos) << "room password in the database" << suffix;
        EXPECT_EQ(bytes.find("secret-of-H3"), std::string::npos) << "device secret in the database" << suffix;
    }
}

// The kill comes straight after the last reply, so whatever was acknowledged has to be on disk by
// then. The started match and the open challenge are both tested after the restart.
TEST_F(BackendService, AcknowledgedWritesSurviveAKill) {
    start();
    std::unique_ptr<Script_client> host, guest;
    const std::string started = match(host, guest);
    const std::string open = create(*host, "still open");
    server_.kill();
    ASSERT_TRUE(server_.restart());
    // The old connections ended with the service, so new clients are opened. The first two log in
    // without registering, which works only if their accounts were kept.
    Script_client h2, g2, other;
    for (auto* c : {&h2, &g2, &other}) ASSERT_TRUE(c->open(server_.endpoint(), server_.api_secret()));
    for (auto [c, user] : {std::pair{&h2, "host1"}, std::pair{&g2, "guest1"}})
        ASSERT_EQ(c->call({{"op", "authenticate"}, {"user", user}, {"password", std::string("secret-of-") + user}})
                      .value("error", true),
                  false);
    other.call({{"op", "register"}, {"user", "Y1"}, {"password", "secret-of-Y1"}, {"display_name", "p"}});
    other.call({{"op", "authenticate"}, {"user", "Y1"}, {"password", "secret-of-Y1"}});
    // Only the open challenge is listed; the match that had started must not come back as
    // joinable.
    EXPECT_EQ(find(other), (std::vector<std::string>{"still open"}));
    EXPECT_EQ(say(g2, started + "_*_execution_*_after").value("error", true), false) << "the started room relays again";
    EXPECT_TRUE(h2.wait_until([&] { return h2.messages().size() == 1; }));
}

TEST_F(BackendService, OpenChallengeLapsesAtItsExpiry) {
    start();
    auto host = client("H4");
    auto guest = client("G5");
    // The expiry is 300 ms, so the first search has to run within that time, and the 500 ms pause
    // after it goes safely past. The join below shows that a lapsed challenge is closed to players
    // who still know its id, not just hidden.
    const std::string id = create(*host, "short-lived", "", 300);
    EXPECT_EQ(find(*guest).size(), 1u);
    guest->idle(ms(500));
    EXPECT_TRUE(find(*guest).empty());
    EXPECT_EQ(join(*guest, id).value("joined", true), false);
}

TEST_F(BackendService, WithdrawIsTheOwnersOnly) {
    start();
    auto host = client("H5");
    auto other = client("G6");
    const std::string id = create(*host, "mine");
    EXPECT_EQ(other->call({{"op", "withdraw"}, {"challenge_id", id}}).value("error", false), true);
    // Still listed, so the refused withdrawal had no effect.
    EXPECT_EQ(find(*other).size(), 1u);
    EXPECT_EQ(host->call({{"op", "withdraw"}, {"challenge_id", id}}).value("error", true), false);
    EXPECT_TRUE(find(*other).empty());
}

TEST_F(BackendService, AccountsNeedTheirOwnSecret) {
    start();
    Script_client c;
    ASSERT_TRUE(c.open(server_.endpoint(), server_.api_secret()));
    const Value reg = {{"op", "register"}, {"user", "ABC123"}, {"password", "device-secret-1"}, {"display_name", "p"}};
    EXPECT_EQ(c.call(reg).value("error", true), false);
    EXPECT_EQ(c.call(reg).value("error", false), true) << "a second registration of the name is refused";
    EXPECT_EQ(c.call({{"op", "authenticate"}, {"user", "ABC123"}, {"password", "device-secret-2"}}).value("error", false), true);
    EXPECT_EQ(c.call({{"op", "authenticate"}, {"user", "NOBODY"}, {"password", "device-secret-1"}}).value("error", false), true);
    // Comes last to show that the refused second registration did not replace the secret and that
    // the failed logins did not block the account.
    EXPECT_EQ(c.call({{"op", "authenticate"}, {"user", "ABC123"}, {"password", "device-secret-1"}}).value("error", true), false);
}

TEST_F(BackendService, WrongApiKeyOrSecretIsRefusedAtTheUpgrade) {
    start();
    Script_client wrong_secret, wrong_key;
    EXPECT_FALSE(wrong_secret.open(server_.endpoint(), "not-the-secret"));
    std::string endpoint = server_.endpoint();
    // The endpoint ends with the key, so changing its last character gives a wrong one. Choosing
    // 'y' when it is already 'x' makes sure the character really changes.
    endpoint.back() = endpoint.back() == 'x' ? 'y' : 'x';
    EXPECT_FALSE(wrong_key.open(endpoint, server_.api_secret()));
}

// Bad frames: each gets an error reply (or closes the socket) and the service stays up.
struct Bad_frame {
    const char* name;
    // Two markers are filled in by the test: "$ID" becomes the id of the running match, and a
    // frame that is exactly "$BIG" becomes an oversized one.
    const char* frame;        // sent as it stands once the sender is logged in and in a challenge
    // True when the service drops the connection instead of sending an error reply.
    bool closes;
};
// Must stay in the namespace of Bad_frame for GoogleTest to find it.
void PrintTo(const Bad_frame& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the existing fixture through WithParamInterface, because BackendService
// derives from the plain Test class. The suite has its own name, so the tests of the base fixture
// are not repeated for each frame.
class BackendBadInput : public BackendService, public ::testing::WithParamInterface<Bad_frame> {};

TEST_P(BackendBadInput, IsRefusedAndTheServiceStaysUp) {
    start();
    std::unique_ptr<Script_client> host, guest;
    const std::string id = match(host, guest);
    // The sender is logged in but takes no part in the match, so frames that name the match's id
    // are attempts on someone else's challenge.
    auto outsider = client("Z9");
    std::string frame = GetParam().frame;
    for (auto at = frame.find("$ID"); at != std::string::npos; at = frame.find("$ID")) frame.replace(at, 3, id);
    // 200 * 1024 = 204,800 bytes, enough to go over the service's frame limit.
    if (frame == "$BIG") frame = std::string(200 * 1024, 'x');
    const std::size_t before = outsider->frames.size();
    outsider->send_raw(frame);
    if (GetParam().closes) {
        EXPECT_TRUE(outsider->wait_until([&] { return outsider->closed(); }));
    } else {
        // Waits for a frame beyond those from the login, so that back() below is the answer to the
        // bad frame and not an older reply.
        ASSERT_TRUE(outsider->wait_until([&] { return outsider->frames.size() > before; }));
        EXPECT_EQ(outsider->frames.back().value("error", false), true);
        EXPECT_FALSE(outsider->closed());
    }
    host->idle(ms(50));
    EXPECT_TRUE(host->messages().empty()) << "nothing reached the challenge";
    // A normal message between the two players shows that the bad frame harmed neither the service
    // nor their match.
    EXPECT_EQ(say(*guest, id + "_*_ready").value("error", true), false) << "the service still relays";
    EXPECT_TRUE(host->wait_until([&] { return host->messages().size() == 1; }));
}

// The frames run from text that is not JSON, through unknown names and requests on a foreign
// challenge, to valid JSON with fields of the wrong type. Only the oversized one closes the
// socket. Each name becomes part of a test name, so it must be unique and free of spaces and
// dashes.
INSTANTIATE_TEST_SUITE_P(
    Frames, BackendBadInput,
    ::testing::Values(
        Bad_frame{"not_json", "{not json", false}, Bad_frame{"not_an_object", "[1,2,3]", false},
        Bad_frame{"unknown_request", R"({"id":1,"op":"drop_tables"})", false},
        Bad_frame{"unknown_event", R"({"id":1,"op":"log_event","key":"grant_gold","attributes":{}})", false},
        Bad_frame{"message_into_foreign_challenge",
                  R"({"id":1,"op":"log_event","key":"message_opponent","attributes":{"str":"$ID_*_surrender"}})", false},
        Bad_frame{"message_without_challenge",
                  R"({"id":1,"op":"log_event","key":"message_opponent","attributes":{"str":"surrender"}})", false},
        Bad_frame{"watch_foreign_challenge",
                  R"({"id":1,"op":"log_event","key":"challenge_set","attributes":{"challenge_id":"$ID","player_id":"Z9"}})", false},
        Bad_frame{"win_foreign_challenge",
                  R"({"id":1,"op":"log_event","key":"challenge_win","attributes":{"challenge_id":"$ID"}})", false},
        Bad_frame{"withdraw_foreign_challenge", R"({"id":1,"op":"withdraw","challenge_id":"$ID"})", false},
        Bad_frame{"delete_foreign_challenge",
                  R"({"id":1,"op":"log_event","key":"challenge_delete","attributes":{"challenge_id":"$ID"}})", false},
        Bad_frame{"join_started_challenge", R"({"id":1,"op":"join","challenge_id":"$ID"})", false},
        Bad_frame{"wrong_types", R"({"id":1,"op":"create","access":7,"short_code":[],"message":{}})", false},
        Bad_frame{"oversized_frame", "$BIG", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The API secret is enough to open the socket, but requests on challenges also need a login on
// that connection.
TEST_F(BackendService, RequestsBeforeAuthenticationAreRefused) {
    start();
    Script_client c;
    ASSERT_TRUE(c.open(server_.endpoint(), server_.api_secret()));
    EXPECT_EQ(c.call({{"op", "find"}, {"access", "PUBLIC"}, {"short_code", "rate"}}).value("reason", ""), "not_authenticated");
}

// Deleting with an empty or null id is answered without an error and leaves the running match
// alone. Winning does not stop the relay, but deleting with the real id does: the same message
// that was accepted after the win is refused after the delete.
TEST_F(BackendService, EmptyChallengeDeleteIsIgnoredAndDeleteEndsTheRelay) {
    start();
    std::unique_ptr<Script_client> host, guest;
    const std::string id = match(host, guest);
    EXPECT_EQ(event(*host, "challenge_delete", {{"challenge_id", ""}}).value("error", true), false);
    EXPECT_EQ(event(*host, "challenge_delete", {{"challenge_id", nullptr}}).value("error", true), false);
    EXPECT_EQ(event(*host, "challenge_win", {{"challenge_id", id}}).value("error", true), false);
    EXPECT_EQ(say(*guest, id + "_*_execution2").value("error", true), false) << "a finished challenge still relays";
    EXPECT_EQ(event(*host, "challenge_delete", {{"challenge_id", id}}).value("error", true), false);
    EXPECT_EQ(say(*guest, id + "_*_execution2").value("error", false), true);
}

TEST_F(BackendService, DisconnectNoticeWithoutGraceComesAtOnce) {
    start(0);
    std::unique_ptr<Script_client> host, guest;
    const std::string id = match(host, guest);
    // Sending challenge_set signs the host up for the notice; the next test shows that nothing
    // comes without it.
    EXPECT_EQ(event(*host, "challenge_set", {{"challenge_id", id}, {"player_id", "host1"}}).value("error", true), false);
    guest->close();
    ASSERT_TRUE(host->wait_until([&] { return host->messages().size() == 1; }));
    EXPECT_EQ(host->messages()[0], id + "_*_disconnect");
}

TEST_F(BackendService, OnlyAParticipantThatRegisteredHearsOfTheOthersDrop) {
    start(0);
    std::unique_ptr<Script_client> host, guest;
    match(host, guest);
    // The grace is 0 here, so a notice would be sent at once and the 200 ms pause is long enough
    // to catch it.
    host->close();  // the guest never sent challenge_set
    guest->idle(ms(200));
    EXPECT_TRUE(guest->messages().empty());
}

TEST_F(BackendService, NoDisconnectNoticeAfterTheChallengeIsWon) {
    start(0);
    std::unique_ptr<Script_client> host, guest;
    const std::string id = match(host, guest);
    event(*host, "challenge_set", {{"challenge_id", id}, {"player_id", "host1"}});
    // The guest reports the win and then leaves. The host had signed up for the notice, so its
    // silence comes from the finished challenge and not from a missing challenge_set.
    event(*guest, "challenge_win", {{"challenge_id", id}});
    guest->close();
    host->idle(ms(200));
    EXPECT_TRUE(host->messages().empty());
}

// With a grace of 300 ms, the look after 100 ms must find nothing, and the wait that follows
// covers the remaining 200 ms or so. The lower bound matters as much as the notice itself.
TEST_F(BackendService, DisconnectNoticeWaitsForTheGrace) {
    start(300);
    std::unique_ptr<Script_client> host, guest;
    const std::string id = match(host, guest);
    event(*host, "challenge_set", {{"challenge_id", id}, {"player_id", "host1"}});
    guest->close();
    host->idle(ms(100));
    EXPECT_TRUE(host->messages().empty()) << "still inside the grace";
    ASSERT_TRUE(host->wait_until([&] { return host->messages().size() == 1; }));
    EXPECT_EQ(host->messages()[0], id + "_*_disconnect");
}

// The guest drops, the host sends two texts in the gap, and the guest logs in on a new socket
// within the 800 ms grace. The texts must have been held for the account, not lost with the old
// connection, and arrive in the order sent.
TEST_F(BackendService, ReconnectInsideTheGraceCancelsTheNoticeAndReceivesTheHeldPushes) {
    start(800);
    std::unique_ptr<Script_client> host, guest;
    const std::string id = match(host, guest);
    event(*host, "challenge_set", {{"challenge_id", id}, {"player_id", "host1"}});
    event(*guest, "challenge_set", {{"challenge_id", id}, {"player_id", "guest1"}});
    guest->close();
    say(*host, id + "_*_execution_*_a");
    say(*host, id + "_*_execution_*_b");
    Script_client back;
    ASSERT_TRUE(back.open(server_.endpoint(), server_.api_secret()));
    // It is the login that ties the new connection to the account; opening the socket alone does
    // not say who has returned.
    ASSERT_EQ(back.call({{"op", "authenticate"}, {"user", "guest1"}, {"password", "secret-of-guest1"}}).value("error", true), false);
    ASSERT_TRUE(back.wait_until([&] { return back.messages().size() == 2; }));
    EXPECT_EQ(back.messages(), (std::vector<std::string>{id + "_*_execution_*_a", id + "_*_execution_*_b"}));
    // 1,200 ms is longer than the 800 ms grace, so a notice that was still pending from the drop
    // would have arrived by the end of the pause.
    host->idle(ms(1200));
    EXPECT_TRUE(host->messages().empty()) << "no notice after a reconnect inside the grace";
    // The returned guest sends without joining again, which shows that its place in the challenge
    // outlived the old connection.
    say(back, id + "_*_ready");
    EXPECT_TRUE(host->wait_until([&] { return host->messages().size() == 1; }));
}

}  // namespace
}  // namespace kolvex::test
