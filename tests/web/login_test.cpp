// login.php: registration, returning logins with the device token, refusals and the reply's rows.
#include "web_fixture.h"

namespace kolvex::test {
namespace {

using Login = Web_test;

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
    EXPECT_EQ(Value::parse(version[0]["battle_match"].get<std::string>()).size(), 24u);
    const std::string* times = reply.get("times");
    ASSERT_NE(times, nullptr);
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
