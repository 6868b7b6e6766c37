// Battling: the online waiting window. It follows one online match from the player's choice to the
// battle start: the kind's header, the room password entry, the searching caption, the cancel and
// when it may be used, the found state and the error state. The hub (through Title's forwarders)
// and the matchmaker call cancel_ok, waiting_for_opponent, found_opponent and network_error.
#include <string>

#include "battle/B_d.h"
#include "core/S_d.h"
#include "network/Notice.h"
#include "platform/clock/Juggler.h"
#include "scenes/Battling.h"
#include "scenes/Battling_art.h"
#include "scenes/Title.h"
#include "utls/New_button.h"
#include "utls/New_window.h"
#include "utls/Pixels.h"
#include "utls/Text_input.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

using platform::Transitions;

// Counted in calls of battle_ready, which lowers count by one per call.
constexpr int search_delay_frames = 20;  // a ranked or free choice starts its search this much later
constexpr double text_scale = 0.42;
constexpr double header_scale = 0.6;

// Placements inside the 560 x 400 waiting windows (their panel units).
struct Window_layout {
    double header_y, explain_1_y, explain_2_y, hint_y, input_y, caption_y, found_y, waiting_y, buttons_y;
    double error_1_y, error_2_y;
};
// The zeros are places for explanation, hint and input, which making_online_battle adds to the
// room window alone. Values are matched by position, so a new field has to be inserted in both
// tables.
constexpr Window_layout net_layout{40, 0, 0, 0, 0, 150, 130, 185, 270, 120, 160};
constexpr Window_layout room_layout{40, 85, 112, 140, 160, 225, 225, 255, 285, 150, 190};

const Window_layout& layout_of(bool room) { return room ? room_layout : net_layout; }

std::string header_of(const std::string& type) {
    // Any type other than "friend" or "free" gets the rate header.
    return type == "friend" ? "b_friend_battle" : type == "free" ? "b_free_battle" : "b_rate_battle";
}

void put_caption(New_window& window, const std::shared_ptr<Pixels>& caption, double y) {
    window.add_child(caption);
    // Captions are placed by their left edge, so half of both widths is needed: a caption 200 wide
    // in a window of 560 starts at x 180.
    caption->x = window.width() / 2 - caption->width() / 2;
    caption->y = y;
}

}  // namespace

// The choice follows the stored connect type, so that type must be set before this is called.
std::shared_ptr<New_window> Battling::waiting_window() {
    return s_window(S_d::connect_type() == "friend" ? "friend_battle" : "net_battle");
}

void Battling::online_default(const std::string& piece) {
    if (piece.rfind("battle_", 0) == 0) {
        const std::string kind = piece.substr(7);
        // The window is built first because this call stores the connect type that waiting_window
        // reads on the next line.
        making_online_battle(kind);
        // A room window leaves the lock free for typing; a ranked or free search keeps it until
        // its own challenge waits.
        return open_popup(waiting_window(), false, kind == "friend");
    }
    if (piece == "friend_kettei") return;  // the frame handler starts the search next frame
    if (piece == "net_cancel" || piece == "net_ryokai") {
        // Both buttons end the match the same way: cancel the connection, stop the searching
        // caption, then fade the window out and bring the page back.
        break_net_battle();
        searching_opponent->stop();
        return close_popup(waiting_window(), true);
    }
    release();
}

