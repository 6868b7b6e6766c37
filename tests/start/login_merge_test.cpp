// The merge of the login reply into the save record: first-start record, presents, stock,
// news, puzzle, season, minimum version, ban and restore, and replies that do not read.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "core/S_d.h"
#include "core/Save_record.h"
#include "platform/http/UrlVariables.h"
#include "scenes/Login_merge.h"

namespace kolvex {
namespace {

// Drives Login_merge::merge with hand-built replies and checks the outcome and the record it
// returns. Reply starts as a valid answer with nothing new, and saved_record is a player who
// already logged in that day, so a test overrides just the row set or field it is about. returning
// wraps such a record in a context, and the local merge helper passes the reply's variables on. To
// play a later login, a test feeds the record from one result into the next merge or sets its
// saved day back.
constexpr int kCards = 400;
// Both the reply's clock and the saved login day come from this text, so by default a merge is a
// second login on the same day and the daily reset does not run.
const std::string kToday = "2026-12-27T10:30:00";

// A reply as the server writes it: row sets as JSON texts whose values are texts.
struct Reply {
    platform::UrlVariables vars;
    // The baseline has to merge without side effects: no flag is set, the minimum version equals
    // the app version 1 that returning uses, and "no_result" is the text for a row set without
    // rows.
    Reply() {
        vars.set("player", R"([{"ban":"0","trans":"0","god":"0"}])");
        vars.set("times", kToday);
        for (const char* rs : {"present", "news", "twitter", "tumemasu"}) vars.set(rs, "no_result");
        vars.set("version", R"([{"android":"1","ios":"1","season":"1"}])");
    }
    // Returns the reply itself so that overrides can be chained on a temporary. That temporary
    // lives until the end of the full expression, long enough for the merge call, but the returned
    // reference must not be kept beyond it.
    Reply& set(const char* name, std::string value) {
        vars.set(name, std::move(value));
        return *this;
    }
};

// Starts from the same first record that a new account gets, so fields not set here, such as the
// rating of 1500, have their starting values. Tests change their own copy before passing it to
// returning.
Value saved_record() {
    Value r = Save_record::first_record("Q7bK2d", "Kolvex", 1, kCards);
    r["login"] = 3;
    r["time"] = static_cast<std::int64_t>(S_d::time_make_t(kToday));  // already logged in today
    r["reward_second"] = static_cast<std::int64_t>(S_d::time_make_for_reward(kToday));
    // The mark that new present ids are measured against: with no presents in the reply it stays
    // 103, and a row with id 104 raises it to 104.
    r["present_id"] = 103;
    return r;
}

// The record is taken by value, so a test's own copy stays unchanged and can serve as the expected
// value afterwards. The default argument is built anew at every call.
Login_context returning(Value record = saved_record()) {
    Login_context c;
    c.record = std::move(record);
    // Must equal the version given to first_record in saved_record; a different number counts as a
    // new app version and clears the league.
    c.version = 1;
    c.card_count = kCards;
    return c;
}

Login_result merge(const Login_context& c, const Reply& reply) { return Login_merge::merge(c, reply.vars); }

// The context holds no record here: merge has to build one from the new id, name, token and card
// count, and then apply the reply to it as a first login.
TEST(LoginMerge, FirstStartRecordHoldsTheNewAccountAndItsFirstDay) {
    Login_context c;
    c.first_run = true;
    c.new_id = "Z9xK2p";
    c.player_name = "なまえ";
    c.login_token = "123456789012345678901234";
    c.version = 1.2;
    c.card_count = kCards;
    const Login_result r = merge(c, Reply());
    ASSERT_EQ(r.outcome, Login_outcome::merged);
    const Value& rec = r.record;
    EXPECT_EQ(rec["id"], "Z9xK2p");
    EXPECT_EQ(rec["player_name"], "なまえ");
    EXPECT_EQ(rec[Login_merge::kLoginToken], c.login_token);
    ASSERT_EQ(rec["deck"].size(), 16u);
    EXPECT_EQ(rec["deck"][0][0], 2);
    EXPECT_EQ(rec["deck"][0][2], "ファーストデッキ");
    // A deck slot is a list of a number, the copies per card and a name. The first deck holds
    // exactly the cards owned, so its middle element equals the card table.
    EXPECT_EQ(rec["deck"][0][1], rec["card"]);
    int copies = 0;
    // The table is indexed by card number and holds copies, so the size of the starting collection
    // is the sum of the entries, not the length of the table.
    for (const auto& n : rec["card"]) copies += n.get<int>();
    EXPECT_EQ(copies, 25);
    EXPECT_EQ(rec["card"][29], 1);
    EXPECT_EQ(rec["card"][340], 2);
    // The fifteen other slots exist from the start but are marked unused by -1, an empty list and
    // an empty name.
    for (int i = 1; i < 16; ++i) EXPECT_EQ(rec["deck"][i], Value::array({-1, Value::array(), ""}));
    EXPECT_EQ(rec["rate"], 1500);
    EXPECT_EQ(rec["present_id"], 100);
    EXPECT_EQ(rec["news_id"], 100);
    EXPECT_EQ(rec["win_cpu"].size(), 12u);
    EXPECT_EQ(rec["archive"].size(), 35u);
    EXPECT_EQ(rec["battle_match"].size(), 24u);
    EXPECT_EQ(rec["season"], 1);
    EXPECT_EQ(rec["gs_registed"], false);
    // The first login of an account: daily bonus, rewarded video, and a version change clears league.
    EXPECT_EQ(rec["first_win"], true);
    EXPECT_EQ(rec["reward_check"], true);
    EXPECT_EQ(rec["time"], static_cast<std::int64_t>(S_d::time_make_t(kToday)));
    EXPECT_EQ(rec["now_ver"], 1.2);
    EXPECT_EQ(rec["ban"], false);
}

// For a returning player this row would set the ban and restore 900 apples and a rating of 2000.
// On a first run the same row must leave the starting values of 0 and 1500 in place.
TEST(LoginMerge, FirstRunIgnoresTheServersFlagsAndRestore) {
    Login_context c;
    c.first_run = true;
    c.new_id = "Z9xK2p";
    c.card_count = kCards;
    const Login_result r =
        merge(c, Reply().set("player", R"([{"ban":"1","god":"1","apple":"900","rate":"2000"}])"));
    ASSERT_EQ(r.outcome, Login_outcome::merged);
    EXPECT_EQ(r.record["ban"], false);
    EXPECT_EQ(r.record["apple"], 0);
    EXPECT_EQ(r.record["rate"], 1500);
}

// The expected list shows three rules: an entry is stored as id, text and apples, the english row
// 104 is left out, and row 101 is added although the saved id is already 103, so a row is not
// dropped for a low id.
TEST(LoginMerge, PresentsNewerThanTheSavedIdAreAllAddedHighestFirst) {
    const Login_result r = merge(returning(), Reply().set("present", R"([
        {"id":"101","text":"old one","apple":"5","english":"0"},
        {"id":"105","text":"new one","apple":"10","english":"0"},
        {"id":"104","text":"english","apple":"7","english":"1"}])"));
    ASSERT_EQ(r.outcome, Login_outcome::merged);
    EXPECT_EQ(r.record["present"], Value::parse(R"([[105,"new one",10],[101,"old one",5]])"));
    EXPECT_EQ(r.record["present_id"], 105) << "every row counts for the id, whatever its language";
}

// Eight saved presents and five new ones must give thirteen entries; the list is not cut at ten as
// the news list is.
TEST(LoginMerge, MoreThanTenPresentsAreKeptNotLost) {
    Value rec = saved_record();
    rec["present"] = Value::array();
    for (int i = 0; i < 8; ++i) rec["present"].push_back(Value::array({90 + i, "saved", 1}));
    std::string rows = "[";
    for (int i = 0; i < 5; ++i)
        rows += std::string(i ? "," : "") + R"({"id":")" + std::to_string(110 + i) + R"(","text":"n","apple":"2","english":"0"})";
    rows += "]";
    const Login_result r = merge(returning(rec), Reply().set("present", rows));
    ASSERT_EQ(r.record["present"].size(), 13u);
    EXPECT_EQ(r.record["present"][0][0], 114);
    // The saved presents were stored with 90 first and 97 last. Finding 90 at the end shows that
    // the whole list is sorted by falling id, not merely that new rows are put in front.
    EXPECT_EQ(r.record["present"][12][0], 90);
}

// The player field may be a single id, a comma-separated text or a JSON array, and all three forms
// occur here. The rating goes from 1500 by 30 and 20 to 1550; the 500 is skipped because its row
// names nobody.
TEST(LoginMerge, CardAndRatePresentsOnlyForTheNamedPlayerAndEveryRateCounts) {
    const Login_result r = merge(returning(), Reply().set("present", R"([
        {"id":"104","card":"59","player":"Q7bK2d","english":"0"},
        {"id":"105","card":"73","player":"Q7bK2dX","english":"0"},
        {"id":"106","rate":"30","player":"AAAAAA,Q7bK2d","english":"0"},
        {"id":"107","rate":"20","player":["Q7bK2d"],"english":"0"},
        {"id":"108","rate":"500","english":"0"}])"));
    ASSERT_EQ(r.outcome, Login_outcome::merged);
    EXPECT_EQ(r.add_card, 59) << "a longer id that merely contains ours names someone else";
    EXPECT_EQ(r.record["rate"], 1550) << "both rating presents for us, none without a player";
    // Row 108 gave this player nothing, yet it still raises the saved id.
    EXPECT_EQ(r.record["present_id"], 108);
}

// Card numbers must lie within the 400 entries of the table. An add_card of -1 tells the caller
// that there is no card to add, which is also the result for a number out of range.
TEST(LoginMerge, ACardPresentOutsideTheTableGivesNothing) {
    const Login_result r = merge(returning(), Reply().set("present", R"([{"id":"104","card":"99999","player":"Q7bK2d","english":"0"}])"));
    EXPECT_EQ(r.add_card, -1);
}

// Order matters: 1720 is first reset to 1500 and then raised by 25 to 1525. Adding the present
// before the reset would lose it and leave 1500.
TEST(LoginMerge, ANewSeasonResetsTheRatingAndARatePresentCountsAfterTheReset) {
    Value rec = saved_record();
    rec["rate"] = 1720;
    const Login_result r = merge(returning(rec), Reply()
                                                     .set("present", R"([{"id":"104","rate":"25","player":"Q7bK2d","english":"0"}])")
                                                     .set("version", R"([{"android":"1","season":"2"}])"));
    EXPECT_EQ(r.record["season"], 2);
    EXPECT_EQ(r.record["rate"], 1525);
}

// Season 3 on both sides shows that the comparison with the saved season decides, not the season's
// number.
TEST(LoginMerge, TheSameSeasonKeepsTheRating) {
    Value rec = saved_record();
    rec["rate"] = 1720;
    rec["season"] = 3;
    const Login_result r = merge(returning(rec), Reply().set("version", R"([{"android":"1","season":"3"}])"));
    EXPECT_EQ(r.record["rate"], 1720);
    EXPECT_EQ(r.record["season"], 3);
}

// The name becomes part of the generated test's name, so it must be unique within the table and
// use only letters, digits and underscores. The row replaces the whole version row set of the
// reply.
struct VersionCase {
    const char* name;
    std::string plathome;
    double app;
    const char* row;
    Login_outcome expected;
};
// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// the struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class MinimumVersion : public ::testing::TestWithParam<VersionCase> {};

// Checks the record as well as the outcome, because update_required still comes with a merged
// record.
TEST_P(MinimumVersion, OnlyAStrictlyGreaterMinimumStopsTheApp) {
    const VersionCase& v = GetParam();
    Login_context c = returning();
    c.version = v.app;
    c.plathome = v.plathome;
    const Login_result r = merge(c, Reply().set("version", v.row));
    EXPECT_EQ(r.outcome, v.expected);
    EXPECT_FALSE(r.record.is_null()) << "the merge is stored before the update window shows";
}

// The column of the other platform is chosen to give the opposite answer where it can, so reading
// the wrong one fails the case: "equal" would stop on the ios 9, and "ios_reads_ios" on the
// android 9. A desktop build follows the android column, and a row without a minimum stops nobody.
INSTANTIATE_TEST_SUITE_P(
    Table, MinimumVersion,
    ::testing::Values(
        VersionCase{"equal", "android", 1.52, R"([{"android":"1.52","ios":"9"}])", Login_outcome::merged},
        VersionCase{"greater", "android", 1.52, R"([{"android":"1.53","ios":"1"}])", Login_outcome::update_required},
        VersionCase{"lower", "android", 1.52, R"([{"android":"1.5","ios":"9"}])", Login_outcome::merged},
        VersionCase{"desktop_reads_android", "desktop", 1.0, R"([{"android":"1.1","ios":"0.5"}])",
                    Login_outcome::update_required},
        VersionCase{"ios_reads_ios", "ios", 1.0, R"([{"android":"9","ios":"1"}])", Login_outcome::merged},
        VersionCase{"no_minimum", "android", 1.0, R"([{"season":"1"}])", Login_outcome::merged}),
    [](const auto& info) { return std::string(info.param.name); });

// The reply carries hand, field and skill as JSON texts inside JSON and the other values as number
// texts. The record keeps them parsed, in the fixed order hand, field, life, mana, soul, juwel,
// skill.
TEST(LoginMerge, ANewerPuzzleReplacesTheSavedOneAndIsUnsolved) {
    Value rec = saved_record();
    rec["tumemasu_id"] = 4;
    // Entry 10 of the archive is the solved mark of the current puzzle. It starts at 1 here so
    // that the reset to 0 by the newer puzzle can be seen.
    rec["archive"][10] = 1;
    const Login_result r = merge(returning(rec), Reply().set("tumemasu", R"([{"id":"5","hand":"[12,40]",
        "field":"[-1,7,-1,30,-1,-1]","life":"6","mana":"3","soul":"1","juwel":"2","skill":"[290]"}])"));
    EXPECT_EQ(r.record["tumemasu_id"], 5);
    EXPECT_EQ(r.record["tumemasu"], Value::parse(R"([[12,40],[-1,7,-1,30,-1,-1],6,3,1,2,[290]])"));
    EXPECT_EQ(r.record["archive"][10], 0);
}

struct PuzzleCase {
    const char* name;
    std::string rows;
};
void PrintTo(const PuzzleCase& c, std::ostream* os) { *os << c.name; }

class PuzzleKept : public ::testing::TestWithParam<PuzzleCase> {};

// A puzzle is replaced only by a single, complete row with a higher id than the saved one. When
// the row is turned down, id, content and solved mark must stay together; a change to just one of
// them would leave a mixed state.
TEST_P(PuzzleKept, TheSavedPuzzleStays) {
    Value rec = saved_record();
    rec["tumemasu_id"] = 5;
    rec["tumemasu"] = Value::parse(R"([[1],[-1,-1,-1,-1,-1,-1],5,1,0,2,[]])");
    rec["archive"][10] = 1;
    const Login_result r = merge(returning(rec), Reply().set("tumemasu", GetParam().rows));
    EXPECT_EQ(r.record["tumemasu_id"], 5);
    EXPECT_EQ(r.record["tumemasu"], rec["tumemasu"]);
    EXPECT_EQ(r.record["archive"][10], 1);
}

// Complete and newer than the saved id 5, so on its own it would be accepted; in the table below
// only its appearing twice can be the reason to refuse it.
const std::string kPuzzle6 =
    R"({"id":"6","hand":"[1]","field":"[-1,-1,-1,-1,-1,-1]","life":"5","mana":"1","soul":"0","juwel":"2","skill":"[]"})";

// Each case breaks one condition: id 5 is equal, id 3 is lower, there are two rows, the field has
// two places instead of six, or there is no row. The hands in the first two cases differ from the
// saved one, so a wrong replacement would show.
INSTANTIATE_TEST_SUITE_P(
    Table, PuzzleKept,
    ::testing::Values(
        PuzzleCase{"same_id", R"([{"id":"5","hand":"[2]","field":"[-1,-1,-1,-1,-1,-1]","life":"5","mana":"1","soul":"0","juwel":"2","skill":"[]"}])"},
        PuzzleCase{"older_id", R"([{"id":"3","hand":"[2]","field":"[-1,-1,-1,-1,-1,-1]","life":"5","mana":"1","soul":"0","juwel":"2","skill":"[]"}])"},
        PuzzleCase{"two_rows", "[" + kPuzzle6 + "," + kPuzzle6 + "]"},
        PuzzleCase{"short_board", R"([{"id":"6","hand":"[1]","field":"[-1,-1]","life":"5","mana":"1","soul":"0","juwel":"2","skill":"[]"}])"},
        PuzzleCase{"no_rows", "no_result"}),
    [](const auto& info) { return std::string(info.param.name); });

// Either flag alone is enough to bar the player.
TEST(LoginMerge, BanOrTransferFlagBars) {
    for (const char* flags : {R"([{"ban":"1","trans":"0"}])", R"([{"ban":"0","trans":"1"}])"}) {
        const Login_result r = merge(returning(), Reply().set("player", flags));
        EXPECT_EQ(r.record["ban"], true) << flags;
    }
    // The saved ban does not stick: each login takes it again from the reply, so a reply with
    // clear flags turns a saved true into false.
    Value banned = saved_record();
    banned["ban"] = true;
    EXPECT_EQ(merge(returning(banned), Reply()).record["ban"], false) << "lifted by the server";
}

// The restore overwrites the local progress, but present_id is left out of it. The result is 104,
// from the saved 103 and the new row, not the server's 120.
TEST(LoginMerge, GodRestoreTakesTheServersProgressButKeepsTheNewPresentId) {
    Value rec = saved_record();
    rec["apple"] = 12;
    rec["money"] = 34;
    const Login_result r = merge(returning(rec), Reply()
        .set("player", R"([{"ban":"0","trans":"0","god":"1","card":"[3,0,2]","apple":"250","money":"900",
            "rate":"1610","win_cpu":"[1,2,3]","battle_rate":"[10,4]","battle_free":"[2,1]","battle_friend":"[0,0]",
            "present_id":"120","archive":"[1,1,0]"}])")
        .set("present", R"([{"id":"104","text":"p","apple":"3","english":"0"}])"));
    ASSERT_EQ(r.outcome, Login_outcome::merged);
    EXPECT_EQ(r.record["card"], Value::parse("[3,0,2]"));
    // The 3 apples of the new present are not added here; they wait in the present list while the
    // balance is exactly the restored 250.
    EXPECT_EQ(r.record["apple"], 250);
    EXPECT_EQ(r.record["money"], 900);
    EXPECT_EQ(r.record["rate"], 1610);
    EXPECT_EQ(r.record["win_cpu"], Value::parse("[1,2,3]"));
    EXPECT_EQ(r.record["battle_rate"], Value::parse("[10,4]"));
    EXPECT_EQ(r.record["archive"], Value::parse("[1,1,0]"));
    EXPECT_EQ(r.record["present_id"], 104) << "the largest present id counts from the id saved before the restore";
    EXPECT_EQ(r.record["present"], Value::parse(R"([[104,"p",3]])"));
    EXPECT_EQ(r.record["id"], "Q7bK2d");
}

