// The command handler of the header buttons, the windows' controls, the deck tiles and the
// tutorial buttons, with the window movements and what each command stores.
#include "core/NumberText.h"
#include "core/S_d.h"
#include "platform/clock/Juggler.h"
#include "platform/display/AssetStore.h"
#include "platform/display/TouchEvent.h"
#include "scenes/Decking.h"
#include "scenes/Decking_gestures.h"
#include "scenes/Decking_tile.h"
#include "utls/New_button.h"
#include "utls/New_window.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

constexpr double window_move = 0.5;
constexpr double backdrop_alpha = 0.5;
constexpr double press = 0.2;
// How long a deck tile or a gem must be held before its long press opens a window; the save button
// uses the next value.
constexpr double name_press = 0.3;
constexpr double save_press = 0.4;
constexpr double lock_after_save = 0.4;
constexpr double deck_page_scroll = 0.3;

double now() { return Toolkit::clock().time_seconds(); }

bool starts_with(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

// Index of the gem word after the prefix: "gem_detail_ruby" gives 2. An unknown word falls back to
// 0.
int gem_of(const std::string& name) {
    static const char* const words[5] = {"topaz", "sapphire", "ruby", "emerald", "amethyst"};
    for (int j = 0; j < 5; ++j)
        if (name == std::string("gem_detail_") + words[j]) return j;
    return 0;
}

}  // namespace

// The values of gamen_state: 0 and 1 are the gem list and its detail, 2 and 3 the deck list and
// its name window, 4 the filter, 5 the confirmation. -1 means that no window is open and gives a
// name that matches none of them.
std::string Decking::gamen_window(int state) const {
    static const char* const names[6] = {"window_gem", "window_gem_detail", "window_deck_choose",
                                         "window_deck_name", "window_siborikomi", "window_confirm"};
    return state >= 0 && state < 6 ? names[state] : "";
}

// Touching down starts a timer on controls that have a long press; moving too far cancels it, and
// a quick lift runs the control's command instead. While S_d::exe is set every touch is dropped,
// including the lift after a long press that set it. run_command starts with the lock set, so each
// command has to see to its release.
void Decking::option_touch(platform::TouchEvent& e) {
    if (S_d::exe()) return;
    platform::DisplayObject* control = e.current_target();
    const platform::Touch* t = e.get_touch(control);
    if (!t) return;
    platform::Juggler& clock = Toolkit::clock();
    const std::string& id = control->name;
    if (t->phase == platform::TouchPhase::began) {
        touch_down_seconds_ = now();
        touch_time = touch_down_seconds_;
        S_d::touch_point({t->global_x, t->global_y});
        rest_scales_.try_emplace(control, control->scale_x);
        // While a copy is under way the tiles choose its source and target, so holding one does
        // not open the name window. The slot number starts after the 12 characters of the prefix.
        if (starts_with(id, "deck_button_") && copying == -1) {
            selecting_deck = NumberText::to_int(id.substr(12));
            clock.delayed_call(control, name_press, [this] { open_name_change(); });
        } else if (starts_with(id, "gem_detail_")) {
            selecting_gem = gem_of(id);
            clock.delayed_call(control, name_press, [this] { open_gem_select(); });
        } else if (id == "button_save") {
            clock.delayed_call(control, save_press, [this] { reset_card_confirm(); });
        }
        return;
    }
    const platform::Point down = S_d::touch_point();
    const double dx = t->global_x - down.x;
    const double dy = t->global_y - down.y;
    if (t->phase == platform::TouchPhase::moved) {
        if (deck_gestures::cancels_command(dx, dy)) clock.remove_by_target(control);
        return;
    }
    if (t->phase != platform::TouchPhase::ended) return;
    // A lift at 0.15 s or later leaves a long-press timer running.
    if (now() - touch_down_seconds_ >= deck_gestures::command_tap_seconds) return;
    // This stops the long-press timer and also a bounce still running from the last tap, which is
    // why the scale is put back to its resting value below.
    clock.remove_by_target(control);
    if (!deck_gestures::command_tap(now() - touch_down_seconds_, dx, dy)) return;
    S_d::sound_stock("switch");
    const double rest = rest_scales_[control];
    control->set_scale(rest);
    clock.tween(control, press, platform::Transitions::ease_out)
        .animate(control->scale_x, rest * 0.9)
        .animate(control->scale_y, rest * 0.9)
        .on_complete([control, rest] {
            Toolkit::clock()
                .tween(control, press, platform::Transitions::ease_out)
                .animate(control->scale_x, rest)
                .animate(control->scale_y, rest);
        });
    S_d::exe(true);
    run_command(control);
}

