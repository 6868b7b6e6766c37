// The login of every start: the request, the reply's merge (Login_merge) stored in one write, the
// retries of a first run, the offline start of a returning player, and the two windows that end a
// run's progress (update required, account refused).
#include <random>

#include "core/S_d.h"
#include "core/Settings.h"
#include "core/WebServer.h"
#include "platform/clock/Juggler.h"
#include "platform/log/Log.h"
#include "platform/services/Services.h"
#include "scenes/Login_merge.h"
#include "scenes/Login_request.h"
#include "scenes/Top.h"
#include "scenes/Top_widgets.h"
#include "utls/Base645.h"
#include "utls/Pixels.h"
#include "utls/Text_input.h"
#include "utls/Toolkit.h"

namespace kolvex {

namespace {

platform::Juggler& clock() { return Toolkit::clock(); }

// Whole numbers pass unchanged and fractions are cut toward zero, so 2.9 gives 2. Anything else,
// including a number stored as text, gives the fallback.
long long int_value(const Value& v, long long fallback) {
    if (v.is_number_integer()) return v.get<long long>();
    if (v.is_number()) return static_cast<long long>(v.get<double>());
    return fallback;
}

// The new id's characters come from the platform's random source, never the battle generator.
double uniform() {
    // Seeded once per thread, then reused for each character of the id.
    thread_local std::mt19937 generator{std::random_device{}()};
    return std::uniform_real_distribution<double>(0, 1)(generator);
}

}  // namespace

// Sends one login. A returning player is identified by the save record; without a record a new id
// and secret are made for each call, so a retry never repeats the refused id. The answer arrives
// later in login_complete or login_error.
void Top::start_network() {
    Login_fields f;
    if (S_d::has_save_record()) {
        const Value id = S_d::load_data("id");
        f.id = id.is_string() ? id.get<std::string>() : std::string();
        f.login = int_value(S_d::load_data("login"), 0) + 1;
        // The raised counter is saved before the request goes out, so a login that fails still
        // counts.
        S_d::save_data({{"login", f.login}});
        f.news_id = int_value(S_d::load_data("news_id"), 100);
        f.present_id = int_value(S_d::load_data("present_id"), 100);
        f.password = Settings::current().login_password;
        const Value token = S_d::load_data(Login_merge::kLoginToken);
        // The record's own token comes first; a missing or empty one falls back to the token in
        // the settings.
        f.token = token.is_string() && !token.get<std::string>().empty() ? token.get<std::string>()
                                                                          : Settings::current().login_token;
    } else {
        first_come = true;
        // Kept in now_id because login_complete must pass the same id to the merge.
        now_id = Login_request::new_player_id(uniform, S_d::random_str());
        f.id = now_id;
        f.password = registered_password_;
        // A new login secret for every attempt: it becomes the account's once the server takes it.
        login_token_ = Login_request::new_token();
        f.token = login_token_;
    }
    const std::string key = S_d::config(7), marker = S_d::config(13);
    // A reply that arrives after this scene is gone (the run ended) is dropped.
    WebServer::post(
        "login.php", {{"all", Base645::encrypts(Login_request::text(f), key, marker)}},
        [this, alive = lifetime()](const platform::UrlVariables& reply) {
            if (!alive.expired()) login_complete(reply);
        },
        [this, alive = lifetime()](const std::string& reason) {
            platform::Log::warning("login: the request failed (" + reason + ")");
            if (!alive.expired()) login_error();
        });
}

void Top::login_complete(const platform::UrlVariables& reply) {
    Login_context c;
    // first_come stays true for the rest of the run, so the missing save record is what really
    // marks a registration still in progress.
    c.first_run = first_come && !S_d::has_save_record();
    if (!c.first_run) c.record = S_d::load_record();
    c.new_id = now_id;
    c.player_name = text_input1 ? text_input1->text() : std::string();
    c.login_token = login_token_;
    c.english = S_d::english();
    c.version = S_d::version();
    c.plathome = S_d::plathome();
    c.card_count = static_cast<int>(S_d::card_data().size());
    // Merges on a context of copied values; nothing is stored until the outcome has been checked
    // below.
    Login_result result = Login_merge::merge(c, reply);
    switch (result.outcome) {
        case Login_outcome::refused: cant_use(); return;
        case Login_outcome::no_player:
            if (!c.first_run) {
                start_2();
            } else if (++first_run_attempts_ < kFirstRunAttempts) {
                start_network();
            } else {
                platform::Log::warning("login: the server took none of the new ids; registration shows the error");
                re_login();
            }
            return;
        case Login_outcome::malformed:
            if (c.first_run) re_login();
            else start_2();
            return;
        case Login_outcome::merged:
        case Login_outcome::update_required: break;
    }
    // Written before the update check, so the merged reply is kept even when the run stops at the
    // update window.
    S_d::write_record(result.record);
    add_card = result.add_card;
    if (result.outcome == Login_outcome::update_required) {
        phase_ = Phase::stopped;
        update();
        return;
    }
    // From 1, start_2_a counts to 0 and then -1 on two frames and calls start_2 on the third.
    count = 1;
    frame_id_ = add_enter_frame([this](double) { start_2_a(); });
}

void Top::start_2_a() {
    if (count < 0) {
        remove_listener(frame_id_);
        // The id is cleared before start_2, since later steps reuse frame_id_ for their own
        // handlers.
        frame_id_ = 0;
        start_2();
        return;
    }
    --count;
}

// A failed request sends a first run back to registration, while a returning player goes on with
// the local record.
void Top::login_error() {
    if (first_come && !S_d::has_save_record()) re_login();
    else start_2();
}

void Top::re_login() {
    phase_ = Phase::title;
    first_run_attempts_ = 0;
    if (auto w = s_window_top("1st")) open_window(*w, 0.3, 0.4);
    if (now_connecting) now_connecting->stop();
    blink("a2", 0.4, 0.6);
    blink("a3", 0.4, 0.6);
    // register_tap took the handler off this button, so without this the player could not try
    // again.
    if (auto b = s_button_sprite("1st_kettei")) attach(*b);
}

// Stops the connecting text and dims the title screen to half black. The quad joins the root above
// top_sprite, so windows must be added after this call to appear over it. It needs start_1 to have
// made black_screen.
void Top::backdrop() {
    if (now_connecting) now_connecting->stop();
    black_screen->alpha = 0;
    add_child(black_screen);
    clock().tween(black_screen.get(), 0.3).animate(black_screen->alpha, 0.5);
}

void Top::update() {
    backdrop();
    update_window = std::make_shared<New_window_top>(450, 250);
    update_window->name = "update";
    const double cx = update_window->frame_width() / 2;
    add_text(*update_window, "t_update_1", cx, 30);
    add_text(*update_window, "t_update_2", cx, 58);
    auto store = std::make_shared<New_button_top>("w_store");
    store->name = "store";
    store->set_position(cx, 140);
    // This button has its own listener instead of the shared touch_event, and reacts to the end of
    // the touch rather than its beginning.
    store->add_touch_listener([](platform::TouchEvent& e) {
        auto* target = e.current_target();
        if (!target || !e.get_touch(target, platform::TouchPhase::ended)) return;
        platform::Services* services = platform::Services::current();
        if (services) services->browser().open(S_d::plathome() == "android" ? S_d::config(16) : S_d::config(22));
    });
    button_top_A.push_back(store);
    update_window->add_child(store);
    update_window->set_position(240, 400);
    add_child(update_window);
}

// Ends the run's progress without touching the save record: login_complete returns from here
// before its write.
void Top::cant_use() {
    phase_ = Phase::stopped;
    backdrop();
    auto window = std::make_shared<New_window_top>(450, 150);
    window->name = "cant_use";
    add_text(*window, "t_no_touroku", window->frame_width() / 2, window->frame_height() / 2);
    window->set_position(240, 400);
    window_top_A.push_back(window);
    add_child(window);
    // Added to the root after the backdrop, so it can be reached above the dimmed screen. An
    // earlier "mail" button may still be registered, but touch_event works from the touched
    // object's name, so both lead to send_mail.
    add_button(*this, "mail", "w_mail", 80, 755, true);
}

}  // namespace kolvex
