#pragma once
// Battle_menu: the battle screen's fixed furniture and its buttons: the top bar (battle kind,
// names, ratings, option button), the option window with the surrender gate, the sound window,
// the dimmer behind an open window, and the result panel with its way out. Only the surrender
// and the result panel's button change the course of the battle; the menu pauses nothing.
// Made by Battle when it builds a board; main thread only.
#include <memory>
#include <string>

#include "platform/display/TouchEvent.h"

namespace kolvex {

class Battle;
class New_button;
class New_window;
class New_Sprite;
namespace platform {
class Quad;
class Image;
class TextField;
}  // namespace platform

class Battle_menu {
public:
    explicit Battle_menu(Battle& battle);
    ~Battle_menu();
    Battle_menu(const Battle_menu&) = delete;
    Battle_menu& operator=(const Battle_menu&) = delete;

    // Builds everything (once, by the battle's constructor) and attaches touch_event to its buttons.
    void make_option();
    // The listener of every button built here; `name` is the button's name.
    void touch_event(platform::TouchEvent& event, const std::string& name);
    // The game end shows the panel: loser -1 a draw; `lines` the rewards text.
    void show_result(int loser, const std::string& lines);

    // -1 no window, 0 the option window, 1 the sound window.
    int gamen_state = -1;
    bool result_shown() const { return result_shown_; }
    // The surrender button is in the option window now.
    bool surrender_shown() const;
    const std::shared_ptr<New_Sprite>& end_panel() const { return end_; }

private:
    std::shared_ptr<New_button> button(const std::string& name, const std::string& label, double x, double y);
    void act(const std::string& name);
    void open_window(const std::shared_ptr<New_window>& w);
    void close_window(const std::shared_ptr<New_window>& w);
    void slide_to_sound();
    void settle();
    void show_switches();
    void toggle(const char* key);

    Battle& battle_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::shared_ptr<New_Sprite> menu_;  // the board's menu layer
    std::shared_ptr<platform::Quad> dimmer_;
    std::shared_ptr<New_window> option_, sound_;
    std::shared_ptr<New_button> surrender_;
    std::shared_ptr<platform::Image> bgm_state_, se_state_;
    std::shared_ptr<New_button> bgm_, se_;
    std::shared_ptr<New_Sprite> end_;
    std::shared_ptr<platform::TextField> end_text_;
    bool result_shown_ = false;
};

}  // namespace kolvex
