// Battle: decisions inside a chain. The engine leaves the pending step at the front of the stack
// with its default written in and asks here only when the local side is to move; the answer comes
// back through the action log (codes 6 and 9) and is written into that step.
#include <algorithm>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/battle_log.h"
#include "core/S_d.h"
#include "scenes/Battle.h"
#include "scenes/Battle_touch.h"
#include "utls/Card.h"

namespace kolvex {
namespace {

// Items 2 and 3 of the front step's argument list take the decision.
void write_front(const Value& a, const Value& b) {
    Value& stock = B_d::stock();
    if (!stock.is_array() || stock.empty() || !stock[0].is_array()) {
        battle_log("a decision arrived with no pending step; it is dropped");
        return;
    }
    Value& front = stock[0];
    while (front.size() < 4) front.push_back(Value());
    if (!front[3].is_array()) front[3] = Value::array();
    while (front[3].size() < 4) front[3].push_back(Value());
    front[3][2] = a;
    front[3][3] = b;
}

constexpr int choice_green = 0x00FF00, choice_yellow = 0xFFFF00;
constexpr double choice_period = 0.3;

bool flag(const Value& mask, std::size_t side, std::size_t place) {
    return mask.is_array() && side < mask.size() && mask[side].is_array() && place < mask[side].size() &&
           mask[side][place] == true;
}

}  // namespace

void Battle::remove_selectable() {
    highlights.clear();
    hand_pulses.clear();
    lane_highlights.clear();
    if (!B_d::total_sprite()) return;
    B_d::field_selectable_end();  // hides only the places lit since its last call
    B_d::hand_selectable_end();
    // Only this battle lights the lanes: what was not lit since the last end is dark.
    if (lanes_lit_) B_d::line_selectable_end();
    lanes_lit_ = false;
    B_d::remove_arrow();
}

void Battle::effect_select(int mode, const Value& mask, const Value&) {
    select = {-1, -1};
    if (mode == 1) {
        // Card choice: the time-out's answer is the smallest offered card number.
        // The offered list keeps its order: the cards are already laid out in it.
        const auto& offer = B_d::choice_A();
        if (!offer.empty()) select = {0, *std::min_element(offer.begin(), offer.end())};
    }
    choice_mask = mask;
    if (mode != 1) effect_selectable(mode, mask);
    B_d::effect_exe(true);
    if (mode != 1) B_d::message_change(14);
    if (touch && !local_policy) {
        if (mode == 1) touch->open_choice_touch();
        else touch->open_effect_touch();
    }
    open_local(1);
}

// The places (or lanes) a target choice accepts, lit in green; the touch input takes a release
// only where e_A is set.
void Battle::effect_selectable(int mode, const Value& mask) {
    e_A.clear();
    const bool lane = mode == 2;
    for (std::size_t s = 0; s < 2; ++s)
        for (std::size_t p = 0; p < 4; ++p) {
            const bool flagged = lane ? p < 3 && (mask.is_null() || flag(mask, s, p)) : flag(mask, s, p);
            e_A.place[s][p] = flagged;
        }
    e_A.free = lane;
    if (S_d::replay()) return;
    if (!status_tween) {
        status_tween = true;
        status_pulse(true);
    }
    if (lane) {
        // Lane c is side 0's cell c; side 1's device shows the lanes mirrored.
        for (int c = 0; c < 3; ++c) {
            const int flag_index = B_d::player() == 0 ? c : 2 - c;
            if (!e_A.at(0, flag_index)) continue;
            lane_highlights.push_back(c);
            if (B_d::total_sprite()) {
                lanes_lit_ = true;
                B_d::line_selectable_start(c);
            }
        }
        return;
    }
    for (int s = 0; s < 2; ++s)
        for (int p = 0; p < 4; ++p)
            if (e_A.at(s, p)) light(s, p, choice_green, choice_period);
}

void Battle::card_select(int) {
    B_d::selecting_exe(true);
    B_d::message_change(B_d::selecting_type() == 0 ? 4 : 43);
    // Every card of the mover's hand glows yellow while one is chosen.
    for (const auto& card : B_d::hand_A[static_cast<std::size_t>(B_d::mover())]) {
        if (!card) continue;
        hand_pulses.emplace_back(card->total_card_number, choice_yellow);
        if (B_d::total_sprite()) card->start(choice_yellow);
    }
    open_local(2);
}

void Battle::effect_selected(int side, int place) {
    if (side != -1) write_front(side, place);
    select = {-1, -1};
    B_d::message_change(-1);
    ability->next_play();
}

void Battle::card_selected(int side, int card_id) {
    write_front(side, card_id);
    B_d::message_change(-1);
    ability->next_play();
}

Value Battle::time_out_entry() const {
    if (B_d::effect_exe()) return Value::array({6, 0, 0, select[0], select[1]});
    if (B_d::selecting_exe()) return Value::array({9, B_d::mover(), -1, 0, 0});
    return Value::array({2, 0, 0, 0, 0});
}

}  // namespace kolvex
