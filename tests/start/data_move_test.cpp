// The account transfer's request and every case of its reply.
#include <gtest/gtest.h>

#include <ostream>

#include "core/Save_record.h"
#include "platform/http/UrlVariables.h"
#include "scenes/Data_move.h"
#include "utls/Base645.h"

namespace kolvex {
namespace {

// The tests call Data_move directly with values built here, so no server, store or screen is
// involved. request() is checked by undoing its scrambling with the same key. apply() takes a
// device record, the reply's variables and the key, and returns an outcome with a new record.
// Replies are made by reply(), with zenbu_of() scrambling a plain summary as the reply carries it.
const std::string kKey = "k7Vx2Qm9pL";
// Ten fields split by single spaces, so the lists must not contain spaces. In order they are rate,
// card, money, apple, win_cpu, battle_rate, battle_free, battle_friend, present_id and archive.
const std::string kSummary =
    "1620 [2,2,0,1] 300 45 [5,3,0,0,0,0,0,0,0,0,0,0] [4,2] [1,1] [0,3] 130 [1,1,1,1]";

// A record for four cards, matching the four entries of the summary's card list. The values set
// here differ from what a reset gives, so the tests can tell a field that was kept from one that
// was cleared.
Value device_record() {
    Value r = Save_record::first_record("Q7bK2d", "Kolvex", 1, 4);
    r["chara"] = 3;
    r["present"] = Value::parse(R"([[101,"p",5]])");
    r["present_stock"] = Value::parse(R"([["s",1,0,0,2,0]])");
    r["gs_registed"] = true;
    r["se_on"] = false;
    return r;
}

// Starts a reply with one variable; a test that needs more sets them on the result.
platform::UrlVariables reply(const std::string& name, const std::string& value) {
    platform::UrlVariables v;
    v.set(name, value);
    return v;
}

TEST(DataMoveRequest, ScramblesIdPasswordAndTokenIntoOneField) {
    const auto fields = Data_move::request("ZX7KP2", "secret12", "998877", kKey, "kvx");
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].first, "id");
    // Both the sent field and the decrypted text carry five leading characters that are skipped
    // here without being checked.
    const std::string inner = Base645::decrypt(fields[0].second.substr(5), kKey);
    EXPECT_EQ(inner.substr(5), "ZX7KP2 secret12 998877");
    const auto no_token = Data_move::request("ZX7KP2", "secret12", "", kKey, "kvx");
    // Without a token the text ends after the password, with no trailing space.
    EXPECT_EQ(Base645::decrypt(no_token[0].second.substr(5), kKey).substr(5), "ZX7KP2 secret12");
}

TEST(DataMoveReply, NotMatchComesBeforeNotMove) {
    // With both refusals present, not_match decides the outcome.
    platform::UrlVariables both = reply("not_match", "1");
    both.set("not_move", "1");
    EXPECT_EQ(Data_move::apply(device_record(), both, kKey).outcome, Data_move_outcome::not_match);
    EXPECT_EQ(Data_move::apply(device_record(), reply("not_move", "1"), kKey).outcome, Data_move_outcome::not_move);
    // Present but empty is not a refusal: the summary decides.
    platform::UrlVariables empty = reply("not_match", "");
    empty.set("zenbu", Data_move::zenbu_of(kSummary, kKey));
    EXPECT_EQ(Data_move::apply(device_record(), empty, kKey).outcome, Data_move_outcome::moved);
}

TEST(DataMoveReply, TheSummaryReplacesTheProgressAndTheRestStaysThisDevices) {
    const Data_move_result r = Data_move::apply(device_record(), reply("zenbu", Data_move::zenbu_of(kSummary, kKey)), kKey);
    ASSERT_EQ(r.outcome, Data_move_outcome::moved);
    const Value& rec = r.record;
    EXPECT_EQ(rec["rate"], 1620);
    EXPECT_EQ(rec["card"], Value::parse("[2,2,0,1]"));
    EXPECT_EQ(rec["money"], 300);
    EXPECT_EQ(rec["apple"], 45);
    EXPECT_EQ(rec["win_cpu"][0], 5);
    EXPECT_EQ(rec["battle_rate"], Value::parse("[4,2]"));
    EXPECT_EQ(rec["battle_free"], Value::parse("[1,1]"));
    EXPECT_EQ(rec["battle_friend"], Value::parse("[0,3]"));
    EXPECT_EQ(rec["present_id"], 130);
    EXPECT_EQ(rec["archive"], Value::parse("[1,1,1,1]"));
    // The device's waiting presents are dropped, not merged with the moved account.
    EXPECT_TRUE(rec["present"].empty());
    EXPECT_TRUE(rec["present_stock"].empty());
    // The summary carries no decks, so they are set afresh: 16 slots, the first one a named deck
    // with no cards and the other 15 marked with -1.
    ASSERT_EQ(rec["deck"].size(), 16u);
    EXPECT_EQ(rec["deck"][0], Value::parse(R"([2,[],"ファーストデッキ"])"));
    for (int i = 1; i < 16; ++i) EXPECT_EQ(rec["deck"][i][0], -1);
    // The device had this set to true; a move clears it.
    EXPECT_EQ(rec["gs_registed"], false);
    // Identity and settings come from the device record, not from the summary: id, name, chara and
    // se_on are as device_record() set them.
    EXPECT_EQ(rec["id"], "Q7bK2d");
    EXPECT_EQ(rec["player_name"], "Kolvex");
    EXPECT_EQ(rec["chara"], 3);
    EXPECT_EQ(rec["se_on"], false);
}

// The text is a std::string because zenbu_of() builds most of the cases at run time, and a plain
// pointer would outlive the temporary.
struct MalformedCase {
    const char* name;
    std::string zenbu;  // as sent
};
// Has to be in the same namespace as the type for GoogleTest to find it.
void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

class MalformedSummary : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedSummary, IsAFailureAndChangesNothing) {
    const Data_move_result r = Data_move::apply(device_record(), reply("zenbu", GetParam().zenbu), kKey);
    EXPECT_EQ(r.outcome, Data_move_outcome::malformed);
    // On failure the record is null, so there is no half-moved state that a caller could save.
    EXPECT_TRUE(r.record.is_null());
}

// The cases fail at different stages: no text, text that cannot be decoded, a missing tenth field,
// a list that is not valid JSON, a word in place of the rate, and a good summary scrambled with
// another key.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedSummary,
    ::testing::Values(MalformedCase{"empty", ""}, MalformedCase{"not_base64", "!!!###"},
                      MalformedCase{"nine_fields", Data_move::zenbu_of("1620 [1] 3 4 [5] [4,2] [1,1] [0,3] 130", kKey)},
                      MalformedCase{"bad_json", Data_move::zenbu_of("1620 [1,x] 3 4 [5] [4,2] [1,1] [0,3] 130 [1]", kKey)},
                      MalformedCase{"rate_not_a_number", Data_move::zenbu_of("high [1] 3 4 [5] [4,2] [1,1] [0,3] 130 [1]", kKey)},
                      MalformedCase{"wrong_key", Data_move::zenbu_of(kSummary, "otherkey")}),
    [](const auto& info) { return std::string(info.param.name); });

// A reply with neither a refusal nor a summary is treated like a broken summary.
TEST(DataMoveReply, NoVariableAtAllIsAFailure) {
    EXPECT_EQ(Data_move::apply(device_record(), platform::UrlVariables(), kKey).outcome, Data_move_outcome::malformed);
}

}  // namespace
}  // namespace kolvex
