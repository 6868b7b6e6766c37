// Watching a stored battle from the options screen, by touches only: the replay window fetches the
// record, the battle screen plays it back, and its end button brings the player back to the options.
#include "core/G_d.h"
#include "core/S_d.h"
#include "core/WebServer.h"
#include "options_fixture.h"
#include "scenes/Battle.h"
#include "scenes/Recorded_battle.h"
#include "scenes/Replaying.h"
#include "utls/New_button.h"
#include "utls/Text_input.h"

namespace kolvex::test {
namespace {

class Replay_watch : public Options_fixture {
protected:
    // Played before any fixture sets its world up: the off-screen battle brings its own clock.
    static void SetUpTestSuite() {
        platform::LogCapture quiet;
        record = new Value(record_of(play_online(3), "rQ731"));
    }
    static void TearDownTestSuite() {
        delete record;
        record = nullptr;
    }
    static Value* record;
};
Value* Replay_watch::record = nullptr;

TEST_F(Replay_watch, TheEndButtonLeavesThePlaybackForTheOptions) {
    std::vector<std::string> asked;
    WebServer::set_transport([&](const std::string& page, const platform::HttpClient::Fields& fields,
                                 WebServer::Done done, WebServer::Failed) {
        asked.push_back(page + " " + fields[0].second + " " + fields[1].second);
        if (done) done(platform::UrlVariables::decode("replay=" + platform::UrlVariables::escape(Value::array({*record}).dump())));
    });
    struct Reset {
        ~Reset() { WebServer::set_transport({}); }
    } reset;
    for (const char* key : {"replay_auto", "replay_auto_stop", "replay_end"})
        G_d::asset_manager_1()->add_texture(key, platform::Texture::solid(80, 80, 0xE08020));
    Optioning& o = open_options();
    tap_named("replay");
    o.replay_window->text_input_id->set_text("rQ731");
    tap(*o.replay_window->watch_button);
    ASSERT_EQ(asked, (std::vector<std::string>{"replay.php rQ731 rate_battle"}));
    ASSERT_TRUE(run_until([&] { return title->battle && !S_d::exe(); }, 3000)) << "the deal waits for a step";
    EXPECT_TRUE(S_d::replay());
    EXPECT_EQ(B_d::now_phase(), 0);
    // Automatic playback, then the end button (both at the board's corners).
    touch_at({430, 760});
    ASSERT_TRUE(run_until([&] { return B_d::now_phase() > 10; }, 5000));
    touch_at({430, 40});
    ASSERT_TRUE(run_until([&] { return !title->battle && scene_name() == "Optioning" && !S_d::exe(); }, 3000));
    EXPECT_FALSE(S_d::replay());
}

}  // namespace
}  // namespace kolvex::test
