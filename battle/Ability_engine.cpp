// The engine steps -5 to 13: the settle forms and the puzzle start, one damage, draw, summon,
// move, attack, death, play from hand, discard, the hand-limit choice, the turn draw, the
// countdown, the mill, the loss and the brainwash strike.
#include <algorithm>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"

namespace kolvex {

namespace {
// The timing of the skills that countdown queues when a unit's count runs out.
constexpr int timing_waiting = 6;
constexpr int extra_draw_skill = 92;

// Moves the unit one stage on per call: 19 becomes 18, 18 becomes brainwash, and brainwash is
// removed while the waiting skills are queued. A unit starting at 19 therefore needs three calls.
// The else-if chain keeps one call from running through two stages.
void countdown(Ability& a, Ability_step& s) {
    if (Monster_sprite* m = B_d::monster(s.a(0), s.a(1))) {
        std::vector<int>& own = m->default_skill;
        const auto holds = [&](int id) { return std::find(own.begin(), own.end(), id); };
        if (auto it = holds(unit_skill::brainwash); it != own.end()) {
            own.erase(it);
            // Each in front of the previous: they run in reverse list order.
            for (const int id : m->skill)
                if (Ability::skill_timing(id) == timing_waiting) {
                    // A negative number means the skill has no ability to queue.
                    const int ability = Ability::skill_ability(id);
                    if (ability >= 0) a.push_front(Ability::entry(ability, s.P, s.A, 0));
                }
        } else if (auto it18 = holds(18); it18 != own.end()) {
            *it18 = unit_skill::brainwash;
        } else if (auto it19 = holds(19); it19 != own.end()) {
            own.erase(it19);
            own.push_back(18);
        }
    }
    // Pushed last, the settle runs before the abilities queued above. An empty cell gets the
    // settle alone.
    a.push_front(Ability::entry(-1, s.P, s.A, 0));
    a.next_play();
}
}  // namespace

// Returns true when the entry was handled here, and false for a number outside -5 to 13 or a stage
// its step does not have. Steps with several stages call push_step before starting their work, so
// the next stage is already on the chain when that work goes on.
bool Ability::engine_case(Ability& a, Ability_step& s) {
    if (s.num < -5 || s.num > 13) return false;
    // A check returns before the switch, so it answers without starting a step. Only step 0 gives
    // its own answer: 1 with a target, 2 without.
    if (s.check) {
        if (s.num == 0) {
            const Target_answer r = check_target(true, 0);
            s.answer.check = r.count > 0 ? 1 : 2;
            if (r.count > 0) s.answer.set_select_array(r.mask, r.lane);
        }
        return true;  // the other engine steps answer the default
    }
    switch (s.num) {
        case -5: a.status_check(false, true); return true;
        case -4:
            if (s.step == 0) {
                a.push_step(s, 1);
                a.cards_from_deck(0, s.a(3), false, true);
                return true;
            }
            if (s.step == 1) {
                a.summon_monster();
                return true;
            }
            return false;
        case -3:
            // Ability::damage puts one such entry behind the triggers of its batch, so the counter
            // drops after they have run, and never below zero.
            B_d::damage_time(std::max(0, B_d::damage_time() - 1));
            a.status_check();
            return true;
        case -2: a.status_check(true); return true;
        case -1: a.status_check(); return true;
        case 0:
            if (s.step == 0) {
                a.push_step(s, 1);
                a.chained_clip("blood", s.a(0), s.a(1));
                return true;
            }
            if (s.step == 1) {
                // The clip plays at the first pair of arguments and the damage goes to the second:
                // {0, 1, 1, 3} shows it on side 0, place 1, and deals 1 to side 1, place 3.
                a.damage_array.push_back(Value::array({1, s.A[2], s.A[3], 1}));
                a.damage();
                return true;
            }
            return false;
        case 1: a.draw_card(s.P, s.a(1)); return true;
        case 2: a.summon_monster(); return true;
        case 3: a.move(s.a(0), s.a(1), s.a(3)); return true;
        case 4:
            if (s.step == 0) {
                a.push_step(s, 1);
                a.attack_1(s.a(0), s.a(1), s.a(3));
                return true;
            }
            if (s.step == 1) {
                a.attack_2(s.a(0), s.a(1), s.a(3));
                return true;
            }
            return false;
        case 5: a.death(); return true;
        case 6: a.play_card_from_hand(s.P, s.A); return true;
        // Without an integer at index 3 the id is -1, which makes discard take a random card.
        case 7: a.discard(s.P, s.A.is_array() && s.A.size() > 3 && s.A[3].is_number_integer() ? s.a(3) : -1); return true;
        case 8:
            if (s.step == 0) {
                B_d::selecting_type(0);
                a.selecting_ability(s, false);
                return true;
            }
            if (s.step == 1) {
                a.selecting_ability_2(s);
                return true;
            }
            return false;
        case 9: {
            const Player_sprite* avatar = B_d::avatar(s.P);
            const int extra =
                avatar ? static_cast<int>(std::count(avatar->skill.begin(), avatar->skill.end(), extra_draw_skill)) : 0;
            // Each copy of the skill adds a card, so two copies give a draw of 3. It is queued as
            // a step 1 entry, so draw_card still applies its own no-draw and empty-deck rules.
            a.push_front(Value::array({1, s.P, false, Value::array({s.P, 1 + extra, 0, 0}), 3}));
            a.next_play();
            return true;
        }
        case 10:
            if (s.step == 0) {
                a.trigger_ability(s);
                return true;
            }
            if (s.step == 1) {
                countdown(a, s);
                return true;
            }
            return false;
        case 11: {
            const int mode = s.a(3);
            // Mode 0 asks for 100 cards, mode 1 for 10 and others for none; deck_p_break cuts this
            // to the deck's size. Even with none, its settle and pause follow.
            a.deck_p_break(s.P, mode == 0 ? 100 : mode == 1 ? 10 : 0);
            return true;
        }
        // The side of the entry is the loser.
        case 12: a.finish(s.P); return true;
        case 13:
            if (s.step == 0) {
                a.trigger_ability(s);
                return true;
            }
            if (s.step == 1) {
                a.push_step(s, 2);
                a.chained_clip("explosion", s.a(0), 3);
                return true;
            }
            if (s.step == 2) {
                // Looked up again, since the cell may have emptied since the earlier stages.
                Monster_sprite* m = B_d::monster(s.a(0), s.a(1));
                if (!m) return false;
                // Removes every copy, where countdown removes only the first.
                std::erase(m->default_skill, unit_skill::brainwash);
                ++m->attack_count;
                // The target is place 3, the avatar, on the unit's own side.
                a.damage_array.push_back(Value::array({m->attack, s.a(0), 3, 1}));
                a.damage();
                return true;
            }
            return false;
        default: return false;
    }
}

// Built once, on first use. The bounds repeat the range test in engine_case, so a new step number
// must be added in both places.
const std::vector<int>& Ability::engine_numbers() {
    static const std::vector<int> numbers = [] {
        std::vector<int> out;
        for (int n = -5; n <= 13; ++n) out.push_back(n);
        return out;
    }();
    return numbers;
}

}  // namespace kolvex