// Each branch has the lock released in one of three ways: at once, from a timer or tween, or
// through finish_window when a window movement ends. A new command that does none of these would
// leave the tab without touch.
void Decking::run_command(platform::DisplayObject* control) {
    platform::Juggler& clock = Toolkit::clock();
    const std::string id = control->name;
    if (id == "button_gem" || id == "button_deck" || id == "button_siborikomi") {
        window_switch(id);
    } else if (id == "button_save") {
        save_deck();
    } else if (starts_with(id, "gem_detail_")) {
        selecting_gem = gem_of(id);
        choose_gem();
    } else if (id == "button_gem_ok") {
        choose_gem();
    } else if (id == "button_gem_other") {
        // The state changes before the slide starts, because finish_window keeps only the window
        // that the state names.
        gamen_state = 0;
        to_right(1, 0);
    } else if (id == "deck_up" || id == "deck_down") {
        const bool to_second = id == "deck_up";
        deck_page = to_second ? 1 : 0;
        auto shown = s_button(to_second ? "deck_down" : "deck_up");
        auto hidden = s_button(id);
        hidden->touchable = false;
        shown->touchable = true;
        // All tiles are shown at first, then each step hides those outside the view. On the second
        // page the scroll rests at 29 - 400 = -371, so a tile at x 100 gives 100 - 371 - 29 = -300
        // and is hidden.
        for (const auto& tile : deck_button_A) tile->visible = true;
        clock.tween(deck_scroll.get(), deck_page_scroll)
            .animate(deck_scroll->x, 29 - 400.0 * deck_page)
            .on_update([this] {
                for (const auto& tile : deck_button_A) {
                    const double left = tile->x + deck_scroll->x - 29;
                    tile->visible = left > -40 && left < 412;
                }
            });
        clock.tween(hidden.get(), deck_page_scroll).animate(hidden->alpha, 0);
        clock.tween(shown.get(), deck_page_scroll).animate(shown->alpha, 1).on_complete([] { S_d::exe(false); });
    } else if (starts_with(id, "deck_button_")) {
        const int slot = NumberText::to_int(id.substr(12));
        // copying is -1 when no copy runs, 0 while the source is awaited and 1 while the target is
        // awaited, so the same tile tap opens a deck, marks the source or stores the copy.
        if (copying == -1) {
            gamen_state = -1;
            model.limit_A.assign(Decking_model::filter_flags, true);
            model.now_deck = slot;
            make_deck();
            S_d::sound_stock("deck");
            redraw_tiles();
            close_window();
        } else if (copying == 0) {
            copy_moto = slot;
            clock.tween(s_image("deck_3").get(), 0.1).animate(s_image("deck_3")->alpha, 0);
            clock.tween(s_image("deck_4").get(), 0.3).animate(s_image("deck_4")->alpha, 1);
            copying = 1;
            S_d::exe(false);
        } else {
            for (const char* line : {"deck_1", "deck_2"}) clock.tween(s_image(line).get(), 0.3).animate(s_image(line)->alpha, 1);
            clock.tween(s_image("deck_4").get(), 0.1).animate(s_image("deck_4")->alpha, 0);
            copying = -1;
            // A null result stores nothing, and the copy mode has already ended, so another try
            // starts again from the copy button.
            const Value copied = model.copied_deck(S_d::load_data("deck"), copy_moto, slot);
            if (!copied.is_null()) {
                S_d::sound_stock("save");
                S_d::save_data({{"deck", copied}});
                redraw_tile(slot);
            }
            S_d::exe(false);
        }
    } else if (id == "button_copy") {
        if (copying == -1) {
            for (const char* line : {"deck_1", "deck_2"}) clock.tween(s_image(line).get(), 0.1).animate(s_image(line)->alpha, 0);
            clock.tween(s_image("deck_3").get(), 0.3).animate(s_image("deck_3")->alpha, 1);
            copying = 0;
        }
        S_d::exe(false);
    } else if (id == "button_name_ok") {
        gamen_state = 2;
        S_d::sound_stock("save");
        const Value renamed = model.renamed_deck(S_d::load_data("deck"), selecting_deck, text_input->text());
        if (!renamed.is_null()) {
            S_d::save_data({{"deck", renamed}});
            redraw_tile(selecting_deck);
        }
        to_right(3, 2);
    } else if (id == "button_name_cancel") {
        gamen_state = 2;
        to_right(3, 2);
    } else if (id == "show_all") {
        // The switch is stored at once, but this branch does not refill the lower pane; the
        // filter's OK button does.
        now_show_all = !now_show_all;
        model.show_all = now_show_all;
        if (auto check = s_image("show_all")) {
            platform::AssetStore* store = Toolkit::store("asset_manager_1");
            check->set_texture(store ? store->texture(now_show_all ? "check_on" : "check_off") : nullptr);
            check->set_center();
        }
        S_d::save_data({{"show_all", now_show_all}});
        clock.remove_by_target(control);
        control->set_scale(rest_scales_[control]);
        S_d::exe(false);
    } else if (id == "button_siborikomB_default") {
        // Only the pending flags change here; model.limit_A takes them over with the OK button.
        selecting_check.assign(Decking_model::filter_flags, true);
        for (int i = 0; i < 6; ++i) s_image("limit_color_" + std::to_string(i))->alpha = 0;
        for (int i = 0; i < 8; ++i) s_image("limit_mana_" + std::to_string(i))->alpha = 0;
        clock.delayed_call(this, lock_after_save, [] { S_d::exe(false); });
    } else if (id == "button_siborikomi_ok") {
        gamen_state = -1;
        model.limit_A = selecting_check;
        model.show_all = now_show_all;
        S_d::save_data({{"show_all", now_show_all}});
        // The flags and show_all are in the model by now, as the page start has to be searched
        // under the new filter; the old start may no longer be listed.
        down_first = model.first_listed(model.limit_A);
        card_count();
        for (int a = 0; a < 4; ++a) add_down(a);
        close_window();
    } else if (id == "button_confirm_ok") {
        reset_card();
        gamen_state = -1;
        close_window();
    } else if (id == "button_confirm_cancel") {
        gamen_state = -1;
        close_window();
    } else if (id == "setumei_1") {
        tutorial_next("tutorial", "gamen_tutorial");
    } else if (id == "setumei_2") {
        tutorial_next("gamen_tutorial", "gamen_tutorial_1");
    } else if (id == "setumei_3") {
        tutorial_end();
    } else {
        S_d::exe(false);
    }
}

