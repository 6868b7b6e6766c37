// Mana, soul, Jewel cost and the decks on the board: the turn-start growth and the redraws that
// animate only what changed since the last one.
#include <algorithm>
#include <array>
#include <string>

#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "battle/Board_layout.h"
#include "battle/Board_plans.h"
#include "battle/Board_rules.h"
#include "battle/Gem_sprite.h"
#include "battle/Player_sprite.h"
#include "battle/Board_pictures.h"
#include "battle/board_images.h"
#include "platform/clock/Juggler.h"
#include "utls/New_Sprite.h"
#include "utls/Right_number.h"

namespace kolvex {

namespace {
constexpr int skill_no_mana_growth = 303;

using board_pictures::Family;
using board_pictures::find;

// Works from four remembered values per side. mana_max_before and mana_static_before_1 belong to
// the slot frames, mana_now_before and mana_static_before_2 to the gems, and each pair moves
// forward once its half has been handed to the clock. A slot whose picture is not found is
// skipped, yet the remembered values still advance, so it is not retried on the next redraw.
void redraw_side_mana(int s) {
    const std::size_t i = static_cast<std::size_t>(s);
    if (!B_d::total_sprite()) {
        // No board: nothing to animate, only the values the next redraw starts from.
        B_d::mana_max_before[i] = B_d::mana_max()[i];
        B_d::mana_static_before_1[i] = B_d::static_mana()[i];
        B_d::mana_now_before[i] = B_d::mana_now()[i];
        B_d::mana_static_before_2[i] = B_d::static_mana()[i];
        return;
    }
    if (B_d::mana_max_before[i] == B_d::mana_max()[i] && B_d::mana_now_before[i] == B_d::mana_now()[i] &&
        B_d::mana_static_before_1[i] == B_d::static_mana()[i] && B_d::mana_static_before_2[i] == B_d::static_mana()[i])
        return;  // the slots show the state now: the plan would be empty (every settle asks)
    // The plan has to be taken before any remembered value is overwritten, because it compares the
    // old state with the new one for frames and gems together.
    const board_plans::Mana_redraw plan = board_plans::plan_mana(
        B_d::mana_max_before[i], B_d::mana_static_before_1[i], B_d::mana_now_before[i], B_d::mana_static_before_2[i],
        B_d::mana_max()[i], B_d::mana_now()[i], B_d::static_mana()[i]);
    auto& clock = Board_env::clock();

    for (const board_plans::Slot_step& step : plan.frames) {
        platform::Image* frame = find(Family::mana_case, s, step.slot);
        if (!frame) continue;
        // A redraw can arrive while the last fade is still running. Dropping that tween keeps two
        // animations from writing the same alpha, and a vanishing frame then fades from wherever
        // it stands.
        clock.remove_tweens(frame);
        if (step.appear) {
            frame->visible = true;
            frame->alpha = 0;
        }
        clock.tween(frame, step.duration).animate(frame->alpha, step.appear ? 1 : 0);
    }
    B_d::mana_max_before[i] = B_d::mana_max()[i];
    B_d::mana_static_before_1[i] = B_d::static_mana()[i];

    // Each of the two looks is asked once per redraw, when a gem first needs it.
    std::array<platform::TexturePtr, 2> looks;
    // The flag is kept apart from the pointer so that a null texture also counts as an answer and
    // is not asked for again.
    std::array<bool, 2> asked{};
    for (int k = 1; k <= plan.textured; ++k)
        if (platform::Image* gem = find(Family::mana, s, k)) {
            // Slots count from 1 and the static gems come first. With textured 5 and static_gems
            // 2, slots 1 and 2 take "mana_1" and slots 3 to 5 take "mana".
            const std::size_t fixed = k <= plan.static_gems ? 1 : 0;
            if (!asked[fixed]) {
                looks[fixed] = board_texture(fixed ? "mana_1" : "mana");
                asked[fixed] = true;
            }
            gem->set_texture(looks[fixed]);
        }
    for (const board_plans::Slot_step& step : plan.gems) {
        platform::Image* gem = find(Family::mana, s, step.slot);
        if (!gem) continue;
        clock.remove_tweens(gem);
        if (step.appear) {
            // Scale goes to zero before the gem turns visible. A gem with a delay would otherwise
            // stand at its old size until its tween begins.
            gem->set_scale(0);
            gem->visible = true;
        }
        const double to = step.appear ? gem->default_scale : 0;
        clock.tween(gem, step.duration).delay(step.delay).animate(gem->scale_x, to).animate(gem->scale_y, to);
    }
    B_d::mana_now_before[i] = B_d::mana_now()[i];
    B_d::mana_static_before_2[i] = B_d::static_mana()[i];
}
}  // namespace

// Growth must come before the redraw, which finds its work by comparing the new values with the
// remembered ones. Without an avatar the skill counts as absent and false is passed on.
void B_d::turn_start_mana_change(int P) {
    if (P < 0 || P > 1) return;
    const Player_sprite* avatar_of = avatar(P);
    grow_mana(P, avatar_of && avatar_of->has_skill(skill_no_mana_growth));
    change_mana();
}

// Cheap to call at any time, since a side whose values have not moved returns before a plan is
// made.
void B_d::change_mana() {
    for (int s = 0; s < 2; ++s) redraw_side_mana(s);
}

// Animates just the icons between the remembered soul and the present one. From 3 to 5, icons 4
// and 5 shrink into place from double size; from 5 to 3, icons 5 and 4 swell to scale 3 and fade.
// With equal values neither loop runs.
void B_d::change_soul() {
    auto& clock = Board_env::clock();
    for (int s = 0; s < 2; ++s) {
        const std::size_t i = static_cast<std::size_t>(s);
        const int before = soul_before[i];
        // The clamped value is also what gets remembered, so the next difference starts from icons
        // that exist. A soul two above soul_slots is stored as soul_slots, and a later drop to
        // soul_slots - 1 removes a single icon.
        const int now = std::clamp(soul_now()[i], 0, board_layout::soul_slots);
        if (!total_sprite()) {
            soul_before[i] = now;
            continue;
        }
        for (int k = before + 1; k <= now; ++k) {
            platform::Image* icon = find(Family::soul, s, k);
            if (!icon) continue;
            clock.remove_tweens(icon);
            icon->set_scale(2);
            icon->alpha = 0;
            clock.tween(icon, 0.4, platform::Transitions::ease_out_back)
                .animate(icon->alpha, 1)
                .animate(icon->scale_x, icon->default_scale)
                .animate(icon->scale_y, icon->default_scale);
        }
        for (int k = before; k > now; --k) {
            platform::Image* icon = find(Family::soul, s, k);
            if (!icon) continue;
            clock.remove_tweens(icon);
            clock.tween(icon, 0.4, platform::Transitions::ease_out)
                .animate(icon->scale_x, 3)
                .animate(icon->scale_y, 3)
                .animate(icon->alpha, 0);
        }
        soul_before[i] = now;
    }
}

// The number shown is n itself. The table cost for the gem's row and level serves only to choose
// the colour n is drawn in.
void B_d::change_gem_cost(int P, int n) {
    if (P < 0 || P > 1) return;
    const std::size_t i = static_cast<std::size_t>(P);
    const int table = board_rules::table_gem_cost(Board_env::gem_row(gem()[i]), gem_level()[i]);
    if (const auto& view = gem_A[i]) view->set_cost(n, board_rules::gem_cost_colour(table, n), true);
}

void B_d::gem_to_dark(int P) {
    if (P < 0 || P > 1 || !gem_A[static_cast<std::size_t>(P)]) return;
    Gem_sprite& view = *gem_A[static_cast<std::size_t>(P)];
    // Repeated calls stop here, so a fade in progress is not restarted.
    if (view.dark) return;
    view.dark = true;
    if (platform::Image* black = view.image("black")) {
        Board_env::clock().remove_tweens(black);
        Board_env::clock().tween(black, 0.3).animate(black->alpha, 0.4);
    }
}

void B_d::gem_to_light(int P) {
    if (P < 0 || P > 1 || !gem_A[static_cast<std::size_t>(P)]) return;
    Gem_sprite& view = *gem_A[static_cast<std::size_t>(P)];
    if (!view.dark) return;
    view.dark = false;
    if (platform::Image* black = view.image("black")) {
        // Darkening may still be under way. Its tween has to go, or it would keep pulling alpha
        // towards 0.4 against this fade, which starts from the alpha reached so far.
        Board_env::clock().remove_tweens(black);
        Board_env::clock().tween(black, 0.3).animate(black->alpha, 0);
    }
}

void B_d::deck_check(int P) {
    auto r = total_sprite();
    if (!r || P < 0 || P > 1) return;
    const std::string side = std::to_string(P);
    if (auto count = r->s_right_number("deck_maisu_" + side))
        count->set_number(static_cast<int>(deck()[static_cast<std::size_t>(P)].size()));
    auto counter = r->s_sprite("deck_nokori_" + side);
    if (!counter) return;
    auto& clock = Board_env::clock();
    // Clears both tweens of an earlier call; its delayed fade-out would otherwise hide the counter
    // in the middle of the new showing.
    clock.remove_tweens(counter.get());
    counter->alpha = 0;
    clock.tween(counter.get(), 0.3).animate(counter->alpha, 1);
    // Both tweens are queued now, so the delay counts from this call: in by 0.3 s, held for 1.2 s,
    // fading from 1.5 s and gone at 1.7 s.
    clock.tween(counter.get(), 0.2).delay(0.3 + 1.2).animate(counter->alpha, 0);
}

// Both deck pictures are refreshed from the deck sizes, while burst names the one side that also
// flashes. A value other than 0 or 1 gives no flash.
void B_d::deck_rest_change(int burst) {
    auto r = total_sprite();
    if (!r) return;
    for (int s = 0; s < 2; ++s) {
        const std::size_t i = static_cast<std::size_t>(s);
        platform::Image* deck_view = find(Family::deck, s);
        if (!deck_view) continue;
        deck_view->set_texture(board_texture(std::string(board_rules::deck_picture(static_cast<int>(deck()[i].size())))));
        if (burst != s) continue;
        auto flash = board_image("card_back_3", deck_view->x, deck_view->y, 0.6);
        flash->touchable = false;
        if (auto layer = r->s_sprite("deck")) layer->add_child(flash);
        platform::Image* raw = flash.get();
        // The flash grows and fades within 0.1 s, then takes itself off the layer so that used
        // flashes do not pile up there.
        Board_env::clock()
            .tween(raw, 0.1)
            .animate(raw->scale_x, 1)
            .animate(raw->scale_y, 1)
            .animate(raw->alpha, 0)
            .on_complete([raw] { raw->remove_from_parent(true); });
    }
}

void B_d::turn_end_switch() {
    auto r = total_sprite();
    auto button = r ? r->s_mesh("turn_end") : nullptr;
    if (!button) return;
    auto& clock = Board_env::clock();
    clock.remove_tweens(button.get());
    // Back to the rest scale first: the tween returns to the scale it started from, so a press
    // interrupted halfway would otherwise leave the button at the wrong size. Two runs of 0.3 s
    // make one press and release.
    button->set_scale(board_layout::turn_end_scale);
    clock.tween(button.get(), 0.3, platform::Transitions::ease_out)
        .animate(button->scale_x, board_layout::turn_end_pressed_scale)
        .animate(button->scale_y, board_layout::turn_end_pressed_scale)
        .reverse()
        .repeat_count(2);
}

}  // namespace kolvex
