// The hub's part of the online connection: it makes the backend client (as the settings choose)
// with its request builder, the online connection unit, the matchmaker and the per-frame poll, and
// answers the connection unit's calls.
#include "core/Backend_setup.h"
#include "core/S_d.h"
#include "platform/backend/BackendClient.h"
#include "platform/log/Log.h"
#include "network/Matching_battle.h"
#include "scenes/Battle.h"
#include "scenes/Title.h"
#include "scenes/Title_match.h"

namespace kolvex {

namespace {

// Passes the connection unit's requests on to the hub, so that Title_online need not know Title.
class Title_hub_link : public Title_online::Hub {
public:
    explicit Title_hub_link(Title& title) : title_(title) {}
    void network_error() override { title_.network_error(); }
    void matchmaker_start() override {
        // The matchmaker is made after the connection unit, hence the test.
        if (title_.match_battle) title_.match_battle->start();
    }
    void battle_reset() override { title_.battle_reset(); }
    void disconnect_lose() override {
        if (title_.battle) title_.battle->disconnect_lose();
    }
    void screen_view(const std::string& name) override { platform::Log::info("analytics", "screen " + name); }
    void game_ready(bool value) override { title_.game_ready = value; }
    void build_battle() override { title_.build_online_battle(); }

private:
    Title& title_;
};

}  // namespace

// The order matters: each object takes references to ones made before it, and the frame step needs
// both units.
void Title::start_online() {
    // A client already set in S_d is kept.
    if (!S_d::gs()) S_d::gs(make_backend_client(Settings::current()));
    S_d::gs_request(std::make_shared<platform::BackendRequestBuilder>(*S_d::gs()));
    online_hub_ = std::make_unique<Title_hub_link>(*this);
    // The hub's probe is looked up at each search, so one set later still counts; with none, the
    // site is reported reachable at once.
    Title_online::Probe site = [this](std::function<void(bool)> report) {
        if (probe)
            probe(std::move(report));
        else
            report(true);
    };
    online = std::make_unique<Title_online>(*online_hub_, *S_d::gs(), std::move(site));
    match_host_ = std::make_unique<Title_match_host>(*this);
    match_battle = std::make_unique<network::Matching_battle>(*match_host_, *S_d::gs());
    // The connection unit goes first because it polls the client; the matchmaker then works on the
    // updated state.
    attach_frame(online_id_, [this] {
        online->frame();
        match_battle->frame();
    });
}

void Title::battle_connection() { online->battle_connection(); }
// The cancel first sets stage -2, so a build still waiting makes nothing; a battle already
// prepared but not started is then dropped.
void Title::battle_cancel() {
    online->battle_cancel();
    drop_prepared_battle();
}
void Title::making_game() { online->making_game(); }

}  // namespace kolvex