// ---- what the commands store ------------------------------------------------------------------

void Decking::write_deck(bool with_number) {
    S_d::SavePairs pairs{{"deck", model.written_deck(S_d::load_data("deck"))}};
    if (with_number) pairs.emplace_back("deck_number", model.now_deck);
    S_d::save_data(pairs);
}

// An incomplete deck is still saved, but deck_number keeps its earlier value. An open window stays
// open, so a timer and not finish_window releases the lock.
void Decking::save_deck() {
    S_d::sound_stock("save");
    commnet("t_saved");
    write_deck(model.complete());
    if (gamen_state == 2) redraw_tile(model.now_deck);
    Toolkit::clock().delayed_call(this, lock_after_save, [] { S_d::exe(false); });
}

// Choosing the gem already in use just closes the window. Otherwise the model changes first and
// the gem plate, the curve and the panes are redrawn from it. The deck is stored right away only
// if it is still complete; if not, the record stays as it is.
void Decking::choose_gem() {
    gamen_state = -1;
    S_d::sound_stock("gem");
    if (selecting_gem != model.now_gem) {
        const bool excluded = model.deck_exclude(selecting_gem);
        make_now_gem();
        if (excluded) commnet("t_exclude");
        make_mana_curve();
        rebuild_panes();
        if (model.complete()) {
            S_d::sound_stock("save");
            commnet("t_saved");
            write_deck(true);
        }
    }
    // The window tapped in (list or detail) closes in place.
    close_window();
}

