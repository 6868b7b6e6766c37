/*
 * Tests the services that S_d offers to the rest of the game: fields kept per thread, server
 * replies, rating changes, dates, compact list texts, the trace and the events sent to the
 * backend. A reply comes in as UrlVariables, and network_data turns one of its variables into a
 * list of row objects with typed values, while string_to_array reads a single list text. Fields of
 * S_d outlive a test on the main thread, so tests that set the room, the mode, the store or the
 * client put them back. Bad input is expected to give an empty list, a zero or a dropped event,
 * often with a log line that LogCapture picks up.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <thread>

#include "core/G_d.h"
#include "core/S_d.h"
#include "platform/backend/RecordingBackendClient.h"
#include "platform/http/UrlVariables.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "core/Save_record.h"
#include "utls/Sfmt.h"

namespace {

using kolvex::S_d;
using kolvex::Value;
using kolvex::platform::LogCapture;
using kolvex::platform::LogLevel;
using kolvex::platform::UrlVariables;

// ---- shared state ----

TEST(SharedState, DefaultsAndThreadLocality) {
    // These differ from the defaults and are set before the thread starts, so a field shared
    // between threads would show there.
    S_d::battle_mode(20);
    S_d::room_id("R1");
    S_d::exe(true);
    std::thread other([] {
        // Another thread is another device: it starts from the defaults.
        EXPECT_EQ(S_d::battle_mode(), -2);
        EXPECT_TRUE(S_d::room_id().is_null());
        EXPECT_FALSE(S_d::exe());
        EXPECT_EQ(S_d::save_place(), "0");
        EXPECT_EQ(S_d::device(), "iphone");
        EXPECT_DOUBLE_EQ(S_d::match_ver(), 3.2);
        EXPECT_EQ(S_d::random_str().size(), 50u);
        EXPECT_EQ(S_d::random_str().find_first_of("0IO"), std::string::npos);
        EXPECT_TRUE(S_d::skip_frame());
        EXPECT_TRUE(S_d::ai());
        EXPECT_TRUE(S_d::marigan());
        EXPECT_EQ(S_d::connect_type(), "rate");
        EXPECT_EQ(S_d::battling_battle_mode(), "online");
        EXPECT_TRUE(S_d::loading_short_cut());
        EXPECT_FALSE(S_d::random());
        // Tables read before the parse are empty lists, not errors.
        EXPECT_TRUE(S_d::card_data().is_array());
        EXPECT_TRUE(S_d::card_data().empty());
        EXPECT_TRUE(S_d::yougosyu_data().empty());
    });
    other.join();
    EXPECT_EQ(S_d::battle_mode(), 20);
    S_d::battle_mode(-2);
    S_d::room_id(nullptr);
    S_d::exe(false);
}

TEST(SharedState, PriceTiers) {
    EXPECT_EQ(S_d::card_price()[2], 200);
    EXPECT_EQ(S_d::card_apple()[2], 10);
    EXPECT_EQ(S_d::card_price(), (std::array<int, 4>{30, 100, 200, 6000}));
}

TEST(SharedState, StoresByNameAreTheFields) {
    LogCapture log;
    // Null alone does not tell a store that is not created yet from a name that does not exist;
    // the warning does.
    EXPECT_EQ(kolvex::G_d::store("asset_manager_2"), nullptr);  // not created yet
    EXPECT_EQ(kolvex::G_d::store("asset_manager_9"), nullptr);
    EXPECT_TRUE(log.contains("no asset store is named \"asset_manager_9\"", LogLevel::warning));
}

// ---- network_data ----

TEST(NetworkData, ConvertsRowValues) {
    UrlVariables reply;
    // Every cell but the null arrives as text, and its content decides the type it gets. A caller
    // must therefore expect the text "0" beside real numbers in the same column.
    reply.set("player", R"([{"id":"12","rate":"0","deck":"[1,2]","ban":"true","name":"abc","card":null,)"
                        R"("hex":"0x10","real":"-2.5","blank":"","f":"false"}])");
    const Value rows = S_d::network_data(reply, "player");
    ASSERT_EQ(rows.size(), 1u);
    const Value& r = rows[0];
    EXPECT_EQ(r["id"], 12);
    EXPECT_TRUE(r["id"].is_number());
    EXPECT_EQ(r["rate"], "0");  // 0 stays a text
    EXPECT_EQ(r["deck"], Value::array({1, 2}));
    EXPECT_EQ(r["ban"], true);
    EXPECT_EQ(r["f"], false);
    EXPECT_EQ(r["name"], "abc");
    EXPECT_TRUE(r["card"].is_null());
    EXPECT_EQ(r["hex"], 16);
    EXPECT_EQ(r["real"], -2.5);
    EXPECT_EQ(r["blank"], "");
}

TEST(NetworkData, BadRepliesGiveNoRows) {
    UrlVariables reply;
    // no_result is the reply for no rows, not a fault, so it logs nothing; this is checked first
    // because the later reads fill the same capture.
    reply.set("none", "no_result");
    reply.set("broken", "[{\"a\":");
    reply.set("object", "{\"a\":\"1\"}");
    reply.set("mixed", R"([{"a":"1"}, 5, {"b":"[x"}])");
    LogCapture log;
    EXPECT_TRUE(S_d::network_data(reply, "none").empty());
    EXPECT_FALSE(log.contains("network_data"));
    EXPECT_TRUE(S_d::network_data(reply, "missing").empty());
    EXPECT_TRUE(log.contains("no variable \"missing\"", LogLevel::warning));
    EXPECT_TRUE(S_d::network_data(reply, "broken").empty());
    EXPECT_TRUE(S_d::network_data(reply, "object").empty());
    const Value mixed = S_d::network_data(reply, "mixed");
    ASSERT_EQ(mixed.size(), 2u);  // the row that is not an object is dropped
    // With the 5 dropped, the third element of the reply becomes row 1, so row positions need not
    // match the reply.
    EXPECT_EQ(mixed[0]["a"], 1);
    EXPECT_EQ(mixed[1]["b"], "[x");  // a list text that does not parse stays a text
}

TEST(UrlVariablesDecode, FormEncodedReplies) {
    LogCapture log;
    const UrlVariables v = UrlVariables::decode("a=1&b=%5B%22x%22%5D&c=two+words&junk&d=&a=3\n");
    EXPECT_EQ(*v.get("a"), "3");
    EXPECT_EQ(*v.get("b"), "[\"x\"]");
    EXPECT_EQ(*v.get("c"), "two words");
    EXPECT_EQ(*v.get("d"), "");
    EXPECT_FALSE(v.has("junk"));
    EXPECT_TRUE(log.contains("not name=value", LogLevel::warning));
    EXPECT_EQ(UrlVariables::decode("").size(), 0u);
    // An escape that is not two hex digits stays as written instead of failing the whole text.
    EXPECT_EQ(*UrlVariables::decode("x=%zz%4").get("x"), "%zz%4");
    // encode writes a space as %20, while decode also takes a plus sign for one; é is escaped byte
    // by byte as UTF-8.
    EXPECT_EQ(UrlVariables::encode({{"all", "a b&c=d/é"}}), "all=a%20b%26c%3Dd%2F%C3%A9");
}

// ---- rate_calc ----

struct RateCase {
    int own, opponent;
    int win, loss;
};

class RateCalc : public ::testing::TestWithParam<RateCase> {};

TEST_P(RateCalc, Changes) {
    const auto& c = GetParam();
    EXPECT_EQ(S_d::rate_calc(c.own, c.opponent), (std::array<int, 2>{c.win, c.loss})) << c.own << " vs " << c.opponent;
}

// base(own) from the table by int((own - 1400) / 10); extra = floor(min(diff, 160) * base / 400).
INSTANTIATE_TEST_SUITE_P(
    Table, RateCalc,
    ::testing::Values(RateCase{1500, 1500, 10, -10},
                      // favourite by 100 at base 10: extra floor(100 * 10 / 400) = 2
                      RateCase{1500, 1400, 10, -(10 + 2)},
                      // underdog by 100
                      RateCase{1400 + 100, 1600, 10 + 2, -10},
                      // the difference is capped at 160: floor(160 * 10 / 400) = 4
                      RateCase{1500, 100, 10, -(10 + 4)}, RateCase{1500, 5000, 10 + 4, -10},
                      // below 1400 counts as 1400 (base 3) and gets the extra 1 on the win
                      RateCase{1000, 1400, 3 + 1, -3}, RateCase{1449, 1449, 5 + 1, -5},
                      RateCase{1450, 1450, 6, -6},
                      // above 1700 counts as 1700 (base 3), so equal ratings make it the underdog:
                      // 200 apart, capped at 160: floor(160 * 3 / 400) = 1
                      RateCase{1900, 1900, 3 + 1, -3}, RateCase{1700, 1700, 3, -3},
                      RateCase{1630, 1590, 6, -(6 + 0)}, RateCase{1590, 1750, 8 + 3, -8}));

// ---- clone ----

TEST(Clone, IsDeep) {
    Value a = Value::array({1, Value::array({2, 3}), "x", nullptr, true});
    Value b = S_d::clone(a);
    // Had the clone shared the inner list, this write would show in a as well.
    b[1][0] = 99;
    EXPECT_EQ(a[1][0], 2);
    EXPECT_EQ(b[4], true);
}

// ---- dates (local time) ----

class LocalTime : public ::testing::Test {
protected:
    // TZ belongs to the whole process, so it is set for one test and restored in TearDown. In
    // POSIX notation the sign is reversed: JST-9 is nine hours ahead of UTC.
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // A copy, since the pointer from getenv may not survive the setenv below.
        saved_ = tz ? tz : "";
        had_ = tz != nullptr;
        ::setenv("TZ", "JST-9", 1);
        ::tzset();
    }
    void TearDown() override {
        if (had_) ::setenv("TZ", saved_.c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }
    // Days since 1970-01-01 of a civil date (UTC).
    static long days(int y, int m, int d) {
        // January and February count as the end of the year before, which puts the leap day last.
        // For 2016-05-21 this gives era 5, yoe 16, doy 81 and doe 5925, so 5 * 146097 + 5925 -
        // 719468 = 16942.
        y -= m <= 2;
        const long era = (y >= 0 ? y : y - 399) / 400;
        const long yoe = y - era * 400;
        const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + doe - 719468;
    }
    std::string saved_;
    bool had_ = false;
};

TEST_F(LocalTime, DayNumbers) {
    // Local midnight in UTC+9 is 15:00 of the day before: floor((days * 86400 - 9 * 3600) / 86400).
    const double expected = static_cast<double>(days(2016, 5, 21) - 1);
    EXPECT_EQ(S_d::time_make("2016-05-21"), expected);
    // The time of day must be dropped before the conversion: local midnight lies at 16941.625 days
    // and gives 16941, but with 13:50:40 counted in the floor would be 16942.
    EXPECT_EQ(S_d::time_make("2016-05-21 13:50:40"), expected);
    EXPECT_EQ(S_d::time_make_t("2016-05-21T13:50:40"), expected);
    EXPECT_EQ(S_d::time_make("2016-5-1"), static_cast<double>(days(2016, 5, 1) - 1));
}

TEST_F(LocalTime, RewardSeconds) {
    const double expected = static_cast<double>(days(2016, 5, 21)) * 86400 + 13 * 3600 + 50 * 60 - 9 * 3600;
    EXPECT_EQ(S_d::time_make_for_reward("2016-05-21T13:50"), expected);
    EXPECT_EQ(S_d::time_make_for_reward("2016-05-21T13:50:59"), expected);  // seconds ignored
}

TEST_F(LocalTime, BadDatesGiveZero) {
    LogCapture log;
    // Zero is also a real day number, in this zone that of 1970-01-02, so the warning is what
    // marks a bad date.
    EXPECT_EQ(S_d::time_make("yesterday"), 0);
    EXPECT_EQ(S_d::time_make("2016-xx-01"), 0);
    // The reward form needs a time after the T, so a bare date is refused here though time_make
    // takes it.
    EXPECT_EQ(S_d::time_make_for_reward("2016-05-21"), 0);
    EXPECT_TRUE(log.contains("not a date", LogLevel::warning));
    // Parts beyond their calendar range (once converted to int unchecked) are no date either.
    for (const char* text : {"20252147483647-01-01", "1e308-01-01", "-1e308-01-01", "2016-13-01", "2016-00-10",
                             "2016-05-32", "0-05-21"})
        EXPECT_EQ(S_d::time_make(text), 0) << text;
    EXPECT_EQ(S_d::time_make_for_reward("2016-05-21T24:00"), 0);
    EXPECT_EQ(S_d::time_make_for_reward("2016-05-21T13:1e300"), 0);
}

TEST(RowSetReply, DeepOrHugeListTextsGiveNoRows) {
    LogCapture log;
    kolvex::platform::UrlVariables reply;
    // Brackets nested this deep could exhaust the stack of a reader that recurses per level. Here
    // the whole reply is refused; below, the same text in one cell costs that cell its conversion
    // but not the row.
    reply.set("rows", std::string(100000, '['));
    EXPECT_EQ(S_d::network_data(reply, "rows"), Value::array());
    reply.set("rows", "[{\"a\": \"" + std::string(100000, '[') + "\"}]");
    const Value rows = S_d::network_data(reply, "rows");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0]["a"].is_string()) << "a list text too deep to read stays text";
}

// ---- string_to_array ----

TEST(StringToArray, CompactLists) {
    EXPECT_EQ(S_d::string_to_array("[]"), Value::array());
    // Words need no quotes here, and 0 becomes a number, unlike in network_data, where "0" stays a
    // text.
    const Value v = S_d::string_to_array("[1,[],0,abc,-2.5,[true,0,b]]");
    EXPECT_EQ(v, Value::array({1, Value::array(), 0, "abc", -2.5, Value::array({true, 0, "b"})}));
    EXPECT_EQ(S_d::string_to_array("[[1,2],[3,4],5]"),
              Value::array({Value::array({1, 2}), Value::array({3, 4}), 5}));
    // JSON null becomes the text "null"; "0.0" reads 0 but is not "0", so it stays a text.
    EXPECT_EQ(S_d::string_to_array("[null,0.0,false]"), Value::array({"null", "0.0", false}));
}

TEST(StringToArray, LongInnerListComesBackWhole) {
    Value inner = Value::array();
    std::string text = "[7,[";
    for (int i = 0; i < 30; ++i) {
        inner.push_back(100 + i);
        text += (i ? "," : "") + std::to_string(100 + i);
    }
    text += "],[1],8]";
    // Thirty three-digit numbers, 29 commas and two brackets make 121 characters; the check keeps
    // the inner list beyond 49 if the loop is changed.
    ASSERT_GT(inner.dump().size(), 49u);
    EXPECT_EQ(S_d::string_to_array(text), Value::array({7, inner, Value::array({1}), 8}));
}

TEST(StringToArray, MalformedTextsGiveAnEmptyList) {
    LogCapture log;
    // The result equals that of "[]", so the log line is what tells a malformed text from an empty
    // list.
    for (const char* bad : {"", "[", "1,2", "[1,[2,3", "x"}) EXPECT_EQ(S_d::string_to_array(bad), Value::array()) << bad;
    EXPECT_TRUE(log.contains("string_to_array", LogLevel::warning));
}

// ---- trace and prepare ----

TEST(Trace, KeepsTheLastFifteen) {
    // Twenty lines also push out whatever earlier tests traced on this thread, so the fifteen kept
    // are 5 to 19.
    for (int i = 0; i < 20; ++i) S_d::add_trace("line " + std::to_string(i));
    ASSERT_EQ(S_d::for_trace().size(), 15u);
    EXPECT_EQ(S_d::for_trace().front(), "line 5");
    EXPECT_EQ(S_d::for_trace().back(), "line 19");
    EXPECT_EQ(S_d::trace_text().substr(0, 7), "line 5\n");
    EXPECT_EQ(S_d::trace_text().back(), '\n');
}

TEST(Prepare, MakesAFreshGenerator) {
    S_d::random(nullptr);
    S_d::prepare();
    ASSERT_TRUE(S_d::random());
    const int draw = S_d::random()->nextInt(10);
    EXPECT_GE(draw, 0);
    EXPECT_LT(draw, 10);
}

// ---- backend events ----

class BackendEvents : public ::testing::Test {
protected:
    void SetUp() override {
        client_ = std::make_shared<kolvex::platform::RecordingBackendClient>();
        S_d::gs(client_);
        // The builder is made from the client object itself, so TearDown drops it before the
        // client.
        S_d::gs_request(std::make_shared<kolvex::platform::BackendRequestBuilder>(*client_));
    }
    void TearDown() override {
        S_d::gs_request(nullptr);
        S_d::gs(nullptr);
        S_d::room_id(nullptr);
        S_d::local_store(nullptr);
    }
    std::shared_ptr<kolvex::platform::RecordingBackendClient> client_;
};

TEST_F(BackendEvents, OpponentMessageCarriesTheRoom) {
    S_d::room_id("R42");
    S_d::send_message("ready");
    ASSERT_EQ(client_->sent().size(), 1u);
    const auto& sent = client_->sent()[0];
    EXPECT_EQ(sent.event.key, "message_opponent");
    ASSERT_EQ(sent.event.attributes.size(), 1u);
    // Room id and message travel in a single attribute with _*_ between them.
    EXPECT_EQ(*sent.event.attribute("str"), "R42_*_ready");
    EXPECT_FALSE(sent.handler);  // sent without a reply handler
}

TEST_F(BackendEvents, ChallengeEvents) {
    const auto folder = std::filesystem::temp_directory_path() / ("kolvex-gs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    S_d::local_store(std::make_shared<kolvex::platform::KeyValueStore>(folder));
    // The events take player_id from the save record, so one must exist before the first call.
    S_d::write_record(kolvex::Save_record::first_record("ID0001", "n", 1, 1));
    S_d::room_id("C7");
    S_d::challenge_set();
    S_d::save_data({{"id", "ID0002"}});  // the id is read at the moment of each call
    S_d::challenge_set();
    S_d::challenge_win();
    S_d::room_id(nullptr);  // the battle result clears the room before the player leaves it
    S_d::challenge_delete();
    const auto& sent = client_->sent();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].event.key, "challenge_set");
    ASSERT_EQ(sent[0].event.attributes.size(), 2u);
    EXPECT_EQ(sent[0].event.attributes[0].first, "challenge_id");
    EXPECT_EQ(sent[0].event.attributes[1].first, "player_id");
    EXPECT_EQ(*sent[0].event.attribute("challenge_id"), "C7");
    EXPECT_EQ(*sent[0].event.attribute("player_id"), "ID0001");
    EXPECT_EQ(*sent[1].event.attribute("player_id"), "ID0002");
    EXPECT_EQ(sent[2].event.key, "challenge_win");
    EXPECT_EQ(*sent[2].event.attribute("challenge_id"), "C7");
    EXPECT_EQ(sent[3].event.key, "challenge_delete");
    // With the room cleared, the attribute is still present and holds null.
    EXPECT_TRUE(sent[3].event.attribute("challenge_id")->is_null());
    for (const auto& s : sent) EXPECT_TRUE(s.handler) << s.event.key;  // handlers that ignore the reply
    EXPECT_TRUE(client_->reply(0, Value::object()));
    S_d::local_store(nullptr);
    std::filesystem::remove_all(folder);
}

// Depends on the client being unset on this thread, which the TearDown of BackendEvents sees to.
TEST(BackendEventsWithoutClient, AreDroppedWithALogLine) {
    LogCapture log;
    S_d::send_message("ready");
    S_d::challenge_delete();
    EXPECT_TRUE(log.contains("no client yet", LogLevel::warning));
}

}  // namespace
