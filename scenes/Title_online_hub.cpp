// The hub's part of the online connection: it makes the backend client (as the settings choose)
// with its request builder, the online connection unit and the per-frame poll, and answers the
// unit's calls. The battle tab's failure window, the matchmaker and the online battle screen are
// not part of the hub yet: their calls are logged until they are.
#include "core/Backend_setup.h"
#include "core/S_d.h"
#include "platform/backend/BackendClient.h"
#include "platform/log/Log.h"
#include "scenes/Title.h"

namespace kolvex {

namespace {

class Title_hub_link : public Title_online::Hub {
public:
    explicit Title_hub_link(Title& title) : title_(title) {}
    void network_error() override { platform::Log::info("online", "connection failure (no failure window yet)"); }
    void matchmaker_start() override { platform::Log::info("online", "logged in (no matchmaker yet)"); }
    void battle_reset() override { title_.battle_reset(); }
    void disconnect_lose() override { platform::Log::info("online", "battle lost by disconnection (no online battle yet)"); }
    void screen_view(const std::string& name) override { platform::Log::info("analytics", "screen " + name); }
    void game_ready(bool value) override { title_.game_ready = value; }
    void build_battle() override { platform::Log::info("online", "match ready (no online battle screen yet)"); }

private:
    Title& title_;
};

}  // namespace

void Title::start_online() {
    if (!S_d::gs()) S_d::gs(make_backend_client(Settings::current()));
    S_d::gs_request(std::make_shared<platform::BackendRequestBuilder>(*S_d::gs()));
    online_hub_ = std::make_unique<Title_hub_link>(*this);
    Title_online::Probe site = [this](std::function<void(bool)> report) {
        if (probe)
            probe(std::move(report));
        else
            report(true);
    };
    online = std::make_unique<Title_online>(*online_hub_, *S_d::gs(), std::move(site));
    attach_frame(online_id_, [this] { online->frame(); });
}

void Title::battle_connection() { online->battle_connection(); }
void Title::battle_cancel() { online->battle_cancel(); }
void Title::making_game() { online->making_game(); }

}  // namespace kolvex
