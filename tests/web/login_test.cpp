// login.php: registration, returning logins with the device token, refusals and the reply's rows.
#include "server/web/Http_server.h"
#include "web_fixture.h"

namespace kolvex::test {
namespace {

using Login = Web_test;

// Sends scrambled login texts to login.php and reads the answer from the row sets in the reply.
// Count 0 registers an id; later logins use a higher count and must bring the token given at
// registration. Login_rows starts with two registered players and fills the database through
// operator commands, so a test can compare what the receiver and the other player get.
// Malformed_login sends texts with one fault each and expects an empty body, a log line and an id
// that is still free.
TEST_F(Login, RegistrationTakesAnUnusedIdAndAnswersEveryRowSet) {
    const auto reply = login("QWERTY", 0, "1234567", "pass1234");
    const Value player = rows(reply, "player");
    ASSERT_EQ(player.size(), 1u);
    EXPECT_EQ(player[0]["ban"], "0");
    EXPECT_EQ(player[0]["god"], "0");
    EXPECT_EQ(player[0]["rate"], "1500");
    for (const char* name : {"present", "news", "twitter", "tumemasu", "version"}) EXPECT_TRUE(reply.has(name)) << name;
    const Value version = rows(reply, "version");
    ASSERT_EQ(version.size(), 1u);
    EXPECT_EQ(version[0]["season"], "1");
    // battle_match is a list written as text inside the row, so it has to be parsed a second time
    // before its 24 entries can be counted.
    EXPECT_EQ(Value::parse(version[0]["battle_match"].get<std::string>()).size(), 24u);
    const std::string* times = reply.get("times");
    ASSERT_NE(times, nullptr);
    // A date of 10 characters, the T and a time of 8 make 19, as in 2026-01-07T23:59:59.
    EXPECT_EQ(times->size(), 19u);
    EXPECT_EQ((*times)[10], 'T');

    // The same id again is not taken: no player row, so the game draws a new one.
    const auto again = login("QWERTY", 0, "7654321", "other99");
    EXPECT_FALSE(again.has("player"));
}

TEST_F(Login, ReturningLoginNeedsTheDeviceTokenOfTheAccount) {
    register_player("ASDFGH", "5550001");
    EXPECT_EQ(rows(login("ASDFGH", 1, "5550001"), "player").size(), 1u);
    EXPECT_FALSE(login("ASDFGH", 2, "5550002").has("player"));
    EXPECT_FALSE(login("ASDFGH", 2, "abcd").has("player"));
    EXPECT_FALSE(login("ZXCVBN", 1, "5550001").has("player"));  // unknown id
    EXPECT_NE(server.log_text().find("device token does not match"), std::string::npos);
}

}  // namespace
}  // namespace kolvex::test

namespace kolvex::test {
namespace {

class Login_rows : public Web_test {
protected:
    void SetUp() override {
        // The base must run first, because register_player() posts through the client created
        // there.
        Web_test::SetUp();
        register_player("QWERTY", "111");
        register_player("ASDFGH", "222");
    }
    // Runs an operator command, expects exit code 0 and returns the number it printed, which the
    // tests use as the id of the new row. Output that does not start with a number gives 0, and
    // callers that need no id ignore it.
    int admin(const std::vector<std::string>& args) {
        std::string out;
        const int rc = server.admin(args, &out);
        EXPECT_EQ(rc, 0) << server.log_text();
        return std::atoi(out.c_str());
    }
    // Logs in as a returning player and gives the present rows with an id above after. The default
    // of 100 lies below the first id handed out, so a first call starts from the oldest present.
    Value presents(const std::string& id, const std::string& token, int after = 100) {
        return rows(login(id, 1, token, "abc", 100, after), "present");
    }
};

TEST_F(Login_rows, PresentsForChosenPlayersGoToThoseWholeIdsOnly) {
    const int all = admin({"present", "--text", "for all", "--apple", "50"});
    const int one = admin({"present", "--text", "for one", "--apple", "5", "--player", "ASDFGH"});
    EXPECT_GT(all, 100);
    EXPECT_GT(one, all);
    const Value q = presents("QWERTY", "111");
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0]["text"], "for all");
    EXPECT_EQ(q[0]["apple"], "50");
    EXPECT_FALSE(q[0].contains("player"));
    EXPECT_FALSE(q[0].contains("card"));
    const Value a = presents("ASDFGH", "222");
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[1]["player"], "ASDFGH");  // only the receiver's own id
    // Only rows newer than the id the game sends.
    EXPECT_EQ(presents("ASDFGH", "222", all).size(), 1u);
    EXPECT_EQ(presents("ASDFGH", "222", one).size(), 0u);
    // A chosen player that is not a whole id is refused by the operator command.
    EXPECT_NE(server.admin({"present", "--text", "x", "--player", "QWERT"}), 0);
}