// Fields are restored one by one: "oops" and "lots" leave the local card table and money alone,
// and the readable rate of 1600 is still taken from the same row.
TEST(LoginMerge, ARestoreValueThatDoesNotReadKeepsTheLocalOne) {
    Value rec = saved_record();
    rec["money"] = 34;
    const Login_result r = merge(returning(rec), Reply().set("player", R"([{"god":"1","card":"oops","money":"lots","rate":"1600"}])"));
    EXPECT_EQ(r.record["card"], rec["card"]);
    EXPECT_EQ(r.record["money"], 34);
    EXPECT_EQ(r.record["rate"], 1600);
}

TEST(LoginMerge, DailyResetOnANewDayOnly) {
    Value rec = saved_record();
    rec["first_win"] = false;
    rec["friend_id"] = Value::array({"AAAAAA"});
    const Login_result same = merge(returning(rec), Reply());
    EXPECT_EQ(same.record["first_win"], false);
    EXPECT_EQ(same.record["friend_id"].size(), 1u);
    // One less than today's value is enough to make the saved login count as an earlier day.
    rec["time"] = rec["time"].get<std::int64_t>() - 1;
    const Login_result next = merge(returning(rec), Reply());
    EXPECT_EQ(next.record["first_win"], true);
    EXPECT_TRUE(next.record["friend_id"].empty());
}

