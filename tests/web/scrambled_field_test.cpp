// The server's reversal of the game's field scrambling, and the transfer reply's inner layer.
#include <gtest/gtest.h>

#include "server/web/Scrambled_field.h"
#include "utls/Base645.h"

namespace kolvex::web {
namespace {

// Tests both directions against Base645. unscramble() has to undo Base645::encrypts() when key and
// marker agree, and has to give an empty optional, not a partial text, for a field that is cut,
// altered or made with another key or marker. scramble_reply() goes the other way and is read back
// with Base645::decrypt().
constexpr const char* kKey = "k7Vx2Qm9pL";
constexpr const char* kMarker = "kvx";

TEST(Scrambled_field, ReversesWhatTheGameScrambles) {
    for (const std::string plain : {"QWERTY 3 100 104 abc 1234567", "1500 [2,0,1] 0 -5 [0] [0,0] [0,0] [0,0] 100 [0]", "a"}) {
        const auto back = unscramble(Base645::encrypts(plain, kKey, kMarker), kKey, kMarker);
        ASSERT_TRUE(back.has_value()) << plain;
        EXPECT_EQ(*back, plain);
    }
}

struct Bad_field {
    const char* name;
    std::string field;
};
void PrintTo(const Bad_field& row, std::ostream* out) { *out << row.name; }


class Refused_field : public ::testing::TestWithParam<Bad_field> {};

TEST_P(Refused_field, GivesNothing) { EXPECT_FALSE(unscramble(GetParam().field, kKey, kMarker).has_value()); }

// Stands above the table because the table cuts its broken fields out of this one text.
const std::string good = Base645::encrypts("QWERTY 1 100 100 abc 42", kKey, kMarker);

// cut_short loses one character; not_base64 replaces characters 6 to 9 and padding_inside
// character 6, so the length of those two stays right.
INSTANTIATE_TEST_SUITE_P(
    Fields, Refused_field,
    ::testing::Values(Bad_field{"empty", ""}, Bad_field{"prefix_only", good.substr(0, 5)},
                      Bad_field{"other_marker", Base645::encrypts("QWERTY", kKey, "zzz")},
                      Bad_field{"other_key", Base645::encrypts("QWERTY 1 100 100 abc 42", "another1", kMarker)},
                      Bad_field{"cut_short", good.substr(0, good.size() - 1)},
                      Bad_field{"not_base64", good.substr(0, 6) + "!!!!" + good.substr(10)},
                      Bad_field{"padding_inside", good.substr(0, 6) + "=" + good.substr(7)},
                      Bad_field{"plain_text", "QWERTY 1 100 100 abc 42"},
                      Bad_field{"control_character", Base645::encrypts("QWERTY\n1", kKey, kMarker)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Scrambled_field, TransferReplyIsTheInnerLayerWithThreeFillers) {
    const std::string summary = "1620 [2,2,0] 30 5 [1,0] [3,1] [0,0] [0,0] 105 [0,1]";
    const std::string a = scramble_reply(summary, kKey);
    const std::string b = scramble_reply(summary, kKey);
    const std::string back = Base645::decrypt(a, kKey);
    ASSERT_EQ(back.size(), summary.size() + 3);
    // The three leading characters are skipped, not compared, so they may differ from call to
    // call, as a and b allow.
    EXPECT_EQ(back.substr(3), summary);
    EXPECT_EQ(Base645::decrypt(b, kKey).substr(3), summary);
}

}  // namespace
}  // namespace kolvex::web
