// Battle: decisions inside a chain. The engine leaves the pending step at the front of the stack
// with its default written in and asks here only when the local side is to move; the answer comes
// back through the action log (codes 6 and 9) and is written into that step.
#include <algorithm>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/battle_log.h"
#include "core/S_d.h"
#include "scenes/Battle.h"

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

}  // namespace

void Battle::remove_selectable() {
    highlights.clear();
    hand_pulses.clear();
    if (!B_d::total_sprite()) return;
    B_d::field_selectable_end();
    B_d::hand_selectable_end();
    B_d::line_selectable_end();
    B_d::remove_arrow();
}

void Battle::effect_select(int mode, const Value& mask, const Value&) {
    select = {-1, -1};
    if (mode == 1) {
        // Card choice: the time-out's answer is the smallest offered card number.
        auto& offer = B_d::choice_A();
        std::sort(offer.begin(), offer.end());
        if (!offer.empty()) select = {0, offer.front()};
    }
    choice_mask = mask;
    B_d::effect_exe(true);
    if (mode != 1) B_d::message_change(14);
    open_local(1);
}

void Battle::card_select(int) {
    B_d::selecting_exe(true);
    B_d::message_change(B_d::selecting_type() == 0 ? 4 : 43);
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