void Decking::rebuild_panes() {
    for (int a = 0; a < 4; ++a) add_down(a);
    for (int a = 0; a < 4; ++a) add_up(a);
}

// Changes the edited deck and its views only; no write to the save record follows from here.
void Decking::reset_card() {
    model.reset();
    make_now_gem();
    S_d::sound_stock("clear");
    make_mana_curve();
    rebuild_panes();
}

void Decking::redraw_tiles() {
    const Value stored = S_d::load_data("deck");
    for (int s = 0; s < Decking_model::deck_slots; ++s)
        deck_button_A[static_cast<std::size_t>(s)]->make(s, s == model.now_deck, Decking_model::stored_name(stored, s));
}

void Decking::redraw_tile(int slot) {
    deck_button_A[static_cast<std::size_t>(slot)]->make(slot, slot == model.now_deck,
                                                         Decking_model::stored_name(S_d::load_data("deck"), slot));
}

// ---- windows ----------------------------------------------------------------------------------

void Decking::window_switch(const std::string& button) {
    // The button that belongs to the open window closes it and the routine ends there. Any other
    // button sends the open window back to its own button and opens the new one over the same
    // backdrop. With state 1, button_gem shrinks the detail and sets -1, while button_deck shrinks
    // the detail into button_gem and goes on to state 2.
    const int open = gamen_state;
    bool closed = false;
    if (open == 0 || open == 1) {
        closed = button == "button_gem";
        back_window("button_gem", closed);
    } else if (open == 2 || open == 3) {
        // Leaving the deck windows abandons a half-done copy, so the hint lines go back to the
        // first pair.
        copying = -1;
        s_image("deck_1")->alpha = 1;
        s_image("deck_2")->alpha = 1;
        s_image("deck_3")->alpha = 0;
        s_image("deck_4")->alpha = 0;
        closed = button == "button_deck";
        back_window("button_deck", closed);
    } else if (open == 4) {
        closed = button == "button_siborikomi";
        back_window("button_siborikomi", closed);
    } else if (open == 5) {
        back_window("button_save", false);
    }
    if (closed) {
        gamen_state = -1;
        return;
    }
    if (button == "button_gem") {
        gamen_state = 0;
    } else if (button == "button_deck") {
        gamen_state = 2;
        redraw_tiles();
    } else {
        gamen_state = 4;
        const Value stored = S_d::load_data("show_all");
        now_show_all = stored.is_boolean() && stored.get<bool>();
        if (auto check = s_image("show_all")) {
            platform::AssetStore* store = Toolkit::store("asset_manager_1");
            check->set_texture(store ? store->texture(now_show_all ? "check_on" : "check_off") : nullptr);
            check->set_center();
        }
        // Starts from the flags in force, so changes left without OK are dropped. Flags 0 to 5
        // belong to the limit_color_ shades and 6 to 13 to the limit_mana_ ones: flag 9 is
        // limit_mana_3, and its shade shows when the flag is off.
        selecting_check = model.limit_A;
        for (int i = 0; i < 14; ++i) {
            const std::string shade = i < 6 ? "limit_color_" + std::to_string(i) : "limit_mana_" + std::to_string(i - 6);
            s_image(shade)->alpha = selecting_check[static_cast<std::size_t>(i)] ? 0 : 1;
        }
    }
    open_window(button);
}

