// The account transfer on the title screen: the transfer window and the transfer-done window, the
// enable rule of the send button, and the reply of "data_move.php" (Data_move) stored in one write.
#include "core/S_d.h"
#include "core/WebServer.h"
#include "platform/clock/Juggler.h"
#include "platform/log/Log.h"
#include "scenes/Data_move.h"
#include "scenes/Login_merge.h"
#include "scenes/Login_request.h"
#include "scenes/Top.h"
#include "scenes/Top_widgets.h"
#include "utls/SoundManagerS.h"
#include "utls/Text_input.h"
#include "utls/Toolkit.h"

namespace kolvex {

namespace {

platform::Juggler& clock() { return Toolkit::clock(); }
// Without a sound manager the call does nothing, so the handlers below may ask for a sound
// unconditionally.
void play(const std::string& name) {
    if (SoundManagerS* sm = S_d::sound_managers().get()) sm->playSound(name);
}

constexpr double kWindowText = 0.5;  // text pictures inside the title windows
constexpr double kBlinkSeconds = 1.6;  // four fades of 0.4 s

}  // namespace

void Top::build_transfer() {
    auto done = add_window("4th", 450, 150);
    add_text(*done, "t_t11", done->frame_width() / 2, done->frame_height() / 2);

    // The transfer window is attached when it opens and taken away when it is cancelled.
    auto w = add_window("3rd", 550, 500, false);
    const double cx = w->frame_width() / 2;
    add_text(*w, "t_t8", cx, 40);
    add_text(*w, "t_t9", cx, 68)->visible = !S_d::english();
    add_text(*w, "w_id", 62, 122, 0.45);
    text_input3 = add_input(*w, "text_input3", Login_request::kIdLength, S_d::random_str(), cx - 100, 99,
                            &Top::change_2nd);
    add_text(*w, "w_password", 62, 192, 0.45);
    text_input4 = add_input(*w, "text_input4", 12, "0123456789qwertyuiopasdfghjklzxcvbnm", cx - 100, 169,
                            &Top::change_2nd);
    text_input4->set_masked(true);
    // The four replies share one spot under the inputs because they blink as alternatives: a4 for
    // not_match, a5 for not_move. a6 and a7 belong together as two lines, 24 px apart, and
    // data_move_error blinks both.
    w->add_child(message("a4", "t_t12", cx, 250, kWindowText));
    w->add_child(message("a5", "t_t10", cx, 250, kWindowText));
    w->add_child(message("a6", "t_t13", cx, 240, kWindowText));
    w->add_child(message("a7", "t_t14", cx, 264, kWindowText));
    // The button starts dark because both inputs are still empty; change_2nd lights it once they
    // hold enough.
    add_button(*w, "3rd_kettei", "w_kettei", cx + 90, 325)->to_dark();
    add_button(*w, "cancel", "w_cancel", cx - 90, 325);
}

// Runs on changes in either input, so it reads both fields each time instead of the one that
// changed. The id must have exactly kIdLength characters and the password at least 4: with a full
// id, 3 password characters leave the button dark and the fourth lights it.
void Top::change_2nd() {
    auto send = s_button_sprite("3rd_kettei");
    if (!send || !text_input3 || !text_input4) return;
    if (text_input3->text().size() == Login_request::kIdLength && text_input4->text().size() >= 4) send->to_normal();
    else send->to_dark();
}

void Top::transfer_open() {
    play("switch");
    if (auto b = s_button_sprite("data_move")) press(*b);
    black_screen->alpha = 0;
    top_sprite->add_child(black_screen);
    // Drops the fade of a cancel that is still running; its completion would detach the black
    // screen and the window just being opened.
    clock().remove_tweens(black_screen.get());
    clock().tween(black_screen.get(), 0.5).animate(black_screen->alpha, 0.5);
    if (auto w = s_window_top("3rd")) {
        // The window is added after the black screen so that it lies above it.
        top_sprite->add_child(w);
        open_window(*w, 0.3, 0.3);
    }
}

void Top::transfer_cancel() {
    play("switch");
    if (auto b = s_button_sprite("cancel")) press(*b);
    auto w = s_window_top("3rd");
    top_sprite->add_child(black_screen);
    if (w) {
        // Taking the window out and adding it again puts it back above the black screen, which was
        // just moved to the top.
        w->remove_from_parent();
        top_sprite->add_child(w);
        text_input3->blur();
        text_input4->blur();
        close_window(*w, 0.3);
    }
    clock().remove_tweens(black_screen.get());
    // Both are detached only when the fade ends, 0.7 s after the press (0.2 s delay plus 0.5 s),
    // so the window can be seen closing. The lambda holds its own pointer to the window until
    // then.
    clock().tween(black_screen.get(), 0.5).animate(black_screen->alpha, 0).delay(0.2).on_complete([this, w] {
        black_screen->remove_from_parent();
        if (w) w->remove_from_parent();
    });
}

// Short input or the player's own id ends the call before any sound, press or lock.
void Top::transfer_send() {
    const std::string id = text_input3->text(), password = text_input4->text();
    if (id.size() <= 3 || password.size() <= 3) return;
    const Value own = S_d::load_data("id");
    if (own.is_string() && own.get<std::string>() == id) return;
    play("switch");
    if (auto b = s_button_sprite("3rd_kettei")) press(*b);
    // Locks input while the request runs. Each failing outcome has to release it with exe(false);
    // only a completed move keeps it.
    S_d::exe(true);
    const Value token = S_d::load_data(Login_merge::kLoginToken);
    const std::string secret = token.is_string() ? token.get<std::string>() : std::string();
    WebServer::post(
        "data_move.php", Data_move::request(id, password, secret, S_d::config(7), S_d::config(13)),
        [this, alive = lifetime()](const platform::UrlVariables& reply) {
            // The reply can arrive after the scene is gone, so the lifetime handle is checked
            // before a member is touched.
            if (!alive.expired()) data_move_complete(reply);
        },
        [this, alive = lifetime()](const std::string& reason) {
            platform::Log::warning("transfer: the request failed (" + reason + ")");
            if (!alive.expired()) data_move_error();
        });
}

void Top::data_move_complete(const platform::UrlVariables& reply) {
    // The outcome and the new record are worked out first. Only `moved` reaches write_record, so
    // the other outcomes write nothing here.
    Data_move_result result = Data_move::apply(S_d::load_record(), reply, S_d::config(7));
    switch (result.outcome) {
        case Data_move_outcome::not_match:
            blink("a4");
            // The lock is held for the 1.6 s of the blinking, so the next attempt starts after the
            // message has gone.
            clock().delayed_call(this, kBlinkSeconds, [] { S_d::exe(false); });
            return;
        case Data_move_outcome::not_move:
            S_d::exe(false);
            blink("a5");
            clock().delayed_call(this, kBlinkSeconds, [] { S_d::exe(false); });
            return;
        case Data_move_outcome::malformed: data_move_error(); return;
        case Data_move_outcome::moved: break;
    }
    play("touroku");
    S_d::write_record(result.record);
    if (top_start) clock().remove_tweens(top_start.get());
    if (auto w = s_window_top("3rd")) close_window(*w, 0.3);
    if (auto w = s_window_top("4th")) {
        top_sprite->add_child(w);
        open_window(*w, 0.3, 0.4);
    }
    // Input stays locked: the moved progress is taken up at the next start.
    phase_ = Phase::stopped;
}

// Serves both a failed request and a malformed reply. Input is released at once, and the typed id
// and password stay in place for another try.
void Top::data_move_error() {
    S_d::exe(false);
    blink("a6");
    blink("a7");
}

}  // namespace kolvex
