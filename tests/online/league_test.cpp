// The league list of room battles: in a room whose password begins "match", the opponent's id
// joins that password's entry once per battle (a new entry when there is none); other rooms, the
// other kinds and replays leave the list alone.
#include <gtest/gtest.h>

#include <string>

#include "controller/controller_fixture.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Battle.h"

namespace kolvex::test {
namespace {

struct League_case {
    const char* name;
    const char* connect_type;
    const char* password;
    bool replay;
    const char* before;  // the saved list as JSON
    const char* after;
};

class League : public Controller_fixture, public testing::WithParamInterface<League_case> {
protected:
    void SetUp() override {
        Controller_fixture::SetUp();
        twelve_card_decks();
        S_d::local_store(platform::KeyValueStore::in_memory());
        S_d::ai(false);
        B_d::player(0);
        B_d::player_id()[0] = "OWN111";
        B_d::player_id()[1] = "PEER22";
    }
    void TearDown() override {
        S_d::replay(false);
        S_d::local_store(nullptr);
        Controller_fixture::TearDown();
    }
};

TEST_P(League, TheOpponentJoinsItsPasswordsEntryOnce) {
    const League_case& c = GetParam();
    S_d::write_record(Value{{"id", "OWN111"}, {"league", Value::parse(c.before)}});
    S_d::connect_type(c.connect_type);
    S_d::battle_password(c.password);
    S_d::replay(c.replay);
    Battle b(false);
    b.send_online = [](const std::string&) {};
    b.league_note();
    b.league_note();  // a second turn start at turn 3 (an extra turn) adds nothing
    EXPECT_EQ(S_d::load_data("league"), Value::parse(c.after));
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, League,
    testing::Values(
        League_case{"match_room_joins_its_entry", "friend", "match1", false, R"([["match2","AAAAAA"],["match1","BBBBBB"]])",
                    R"([["match2","AAAAAA"],["match1","BBBBBB","PEER22"]])"},
        League_case{"match_room_without_entry_adds_one", "friend", "match9", false, R"([["match1","BBBBBB"]])",
                    R"([["match1","BBBBBB"],["match9","PEER22"]])"},
        League_case{"other_room_changes_nothing", "friend", "abc123", false, R"([])", R"([])"},
        League_case{"ranked_battle_changes_nothing", "rate", "match1", false, R"([])", R"([])"},
        League_case{"replay_changes_nothing", "friend", "match1", true, R"([])", R"([])"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolvex::test
