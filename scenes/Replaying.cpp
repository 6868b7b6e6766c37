/*
 * Builds the replay window and turns touches into a request for one stored battle. An entry tap
 * copies its id into text_input_id, the field the player also types in; a Watch tap runs through
 * control_touch, watch and watch_replay to the server, and replay_complete checks the reply and
 * puts the rows in S_d before start_battle_ runs. control_touch sets the input lock S_d::exe
 * before it acts; the failing paths of a watch release it, a successful one leaves it set. Server
 * replies and the hold timer test alive_ before they touch the window.
 */
#include "scenes/Replaying.h"

#include <algorithm>

#include "core/S_d.h"
#include "core/WebServer.h"
#include "platform/clock/Juggler.h"
#include "platform/display/Quad.h"
#include "platform/display/TouchEvent.h"
#include "platform/log/Log.h"
#include "scenes/Home_tap.h"
#include "scenes/Replay_button.h"
#include "scenes/Replay_record.h"
#include "scenes/Scene_words.h"
#include "scenes/Title.h"
#include "utls/New_button.h"
#include "utls/New_window.h"
#include "utls/SoundManagerS.h"
#include "utls/Text_input.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

constexpr const char* id_characters = "0123456789_ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int id_max_length = 17;
constexpr double list_top = 345, list_row = 76, left_x = 126, right_x = 354;
constexpr const char* messages[] = {"t_replay_3", "t_replay_4", "t_cannot_connect"};

platform::Juggler& clock() { return Toolkit::clock(); }

void play(const char* sound) {
    if (SoundManagerS* s = Toolkit::sound(); s && s->soundIsAdded(sound)) s->playSound(sound);
}

}  // namespace

Replaying::Replaying(std::function<void()> start_battle, std::function<void()> on_close)
    : start_battle_(std::move(start_battle)), on_close_(std::move(on_close)) {
    name = "replay";
    // The window covers the screen: a backdrop takes the touches around the panel.
    auto backdrop = std::make_shared<platform::Quad>(480, 800, platform::colors::black);
    backdrop->alpha = 0.6;
    add_child(backdrop);
    auto panel = std::make_shared<New_window>(580, 950);
    panel->set_position(240, 400);
    panel->touchable = false;
    add_child(panel);
    scene_words::add_word(*this, "b_replay", 240, 50, 0.45);
    scene_words::add_word(*this, "t_replay_1", 240, 112, 0.45);
    scene_words::add_word(*this, "t_replay_2", 240, 140, 0.45);
    // The messages share one spot and start invisible; blink finds them by key.
    for (const char* m : messages) scene_words::add_word(*this, m, 240, 285, 0.5)->alpha = 0;
    auto close = std::make_shared<New_button>("w_close");
    close->name = "close_replay";
    close->set_position(240, 730);
    close->set_scale(0.6);
    add_child(close);
    // Close goes in first: control_touch takes button_A.front() as the close button, so nothing
    // may be put ahead of it.
    button_A.push_back(close);
    watch_button = std::make_shared<New_button>("w_replay", "asset_manager_1", "w_start");
    watch_button->name = "watch";
    watch_button->set_position(390, 220);
    watch_button->set_scale(0.6);
    add_child(watch_button);
    button_A.push_back(watch_button);
    for (const auto& b : button_A) {
        New_button* raw = b.get();
        b->add_touch_listener([this, raw](platform::TouchEvent& e) { control_touch(e, raw->name); });
    }
    text_input_id = std::make_shared<Text_input>(id_max_length, id_characters, 20);
    text_input_id->set_position(30, 200);
    text_input_id->on_change = [this] { replay_check(); };
    add_child(text_input_id);

    const Value locked = S_d::load_data("replay_save");
    const std::vector<Value> entries = shown_entries(S_d::load_data("replay"));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Value& entry = entries[i];
        const Value result = entry.size() > 2 ? entry[2] : Value();
        auto b = std::make_shared<Replay_button>(result.is_string() ? result.get<std::string>() : "");
        b->name = "replay_" + std::to_string(i);
        b->set_data(entry, locked);
        // Two columns, filled left to right: entry 3 is odd, so it goes to x 354, and 3 / 2 = 1
        // puts it at y 345 + 76 = 421.
        b->set_position(i % 2 == 0 ? left_x : right_x, list_top + list_row * static_cast<double>(i / 2));
        Replay_button* raw = b.get();
        b->add_touch_listener([this, raw](platform::TouchEvent& e) { entry_touch(e, *raw); });
        add_child(b);
        replay_button_A.push_back(b);
    }
}

