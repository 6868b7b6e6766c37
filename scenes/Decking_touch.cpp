// Touches on the panes: taps and long presses on cells, page and border swipes, the mana-curve
// panel's drag and painting the filter chips.
#include <cmath>

#include "core/S_d.h"
#include "platform/clock/Juggler.h"
#include "platform/display/TouchEvent.h"
#include "scenes/Decking.h"
#include "scenes/Decking_gestures.h"
#include "utls/Card.h"
#include "utls/SoundManagerS.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

// These three times are in seconds. A border move waits 0.1 and slides for 0.4, so it holds the
// input lock for about 0.5 in all.
constexpr double preview_open = 0.45;
constexpr double border_slide = 0.4;
constexpr double border_delay = 0.1;

double now() { return Toolkit::clock().time_seconds(); }

}  // namespace

// The global lock S_d::exe() normally stops every phase here, except while the preview is open:
// the preview sets the lock itself, and the release must still get through to close it.
void Decking::card_event(platform::TouchEvent& e, deck_editor::Card_each* cell) {
    if (S_d::exe() && !samune_flag) return;
    platform::Juggler& clock = Toolkit::clock();
    if (const platform::Touch* t = e.get_touch(cell, platform::TouchPhase::began)) {
        // With the preview open the first guard lets events through, so this second check keeps
        // another touch-down from starting a new press.
        if (S_d::exe()) return;
        touch_time = now();
        cell_down_ = {t->global_x, t->global_y};
        S_d::touch_point(cell_down_);
        pressed_ = cell;
        // The slot, card number and position are copied for the delayed call, so the preview shows
        // what the cell held at touch-down even if the cell is refilled meanwhile.
        const int set = cell->set_number;
        const int num = cell->card_number;
        const std::string posi = cell->position;
        // The preview opens at the end of the 0.01 s step that follows the delay.
        clock.delayed_call(cell, deck_gestures::cell_press_seconds + 0.01,
                           [this, set, num, posi] { make_samune(set, num, posi); });
        return;
    }
    if (const platform::Touch* t = e.get_touch(cell, platform::TouchPhase::moved)) {
        // Moving too far only cancels the waiting preview. The press itself stays recorded, and
        // cell_tap judges the distance again on release.
        if (deck_gestures::cancels_preview(t->global_x - cell_down_.x, t->global_y - cell_down_.y))
            clock.remove_delayed_calls(cell);
        return;
    }
    const platform::Touch* t = e.get_touch(cell, platform::TouchPhase::ended);
    if (!t) return;
    clock.remove_delayed_calls(cell);
    // This release ends a long press: it takes the preview away, frees the lock and returns, so
    // the same touch does not also move the card.
    if (samune_flag) {
        if (samune) samune->remove_from_parent(true);
        samune.reset();
        samune_flag = false;
        S_d::exe(false);
        pressed_ = nullptr;
        return;
    }
    // The release must belong to the cell that took the touch-down; a lock set by something else
    // also voids the tap.
    if (S_d::exe() || pressed_ != cell) return;
    pressed_ = nullptr;
    if (!deck_gestures::cell_tap(now() - touch_time, t->global_x - cell_down_.x, t->global_y - cell_down_.y)) return;
    if (cell->cant_add || cell->card_number == Decking_model::empty_cell) return;
    S_d::sound_stock("card_sureru");
    // Clearing move_flag makes touch_event ignore a release it handles after this one, so a card
    // tap is not read as a swipe too.
    move_flag = false;
    if (cell->position == "down") {
        add_up(5, cell->set_number);
    } else {
        add_down(5, cell->set_number);
    }
}

void Decking::make_samune(int set, int num, const std::string& posi) {
    if (num == Decking_model::empty_cell) return;
    // The flag goes up together with the lock, because card_event lets the closing release through
    // only when both are set.
    samune_flag = true;
    S_d::exe(true);
    auto view = std::make_shared<Card>(model.card(num).id, 2);
    view->set_samune_for_not_battle();
    view->name = "samune";
    view->touchable = false;
    view->alpha = 0;
    view->set_scale(0.5);
    const auto& layer = posi == "up" ? up_sprite_card_in : down_sprite_card_in;
    const double layer_y = global_to_local(layer->local_to_global({0, 0})).y;
    // Slots fill rows of four, 120 apart and 140 down: slot 5 gives x 10 + 120 + 47 = 177 and y 1
    // + 140 + 66 = 207, plus the layer's own y, which changes as the border moves.
    view->set_position(10 + 120 * (set % 4) + 47, 1 + 140 * (set / 4) + 66 + layer_y);
    // A card that starts above y 400 grows towards 550 and a lower one towards 240, so the preview
    // heads for the other part of the screen.
    const double to_y = view->y < 400 ? 550 : 240;
    add_child(view);
    samune = view;
    Toolkit::clock()
        .tween(view.get(), preview_open, platform::Transitions::ease_in_out)
        .animate(view->x, 240)
        .animate(view->y, to_y)
        .animate(view->scale_x, 1)
        .animate(view->scale_y, 1)
        .animate(view->alpha, 1);
}