// Stock presents: dated ones inside their window, counted ones while the count lasts, each at
// most once a day.
class StockPresents : public ::testing::Test {
protected:
    // The same value that a login on kToday stores as its day, so the offsets in these tests count
    // from the reply's date.
    std::int64_t today = static_cast<std::int64_t>(S_d::time_make_t(kToday));
    Value rec = saved_record();
};

// A row with dates goes into present_stock, and the same merge then delivers from there, so one
// login fills both lists. The stock entry remains, since 27 December lies inside its window.
TEST_F(StockPresents, ADatedPresentIsHandedOutTheDayItArrivesAndOnceADay) {
    const Login_result first = merge(returning(rec), Reply().set("present",
        R"([{"id":"110","text":"campaign","apple":"5","english":"0","start_date":"2026-12-20","end_date":"2026-12-31 23:59:00"}])"));
    ASSERT_EQ(first.record["present"].size(), 1u);
    EXPECT_EQ(first.record["present"][0], Value::parse(R"([110,"campaign",5])"));
    ASSERT_EQ(first.record["present_stock"].size(), 1u);

    const Login_result again = merge(returning(first.record), Reply());
    EXPECT_EQ(again.record["present"].size(), 1u) << "a second login the same day delivers nothing";

    // The reply's clock stays fixed, so the next day is played by moving the record back: both the
    // last login and the last delivery of every stock entry become yesterday.
    Value tomorrow = first.record;
    tomorrow["time"] = today - 1;
    for (auto& s : tomorrow["present_stock"]) s[5] = today - 1;  // delivered yesterday
    const Login_result next = merge(returning(tomorrow), Reply());
    EXPECT_EQ(next.record["present"].size(), 2u);
}

