// The return from a battle: the backend clean-up event, the music, and the input lock when the
// battle tab's store-rating prompt is due.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "home_fixture.h"
#include "platform/backend/RecordingBackendClient.h"
#include "platform/services/FakeServices.h"
#include "platform/services/Services.h"
#include "platform/sound/NullSoundDevice.h"
#include "scenes/Battle.h"
#include "utls/SoundManagerS.h"
#include "utls/manual_clock.h"

namespace kolvex::test {
namespace {

class BattleReturn : public Home_fixture {
protected:
    // The base builds the application and Title first; sounds and backend are then put in place
    // before start_home, so the hub already finds them when it starts.
    void SetUp() override {
        Home_fixture::SetUp();
        for (const char* name : {"menu", "battle", "win", "lose"})
            sound.addSound(name, platform::NullSoundDevice::make_sound(name), true);
        Toolkit::set_sound_lookup([this] { return &sound; });
        S_d::gs(backend);
        S_d::gs_request(std::make_shared<platform::BackendRequestBuilder>(*backend));
        start_home();
    }
    // The sound lookup is cleared last, so it still answers while the base class takes down the
    // Title and the application.
    void TearDown() override {
        S_d::gs_request(nullptr);
        S_d::gs(nullptr);
        Home_fixture::TearDown();
        Toolkit::set_sound_lookup(nullptr);
    }
    // A CPU battle built and revealed (nobody plays it), then left.
    void battle_and_leave() {
        B_d::now_cpu(0);
        B_d::now_lv(1);
        title->battle_start();
        // Both conditions are needed: the battle must exist and the black cover must have left the
        // stage.
        ASSERT_TRUE(run_until([&] { return title->battle && title->black_screen->parent() == nullptr; }, 100));
        // The test starts the battle music itself, so there is something playing for the return to
        // stop.
        sound.playSound("battle", 1, 100);
        title->battle_end();
        // The battle is gone before the cover is, so waiting for both ends the helper on the
        // uncovered home screen.
        ASSERT_TRUE(run_until([&] { return !title->battle && title->black_screen->parent() == nullptr; }, 200));
    }

    platform::NullSoundDevice device;
    testing::ManualClock sound_clock;
    SoundSwitches on;
    SoundManagerS sound{device, sound_clock, [this] { return on; }};
    std::shared_ptr<platform::RecordingBackendClient> backend = std::make_shared<platform::RecordingBackendClient>();
};

TEST_F(BattleReturn, SendsTheChallengeCleanUpStopsTheBattleMusicAndRestartsTheMenuMusic) {
    S_d::room_id(Value());  // no online search before this CPU battle
    battle_and_leave();
    // The count covers everything since SetUp, so starting the hub or the battle must not send an
    // event either. It also guards the index 0 below.
    ASSERT_EQ(backend->sent().size(), 1u);
    const platform::LogEvent& event = backend->sent()[0].event;
    EXPECT_EQ(event.key, "challenge_delete");
    // A null pointer would mean the attribute is absent; the next check wants it present with a
    // null value.
    ASSERT_NE(event.attribute("challenge_id"), nullptr);
    EXPECT_TRUE(event.attribute("challenge_id")->is_null()) << "it names no challenge";
    EXPECT_FALSE(sound.soundIsPlaying("battle"));
    EXPECT_TRUE(sound.soundIsPlaying("menu"));
}

// slot_9 goes into the saved archive and wins_against_0 into entry 0 of win_cpu;
// locked_after_the_cover is the S_d::exe() value expected as soon as the cover is gone.
struct Rating_case {
    const char* name;
    int slot_9;
    int wins_against_0;
    bool from_options;
    bool locked_after_the_cover;
    bool rating_prompt_offered = false;  // the platform has a store-rating prompt
};
void PrintTo(const Rating_case& c, std::ostream* os) { *os << c.name; }

// BattleReturn already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class RatingLock : public BattleReturn, public ::testing::WithParamInterface<Rating_case> {};

TEST_P(RatingLock, HoldsInputOnlyWhileTheBattleTabsPromptIsDueAndNeverForEver) {
    const Rating_case& c = GetParam();
    platform::FakeServices services;
    services.fake_rating().supported_ = c.rating_prompt_offered;
    platform::Services::install(&services);
    // Declared after services and therefore destroyed before it, this guard removes the installed
    // pointer even when an ASSERT leaves the test early.
    struct Uninstall {
        ~Uninstall() { platform::Services::install(nullptr); }
    } uninstall;
    if (c.from_options) {
        tap_tab("option");
        // The tab change has to finish first, so that the battle is started and left with the
        // options as the current tab.
        ASSERT_TRUE(run_until([&] { return !title->switching(); }, 100));
    }
    // The saved list is loaded whole, changed in entry 0 and written back, so the other opponents
    // keep their values.
    Value wins = S_d::load_data("win_cpu");
    wins[0] = c.wins_against_0;
    S_d::save_data({{"win_cpu", wins}});
    set_archive(9, c.slot_9);
    if (c.from_options) {
        // A minimal replay record: the same deck for both sides and an empty phase list for each.
        Value row = Value::object();
        row["seed"] = 5;
        row["name"] = "rABCD";
        row["win"] = 0;
        row["p0_jewel"] = 1;
        row["p1_jewel"] = 2;
        row["p0_deck"] = Value::parse("[1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2]");
        row["p1_deck"] = row["p0_deck"];
        row["phase"] = Value::parse("[[], []]");
        S_d::replay_A(Value::array({row}));
        S_d::replay(true);
        title->battle_start();
        ASSERT_TRUE(run_until([&] { return title->battle && title->black_screen->parent() == nullptr; }, 100));
        title->battle_end();
        ASSERT_TRUE(run_until([&] { return !title->battle && title->black_screen->parent() == nullptr; }, 200));
    } else {
        battle_and_leave();
    }
    // Read in the very frame the cover is found gone, with no step in between, because a due
    // prompt holds the lock only for a while.
    EXPECT_EQ(S_d::exe(), c.locked_after_the_cover);
    // Applies to each row: an unlocked one passes at once, a locked one must be released within
    // 500 frames.
    ASSERT_TRUE(run_until([&] { return !S_d::exe(); }, 500)) << "left locked";
}

// Only the first row expects the lock: slot 9 is 0, opponent 0 is beaten at level 5, the player
// returns to the battle tab and the platform offers a prompt.
INSTANTIATE_TEST_SUITE_P(
    Records, RatingLock,
    ::testing::Values(Rating_case{"prompt_due_on_the_battle_tab", 0, 5, false, true, true},
                      Rating_case{"prompt_due_but_the_platform_has_none", 0, 5, false, false},
                      Rating_case{"prompt_already_shown", 1, 5, false, false},
                      Rating_case{"opponent_0_not_beaten_at_level_5", 0, 4, false, false},
                      Rating_case{"after_a_replay_watched_from_the_options", 0, 5, true, false}),
    [](const ::testing::TestParamInfo<Rating_case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolvex::test
