#pragma once
// The home hub's side of the backend link: the reachability probe that opens every online search,
// the connection of the backend client, authentication with the device's account (registered once),
// the reaction to the link going down or coming back in every online stage, the cancel of a search
// and the wait before the online battle screen is built in the background.
//
// No stage waits for ever on a lost link: a link lost while the matched battle is being prepared
// (stages 2 and 12) ends the online match in the failure window unless the battle has started
// within kHandoverFrames; a refused new login during a battle keeps the disconnection watch, so the
// battle is lost once the disconnection balance runs out.
//
// The hub owns one for the run and calls frame() every frame (it polls the backend client and runs
// the per-frame steps). Everything runs on the device's thread. The account's password is this
// device's own random secret, made once and kept in the local store beside the save record; the
// service keeps only a hash of it.
#include <functional>
#include <string>

#include "platform/value.h"

namespace kolvex {

namespace platform {
class BackendClient;
class Reachability;
}  // namespace platform

class Title_online {
public:
    // What the hub does for this unit.
    class Hub {
    public:
        virtual ~Hub() = default;
        virtual void network_error() = 0;      // the battle tab's failure window (when it is visible)
        virtual void matchmaker_start() = 0;   // start of the matchmaker
        virtual void battle_reset() = 0;       // battle-start values of B_d
        virtual void disconnect_lose() = 0;    // the visible online battle screen loses by disconnection
        virtual void screen_view(const std::string& name) = 0;  // analytics
        virtual void game_ready(bool value) = 0;
        virtual void build_battle() = 0;       // a new Battle as mode_A[1], not shown
    };
    // Starts one reachability check of the game's web site and reports once.
    using Probe = std::function<void(std::function<void(bool available)> report)>;

    Title_online(Hub& hub, platform::BackendClient& client, Probe probe);

    // A probe through the platform's reachability service, for the given address.
    static Probe reachability_probe(platform::Reachability& reachability, std::string url);
    // The device's backend secret: read from the local store, made (and stored) when missing.
    static std::string backend_secret();

    void battle_connection();
    void net_status_monitor(bool available);
    void availabilityCallback(bool isAvailable);
    void authenticate(const std::string& Username, const std::string& Password);
    void handleAuthenticationResponse(const Value& reply);
    void handleRegistrationResponse(const Value& reply);
    void battle_cancel();
    void making_game();
    void frame();

    bool reconnect_attached() const { return reconnect_; }
    bool building_battle() const { return wait_foreground_ || ios_count_ > 0; }
    bool handover_watched() const { return handover_count_ > 0; }

    static constexpr const char* kDisplayName = "vornel_player";
    static constexpr const char* kSecretProperty = "gs_secret";
    static constexpr int kLoseBelow = -700;
    static constexpr int kBuildDelayFrames = 20;
    static constexpr int kHandoverFrames = 500;

private:
    void battle_reconnect();
    void handover_wait();
    void ios_wait();
    void ios_wait_2();
    void connect_client();

    Hub& hub_;
    platform::BackendClient& client_;
    Probe probe_;
    bool probing_ = false;
    bool reconnect_ = false;
    bool wait_foreground_ = false;
    int ios_count_ = 0;
    int handover_count_ = 0;
};

}  // namespace kolvex
