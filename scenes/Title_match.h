#pragma once
// The home hub's answers to the matchmaker: the search values and the own handshake record from
// the save record, the waiting window's steps through the visible battle tab, and the online
// battle screen the hub prepares, starts and ends (its battle half is Online_battle_host's).
// Made by the hub's start for the run; main thread only.
#include "scenes/Online_battle_host.h"

namespace kolvex {

class Title;

class Title_match_host : public Online_battle_host {
public:
    explicit Title_match_host(Title& title) : title_(title) {}

    // The own handshake record of the save record: device, the chosen deck's Jewel and counts
    // (one per card row), avatar, name, rate, battles of the kind and id.
    static network::Handshake saved_record(std::size_t card_count);
    // The search values of the save record for the local hour.
    static network::Search saved_search(int hour);

    Battle* online_battle() override;
    void network_error() override;
    void cancel_ok() override;
    void waiting_opponent() override;
    void send_message(const std::string& payload) override;
    void challenge_set() override;
    network::Search search_values() override;
    network::Handshake own_record() override;
    void set_battle_data(const network::Handshake& own, const network::Handshake& peer) override;
    bool game_ready() override;
    void start_net_battle() override;
    int random_below(int n) override;
    void got_emotion(int stamp) override;
    // A surrender that arrives before the own battle screen has replaced the tab is dropped: no
    // peer can surrender before this side's mulligan list has reached it.
    void peer_surrender() override;
    bool active() override;
    bool own_link_down() override;

private:
    Title& title_;
};

}  // namespace kolvex
