// Battling: the one touch handler of every named piece, its tap test and press feedback, and the
// actions by piece name.
#include <string>

#include "battle/B_d.h"
#include "core/NumberText.h"
#include "core/S_d.h"
#include "platform/clock/Juggler.h"
#include "platform/display/TouchEvent.h"
#include "scenes/Battling.h"
#include "scenes/Battling_layout.h"
#include "scenes/Battling_rules.h"
#include "scenes/Title.h"
#include "utls/New_button.h"
#include "utls/New_window.h"
#include "utls/Pixels.h"
#include "utls/Text_input.h"
#include "utls/SoundManagerS.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

using platform::Transitions;
namespace L = battling_layout;

// Seconds for one direction of the press feedback, so shrinking and growing back take 0.4 in
// total.
constexpr double press = 0.2;
constexpr double slide_step = 0.5;
constexpr double slide_offset = 200;

bool has(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

// The number that follows `prefix` in a piece name, or -1.
int number_after(const std::string& name, const std::string& prefix) {
    // A one- or two-digit tail is accepted, which also keeps stoi from ever overflowing:
    // "deck_button_12" gives 12, while "deck_button_", "deck_button_x" and "deck_button_123" give
    // -1. Callers still have to check the upper bound.
    const std::size_t at = name.find(prefix);
    if (at == std::string::npos) return -1;
    const std::string digits = name.substr(at + prefix.size());
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 2) return -1;
    return std::stoi(digits);
}

// Opacity swings between its value and `to`, `half_cycles` times, `seconds` each way.
platform::Tween& blink(platform::DisplayObject& piece, double to, double seconds, int half_cycles) {
    platform::Juggler& clock = Toolkit::clock();
    // A running blink is dropped first, so two tweens do not pull on the same opacity. An even
    // number of half cycles ends where it began: from 1 to 0 with 4 runs 1, 0, 1, 0, 1.
    clock.remove_tweens(&piece);
    return clock.tween(&piece, seconds, Transitions::linear).animate(piece.alpha, to).reverse().repeat_count(half_cycles);
}

}  // namespace

// The shared flag S_d::exe is the input lock. While it is set, touches are ignored here; a tap
// sets it, and whichever action runs must clear it through release or pass it on, or the screen
// stays deaf.
void Battling::touch_event(platform::TouchEvent& event) {
    if (S_d::exe()) return;
    platform::DisplayObject* piece = event.current_target();
    const platform::Touch* touch = piece ? event.get_touch(piece) : nullptr;
    if (!touch) return;
    const platform::Point at{touch->global_x, touch->global_y};
    if (touch->phase == platform::TouchPhase::began) {
        // The start point is kept in shared state because the end of the touch arrives as a
        // separate event, where is_tap compares the two.
        S_d::touch_point(at);
        return;
    }
    if (touch->phase != platform::TouchPhase::ended) return;
    // The header piece skips the tap test, the sound and the lock, so quick repeated taps are
    // counted one by one.
    if (piece->name == "debug") {
        count_unlock_tap();
        return;
    }
    platform::Juggler& clock = Toolkit::clock();
    clock.remove_tweens(piece);
    if (!battling::is_tap(S_d::touch_point(), at)) return;
    // Invisible pieces do not react. The cancel button depends on this once waiting_for_opponent
    // has faded it to 0.
    if (piece->alpha == 0) return;
    S_d::sound_stock("switch");
    // The piece's own scale is kept the first time it is pressed, so an interrupted press returns
    // to it and not to a half-shrunk size.
    auto [base, fresh] = press_scale_.try_emplace(piece, piece->scale_x, piece->scale_y);
    (void)fresh;
    // Starting again from the kept scale gives the tween the right size to return to: a piece at
    // 0.5 shrinks to 0.45 and comes back to 0.5.
    piece->scale_x = base->second.first;
    piece->scale_y = base->second.second;
    clock.tween(piece, press, Transitions::ease_out)
        .animate(piece->scale_x, base->second.first * 0.9)
        .animate(piece->scale_y, base->second.second * 0.9)
        .reverse()
        .repeat_count(2);
    // The lock is set before the action because several branches of act release it at once; in the
    // other order it would stay set after them.
    S_d::exe(true);
    act(*piece);
}

