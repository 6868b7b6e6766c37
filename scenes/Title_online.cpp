/*
 * Carries an online search from the reachability probe through connecting and login to the start
 * of the matchmaker, and decides what a lost link means at each stage. The stage is kept in
 * S_d::battle_mode, which other code changes too, so each reaction reads it afresh. Client replies
 * arrive through callbacks, while waiting is done with flags and counters that frame() advances. A
 * link lost during a search ends it at once, during preparation starts a countdown, and during a
 * battle starts a watch on the disconnection balance. After making_game, the build waits for
 * B_d::active() and then a short delay.
 */
#include "scenes/Title_online.h"

#include <random>

#include "battle/B_d.h"
#include "core/S_d.h"
#include "core/Settings.h"
#include "platform/backend/BackendClient.h"
#include "platform/services/Reachability.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"

namespace kolvex {

namespace {

using platform::Log;

std::string saved_id() {
    const Value id = S_d::load_data("id");
    return id.is_string() ? id.get<std::string>() : std::string();
}

// Null and the empty string both mean no room, as both are stored in this unit.
bool room_set() {
    const Value& room = S_d::room_id();
    return room.is_string() && !room.get<std::string>().empty();
}

}  // namespace

// The hub and the client are held by reference and must outlive this object.
Title_online::Title_online(Hub& hub, platform::BackendClient& client, Probe probe)
    : hub_(hub), client_(client), probe_(std::move(probe)) {}

Title_online::Probe Title_online::reachability_probe(platform::Reachability& reachability, std::string url) {
    return [&reachability, url = std::move(url)](std::function<void(bool)> report) {
        reachability.probe(url, std::move(report));
    };
}

std::string Title_online::backend_secret() {
    auto& store = S_d::local_store();
    // A stored value shorter than 32 characters counts as missing and is replaced.
    if (auto secret = store.get(S_d::save_place(), kSecretProperty); secret && secret->size() >= 32) return *secret;
    static const char alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::random_device device;
    // sizeof counts the closing zero: 63 - 2 = 61, the index of the last of the 62 characters.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof alphabet) - 2);
    std::string secret;
    for (int i = 0; i < 40; ++i) secret += alphabet[pick(device)];
    if (!store.set(S_d::save_place(), kSecretProperty, secret)) Log::error("online", "the backend secret was not stored");
    return secret;
}

void Title_online::battle_connection() {
    if (probing_) return;
    // Set before the call because a probe may report at once, and net_status_monitor drops a
    // report while this is false.
    probing_ = true;
    probe_([this](bool available) { net_status_monitor(available); });
}

void Title_online::net_status_monitor(bool available) {
    if (!probing_) return;  // the probe reports once; a late second report is ignored
    probing_ = false;
    if (!available) {
        hub_.network_error();
        return;
    }
    S_d::room_id(nullptr);
    hub_.battle_reset();
    // Set before connecting, so that a failed connection finds a search stage and shows the
    // failure window.
    S_d::battle_mode(-1);
    // A link that is already up needs no new login.
    if (S_d::gs_connecting()) {
        hub_.matchmaker_start();
        return;
    }
    connect_client();
}

void Title_online::connect_client() {
    const Settings& settings = Settings::current();
    client_.set_availability_callback([this](bool up) { availabilityCallback(up); });
    client_.set_endpoint(settings.backend_endpoint);
    client_.set_api_secret(settings.backend_api_secret);
    client_.connect();
}

void Title_online::availabilityCallback(bool isAvailable) {
    if (isAvailable) {
        S_d::gs_connecting(true);
        reconnect_ = false;
        authenticate(saved_id(), backend_secret());
        return;
    }
    S_d::gs_connecting(false);
    // Stages not listed, such as -2 after a cancel, need no reaction.
    switch (S_d::battle_mode()) {
        case -1:
        case 0:
        case 1:
        case 11:
            S_d::room_id("");
            S_d::battle_mode(-2);
            hub_.network_error();
            break;
        case 20:
            B_d::net_disconnect_enemy(false);
            B_d::reconnect(true);
            B_d::net_disconnect(true);
            B_d::disconnect(false);
            reconnect_ = true;
            break;
        case 2:
        case 12:
            // A second loss during the countdown does not lengthen it.
            if (handover_count_ == 0) handover_count_ = kHandoverFrames;
            break;
        default:
            break;
    }
}

void Title_online::authenticate(const std::string& Username, const std::string& Password) {
    client_.authenticate(Username, Password, [this](const Value& reply) { handleAuthenticationResponse(reply); });
}

void Title_online::handleAuthenticationResponse(const Value& reply) {
    if (!platform::has_errors(reply)) {
        hub_.matchmaker_start();
        return;
    }
    // A registered account is not registered again. During a battle, the watch that
    // availabilityCallback has just ended is resumed if the own link still counts as down.
    if (S_d::load_data("gs_registed") == Value(true)) {
        if (S_d::battle_mode() != 20)
            hub_.network_error();
        else
            reconnect_ = B_d::net_disconnect();  // the battle is lost when the balance runs out
        return;
    }
    client_.register_account(saved_id(), backend_secret(), kDisplayName,
                             [this](const Value& r) { handleRegistrationResponse(r); });
}

void Title_online::handleRegistrationResponse(const Value& reply) {
    if (platform::has_errors(reply)) {
        hub_.network_error();
        return;
    }
    // Saved before the new login, so a second refusal ends in an error instead of another
    // registration.
    S_d::save_data({{"gs_registed", true}});
    authenticate(saved_id(), backend_secret());
}

void Title_online::battle_cancel() {
    hub_.screen_view("Battling");
    S_d::battle_mode(-2);
    // The withdrawal needs the room id, so the id is cleared only afterwards.
    if (room_set()) client_.withdraw_challenge(S_d::room_id().get<std::string>(), [](const Value&) {});
    S_d::room_id(nullptr);
}

void Title_online::making_game() {
    hub_.game_ready(false);
    ios_count_ = 0;
    wait_foreground_ = true;
}

void Title_online::frame() {
    // Polled first, so that callbacks it runs take effect in this frame's steps.
    client_.poll();
    if (reconnect_) battle_reconnect();
    if (handover_count_ > 0) handover_wait();
    if (wait_foreground_) ios_wait();
    else if (ios_count_ > 0) ios_wait_2();
}

void Title_online::battle_reconnect() {
    // The client reopens a closed link by itself 5 s after it closed; this step only watches the
    // disconnection balance that the battle screen lowers while the own link is down.
    if (B_d::net_disconnect_count() < kLoseBelow) {
        reconnect_ = false;
        hub_.disconnect_lose();
    }
}

// A link that comes back does not stop the count; only leaving stages 2 and 12 does.
void Title_online::handover_wait() {
    const int mode = S_d::battle_mode();
    if (mode != 2 && mode != 12) {
        handover_count_ = 0;  // the battle started, or the match ended otherwise
        return;
    }
    if (--handover_count_ > 0) return;
    Log::warning("online", "the link was lost while the battle was being prepared; the match ends");
    S_d::room_id("");
    S_d::battle_mode(-2);
    hub_.network_error();
}

void Title_online::ios_wait() {
    if (!B_d::active()) return;
    wait_foreground_ = false;
    // The count begins on the next frame, so the build comes 20 frames after this one.
    ios_count_ = kBuildDelayFrames;
}

void Title_online::ios_wait_2() {
    if (--ios_count_ > 0) return;
    hub_.build_battle();
}

}  // namespace kolvex
