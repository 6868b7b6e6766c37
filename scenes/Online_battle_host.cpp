/*
 * Passes the matchmaker's calls on to the running battle screen and to this thread's B_d and S_d.
 * The handshake fills that state first; afterwards the matchmaker reads the action log and the
 * executed count, and hands in the peer's messages, time and surrender. Calls that need the screen
 * ask online_battle() each time and do nothing while it is null.
 */
#include "scenes/Online_battle_host.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "core/S_d.h"
#include "scenes/Battle.h"
#include "utls/Sfmt.h"

namespace kolvex {

void Online_battle_host::fill_battle_state(const network::Handshake& own, const network::Handshake& peer) {
    S_d::ai(false);
    S_d::replay(false);
    S_d::tutorial(false);
    S_d::tumemasu(false);
    S_d::marigan(true);
    const int P = own.side, O = 1 - P;
    B_d::player(P);
    B_d::seed(own.seed);
    // Bad entries become 0 instead of being dropped, so each count stays at its card's index: [2,
    // -1, "x"] gives 2, 0, 0. Anything but an array gives an empty deck.
    const auto ints = [](const Value& v) {
        std::vector<int> out;
        if (v.is_array())
            for (const Value& n : v) out.push_back(n.is_number_integer() ? std::max(0, n.get<int>()) : 0);
        return out;
    };
    B_d::moto_deck()[static_cast<std::size_t>(P)] = ints(own.deck);
    B_d::moto_deck()[static_cast<std::size_t>(O)] = ints(peer.deck);
    // Orders the two handshakes by side, not by device: with own side 1, entry 0 is the peer. Both
    // devices therefore fill the same slots alike.
    const network::Handshake* by_side[2] = {P == 0 ? &own : &peer, P == 0 ? &peer : &own};
    for (std::size_t s = 0; s < 2; ++s) {
        B_d::character()[s] = by_side[s]->chara;
        B_d::gem()[s] = by_side[s]->jewel;
        B_d::moto_gem()[s] = by_side[s]->jewel;
        B_d::name()[s] = by_side[s]->name;
        B_d::rate()[s] = static_cast<int>(by_side[s]->rate);
        B_d::player_id()[s] = by_side[s]->player_id;
        B_d::device()[s] = by_side[s]->device;
    }
    // The log and its executed count restart together, since the count is a position in that log.
    B_d::phase(Value::array());
    B_d::now_phase(0);
    S_d::random(std::make_shared<Sfmt>(own.seed));
}

std::size_t Online_battle_host::card_count() { return S_d::card_data().is_array() ? S_d::card_data().size() : 0; }
Value& Online_battle_host::action_log() { return B_d::phase(); }
// A negative count would turn into a huge size in the cast, so it is held at 0.
std::size_t Online_battle_host::executed() { return static_cast<std::size_t>(std::max(0, B_d::now_phase())); }
bool Online_battle_host::waiting_for_peer() { return B_d::taiki(); }

void Online_battle_host::execute_message() {
    if (Battle* b = online_battle()) b->execute_message();
}

bool Online_battle_host::surrender_enable() { return B_d::surrender_enable(); }

void Online_battle_host::marigan_decide_2() {
    if (Battle* b = online_battle()) b->peer_marigan();
}

bool Online_battle_host::battle_ended() {
    Battle* b = online_battle();
    return B_d::end() || (b && b->ended());
}

void Online_battle_host::peer_surrender() {
    Battle* b = online_battle();
    if (!b) return;
    // The peer's side is marked before the ability code runs the surrender.
    B_d::surrender()[static_cast<std::size_t>(1 - B_d::player())] = true;
    b->ability->surrender();
    B_d::finish_type("surrender");
}

void Online_battle_host::network_catch(const Value& value, long long used) {
    B_d::network_catch(value);
    // The time is added to the opponent's running total.
    B_d::time_use()[static_cast<std::size_t>(1 - B_d::player())] += static_cast<int>(used);
}

bool Online_battle_host::opponent_gone() { return B_d::net_disconnect_enemy(); }
void Online_battle_host::opponent_gone(bool gone) {
    B_d::net_disconnect_enemy(gone);
    // The board's sign of a silent opponent blinks while the mark holds.
    if (gone) B_d::disconnect(true);
    else B_d::reconnect(true);
}

void Online_battle_host::resend() {
    Battle* b = online_battle();
    if (!b) return;
    b->reconnect_execute();
    b->reconnect_marigan_execute();
}

void Online_battle_host::clear_own_link_down() {
    B_d::net_disconnect(false);
    B_d::reconnect(false);
}

}  // namespace kolvex