TEST_F(StockPresents, ACountedPresentRunsOutAndIsRemoved) {
    // A stock entry is text, apples, start, end, remaining count and day of last delivery. This
    // one has no window and a count of 1, so its single delivery brings the count to 0 and removes
    // it.
    rec["present_stock"] = Value::parse(R"([["bonus",3,0,0,1,0]])");
    const Login_result r = merge(returning(rec), Reply());
    // The delivered present takes the record's current present id, 103, as its own.
    EXPECT_EQ(r.record["present"], Value::parse(R"([[103,"bonus",3]])"));
    EXPECT_TRUE(r.record["present_stock"].empty());
}

// "over" ended two days ago and is dropped. "open" has a start, but an end of 0 and no count, so
// neither rule can hand it out or expire it, and it stays in stock.
TEST_F(StockPresents, AnExpiredPresentIsRemovedAndAStartWithoutEndStaysUndelivered) {
    rec["present_stock"] = Value::array();
    rec["present_stock"].push_back(Value::array({"over", 3, today - 10, today - 2, nullptr, 0}));
    rec["present_stock"].push_back(Value::array({"open", 4, today - 10, 0, nullptr, 0}));
    const Login_result r = merge(returning(rec), Reply());
    // Accepts both a record without a present list and one with an empty list.
    EXPECT_FALSE(r.record.contains("present") && !r.record["present"].empty());
    ASSERT_EQ(r.record["present_stock"].size(), 1u);
    EXPECT_EQ(r.record["present_stock"][0][0], "open");
}

