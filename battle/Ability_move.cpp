// Moving a unit within its side: the board change, the move triggers of both sides behind a
// settle, and the pace (a move that sets nothing off hands on at once, while the unit slides).
#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/Flow_motion.h"
#include "battle/Flow_triggers.h"
#include "battle/Monster_sprite.h"
#include "battle/battle_log.h"
#include "utls/SoundManagerS.h"
#include "utls/Toolkit.h"

namespace kolvex {

namespace {
constexpr double slide_seconds = 0.5;
constexpr int move_code = 3;
constexpr double sound_at = 0.13;
constexpr double pulse_seconds = 0.1;
constexpr double pulse_gap = 0.25;

// The log entry being run is a move action.
bool running_move_action() {
    const Value& phase = B_d::phase();
    const int index = B_d::now_phase() - 1;
    if (!phase.is_array() || index < 0 || static_cast<std::size_t>(index) >= phase.size()) return false;
    const Value& e = phase[static_cast<std::size_t>(index)];
    return e.is_array() && !e.empty() && e[0].is_number_integer() && e[0].get<int>() == move_code;
}
}  // namespace

void Ability::move(int P, int from, int to) {
    const bool valid = P >= 0 && P <= 1 && from >= 0 && from <= 2 && to >= 0 && to <= 2 && from != to;
    if (!valid || !B_d::monster(P, from) || B_d::field_A[P][to]) {
        // A move into an occupied cell (or of nothing) is refused; the chain goes on.
        battle_log("move refused: side " + std::to_string(P) + " cell " + std::to_string(from) + " to " +
                   std::to_string(to));
        next_play();
        return;
    }
    auto unit = B_d::field_A[P][from];
    B_d::field_A[P][to] = unit;
    B_d::field_A[P][from].reset();
    Monster_sprite* m = B_d::monster(P, to);
    m->position_number = to;

    const Move_triggers found = Flow_triggers::move(P, from, to, running_move_action());
    if (found.dash) B_d::yakudo(true);
    const bool quiet = found.first.empty() && found.second.empty() && B_d::stock().empty();
    stock_1st = found.first;
    stock_2nd = found.second;
    flush();
    push_front(entry(-1, B_d::mover(), Value(), 0));

    wait(sound_at, [] {
        if (SoundManagerS* sound = Toolkit::sound()) sound->playSound("move");
    });
    const Place at = B_d::field_card_place_A[P][to];
    m->scale_x = m->scale_y = 1;
    Motion(unit, slide_seconds, "easeInOutBack").to(at.x, at.y).then([unit] { unit->scale_x = unit->scale_y = 1; });
    for (double pulse_at : {0.0, pulse_gap})
        Motion(unit, pulse_seconds / 2).delay(pulse_at).scale_x(1.1).scale_y(0.9).repeat(2, true);
    if (quiet)
        next_play();
    else
        next_play_after(slide_seconds);
}

}  // namespace kolvex