void Battling::making_online_battle(const std::string& type) {
    S_d::ai(false);
    S_d::connect_type(type);
    S_d::connect_type_default(type);
    const bool room = type == "friend";
    auto window = waiting_window();
    // The same window serves match after match and may still hold the found or error state, so it
    // is reset before being filled.
    window->reset();
    const Window_layout& at = layout_of(room);
    const double cx = window->width() / 2;
    window->add_child(battling::picture(header_of(type), cx, at.header_y, header_scale));
    auto cancel = s_button("net_cancel");
    // waiting_for_opponent fades this button to 0 and touch_event ignores invisible pieces, so
    // without this line a second match could not be cancelled.
    cancel->alpha = 1;
    cancel->to_normal();
    if (!room) {
        cancel->set_position(cx, at.buttons_y);
        window->add_child(cancel);
        // The button looks dark from the start of the search until cancel_ok turns it back to
        // normal.
        cancel->to_dark();
        put_caption(*window, searching_opponent, at.caption_y);
        searching_opponent->start();
        count = search_delay_frames;
        return;
    }
    window->add_child(battling::picture("t_friend_battle_1", cx, at.explain_1_y, text_scale));
    window->add_child(battling::picture("t_friend_battle_2", cx, at.explain_2_y, text_scale));
    auto hint = s_image("friend_password");
    // The password rule sits hidden in its place until friend_kettei refuses an entry and blinks
    // it.
    hint->alpha = 0;
    hint->set_position(cx, at.hint_y);
    window->add_child(hint);
    text_input->x = cx - text_input->width() / 2;
    text_input->y = at.input_y;
    text_input->touchable = true;
    window->add_child(text_input);
    auto ok = s_button("friend_kettei");
    ok->set_position(cx + 90, at.buttons_y);
    window->add_child(ok);
    cancel->set_position(cx - 90, at.buttons_y);
    window->add_child(cancel);
    release();
}

void Battling::room_search_shown() {
    auto room = s_window("friend_battle");
    put_caption(*room, searching_opponent, room_layout.caption_y);
    searching_opponent->start();
}

// A countdown that is idle at 0. A count of 20 connects on the twentieth call and a count of 1 on
// the next; reaching 0 also keeps the connection from being started twice.
void Battling::battle_ready() {
    if (count <= 0) return;
    if (--count == 0) title.battle_connection();
}

void Battling::cancel_ok() {
    if (auto cancel = s_button("net_cancel")) cancel->to_normal();
    text_input->touchable = true;
}

void Battling::waiting_for_opponent() {
    searching_opponent->stop();
    auto window = waiting_window();
    const Window_layout& at = layout_of(S_d::connect_type() == "friend");
    const double cx = window->width() / 2;
    auto found = s_image("found_opponent");
    found->set_position(cx, at.found_y);
    found->alpha = 0;
    // The target height is taken from scale_x because scale_y may still be part-way from an
    // interrupted growth. This relies on the picture having equal scales in both directions.
    const double full = found->scale_x;
    found->scale_y = 0;
    window->add_child(found);
    platform::Juggler& clock = Toolkit::clock();
    clock.tween(found.get(), 0.3, Transitions::ease_out).animate(found->alpha, 1).animate(found->scale_y, full);
    put_caption(*window, waiting_opponent, at.waiting_y);
    waiting_opponent->start();
    // Once the opponent is found, cancelling ends: at opacity 0 touch_event no longer accepts the
    // button.
    if (auto cancel = s_button("net_cancel")) clock.tween(cancel.get(), 0.2, Transitions::linear).animate(cancel->alpha, 0);
}

void Battling::found_opponent() {
    if (!B_d::active())
        if (const auto& service = S_d::notice()) network::Notice::message(*service, S_d::english());
    // The room is stored from the text field, so the field must still hold the password entered
    // for this match.
    if (S_d::connect_type() == "friend") S_d::friend_room(text_input->text());
}

void Battling::network_error() {
    const bool room = S_d::connect_type() == "friend";
    auto window = waiting_window();
    // The error can come before or after an opponent was found, so both captions are stopped.
    searching_opponent->stop();
    waiting_opponent->stop();
    window->reset();
    const Window_layout& at = layout_of(room);
    const double cx = window->width() / 2;
    window->add_child(battling::picture("t_cannot_connect", cx, at.error_1_y, text_scale));
    window->add_child(battling::picture("t_cannot_connect_1", cx, at.error_2_y, text_scale));
    window->add_child(battling::picture(header_of(S_d::connect_type()), cx, at.header_y, header_scale));
    auto ok = s_button("net_ryokai");
    ok->alpha = 1;
    ok->set_position(cx, at.buttons_y);
    window->add_child(ok);
    // A search may still hold the lock at this point; without releasing it the confirm button just
    // added could not be pressed.
    release();
}

void Battling::break_net_battle() { title.battle_cancel(); }

}  // namespace kolvex