// Of the fourteen rows, 200 is for another player. The remaining thirteen are sorted by falling id
// and cut to ten, which keeps 201 and 112 down to 104 and drops 103 to 101.
TEST(LoginMerge, NewsForThisPlayerAndLanguageNewestTenFirst) {
    std::string rows = "[";
    for (int i = 0; i < 12; ++i)
        rows += std::string(i ? "," : "") + R"({"id":")" + std::to_string(101 + i) +
                R"(","month":"12","day":"1","title":"t","text":"news/p)" + std::to_string(i) + R"(","english":"0"})";
    rows += R"(,{"id":"200","title":"other","text":"x","english":"0","player":"AAAAAA"})";
    rows += R"(,{"id":"201","title":"bad path","text":"../../etc/passwd","english":"0"}])";
    const Login_result r = merge(returning(), Reply().set("news", rows));
    ASSERT_EQ(r.record["news"].size(), 10u);
    EXPECT_EQ(r.record["news"][0][0], 201);
    // Only the picture path is blanked; the news row itself is still shown and still counts for
    // news_id.
    EXPECT_EQ(r.record["news"][0][4], "") << "a path outside the picture folder is dropped";
    EXPECT_EQ(r.record["news"][1][0], 112);
    EXPECT_EQ(r.record["news"][1][5], true);
    EXPECT_EQ(r.record["news_id"], 201);
}