// gamen_state must already name the new window, which grows out of the button that was tapped.
void Decking::open_window(const std::string& button) {
    auto from = s_button(button);
    grow_window(*s_window(gamen_window(gamen_state)), from->x, from->y, 400);
}

void Decking::open_window_confirm() { grow_window(*s_window("window_confirm"), 300, 50, 360); }

// The backdrop is attached before the window so that the window lies above it. Movements still
// running on the window are dropped, since a closing tween would fight the opening one over the
// same values.
void Decking::grow_window(New_window& win, double from_x, double from_y, double to_y) {
    platform::Juggler& clock = Toolkit::clock();
    window_sprite->add_child(black_back);
    black_back->set_position(0, 67);
    window_sprite->add_child(s_window(win.name));
    clock.remove_by_target(&win);
    win.alpha = 0;
    win.set_scale(0);
    win.set_position(from_x, from_y);
    clock.tween(black_back.get(), window_move, platform::Transitions::ease_out).animate(black_back->alpha, backdrop_alpha);
    clock.tween(&win, window_move, platform::Transitions::ease_out)
        .animate(win.x, 245)
        .animate(win.y, to_y)
        .animate(win.scale_x, 1)
        .animate(win.scale_y, 1)
        .animate(win.alpha, 1)
        .on_complete([this] { finish_window(); });
}

// Fades the windows where they are. The backdrop's tween calls finish_window, which detaches a
// window only if gamen_state no longer names it, so callers set the state to -1 first.
void Decking::close_window() {
    platform::Juggler& clock = Toolkit::clock();
    for (const auto& win : window_A) {
        if (win->parent() != window_sprite.get()) continue;
        clock.tween(win.get(), window_move, platform::Transitions::ease_out).animate(win->alpha, 0);
    }
    clock.tween(black_back.get(), window_move, platform::Transitions::ease_out)
        .animate(black_back->alpha, 0)
        .on_complete([this] { finish_window(); });
}

// Shrinks every attached window into the given button. fade_backdrop is false when another window
// opens next and still needs the dark layer.
void Decking::back_window(const std::string& button, bool fade_backdrop) {
    platform::Juggler& clock = Toolkit::clock();
    auto into = s_button(button);
    for (const auto& win : window_A) {
        if (win->parent() != window_sprite.get()) continue;
        clock.remove_by_target(win.get());
        clock.tween(win.get(), window_move, platform::Transitions::ease_out)
            .animate(win->x, into->x)
            .animate(win->y, into->y)
            .animate(win->scale_x, 0)
            .animate(win->scale_y, 0)
            .animate(win->alpha, 0)
            .on_complete([this] { finish_window(); });
    }
    if (fade_backdrop) clock.tween(black_back.get(), window_move, platform::Transitions::ease_out).animate(black_back->alpha, 0);
}

// The new window comes in from the right, 445 to 245, and the old one goes out to 45; to_right is
// the mirror image.
void Decking::to_left(int from, int to) { slide_windows(from, to, 445, 45); }

void Decking::to_right(int from, int to) { slide_windows(from, to, 45, 445); }

void Decking::slide_windows(int from, int to, double enter_x, double leave_x) {
    platform::Juggler& clock = Toolkit::clock();
    auto old_window = s_window(gamen_window(from));
    auto new_window = s_window(gamen_window(to));
    window_sprite->add_child(new_window);
    new_window->set_scale(1);
    new_window->alpha = 0;
    new_window->set_position(enter_x, old_window->y);
    clock.tween(old_window.get(), window_move, platform::Transitions::ease_out)
        .animate(old_window->x, leave_x)
        .animate(old_window->alpha, 0);
    clock.tween(new_window.get(), window_move, platform::Transitions::ease_out)
        .animate(new_window->x, 245)
        .animate(new_window->alpha, 1)
        .on_complete([this] { finish_window(); });
}

