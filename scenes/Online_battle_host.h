#pragma once
// The battle half of the matchmaker's Host, shared by every device that plays online (the home
// hub and the developer duel's devices): the matchmaker's calls into the running online battle
// screen, and the battle state the handshake fills. A device derives from it, says where its
// battle screen is (online_battle, null while none is built) and answers the hub half itself.
//
// Main thread of the device; the state is its B_d and S_d.
#include "network/Matching_battle.h"

namespace kolvex {

class Battle;

class Online_battle_host : public network::Matching_battle::Host {
public:
    // The online battle screen being prepared or played; null while none is built.
    virtual Battle* online_battle() = 0;

    // Fills B_d and S_d for the battle the handshake agreed (own side and seed, both decks,
    // Jewels, avatars, names, ratings, ids and device texts), with a fresh battle generator.
    static void fill_battle_state(const network::Handshake& own, const network::Handshake& peer);

    std::size_t card_count() override;
    Value& action_log() override;
    std::size_t executed() override;
    bool waiting_for_peer() override;
    void execute_message() override;
    bool surrender_enable() override;
    void marigan_decide_2() override;
    bool battle_ended() override;
    void peer_surrender() override;
    void network_catch(const Value& value, long long time_use) override;
    bool opponent_gone() override;
    void opponent_gone(bool gone) override;
    void resend() override;
    void clear_own_link_down() override;
};

}  // namespace kolvex