// Position in the reply decides, not a date or an id: share/b replaces share/a, and the later
// english row is passed over.
TEST(LoginMerge, TheLastShareRowInThisLanguageWins) {
    const Login_result r = merge(returning(), Reply().set("twitter", R"([
        {"url":"share/a","start_date":"s","end_date":"e","tag":"t","english":"0"},
        {"url":"share/b","start_date":"s2","end_date":"e2","tag":"t2","english":"0"},
        {"url":"share/en","english":"1"}])"));
    EXPECT_EQ(r.record["twitter"], Value::parse(R"(["share/b","s2","e2","t2"])"));
}

TEST(LoginMerge, TheMatchmakingTableIsReplacedOnlyByTwentyFourNumbers) {
    std::string table = "[";
    // Fills the table with 0 to 23, so that entry 23 holding 23 proves both the full length and
    // the order.
    for (int i = 0; i < 24; ++i) table += std::string(i ? "," : "") + std::to_string(i);
    table += "]";
    const Login_result r = merge(returning(), Reply().set("version", R"([{"android":"1","battle_match":")" + table + R"("}])"));
    EXPECT_EQ(r.record["battle_match"][23], 23);
    // A list of two numbers parses well but has the wrong length, so the table from the first
    // record must stay.
    const Login_result bad = merge(returning(), Reply().set("version", R"([{"android":"1","battle_match":"[1,2]"}])"));
    EXPECT_EQ(bad.record["battle_match"], saved_record()["battle_match"]);
}