TEST_F(Login_rows, DatedAndStockPresentsCarryTheirFields) {
    admin({"present", "--text", "week", "--apple", "10", "--start", "2026-01-01", "--end", "2026-01-07 23:59:59",
           "--days", "3", "--english"});
    const Value p = presents("QWERTY", "111");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0]["start_date"], "2026-01-01");
    EXPECT_EQ(p[0]["end_date"], "2026-01-07 23:59:59");
    EXPECT_EQ(p[0]["days"], "3");
    EXPECT_EQ(p[0]["english"], "1");
    EXPECT_NE(server.admin({"present", "--text", "x", "--start", "1 Jan"}), 0);
}

TEST_F(Login_rows, OneCardAndOneRatingDeliveryPerLogin) {
    // The game keeps only the last card present and the last rating present of one reply.
    admin({"present", "--text", "card a", "--card", "12", "--player", "QWERTY"});
    admin({"present", "--text", "rate", "--rate", "30", "--player", "QWERTY"});
    const int second = admin({"present", "--text", "card b", "--card", "13", "--player", "QWERTY"});
    admin({"present", "--text", "crystals", "--apple", "1"});
    // Four presents wait. This login gets card a and the rating, and stops before card b, because
    // a second card would displace the first. The crystals behind it are held back as well: if
    // they were sent now, the game would report their id next and card b would be skipped.
    const Value first = presents("QWERTY", "111");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]["card"], "12");
    EXPECT_EQ(first[1]["rate"], "30");
    // The game reports the last id it has seen; here that is the rating's, so the next login
    // continues with card b.
    const int seen = std::stoi(first[1]["id"].get<std::string>());
    const Value next = presents("QWERTY", "111", seen);
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0]["id"], std::to_string(second));
    EXPECT_EQ(next[0]["card"], "13");
    EXPECT_EQ(next[1]["apple"], "1");
}

TEST_F(Login_rows, NewsShareAndPuzzleRows) {
    admin({"news", "--month", "3", "--day", "7", "--title", "お知らせ", "--picture", "news/n1"});
    admin({"news", "--month", "3", "--day", "8", "--title", "private", "--picture", "news/n2", "--player", "ASDFGH"});
    admin({"share", "--picture", "share/old", "--tag", "#a"});
    admin({"share", "--picture", "share/new", "--start", "2026-03-01", "--tag", "#b"});
    admin({"share", "--picture", "share/en", "--english"});
    admin({"puzzle", "--hand", "[5,7]", "--field", "[-1,3,-1,9,-1,-1]", "--life", "4", "--mana", "3", "--soul",
           "1", "--juwel", "2", "--skill", "[101]"});
    const int latest = admin({"puzzle", "--hand", "[9]", "--field", "[-1,-1,-1,-1,-1,-1]", "--life", "2", "--mana", "1"});
    const auto reply = login("QWERTY", 1, "111");
    const Value news = rows(reply, "news");
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(news[0]["title"], "お知らせ");
    EXPECT_EQ(news[0]["text"], "news/n1");
    EXPECT_EQ(news[0]["month"], "3");
    const Value share = rows(reply, "twitter");
    ASSERT_EQ(share.size(), 2u);  // the latest of each edition
    EXPECT_EQ(share[0]["url"], "share/new");
    EXPECT_EQ(share[0]["tag"], "#b");
    EXPECT_EQ(share[1]["english"], "1");
    const Value puzzle = rows(reply, "tumemasu");
    ASSERT_EQ(puzzle.size(), 1u);
    EXPECT_EQ(puzzle[0]["id"], std::to_string(latest));
    // The row is the second puzzle, whose omitted --skill comes back as an empty list.
    EXPECT_EQ(puzzle[0]["hand"], "[9]");
    EXPECT_EQ(puzzle[0]["skill"], "[]");
    EXPECT_EQ(rows(login("ASDFGH", 1, "222"), "news").size(), 2u);
    EXPECT_NE(server.admin({"news", "--month", "3", "--day", "9", "--title", "x", "--picture", "../etc/passwd"}), 0);
    EXPECT_NE(server.admin({"puzzle", "--hand", "[1]", "--field", "[1,2]", "--life", "2", "--mana", "1"}), 0);
}

