// The opponent-found step of the waiting window: a notification only while the app is in the
// background (in the language of the switch, with its id in the payload), none where the service
// has no notifications, and the room password remembered as the input holds it at that moment.
#include <gtest/gtest.h>

#include <string>

#include "battle/B_d.h"
#include "battling/battle_tab_fixture.h"
#include "core/S_d.h"
#include "network/Notice.h"
#include "platform/services/FakeServices.h"
#include "utls/Text_input.h"

namespace kolvex {
namespace {

// Calls the battle tab's found_opponent() directly and reads the outcome from a fake that records
// service calls. The fixture places that fake behind both platform::Services and S_d::notice; each
// table row then sets support, app state and language before the call. A separate test follows the
// password input through two connect types. S_d and B_d hold this state outside the fixture, so
// teardown has to put it back.
struct Found_case {
    const char* name;
    bool active;
    bool supported;
    bool english;
    int posted;
    const char* title;
};
void PrintTo(const Found_case& c, std::ostream* os) { *os << c.name; }

class FoundOpponent : public BattleTabFixture, public testing::WithParamInterface<Found_case> {
protected:
    void SetUp() override {
        BattleTabFixture::SetUp();
        platform::Services::install(&services);
        platform::Notifications& n = services.fake_notifications();
        // The empty deleter is needed because the fake belongs to the services member; a normal
        // shared_ptr would delete an object it does not own.
        S_d::notice(std::shared_ptr<platform::Notifications>(&n, [](platform::Notifications*) {}));
    }
    void TearDown() override {
        // The notifier is dropped while the fake it points to still exists, since the services
        // member is destroyed only after TearDown.
        S_d::notice(nullptr);
        platform::Services::install(nullptr);
        B_d::active(true);
        S_d::english(false);
        BattleTabFixture::TearDown();
    }
    platform::FakeServices services;
};

TEST_P(FoundOpponent, PostsOnlyInTheBackground) {
    const Found_case& c = GetParam();
    services.fake_notifications().supported_ = c.supported;
    open_home();
    S_d::connect_type("free");
    B_d::active(c.active);
    S_d::english(c.english);
    tab().found_opponent();
    const std::vector<Value> posted = services.calls_to("notifications");
    std::vector<Value> notes;
    // Other notification calls may be recorded too, so only the "notify" entries count. In these,
    // index 2 is the title, 3 the body and 4 the payload.
    for (const Value& call : posted)
        if (call[1] == "notify") notes.push_back(call);
    ASSERT_EQ(static_cast<int>(notes.size()), c.posted);
    // With no note expected, the checks below would index an empty vector.
    if (c.posted == 0) return;
    EXPECT_EQ(notes[0][2], c.title);
    EXPECT_EQ(notes[0][3], c.english ? "Good luck and have a fun" : "これは強敵ですね");
    // The payload travels as JSON text, so it is parsed before its fields are checked.
    const Value payload = Value::parse(notes[0][4].get<std::string>());
    EXPECT_EQ(payload["type"], "expanded-text");
    ASSERT_TRUE(payload["id"].is_number_integer());
    EXPECT_GE(payload["id"].get<int>(), 0);
    EXPECT_LE(payload["id"].get<int>(), 999);
}

INSTANTIATE_TEST_SUITE_P(
    States, FoundOpponent,
    testing::Values(Found_case{"background_posts_one", false, true, false, 1, "対戦相手が見つかりました！"},
                    Found_case{"background_in_english", false, true, true, 1, "Found an opponent!"},
                    Found_case{"foreground_posts_none", true, true, false, 0, ""},
                    Found_case{"no_notifications_posts_none", false, false, false, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleTabFixture, TheRoomPasswordRememberedIsTheInputsTextWhenTheOpponentIsFound) {
    open_home();
    Battling& t = tab();
    t.text_input->set_text("abc123");
    S_d::connect_type("friend");
    // Changing the text after the connect type is set tells the two moments apart: a password
    // captured earlier would still be "abc123".
    t.text_input->set_text("zz9911");
    t.found_opponent();
    EXPECT_EQ(S_d::friend_room(), "zz9911");
    S_d::connect_type("free");
    t.text_input->set_text("other1");
    t.found_opponent();
    EXPECT_EQ(S_d::friend_room(), "zz9911") << "only a room battle remembers it";
}

}  // namespace
}  // namespace kolvex