TEST(LoginMerge, ANewAppVersionClearsTheLeague) {
    Value rec = saved_record();
    rec["league"] = Value::array({"r1"});
    Login_context c = returning(rec);
    c.version = 1.1;
    const Login_result r = merge(c, Reply());
    EXPECT_TRUE(r.record["league"].empty());
    EXPECT_EQ(r.record["now_ver"], 1.1);
    // The merge above worked on a copy, so rec still holds league r1. The app version is now lower
    // than the saved one, which shows that a difference in either direction clears the league.
    rec["now_ver"] = 1.1;
    EXPECT_EQ(merge(returning(rec), Reply()).record["league"].size(), 0u) << "1 differs from 1.1 again";
}

// The pairs in vars override the baseline reply, so a case lists only what is wrong with it.
struct OutcomeCase {
    const char* name;
    bool first_run;
    std::vector<std::pair<std::string, std::string>> vars;
    Login_outcome expected;
};
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class ReplyOutcome : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(ReplyOutcome, IsClassifiedWithoutAMerge) {
    const OutcomeCase& oc = GetParam();
    Reply reply;
    for (const auto& [k, v] : oc.vars) reply.set(k.c_str(), v);
    Login_context c = returning();
    c.first_run = oc.first_run;
    c.new_id = "Z9xK2p";
    // An empty list on a first run means a reply without any variables. Otherwise the baseline
    // with its overrides is used.
    const Login_result r = Login_merge::merge(c, oc.vars.empty() && oc.first_run ? platform::UrlVariables() : reply.vars);
    EXPECT_EQ(r.outcome, oc.expected);
}