void Decking::mana_touch(platform::TouchEvent& e) {
    if (S_d::exe()) return;
    const platform::Touch* t = e.get_touch(mana_curve.get(), platform::TouchPhase::moved);
    if (!t) return;
    // The panel moves by the finger's step since the last event and is then clamped: at x 270 a
    // step of 30 stops at 280.
    mana_curve->x = std::clamp(mana_curve->x + t->global_x - t->previous_global_x, 0.0, 280.0);
    mana_curve->y = std::clamp(mana_curve->y + t->global_y - t->previous_global_y, 70.0, 635.0);
}

void Decking::touch_event(platform::TouchEvent& e, bool up) {
    if (S_d::exe()) return;
    platform::DisplayObject* pane = up ? up_sprite.get() : down_sprite.get();
    if (const platform::Touch* t = e.get_touch(pane, platform::TouchPhase::began)) {
        before_x = static_cast<int>(t->global_x);
        before_y = static_cast<int>(t->global_y);
        move_flag = true;
        return;
    }
    const platform::Touch* t = e.get_touch(pane, platform::TouchPhase::ended);
    if (!t || !move_flag) return;
    move_flag = false;
    const deck_gestures::Swipe swipe =
        deck_gestures::classify(static_cast<int>(t->global_x) - before_x, static_cast<int>(t->global_y) - before_y);
    // A page step takes precedence over a border move, so one swipe never does both.
    if (swipe.page_step != 0) {
        // At border 0 the upper pane has no rows to page through, and at border 4 the lower pane
        // has none.
        const bool has_rows = up ? border_position > 0 : border_position < 4;
        const int* pair = up ? up_A : down_A;
        const int step = deck_gestures::page_step(swipe.page_step, pair[0], pair[1], has_rows);
        if (step == 0) return;
        if (up) {
            add_up(4, step);
        } else {
            add_down(4, step);
        }
        return;
    }
    const int rows = deck_gestures::border_rows(swipe.rows, border_position);
    if (rows == 0) return;
    // All cells are shown before the slide, so rows hidden at the old border are already there
    // while the pane moves.
    for (const auto& cell : card_A) cell->visible = true;
    for (const auto& cell : book_A) cell->visible = true;
    // The new border counts at once, while the lock keeps touches out until border_move has laid
    // out both panes. Border 2 puts the lower pane at y 105 + 280 = 385.
    border_position += rows;
    S_d::exe(true);
    Toolkit::clock()
        .tween(down_sprite.get(), border_slide, platform::Transitions::ease_out)
        .delay(border_delay)
        .animate(down_sprite->y, 105 + 140.0 * border_position)
        .on_complete([this] { border_move(); });
}

void Decking::border_move() {
    add_up(3);
    add_down(3);
    S_d::exe(false);
}

void Decking::check_touch(platform::TouchEvent& e) {
    if (S_d::exe()) return;
    const platform::Touch* t = e.get_touch(e.current_target());
    if (!t || t->phase == platform::TouchPhase::ended || t->phase == platform::TouchPhase::stationary) return;
    // A touch-down resets the stroke's state, which paint then receives for each chip the finger
    // reaches.
    if (t->phase == platform::TouchPhase::began) checking = -1;
    const int flag = deck_gestures::chip_at(t->global_x, t->global_y);
    if (!deck_gestures::paint(checking, selecting_check, flag)) return;
    // Flags 0 to 5 are colour chips and higher ones mana chips, so 9 becomes limit_mana_3. The
    // shade covers a chip that is switched off.
    const std::string shade = flag < 6 ? "limit_color_" + std::to_string(flag) : "limit_mana_" + std::to_string(flag - 6);
    if (auto overlay = s_image(shade)) overlay->alpha = selecting_check[static_cast<std::size_t>(flag)] ? 0 : 0.8;
    if (SoundManagerS* sound = Toolkit::sound()) sound->playSound("pi", 0.3);
}

}  // namespace kolvex
