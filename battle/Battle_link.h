#pragma once
// What the rules engine asks of the battle screen: the continuation when the stack is empty, the
// end of the battle, and the choices it pauses for. The battle screen fills these when it makes
// the engine; a scenario test fills them with its own recorders. An unset hook is logged and
// skipped, so a missing screen never stalls the chain by a crash.
#include <functional>

#include "platform/value.h"

namespace kolvex {

class Field_sprite;

struct Battle_link {
    std::function<void()> after_use_ability;
    std::function<void(int)> game_end;      // loser side, -1 a draw (1 also closes a replay)
    std::function<void()> game_end_remove;  // stops the screen's frame handlers and input
    std::function<void()> hand_touch_release;
    std::function<void()> next_replay;
    std::function<void()> execute_message;
    // A target choice (mode 0), a choose-one card choice (1) or a lane (2); mask is the choice
    // table of check_target (mode 0 and 2) or null.
    std::function<void(int mode, const Value& mask, const Value& A)> effect_select;
    std::function<void()> ai_select;        // a target choice asked of the CPU worker
    std::function<void(int P)> card_select;  // a hand-card choice of the local player
    // A unit changed hands: the screen attaches its action handler (local) or removes it.
    std::function<void(Field_sprite& unit, bool local)> action_touch;
    // A discarded card goes onto the used-card pile (display only; unset where no screen shows it).
    std::function<void(int card_number)> add_history;
};

}  // namespace kolvex