// Exact names and name fragments are tested from top to bottom and the first match wins, so a new
// name containing "deck_button", "battle_" or "cpu_button" must be tested above those lines.
// Branches that finish at once release the lock; animated ones release it from a callback.
void Battling::act(platform::DisplayObject& piece) {
    const std::string& n = piece.name;
    if (n == "deck_up") return turn_deck_page(2);
    if (n == "deck_down") return turn_deck_page(1);
    if (n == "check_1") {
        // The press feedback touch_event has just started is cancelled and the full scale put
        // back, so the check box switches picture without shrinking.
        Toolkit::clock().remove_tweens(&piece);
        if (auto it = press_scale_.find(&piece); it != press_scale_.end()) {
            piece.scale_x = it->second.first;
            piece.scale_y = it->second.second;
        }
        S_d::both_battle(!S_d::both_battle());
        if (auto check = s_image("check"))
            S_d::image_change(*check, "asset_manager_1", S_d::both_battle() ? "check_on" : "check_off");
        return release();
    }
    if (n == "friend_kettei") return friend_kettei();
    if (n == "tumemasu") {
        // start_battle takes no arguments, so the mode flags, the opponent and the level have to
        // be stored before it is called.
        S_d::tumemasu(true);
        S_d::ai(true);
        B_d::now_cpu(1);
        B_d::now_lv(1);
        return start_battle();
    }
    if (n == "deck_change_online" || n == "deck_change_cpu") return open_deck_chooser();
    if (has(n, "deck_button")) {
        const int slot = number_after(n, "deck_button_");
        if (slot < 0 || slot >= battling::deck_slots) return release();
        return choose_deck(slot);
    }
    if (has(n, "battle_")) return online_kind(n.substr(n.find("battle_") + 7));
    if (n == "to_cpu" || n == "to_online") return slide_page(n == "to_cpu" ? "cpu" : "online");
    if (has(n, "cpu_button")) {
        // Without a playable deck the notice blinks for 4 x 0.3 = 1.2 seconds and the lock is held
        // until it ends. If the picture is missing there is no callback to wait for, so the lock
        // is released directly.
        if (no_deck) {
            if (auto none = s_image("cpu_no_deck")) {
                blink(*none, 0, 0.3, 4).on_complete([this] { release(); });
                return;
            }
            return release();
        }
        const int number = number_after(n, "cpu_button_");
        if (number < 0 || number >= battling::cpu_count) return release();
        choose_cpu(number);
        return open_popup(s_window("cpu_battle"), false);
    }
    if (n == "cpu_kettei") return start_battle();
    if (n == "cpu_cancel") return close_popup(s_window("cpu_battle"), true);
    if (n == "lv_up" || n == "lv_down") {
        lv_change(n == "lv_up");
        // The lock is held for 0.4 seconds after a level change, which spaces out repeated taps on
        // the arrows.
        Toolkit::clock().delayed_call(this, 0.4, [this] { release(); });
        return;
    }
    if (n == "net_cancel" || n == "net_ryokai") return online_step(n);
    if (n == "tutorial_0") {
        S_d::tutorial(true);
        B_d::now_cpu(1);
        B_d::now_lv(1);
        return start_battle();
    }
    if (n == "tutorial_1") {
        // This answer is recorded in the archive before closing; "tutorial_2" closes without
        // recording anything.
        mark_archive(battling::tutorial_slot);
        return close_tutorial();
    }
    if (n == "tutorial_2") return close_tutorial();
    // A name no branch knows still has to give back the lock touch_event took.
    release();
}

void Battling::start_battle() {
    // The battle start takes the lock over; the hub releases it when the battle ends.
    S_d::sound_stock("battle_start");
    title.battle_start();
}

void Battling::online_step(const std::string& piece) {
    if (online_start) online_start(piece);
    else release();
}

void Battling::online_kind(const std::string& kind) {
    text_input->touchable = true;
    if (no_deck) {
        if (auto none = s_image("online_no_deck")) {
            blink(*none, 0, 0.3, 4).on_complete([this] { release(); });
            return;
        }
        return release();
    }
    // The stored value must be exactly false to go on; any other value leads to the notice below.
    if (S_d::load_data("ban") == Value(false)) {
        S_d::battle_mode(-2);
        // The prefix act cut off is put back, because online_default recognises a kind by a
        // leading "battle_".
        return online_step("battle_" + kind);
    }
    // Unlike the missing-deck notice, this one does not block input: the lock is released before
    // the blinking starts.
    release();
    if (auto ban = s_image("ban")) {
        ban->alpha = 0;
        blink(*ban, 1, 0.3, 4);
    }
}

