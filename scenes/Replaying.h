#pragma once
// Replaying: the replay window. It lists the player's recent online battles from the save record
// ("replay", newest first, at most ten shown), lets the player lock entries ("replay_save", a list
// of ids a new battle never pushes out), and fetches the stored record of a typed or tapped id
// from the web server ("replay.php"). A record that arrives is checked (Replay_record) before
// `start_battle` plays it; a reply without rows, a malformed reply, a record that fails the check
// and a transport failure each blink their message and release the input lock S_d::exe.
//
// Gestures on an entry: a touch-up within 0.15 s and 14 units of its touch-down is a tap (fills
// the id input); a hold toggles the lock 0.31 s after touch-down unless the touch moved more than
// 14 units or ended before 0.15 s. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/http/UrlVariables.h"
#include "platform/value.h"
#include "utls/New_Sprite.h"

namespace kolvex {

class New_button;
class Replay_button;
class Text_input;
class Title;
namespace platform {
class Sprite;
class TouchEvent;
}

class Replaying : public New_Sprite {
public:
    // start_battle: hands S_d::replay_A to the home hub (Title::battle_start); on_close: the close
    // button was tapped (the lock is set; the owner releases it when its move ends).
    Replaying(std::function<void()> start_battle, std::function<void()> on_close);
    ~Replaying() override;

    void replay_check();
    // The Watch tap (the lock is set): the id test, then the request.
    void watch();
    void watch_replay();
    void replay_complete(const platform::UrlVariables& reply);
    void replay_error();
    // The message's opacity 0, 1, 0, 1, 0 in four steps of 0.3 s.
    void blink(const std::string& message);

    // The locked list after a toggle: one occurrence of id removed (unlock) or id appended.
    static Value toggled(const Value& locked, const std::string& id, bool unlock);
    // The entries shown for a saved "replay" value: its list entries in stored order, at most ten.
    static std::vector<Value> shown_entries(const Value& saved);

    std::shared_ptr<Text_input> text_input_id;
    std::vector<std::shared_ptr<Replay_button>> replay_button_A;
    std::shared_ptr<New_button> watch_button;

    static constexpr std::size_t max_entries = 10;
    static constexpr double tap_seconds = 0.15;
    static constexpr double hold_seconds = 0.31;
    static constexpr double slide_squared = 200;
    static constexpr double blink_step = 0.3;

private:
    void control_touch(platform::TouchEvent& event, const std::string& name);
    void entry_touch(platform::TouchEvent& event, Replay_button& entry);
    void toggle(Replay_button& entry);
    std::function<void()> start_battle_;
    std::function<void()> on_close_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    double down_x_ = 0, down_y_ = 0, down_time_ = 0;
    std::uint64_t pending_toggle_ = 0;
};

// The replay window as the options screen opens it: on `parent`, watching through `title`'s
// battle_start; on_close runs after a tap on the close button.
std::shared_ptr<Replaying> open_replays(Title& title, platform::Sprite& parent, std::function<void()> on_close);

}  // namespace kolvex