// The flag is cleared before the members go, so a reply that comes later finds it false or the
// weak_ptr expired and does nothing.
Replaying::~Replaying() {
    *alive_ = false;
    if (pending_toggle_) clock().remove(pending_toggle_);
}

std::vector<Value> Replaying::shown_entries(const Value& saved) {
    std::vector<Value> out;
    if (!saved.is_array()) return out;
    for (const Value& e : saved) {
        // Malformed entries do not count towards the limit: with 12 saved and the second too
        // short, the first and the third to eleventh are shown.
        if (out.size() == max_entries) break;
        if (e.is_array() && e.size() >= 5) out.push_back(e);
    }
    return out;
}

// Copies the string items only, so other values drop out of the list. Locking appends without
// looking for a duplicate; unlocking an id that is not there leaves the list as it is.
Value Replaying::toggled(const Value& locked, const std::string& id, bool unlock) {
    Value out = Value::array();
    if (locked.is_array())
        for (const Value& l : locked)
            if (l.is_string()) out.push_back(l);
    if (!unlock) {
        out.push_back(id);
        return out;
    }
    const auto at = std::find(out.begin(), out.end(), Value(id));
    if (at != out.end()) out.erase(at);
    return out;
}

void Replaying::replay_check() {
    if (Replay_record::watchable_id(text_input_id->text()))
        watch_button->to_normal();
    else
        watch_button->to_dark();
}

// Does nothing while the lock is set, so a second tap cannot start another request. After a tap
// the lock passes to watch or on_close_; with no on_close_ there is nobody to release it later, so
// it is released here.
void Replaying::control_touch(platform::TouchEvent& event, const std::string& control) {
    if (S_d::exe()) return;
    auto target = control == "watch" ? watch_button : button_A.front();
    if (!home_tap::is_tap(event, target.get())) return;
    play("switch");
    S_d::exe(true);
    if (control == "watch")
        watch();
    else if (on_close_)
        on_close_();
    else
        S_d::exe(false);
}

void Replaying::watch() {
    if (!Replay_record::watchable_id(text_input_id->text())) {
        blink("t_replay_3");
        S_d::exe(false);
        return;
    }
    watch_replay();
}

void Replaying::watch_replay() {
    const std::string id = text_input_id->text();
    std::weak_ptr<bool> alive = alive_;
    WebServer::post(
        "replay.php", {{"id", id}, {"type", Replay_record::request_type(id)}},
        [this, alive](const platform::UrlVariables& reply) {
            if (auto a = alive.lock(); a && *a) replay_complete(reply);
        },
        [this, alive](const std::string& reason) {
            platform::Log::warning("replays: the request failed (" + reason + ")");
            if (auto a = alive.lock(); a && *a) replay_error();
        });
}

void Replaying::replay_complete(const platform::UrlVariables& reply) {
    const std::string* raw = reply.get("replay");
    // "no_result" is plain text and not rows, so it is compared before network_data decodes the
    // field.
    if (raw && *raw == "no_result") {
        blink("t_replay_4");
        S_d::exe(false);
        return;
    }
    const Value rows = S_d::network_data(reply, "replay");
    std::string why = "the reply holds no replay rows";
    // The check reads the last row and runs only on a non-empty list; otherwise `why` keeps its
    // first text for the log.
    if (!rows.is_array() || rows.empty() || !Replay_record::check(rows.back(), &why)) {
        // Not a row-set reply, or a record that cannot be played: shown as a failed connection.
        platform::Log::warning("replays: the reply cannot be played (" + why + ")");
        blink("t_cannot_connect");
        S_d::exe(false);
        return;
    }
    S_d::sound_stock("battle_start");
    // The rows and the replay flag must be set before start_battle_, which gets no arguments.
    S_d::replay_A(rows);
    S_d::replay(true);
    if (start_battle_) start_battle_();
}