void Battling::friend_kettei() {
    const battling::Password verdict = battling::password_check(text_input->text());
    if (verdict == battling::Password::refused) {
        if (auto rule = s_image("friend_password")) {
            Toolkit::clock().remove_tweens(rule.get());
            // The blink starts from 0, so six half cycles show the rule three times within 3
            // seconds and leave it hidden again.
            rule->alpha = 0;
            blink(*rule, 1, 0.5, 6);
        }
        return release();
    }
    S_d::save_data({{"league", battling::clean_league(S_d::load_data("league"))}});
    if (verdict == battling::Password::erase) {
        text_input->set_text("");
        release();
        S_d::save_data({{"league", Value::array()}});
        if (const auto& sound = S_d::sound_managers()) sound->playSound("start");
        return;
    }
    S_d::battle_password(text_input->text());
    // One is enough for battle_ready to reach zero on its next call and start the connection.
    count = 1;
    room_search_shown();
    // The confirm button is taken out so the same room cannot be confirmed twice;
    // making_online_battle adds it again for the next room.
    if (auto ok = s_button("friend_kettei")) ok->remove_from_parent();
    if (auto cancel = s_button("net_cancel")) cancel->to_dark();
    text_input->touchable = false;
    online_step("friend_kettei");
}

void Battling::count_unlock_tap() {
    // Testing for equality fires the unlock on the tenth tap alone; later taps keep counting
    // without saving again.
    if (++debug_count != battling::unlock_taps) return;
    const battling::Unlock u =
        battling::hidden_unlock(S_d::card_data(), S_d::load_data("card"), S_d::load_data("win_cpu"));
    S_d::save_data({{"card", u.card}, {"win_cpu", u.win_cpu}});
    S_d::sound_stock("kira");
}

void Battling::slide_page(const std::string& to) {
    S_d::battling_battle_mode(to);
    // The mode is switched before the animation because restore_page reads it to decide which page
    // remains.
    mode = to;
    auto coming = s_window(to);
    auto going = s_window(to == "cpu" ? "online" : "cpu");
    platform::Juggler& clock = Toolkit::clock();
    back_->add_child(coming);
    // The new page travels from x 440 to 240 while the old one moves from 240 to 40, fading out
    // within the first 0.2 seconds.
    coming->x = L::page_x + slide_offset;
    coming->alpha = 0;
    clock.tween(coming.get(), slide_step, Transitions::ease_out).animate(coming->x, L::page_x).animate(coming->alpha, 1);
    clock.tween(going.get(), slide_step, Transitions::ease_out).animate(going->x, L::page_x - slide_offset);
    clock.tween(going.get(), 0.2, Transitions::ease_out).animate(going->alpha, 0);
    clock.delayed_call(this, slide_step, [this] {
        restore_page();
        release();
    });
}

void Battling::open_popup(const std::shared_ptr<platform::DisplayObject>& window, bool both_directions,
                          bool release_when_open) {
    auto black = s_image("black_back");
    back_->add_child(black);
    // The window is added after the dimming picture so that it lies on top of it.
    back_->add_child(window);
    black->alpha = 0;
    window->alpha = 1;
    window->scale_y = 0;
    window->scale_x = both_directions ? 0 : 1;
    platform::Juggler& clock = Toolkit::clock();
    clock.tween(black.get(), 0.2, Transitions::linear).animate(black->alpha, 0.5);
    // Growth waits for the 0.2 second dimming, so the popup is fully open, and the lock released
    // if asked for, after 0.6 seconds.
    auto& grow = clock.tween(window.get(), 0.4, Transitions::ease_out).delay(0.2).animate(window->scale_y, 1);
    if (both_directions) grow.animate(window->scale_x, 1);
    if (release_when_open) grow.on_complete([this] { release(); });
}

void Battling::close_popup(const std::shared_ptr<platform::DisplayObject>& window, bool restore) {
    auto black = s_image("black_back");
    platform::Juggler& clock = Toolkit::clock();
    clock.tween(black.get(), 0.4, Transitions::linear).animate(black->alpha, 0);
    // Plain pointers: the pieces live as long as the screen, and the clock drops the callback with
    // its target.
    platform::DisplayObject* dim = black.get();
    platform::DisplayObject* win = window.get();
    clock.tween(win, 0.4, Transitions::linear).animate(win->alpha, 0).on_complete([this, dim, win, restore] {
        release();
        // Restoring empties the layer and puts the current page back; otherwise just the two popup
        // pieces go and whatever lies beneath them stays untouched.
        if (restore) {
            restore_page();
        } else {
            dim->remove_from_parent();
            win->remove_from_parent();
        }
    });
}

void Battling::restore_page() {
    back_->remove_children();
    auto page = s_window(mode);
    if (!page) return;
    // Position and opacity are set again because a page that slid out earlier was left at x 40
    // with opacity 0.
    page->x = L::page_x;
    page->y = L::page_y;
    page->alpha = 1;
    back_->add_child(page);
}

void Battling::release() { S_d::exe(false); }

}  // namespace kolvex