TEST_F(Login_rows, FlagsSeasonAndMinimumVersions) {
    admin({"flag", "--player", "QWERTY", "--flag", "ban"});
    admin({"season", "3"});
    admin({"min-version", "--android", "1.5", "--ios", "2"});
    // A list of 24 with a 9 in last place, so a default or shortened list would not match.
    admin({"battle-match", "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,9]"});
    const auto reply = login("QWERTY", 1, "111");
    EXPECT_EQ(rows(reply, "player")[0]["ban"], "1");
    const Value version = rows(reply, "version")[0];
    EXPECT_EQ(version["season"], "3");
    EXPECT_EQ(version["android"], "1.5");
    EXPECT_EQ(version["ios"], "2");
    EXPECT_EQ(version["battle_match"], "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,9]");

    admin({"flag", "--player", "QWERTY", "--flag", "ban", "--off"});
    admin({"flag", "--player", "QWERTY", "--flag", "trans"});
    EXPECT_EQ(rows(login("QWERTY", 2, "111"), "player")[0]["trans"], "1");

    admin({"flag", "--player", "ASDFGH", "--flag", "can_not"});
    // can_not arrives as a variable of its own and replaces the player row, while ban is a field
    // inside that row.
    const auto refused = login("ASDFGH", 1, "222");
    ASSERT_NE(refused.get("can_not"), nullptr);
    EXPECT_EQ(*refused.get("can_not"), "yes");
    EXPECT_FALSE(refused.has("player"));
    EXPECT_FALSE(login("ASDFGH", 1, "999").has("can_not"));  // a wrong token learns nothing

    EXPECT_NE(server.admin({"flag", "--player", "ZXCVBN", "--flag", "ban"}), 0);
    EXPECT_NE(server.admin({"flag", "--player", "QWERTY", "--flag", "admin"}), 0);
    EXPECT_NE(server.admin({"battle-match", "[1,2,3]"}), 0);
}

struct Bad_login {
    const char* name;
    std::string all;  // the plain text, scrambled by the test unless raw
    bool raw = false;
};
void PrintTo(const Bad_login& row, std::ostream* out) { *out << row.name; }


class Malformed_login : public Web_test, public ::testing::WithParamInterface<Bad_login> {};

// register_player() is the probe at the end: it needs a player row, and an id already taken gives
// none, so a refused text that had stored QWERTY would fail here.
TEST_P(Malformed_login, GetsAnEmptyReplyAndALogLineAndRegistersNothing) {
    const auto& p = GetParam();
    post("login.php", {{"all", p.raw ? p.all : scramble(p.all)}});
    EXPECT_EQ(last_body, "");
    EXPECT_NE(server.log_text().find("login.php: refused"), std::string::npos);
    // Nothing was registered: the id is still free.
    register_player("QWERTY");
}

// The rows vary the valid text QWERTY 0 100 100 pass1234 1, whose fields are id, count, news id,
// present id, password and token; the first row sends it unscrambled. The password abc is refused
// here with count 0, although the returning logins of Login_rows send abc and are accepted. In
// empty_token the trailing space stays, so the sixth field exists but is empty.
INSTANTIATE_TEST_SUITE_P(
    Fields, Malformed_login,
    ::testing::Values(Bad_login{"not_scrambled", "QWERTY 0 100 100 pass1234 1", true},
                      Bad_login{"five_fields", "QWERTY 0 100 100 pass1234"},
                      Bad_login{"seven_fields", "QWERTY 0 100 100 pass1234 1 x"},
                      Bad_login{"short_id", "QWERT 0 100 100 pass1234 1"},
                      Bad_login{"id_outside_alphabet", "QWERT0 0 100 100 pass1234 1"},
                      Bad_login{"count_not_a_number", "QWERTY x 100 100 pass1234 1"},
                      Bad_login{"negative_news_id", "QWERTY 0 -1 100 pass1234 1"},
                      Bad_login{"password_too_short", "QWERTY 0 100 100 abc 1"},
                      Bad_login{"password_upper_case", "QWERTY 0 100 100 PASS1234 1"},
                      Bad_login{"empty_token", "QWERTY 0 100 100 pass1234 "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Login, WithoutTheFieldOrWithAnOversizedOneIsRefused) {
    post("login.php", {});
    EXPECT_EQ(last_body, "");
    post("login.php", {{"all", std::string(70 * 1024, 'A')}});
    EXPECT_EQ(last_body, "");
    // The value alone is ten bytes longer than kMaxBody. The answer is still status 200 with an
    // empty body, since post() fails the test on any other status.
    post("login.php", {{"all", std::string(web::Http_server::kMaxBody + 10, 'A')}});
    EXPECT_EQ(last_body, "");
    EXPECT_NE(server.log_text().find("login.php: refused: request body over the cap"), std::string::npos);
}

}  // namespace
}  // namespace kolvex::test