// "refused" wins although the baseline player row is still present. A player set without rows
// depends on the run: no_player for a returning player, but malformed on a first run, where only a
// reply lacking the variable altogether gives no_player.
INSTANTIATE_TEST_SUITE_P(
    Table, ReplyOutcome,
    ::testing::Values(
        OutcomeCase{"refused", false, {{"can_not", "yes"}}, Login_outcome::refused},
        OutcomeCase{"empty_reply_first_run", true, {}, Login_outcome::no_player},
        OutcomeCase{"player_without_rows", false, {{"player", "no_result"}}, Login_outcome::no_player},
        OutcomeCase{"player_not_json", false, {{"player", "{{{"}}, Login_outcome::no_player},
        OutcomeCase{"no_time", false, {{"times", ""}}, Login_outcome::malformed},
        OutcomeCase{"time_not_a_date", false, {{"times", "yesterday"}}, Login_outcome::malformed},
        OutcomeCase{"no_version_row", false, {{"version", "no_result"}}, Login_outcome::malformed},
        OutcomeCase{"first_run_player_without_rows", true, {{"player", "no_result"}}, Login_outcome::malformed}),
    [](const auto& info) { return std::string(info.param.name); });

// Three kinds of bad row set: JSON cut short, an array of numbers instead of objects, and plain
// text. Each one counts as empty, so the rest of the reply is still merged and the present id
// stays 103.
TEST(LoginMerge, ARowSetThatDoesNotParseGivesNoRowsNotACrash) {
    const Login_result r = merge(returning(), Reply().set("present", "[{\"id\":").set("news", "[1,2,3]").set("tumemasu", "x"));
    EXPECT_EQ(r.outcome, Login_outcome::merged);
    EXPECT_EQ(r.record["present_id"], 103);
}

// Ids are compared as whole list entries, so neither a longer id containing ours nor a shorter
// beginning of it matches. An empty list names nobody, even when the id asked for is empty too.
TEST(NamesPlayer, WholeIdsOnly) {
    EXPECT_TRUE(Login_merge::names_player("Q7bK2d", "Q7bK2d"));
    EXPECT_TRUE(Login_merge::names_player("AAAAAA,Q7bK2d,BBBBBB", "Q7bK2d"));
    EXPECT_TRUE(Login_merge::names_player(Value::parse(R"(["x","Q7bK2d"])"), "Q7bK2d"));
    EXPECT_FALSE(Login_merge::names_player("XQ7bK2d", "Q7bK2d"));
    EXPECT_FALSE(Login_merge::names_player("Q7bK", "Q7bK2d"));
    EXPECT_FALSE(Login_merge::names_player("", ""));
}

}  // namespace
}  // namespace kolvex
