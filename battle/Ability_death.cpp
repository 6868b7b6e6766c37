// The death step: the rules of Death_step, the settle in front of the death triggers, the
// explosions and vanishings, and the pace: a quick step before it delays the animations, and a
// chain of last words that will not act goes on without waiting.
#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "battle/Death_step.h"
#include "battle/Effect.h"
#include "battle/Monster_sprite.h"
#include "core/S_d.h"

namespace kolvex {

namespace {
constexpr double quick_delay = 0.6;
constexpr double plain_wait = 0.03;
constexpr double acting_wait = 0.8;
constexpr double vanish_removal = 0.3;
constexpr double death_removal = 0.11;
}  // namespace

void Ability::death() {
    const bool quick = B_d::damage_quick() || B_d::buff_quick();
    Death_plan plan = Death_step::run(death_array, vanish_array);
    const std::size_t last_words = plan.stock_1st.size();
    const bool only_last_words = plan.stock_0st.empty() && plan.stock_2nd.empty() && B_d::stock().empty();
    stock_0st = std::move(plan.stock_0st);
    stock_1st = std::move(plan.stock_1st);
    stock_2nd = std::move(plan.stock_2nd);
    flush();
    push_front(entry(-1, 0, Value(), 0));

    const double D = quick ? quick_delay : 0;
    if (quick && (plan.soul_gain[0] != 0 || plan.soul_gain[1] != 0)) B_d::soul_delay(true);

    double W = plain_wait;
    if (quick) {
        W = acting_wait;
        if (only_last_words) {
            // Dry runs of the last words: the chain waits only when one of them will act.
            W = 0;
            const Value stack = B_d::stock();
            for (std::size_t i = 1; i <= last_words && i < stack.size(); ++i)
                if (dry_run(stack[i])) {
                    W = acting_wait;
                    break;
                }
            B_d::need_wait(false);
        }
    }

    const auto later = [this](double seconds, std::function<void()> fn) {
        if (seconds <= 0)
            fn();
        else
            wait(seconds, std::move(fn));
    };
    // Exiles first, then deaths, each in removal order.
    for (bool exiles : {true, false})
        for (const Death_removal& r : plan.removed) {
            if (r.exiled != exiles) continue;
            std::shared_ptr<Monster_sprite> unit = r.unit;
            unit->touchable = false;
            if (exiles) {
                later(D, [unit] {
                    unit->vanish();
                    S_d::sound_stock("vanish");
                });
                wait(D + vanish_removal, [unit] { unit->remove_from_parent(true); });
            } else {
                const bool doll = unit->doll;
                const Place at = B_d::field_card_place_A[r.side][r.cell];
                later(D, [this, unit, doll, at] {
                    unit->death();
                    B_d::doll_bakuha(doll);
                    if (effect) effect->make("bakuha", at.x, at.y, 1);
                });
                wait(D + death_removal, [unit] { unit->remove_from_parent(true); });
            }
        }
    later(D, [] { B_d::change_soul(); });

    B_d::damage_quick(false);
    B_d::buff_quick(false);
    next_play_after(W);
}

}  // namespace kolvex