void Replaying::replay_error() {
    blink("t_cannot_connect");
    S_d::exe(false);
}

void Replaying::blink(const std::string& message) {
    auto word = s_image(message);
    if (!word) return;
    // Stops a chain still running from an earlier call, which would go on changing the same
    // opacity. Each step starts when the one before ends, so a full blink takes 4 x 0.3 = 1.2 s.
    clock().remove_tweens(word.get());
    word->alpha = 0;
    auto& step = clock().tween(word.get(), blink_step).animate(word->alpha, 1);
    auto* w = word.get();
    step.on_complete([w] {
        clock().tween(w, blink_step).animate(w->alpha, 0).on_complete([w] {
            clock().tween(w, blink_step).animate(w->alpha, 1).on_complete([w] {
                clock().tween(w, blink_step).animate(w->alpha, 0);
            });
        });
    });
}

// One timer serves all entries: touch-down starts it, and it toggles the lock unless a slide or a
// quick touch-up cancels it. pending_toggle_ is 0 when no timer waits.
void Replaying::entry_touch(platform::TouchEvent& event, Replay_button& entry) {
    const platform::Touch* touch = event.get_touch(&entry);
    if (!touch) return;
    const double now = clock().time_seconds();
    const auto cancel = [this] {
        if (pending_toggle_) clock().remove(pending_toggle_);
        pending_toggle_ = 0;
    };
    if (touch->phase == platform::TouchPhase::began) {
        if (S_d::exe()) return;
        cancel();
        down_x_ = touch->global_x;
        down_y_ = touch->global_y;
        down_time_ = now;
        std::weak_ptr<bool> alive = alive_;
        Replay_button* raw = &entry;
        pending_toggle_ = clock().delayed_call(hold_seconds, [this, alive, raw] {
            if (auto a = alive.lock(); a && *a) {
                pending_toggle_ = 0;
                toggle(*raw);
            }
        });
        return;
    }
    const double dx = touch->global_x - down_x_, dy = touch->global_y - down_y_;
    // Distances are compared squared: 10 across and 10 down gives 200 and is still near, 10 and 11
    // gives 221 and is not.
    const bool near = dx * dx + dy * dy <= slide_squared;
    if (touch->phase == platform::TouchPhase::moved) {
        if (!near) cancel();
        return;
    }
    // A touch-up at 0.2 s returns here with the timer still running, so the toggle comes at 0.31
    // s; one at 0.1 s cancels it and goes on as a tap.
    if (touch->phase != platform::TouchPhase::ended || now - down_time_ >= tap_seconds) return;
    cancel();
    if (!near || S_d::exe()) return;
    play("switch");
    text_input_id->set_text(entry.id);
    S_d::exe(false);
}

void Replaying::toggle(Replay_button& entry) {
    // Read before the button changes, so that the button and the saved list go the same way.
    const bool unlock = entry.locking;
    if (unlock)
        entry.unlock();
    else
        entry.lock();
    S_d::save_data({{"replay_save", toggled(S_d::load_data("replay_save"), entry.id, unlock)}});
}

std::shared_ptr<Replaying> open_replays(Title& title, platform::Sprite& parent, std::function<void()> on_close) {
    // `title` is captured by reference and must outlive the window.
    auto window = std::make_shared<Replaying>([&title] { title.battle_start(); }, std::move(on_close));
    parent.add_child(window);
    return window;
}

}  // namespace kolvex
