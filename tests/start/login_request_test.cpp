// The login text, the first run's new id and the device token.
#include <gtest/gtest.h>

#include <set>

#include "core/S_d.h"
#include "scenes/Login_request.h"

namespace kolvex {
namespace {

// Checks the pieces a login sends: the six-character id of a new player, the blank-separated login
// text and the device token. The id tests pass in their own number source, which makes every draw
// repeatable; a draw of 0.98 gives 48.02 and so index 48. Tokens have no such source, so only
// their form and difference are checked.
TEST(NewPlayerId, IndexIsIntOfRTimes49SoTheLastCharacterNeverOccurs) {
    const std::string& alphabet = S_d::random_str();
    ASSERT_EQ(alphabet.size(), 50u);
    // r just below 1 gives index 48, never 49 ("m").
    EXPECT_EQ(Login_request::new_player_id([] { return 0.999999999; }, alphabet), std::string(6, alphabet[48]));
    EXPECT_EQ(Login_request::new_player_id([] { return 0.0; }, alphabet), "111111");
    const double draws[6] = {0.0, 0.1, 0.5, 0.75, 0.98, 0.02};
    int k = 0;
    const std::string id = Login_request::new_player_id([&] { return draws[k++]; }, alphabet);
    ASSERT_EQ(id.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(id[static_cast<std::size_t>(i)], alphabet[static_cast<std::size_t>(draws[i] * 49)]) << i;
}

// Unclamped, 1.0 would give index 49 and 7.5 or -0.2 an index outside the alphabet.
TEST(NewPlayerId, ASourceOutsideTheUnitRangeStaysInsideTheAlphabet) {
    const std::string& alphabet = S_d::random_str();
    for (double bad : {1.0, 7.5, -0.2}) {
        const std::string id = Login_request::new_player_id([bad] { return bad; }, alphabet);
        EXPECT_EQ(id.find('m'), std::string::npos) << bad;
        EXPECT_EQ(id.size(), 6u);
    }
}

TEST(NewPlayerId, ManyDrawsNeverHoldM) {
    const std::string& alphabet = S_d::random_str();
    std::set<char> seen;
    unsigned state = 12345;
    for (int i = 0; i < 2000; ++i) {
        // The unsigned state wraps by design; its upper 24 bits divided by 2^24 stay below 1.
        const std::string id = Login_request::new_player_id(
            [&] { return ((state = state * 1103515245u + 12345u) >> 8) / 16777216.0; }, alphabet);
        seen.insert(id.begin(), id.end());
    }
    EXPECT_EQ(seen.count('m'), 0u);
    // With 12000 draws, each of the 49 allowed characters must turn up.
    EXPECT_EQ(seen.size(), 49u);
}

TEST(LoginText, SixFieldsJoinedBySingleBlanks) {
    Login_fields f;
    f.id = "Q7bK2d";
    f.login = 4;
    f.news_id = 120;
    f.present_id = 103;
    f.password = "kvx";
    f.token = "0123";
    EXPECT_EQ(Login_request::text(f), "Q7bK2d 4 120 103 kvx 0123");
}

TEST(LoginToken, IsLongDecimalAndFresh) {
    const std::string a = Login_request::new_token(), b = Login_request::new_token();
    EXPECT_EQ(a.size(), 24u);
    EXPECT_EQ(a.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace kolvex
