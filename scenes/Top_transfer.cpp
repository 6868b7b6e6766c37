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
void play(const std::string& name) {
    if (SoundManagerS* sm = S_d::sound_managers().get()) sm->playSound(name);
}

std::string config_value(int row) {
    const Value& rows = S_d::crypt_data();
    if (rows.is_array() && static_cast<int>(rows.size()) > row && rows[row].is_array() && rows[row].size() > 1 &&
        rows[row][1].is_string())
        return rows[row][1].get<std::string>();
    return {};
}

constexpr double kWindowText = 0.5;  // text pictures inside the title windows
constexpr double kBlinkSeconds = 1.6;  // four fades of 0.4 s

}  // namespace

void Top::build_transfer() {
    auto done = std::make_shared<New_window_top>(450, 150);
    done->name = "4th";
    auto finished = top_image("t_t11");
    finished->set_center();
    finished->setting(done->frame_width() / 2, done->frame_height() / 2, kWindowText);
    finished->touchable = false;
    done->add_child(finished);
    done->set_position(240, 400);
    done->set_scale(0);
    window_top_A.push_back(done);
    top_sprite->add_child(done);

    auto w = std::make_shared<New_window_top>(550, 500);
    w->name = "3rd";
    const double cx = w->frame_width() / 2;
    auto text = [&](const char* picture, double x, double y) {
        auto img = top_image(picture);
        img->set_center();
        img->setting(x, y, kWindowText);
        img->touchable = false;
        w->add_child(img);
        return img;
    };
    text("t_t8", cx, 40);
    text("t_t9", cx, 68)->visible = !S_d::english();
    text("w_id", 62, 122)->set_scale(0.45);
    text_input3 = std::make_shared<Text_input>(Login_request::kIdLength, S_d::random_str());
    text_input3->name = "text_input3";
    text_input3->set_position(cx - 100, 99);
    text_input3->on_change = [this] { change_2nd(); };
    w->add_child(text_input3);
    text("w_password", 62, 192)->set_scale(0.45);
    text_input4 = std::make_shared<Text_input>(12, "0123456789qwertyuiopasdfghjklzxcvbnm");
    text_input4->name = "text_input4";
    text_input4->set_position(cx - 100, 169);
    text_input4->on_change = [this] { change_2nd(); };
    w->add_child(text_input4);
    w->add_child(message("a4", "t_t12", cx, 250, kWindowText));
    w->add_child(message("a5", "t_t10", cx, 250, kWindowText));
    w->add_child(message("a6", "t_t13", cx, 240, kWindowText));
    w->add_child(message("a7", "t_t14", cx, 264, kWindowText));
    auto send = std::make_shared<New_button_top>("w_kettei");
    send->name = "3rd_kettei";
    send->set_position(cx + 90, 325);
    send->to_dark();
    button_top_A.push_back(send);
    w->add_child(send);
    attach(*send);
    auto cancel = std::make_shared<New_button_top>("w_cancel");
    cancel->name = "cancel";
    cancel->set_position(cx - 90, 325);
    button_top_A.push_back(cancel);
    w->add_child(cancel);
    attach(*cancel);
    w->set_position(240, 400);
    w->set_scale(0);
    window_top_A.push_back(w);
}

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
    clock().remove_tweens(black_screen.get());
    clock().tween(black_screen.get(), 0.5).animate(black_screen->alpha, 0.5);
    if (auto w = s_window_top("3rd")) {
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
        w->remove_from_parent();
        top_sprite->add_child(w);
        text_input3->blur();
        text_input4->blur();
        close_window(*w, 0.3);
    }
    clock().remove_tweens(black_screen.get());
    clock().tween(black_screen.get(), 0.5).animate(black_screen->alpha, 0).delay(0.2).on_complete([this, w] {
        black_screen->remove_from_parent();
        if (w) w->remove_from_parent();
    });
}

void Top::transfer_send() {
    const std::string id = text_input3->text(), password = text_input4->text();
    if (id.size() <= 3 || password.size() <= 3) return;
    const Value own = S_d::load_data("id");
    if (own.is_string() && own.get<std::string>() == id) return;
    play("switch");
    if (auto b = s_button_sprite("3rd_kettei")) press(*b);
    S_d::exe(true);
    const Value token = S_d::load_data(Login_merge::kLoginToken);
    const std::string secret = token.is_string() ? token.get<std::string>() : std::string();
    WebServer::post(
        "data_move.php", Data_move::request(id, password, secret, config_value(7), config_value(13)),
        [this](const platform::UrlVariables& reply) { data_move_complete(reply); },
        [this](const std::string& reason) {
            platform::Log::warning("transfer: the request failed (" + reason + ")");
            data_move_error();
        });
}

void Top::data_move_complete(const platform::UrlVariables& reply) {
    Data_move_result result = Data_move::apply(S_d::load_record(), reply, config_value(7));
    switch (result.outcome) {
        case Data_move_outcome::not_match:
            blink("a4");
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

void Top::data_move_error() {
    S_d::exe(false);
    blink("a6");
    blink("a7");
}

}  // namespace kolvex
