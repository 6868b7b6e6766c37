// Online duels played through the real backend service and web server, then watched: the replay
// window fetches each stored record from the web server by its id, and the battle screen plays it
// back, by taps only, to the end and the state both devices reached. The watcher is a third
// player, or one of the two (who views from its own side).
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>

#include "core/Settings.h"
#include "core/WebServer.h"
#include "options/options_fixture.h"
#include "scenes/Battle.h"
#include "scenes/Online_duel.h"
#include "scenes/Replaying.h"
#include "support/Local_web_server.h"
#include "support/backend_server.h"
#include "utls/Text_input.h"

namespace kolvex::test {
namespace {

struct Duel_case {
    const char* name;
    int seed;
    const char* mode;
    int delay_ms;
    long long drop_at;
    int watcher;  // the side whose account watches; -1 another account
    int surrender_turn = -1;
};
void PrintTo(const Duel_case& c, std::ostream* os) { *os << c.name; }

class Duel_records : public Options_fixture, public ::testing::WithParamInterface<Duel_case> {
protected:
    void SetUp() override {
        Options_fixture::SetUp();
        for (const char* key : {"replay_auto", "replay_auto_stop", "replay_end"})
            G_d::asset_manager_1()->add_texture(key, platform::Texture::solid(80, 80, 0xE08020));
        app->add_frame_hook([] { WebServer::poll(); });
        old_domain = S_d::domain();
    }
    void TearDown() override {
        S_d::domain(old_domain);
        Options_fixture::TearDown();
    }

    // The duel of the case, on its own two threads, through both servers.
    std::array<Duel_outcome, 2> duel(const Backend_server& backend, const Local_web_server& web) {
        const Duel_case& c = GetParam();
        Duel_options o;
        o.seed = c.seed;
        o.mode = c.mode;
        o.delay_ms = c.delay_ms;
        o.drop_at = c.drop_at;
        o.surrender_turn = c.surrender_turn;
        o.settings = Settings::current();
        o.settings.web_base = web.base_url();
        o.settings.backend_endpoint = backend.endpoint();
        o.settings.backend_api_secret = backend.api_secret();
        return play_online_duel(o);
    }

    // Frames with a little real time each while a request is out, so the server's reply arrives.
    bool paced_until(const std::function<bool()>& done, int limit) {
        for (int f = 0; f < limit && !done(); ++f) {
            if (WebServer::http().pending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            frames(1);
        }
        return done();
    }

    std::string old_domain;
};

TEST_P(Duel_records, TheFetchedRecordPlaysBackToTheDevicesEnd) {
    Backend_server backend;
    backend.grace_ms = 3000;
    ASSERT_TRUE(backend.start());
    Local_web_server web;
    ASSERT_TRUE(web.running());
    const auto live = duel(backend, web);
    for (const Duel_outcome& d : live) ASSERT_EQ(d.error, "") << "side " << d.side;
    ASSERT_NE(live[0].loser, -2);
    ASSERT_EQ(live[0].loser, live[1].loser);
    // A surrender stops each device's chain where it stands when the surrender reaches it (the
    // winner may hold entries of the loser's it has not run yet), so only a battle ended by the
    // rules leaves both devices, and the record's playback, in one state.
    const bool by_the_rules = GetParam().surrender_turn < 0;
    if (by_the_rules) ASSERT_EQ(live[0].digest, live[1].digest);
    else ASSERT_EQ(live[0].loser, live[1].side) << "device 1 gave up";
    const Duel_outcome& uploader = live[0].uploader ? live[0] : live[1];
    ASSERT_EQ(uploader.stored, "yes") << web.log_text();

    const Value& record = uploader.record;
    const int watcher = GetParam().watcher;
    if (watcher >= 0) S_d::save_data({{"id", record["p" + std::to_string(watcher) + "_id"]}});
    S_d::domain(web.base_url());
    Optioning& o = open_options();
    tap_named("replay");
    o.replay_window->text_input_id->set_text(live[0].replay);
    tap(*o.replay_window->watch_button);
    ASSERT_TRUE(paced_until([&] { return title->battle && !S_d::exe(); }, 3000)) << web.log_text();
    ASSERT_TRUE(S_d::replay());
    EXPECT_EQ(B_d::player(), watcher == 1 ? 1 : 0) << "the viewing side";
    touch_at({430, 760});  // automatic playback
    ASSERT_TRUE(paced_until([] { return B_d::end(); }, 400000)) << "entries run: " << B_d::now_phase();

    const int win = B_d::replay_win();
    EXPECT_EQ(win == 2 ? -1 : 1 - win, uploader.loser);
    EXPECT_EQ(title->battle->refused_entries, 0);
    EXPECT_EQ(static_cast<std::size_t>(B_d::now_phase()), B_d::phase().size()) << "the whole log ran";
    if (by_the_rules) EXPECT_EQ(Battle::digest(), uploader.digest);
    else EXPECT_EQ(B_d::phase().back(), Value::array({14, 1 - uploader.loser})) << "the closing entry";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Duel_records,
    ::testing::Values(Duel_case{"ranked_watched_by_another", 21, "rate", 0, -1, -1},
                      Duel_case{"free_watched_by_side_1", 22, "free", 0, -1, 1},
                      Duel_case{"room_watched_by_side_0", 23, "room", 0, -1, 0},
                      Duel_case{"delays_and_a_quiet_link_watched_by_side_1", 24, "rate", 120, 300, 1},
                      Duel_case{"surrender_watched_by_another", 25, "free", 60, -1, -1, 5}),
    [](const ::testing::TestParamInfo<Duel_case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolvex::test
