// The replay id rule and the request type an id stands for.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "scenes/Replay_record.h"

namespace kolvex::test {
namespace {

// Each case puts one id through two separate questions: whether it may be watched, and which
// request type it stands for. The type follows from the first letter alone, so even a refused id
// has one.
struct Id_case {
    const char* name;
    std::string id;
    bool watchable;
    const char* type;
};
void PrintTo(const Id_case& c, std::ostream* os) { *os << c.name; }

class Replay_id : public ::testing::TestWithParam<Id_case> {};

TEST_P(Replay_id, FollowsTheRule) {
    const Id_case& c = GetParam();
    EXPECT_EQ(Replay_record::watchable_id(c.id), c.watchable);
    EXPECT_EQ(Replay_record::request_type(c.id), c.type);
}

// Length is checked at its edges: 5 and 17 characters pass, while 6 and 16 fail with the same
// valid letter. Letters are case-sensitive: "RAb12" is refused and, like any unknown letter here,
// falls back to friend_battle.
INSTANTIATE_TEST_SUITE_P(
    Cases, Replay_id,
    ::testing::Values(Id_case{"Empty", "", false, "friend_battle"},
                      Id_case{"RankedFive", "rAb12", true, "rate_battle"},
                      Id_case{"FreeFive", "f0000", true, "free_battle"},
                      Id_case{"RoomSeventeen", "k1234567890123456", true, "friend_battle"},
                      Id_case{"RankedSix", "rAb123", false, "rate_battle"},
                      Id_case{"RankedSixteen", "r123456789012345", false, "rate_battle"},
                      Id_case{"CapitalR", "RAb12", false, "friend_battle"},
                      Id_case{"OtherLetter", "xAb12", false, "friend_battle"}),
    [](const ::testing::TestParamInfo<Id_case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolvex::test