// Brings the window layer to the resting state that gamen_state asks for and releases the lock.
// When one window replaces another, the tweens of both may call it; a repeat leads to the same
// layout, since it works from the state alone.
void Decking::finish_window() {
    S_d::exe(false);
    if (gamen_state == -1) black_back->remove_from_parent();
    const std::string keep = gamen_window(gamen_state);
    for (const auto& win : window_A)
        if (win->parent() == window_sprite.get() && win->name != keep) win->remove_from_parent();
    if (auto win = s_window(keep)) {
        window_sprite->add_child(win);
        // The opening tween may still have a step to go, so it is removed before the final values
        // are set.
        Toolkit::clock().remove_by_target(win.get());
        win->alpha = 1;
        win->set_scale(1);
        win->set_position(245, keep == "window_confirm" ? 360 : 400);
    }
    if (toast && toast->parent() == window_sprite.get()) window_sprite->add_child(toast);
}

// Runs from the long press on the save button, and a second long press closes the confirmation
// again. back_window acts on every attached window, so it has to run before open_window_confirm
// attaches the new one.
void Decking::reset_card_confirm() {
    if (gamen_state == 5) {
        gamen_state = -1;
        back_window("button_save", true);
        return;
    }
    if (gamen_state == 0 || gamen_state == 1) back_window("button_gem", false);
    if (gamen_state == 2 || gamen_state == 3) back_window("button_deck", false);
    if (gamen_state == 4) back_window("button_siborikomi", false);
    gamen_state = 5;
    open_window_confirm();
}

void Decking::open_gem_select() {
    // A long-press timer gets here without the lock that option_touch sets for a tap, so it is set
    // here; finish_window releases it after the slide.
    S_d::exe(true);
    gamen_state = 1;
    fill_gem_detail(selecting_gem);
    to_left(0, 1);
}

void Decking::open_name_change() {
    S_d::exe(true);
    gamen_state = 3;
    const std::string held = model.sort_deck[static_cast<std::size_t>(selecting_deck)].name;
    text_input->set_text(Decking_model::start_name(held, selecting_deck, Toolkit::english()));
    to_left(2, 3);
}

// ---- tutorial ---------------------------------------------------------------------------------

void Decking::tutorial_next(const std::string& from, const std::string& to) {
    platform::Juggler& clock = Toolkit::clock();
    auto old_page = s_window(from);
    auto new_page = s_window(to);
    // The next page slides in from x 700 to 240 while the old one leaves to -300 and is taken off
    // once the slide is over. The lock holds until then, so a fast second tap cannot start another
    // page turn.
    new_page->set_position(700, 360);
    new_page->alpha = 0;
    add_child(new_page);
    clock.tween(old_page.get(), 0.5, platform::Transitions::ease_out).animate(old_page->x, -300).animate(old_page->alpha, 0);
    New_window* raw = old_page.get();
    clock.tween(new_page.get(), 0.5, platform::Transitions::ease_out)
        .animate(new_page->x, 240)
        .animate(new_page->alpha, 1)
        .on_complete([raw] {
            raw->remove_from_parent();
            S_d::exe(false);
        });
}

void Decking::tutorial_end() {
    platform::Juggler& clock = Toolkit::clock();
    auto page = s_window("gamen_tutorial_1");
    clock.tween(page.get(), 0.3).animate(page->scale_y, 0).animate(page->alpha, 0);
    New_window* raw = page.get();
    // The backdrop's fade outlasts the page's fold, 0.5 s against 0.3 s, so both are taken off
    // when it ends.
    clock.tween(black_back.get(), 0.5).animate(black_back->alpha, 0).on_complete([this, raw] {
        raw->remove_from_parent();
        black_back->remove_from_parent();
        S_d::exe(false);
        // Slot 4 set to 1 keeps the tutorial from opening at the next construction. The record is
        // read again here and only that slot is changed; an archive too short to hold it is left
        // alone.
        Value archive = S_d::load_data("archive");
        if (archive.is_array() && archive.size() > 4) {
            archive[4] = 1;
            S_d::save_data({{"archive", archive}});
        }
        black_back->set_position(0, 67);
    });
}

}  // namespace kolvex
