#pragma once
// Battling: the battle tab of the home hub. It shows the player's name, rating, gold and crystals
// and one of two pages: the online page (ranked, free and room battles, the both-kinds check box)
// or the CPU page (twelve opponents, their level page, the puzzle). Both pages show the deck the
// player will battle with; the deck chooser picks another complete deck. A first visit opens the
// battle tutorial prompt; beating every level of the first opponent asks once for a store rating.
//
// The hub (Title) builds it with itself, keeps it as its visible scene and disposes it on a tab
// change or a battle start; every visit starts from the save record. Every piece that reacts to
// touch is named and served by touch_event; one action runs at a time under S_d's input lock.
//
// Every online step (a chosen kind that passed its checks, an accepted room password, a cancel of
// the waiting window) goes through `online_start`, which opens, runs and closes the waiting
// window; the search itself is the hub's (battle_connection of Title, 20 frames after a ranked or
// free choice, 1 frame after an accepted room password).
//
// Routines by file: Battling.cpp (construction, header bar, prompts), Battling_deck.cpp (deck areas
// and chooser), Battling_cpu.cpp (CPU page and level page), Battling_input.cpp (touch handling),
// Battling_online.cpp (the online waiting window).
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/value.h"
#include "utls/New_Sprite.h"

namespace kolvex {

class Title;
class Cpu_button;
class Deck_button;
class Pixels;
class Text_input;

class Battling : public New_Sprite {
public:
    explicit Battling(Title& title);
    ~Battling() override;

    Title& title;
    int deck_kosu = 0;
    std::string mode;
    int now_lv = 1;
    bool change_switch = true;
    int count = 0;
    bool no_deck = false;
    // The room password input: at most 6 characters of a-z and 0-9 (others are dropped as typed);
    // it takes touches while it is touchable.
    std::shared_ptr<Text_input> text_input;
    std::shared_ptr<Pixels> searching_opponent;
    std::shared_ptr<Pixels> waiting_opponent;
    int debug_count = 0;
    std::shared_ptr<platform::Sprite> scroll_container;
    std::vector<std::shared_ptr<Cpu_button>> cpu_A;
    std::vector<std::shared_ptr<Deck_button>> deck_tiles;  // the chooser's sixteen, in slot order

    // The online steps, by the name of the piece that asked: "battle_rate", "battle_free" or
    // "battle_friend" once the kind may open its waiting window (battle_mode is -2), "friend_kettei"
    // once a room password is accepted (battle_password set, count 1), "net_cancel" or
    // "net_ryokai" to leave the waiting window. The input lock is set and the hook owns it; with
    // no hook attached it is released and nothing else happens. The screen attaches
    // online_default; a test may put its own in its place.
    std::function<void(const std::string& piece)> online_start;
    void online_default(const std::string& piece);

    // The waiting window (Battling_online.cpp).
    void making_online_battle(const std::string& type);
    // Frame handler: counts `count` down and starts the search when it reaches 0.
    void battle_ready();
    void cancel_ok();
    void waiting_for_opponent();
    void found_opponent();
    void network_error();
    void break_net_battle();
    // "friend_battle" for a room, else "net_battle" (by connect_type).
    std::shared_ptr<New_window> waiting_window();

    // Whether the automatic deck choice moved the current deck at construction.
    bool deck_changed() const { return deck_changed_; }
    // The deck chooser's page (1 or 2).
    int deck_page() const { return deck_page_; }

    // The level page (Battling_cpu.cpp).
    void choose_cpu(int number);
    void lv_change(bool up);

    // The touch handler of every named piece (Battling_input.cpp).
    void touch_event(platform::TouchEvent& event);

private:
    // Battling.cpp
    void make_window();
    void make_header();
    void tutorial_prompt();
    void rating_prompt();
    void close_tutorial();
    // Sets one archive flag to 1 and saves it.
    static void mark_archive(std::size_t slot);
    // Battling_deck.cpp
    void decide_deck();
    void deck_area(const std::shared_ptr<New_window>& page, const std::string& suffix, double y);
    void make_deck_chooser();
    void open_deck_chooser();
    void choose_deck(int slot);
    void turn_deck_page(int page);
    // Battling_cpu.cpp
    void make_cpu_page();
    void make_level_page();
    void level_content(const std::shared_ptr<platform::Sprite>& layer, int level);
    // Battling_input.cpp
    void act(platform::DisplayObject& piece);
    void online_kind(const std::string& kind);
    void online_step(const std::string& piece);
    void friend_kettei();
    void count_unlock_tap();
    void start_battle();
    void slide_page(const std::string& to);
    void open_popup(const std::shared_ptr<platform::DisplayObject>& window, bool both_directions, bool release_when_open = true);
    // Battling_online.cpp: the searching caption under the room password.
    void room_search_shown();
    void close_popup(const std::shared_ptr<platform::DisplayObject>& window, bool restore_page);
    void restore_page();
    void release();

    std::shared_ptr<New_Sprite> back_;
    std::shared_ptr<platform::Sprite> pages_[2];  // the chooser's two pages of tiles
    Value win_cpu_;
    bool deck_changed_ = false;
    int deck_number_ = 0;
    int deck_page_ = 1;
    std::map<const platform::DisplayObject*, std::pair<double, double>> press_scale_;
};

}  // namespace kolvex
