// The online battle's side of the lockstep: own entries go out as the log tail, the mulligan lists
// are exchanged, and the peer's exchange is applied here to its hand. The matchmaker delivers the
// peer's messages (network/Matching_battle).
#include <algorithm>

#include "battle/B_d.h"
#include "battle/battle_log.h"
#include "core/S_d.h"
#include "network/Opponent_message.h"
#include "scenes/Battle.h"
#include "utls/Card.h"

namespace kolvex {

void Battle::send_tail() {
    if (!online()) return;
    const Value& log = B_d::phase();
    const std::size_t length = log.is_array() ? log.size() : 0;
    const long long used = network::turn_time_used(log, B_d::now_turn(), B_d::rest_time());
    // The own thinking time is booked on every message of the early turns, whatever its last entry.
    if (B_d::now_turn() < 6 && length >= 2)
        B_d::time_use()[static_cast<std::size_t>(B_d::player())] += static_cast<int>(2500 - B_d::rest_time());
    send_online(std::string("execution") + network::kSeparator + network::log_tail(log) + network::kSeparator +
                std::to_string(length) + network::kSeparator + std::to_string(used));
}

void Battle::marigan_online(const Value& own_list) {
    marigan_done_ = true;
    Value& log = B_d::phase();
    if (!log.is_array()) log = Value::array();
    while (log.size() < 2) log.push_back(nullptr);
    log[static_cast<std::size_t>(B_d::player())] = own_list;
    send_online(std::string("marigan") + network::kSeparator + own_list.dump());
    peer_marigan();
}

void Battle::peer_marigan() {
    if (!marigan_done_ || B_d::surrender_enable() || B_d::now_phase() >= 2) return;
    const Value& log = B_d::phase();
    const std::size_t peer = static_cast<std::size_t>(1 - B_d::player());
    if (!log.is_array() || log.size() < 2 || log[peer].is_null()) return;  // still waiting for it
    apply_peer_exchange(1 - B_d::player(), log[peer]);
    B_d::now_phase(2);
    marigan_decide_2();
}

// The peer exchanged these card numbers on its device: the same cards leave its hand here and the
// same number come from the top of its pile, in the same order. Bounded by the exchanges it was
// allowed; a number that is not in its hand is skipped.
void Battle::apply_peer_exchange(int side, const Value& list) {
    const std::size_t s = static_cast<std::size_t>(side);
    auto& hand = B_d::hand_A[s];
    int left = B_d::marigan_enable()[s];
    if (!list.is_array()) return;
    for (const Value& n : list) {
        if (left <= 0) {
            battle_log("the peer's mulligan list is longer than the exchanges allowed; the rest is ignored");
            break;
        }
        const auto it = std::find_if(hand.begin(), hand.end(),
                                     [&](const auto& c) { return c && n.is_number_integer() && c->card_number == n.get<int>(); });
        if (it == hand.end()) {
            battle_log("the peer's mulligan card " + n.dump() + " is not in its hand; ignored");
            ++refused_entries;
            continue;
        }
        (*it)->remove_from_parent();
        hand.erase(it);
        --left;
        deal(side, 1);
    }
}

void Battle::reconnect_execute() { send_tail(); }

void Battle::reconnect_marigan_execute() {
    if (!online()) return;
    const Value& log = B_d::phase();
    const std::size_t own = static_cast<std::size_t>(B_d::player());
    if (marigan_done_ && !B_d::surrender_enable() && log.is_array() && log.size() > own)
        send_online(std::string("marigan") + network::kSeparator + log[own].dump());
    else
        send_tail();
}

void Battle::league_note() {
    if (league_noted_ || !online() || S_d::replay() || S_d::connect_type() != "friend") return;
    league_noted_ = true;
    const std::string& password = S_d::battle_password();
    if (password.rfind("match", 0) != 0 || !S_d::has_save_record()) return;
    const std::string& opponent = B_d::player_id()[static_cast<std::size_t>(1 - B_d::player())];
    Value league = S_d::load_data("league");
    if (!league.is_array()) league = Value::array();
    bool found = false;
    for (Value& entry : league)
        if (entry.is_array() && !entry.empty() && entry[0] == password) {
            entry.push_back(opponent);
            found = true;
            break;
        }
    if (!found) league.push_back(Value::array({password, opponent}));
    S_d::save_data({{"league", league}});
}

}  // namespace kolvex
