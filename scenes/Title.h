#pragma once
// Title: the home hub. The root scene makes one per run, adds it as its child and calls start()
// once the assets are loaded; it then lives until the app ends. It holds the menu bar, the visible
// tab scene (mode_A[0]) behind which tab switches run under a curtain, the one-slot effect-sound
// queue, the set-up, reset and return of every battle, and the online play: the backend link, the
// matchmaker and the online battle screen, prepared behind the battle tab (mode_A[1]) and swapped in
// once both devices are ready.
//
// Layers (sprite_A, found with s_sprite): "back" holds the visible scene, "front" is the curtain
// of a tab switch (attached only during one), "menu" the menu bar above "back" (detached while a
// battle runs). The black cover black_screen lies above everything while a battle is set up or
// left.
//
// Callers: the battle tab and the options tab call battle_start with the battle's inputs prepared
// (B_d::now_cpu / now_lv, S_d::tutorial, tumemasu, replay and replay_A); the battle screen's way
// out (the result panel's close, a replay left, a puzzle given up) calls battle_end. Neither sets
// or clears S_d::exe: the callers hold the lock while a battle is built, the return releases it.
//
// Routines by file: Title.cpp (construction, start, menu bar, catalogue order, sound queue),
// Title_tabs.cpp (tab switching, destroy_before), Title_battle.cpp (battle set-up, reset, reveal),
// Title_return.cpp (battle end and return), Title_online_hub.cpp (the backend client, the online
// connection unit and the matchmaker), Title_match.cpp (the matchmaker's host, the online battle's
// start, outgoing messages and end). Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Quad.h"
#include "platform/value.h"
#include "scenes/Title_online.h"
#include "utls/New_Sprite.h"

namespace kolvex {

class Top;
class Pixels;
class Battle;
class Online_battle_host;
namespace network {
class Matching_battle;
}
namespace platform {
class TouchEvent;
}

class Title : public New_Sprite {
public:
    // The four tabs in menu order: button name, mode, label word.
    struct Tab {
        const char* button;
        const char* mode;
        const char* word;
    };
    static constexpr Tab tabs[4] = {{"menu_battle", "battle", "battle"},
                                    {"menu_deck", "deck", "deck_make"},
                                    {"menu_shop", "shop", "shop"},
                                    {"menu_option", "option", "option"}};

    // Keeps the root scene (may be null in tests and the gallery); builds nothing else.
    explicit Title(Top* top = nullptr);
    ~Title() override;

    // ---- fields -------------------------------------------------------------------------------
    std::string mode;            // the open tab: "battle", "deck", "shop" or "option"
    int switch_count = 0;        // frame countdown of a tab switch (1) and of a battle's return (2)
    std::shared_ptr<platform::Quad> black_screen;  // 480 x 800 black cover, made by start()
    bool game_ready = false;     // the own online battle is built and announced itself ready
    bool game_enemy_ready = false;  // the opponent announced itself ready first
    int count = 0;               // frame countdown of top_erace and of a battle's reveal
    int sound_count = 0;         // frames until the effect queue may start a sound again
    int ios_count = 0;           // frames still to wait before an online battle is built
    Title* _title = this;        // this object, as the tab build steps pass it on
    Top* top = nullptr;          // the root scene
    // The root scene's erace (the title screen goes, the loading screen fades out): top_erace
    // calls it exactly once, on the second frame after start. The root scene sets it.
    std::function<void()> erace;
    std::shared_ptr<Pixels> now_connecting;  // "now connecting" caption of the menu layer
    // The visible scene at index 0 (a tab scene, or the battle display root while a battle runs);
    // index 1 the online battle being prepared behind the battle tab.
    std::vector<std::shared_ptr<New_Sprite>> mode_A;
    // The running battle screen's controller while a battle runs (mode_A[0] is its display).
    std::shared_ptr<Battle> battle;

    // ---- home (Title.cpp) ---------------------------------------------------------------------
    void start();
    // The catalogue order: S_d::card_data_sort and S_d::card_data_number.
    void card_sort();
    // Order key of one card row: colour by thousands, spells +500, 10 per mana, +1 with a soul value.
    static int card_sort_key(const Value& row);
    void make_menu();
    void top_erace();
    void sound_making();

    // ---- tabs (Title_tabs.cpp) ----------------------------------------------------------------
    // The touch handler of the four tab buttons (the event's current target is the button).
    void option_touch(platform::TouchEvent& event);
    // Removes and disposes mode_A[0] (leaves the slot for the caller to fill).
    void destroy_before();
    // Whether a tab switch is running (from the accepted tap to the end step).
    bool switching() const { return switching_; }

    // ---- battle set-up (Title_battle.cpp) -----------------------------------------------------
    void battle_start();
    // The battle-start values of B_d, and the leftovers of the last battle a new one must not see.
    void battle_reset();
    // Called by the battle screen's constructor for CPU, tutorial, puzzle and replay battles.
    void load_ready();
    // Applies one level's CPU bonus codes to the CPU side (1 - B_d::player()).
    static void apply_bonus_codes(const Value& codes);
    // The platform's random source of the set-up's side and seed draws, a fraction in [0, 1): a
    // generator seeded by the device unless a test puts its own in. Never the battle generator.
    inline static thread_local std::function<double()> platform_random;

    // ---- battle end (Title_return.cpp) --------------------------------------------------------
    void battle_end();

    // ---- online play (Title_online_hub.cpp; the connection routines are Title_online's, the
    // matchmaker's calls are answered in Title_match.cpp) ------------------------------------------
    // The reachability probe of the web site; the root scene sets it. Without one the site counts
    // as reachable and the backend link itself tells whether the service answers.
    Title_online::Probe probe;
    std::unique_ptr<Title_online> online;  // made by start()
    void battle_connection();
    void battle_cancel();
    void making_game();
    // The matchmaker, made by start() for the run (a child of nothing: it has no display).
    std::unique_ptr<network::Matching_battle> match_battle;
    // Forwarders to the visible battle tab's waiting window (nothing when another screen shows).
    void network_error();
    void cancel_ok();
    void waiting_opponent();
    // Both screens are ready: the online battle starts (state 20, the battle counted, a ranked
    // loss booked in advance) and replaces the battle tab behind the black cover.
    void start_net_battle();
    // The outgoing move channel of the online battle screen: with `start` it announces the screen
    // ready; with `surrender` it sends the surrender; otherwise the own mulligan list while the
    // mulligan runs (`marigan` given), else the log tail.
    void execution(bool start = false, const Value* marigan = nullptr, bool surrender = false);
    void send_emotion(int stamp);
    // The prepared online battle screen is built (mode_A[1]); the hub's part of making_game.
    void build_online_battle();

private:
    // Title_tabs.cpp
    void build_tab(const std::string& new_mode);
    void switch_countdown();
    void switch_end();
    std::shared_ptr<New_Sprite> make_tab_scene(const std::string& for_mode);
    // Title_battle.cpp
    void battle_start_1();
    void battle_start_2();
    void replay_setup();
    void cpu_setup();
    void make_battle();
    void load_ready_2();
    void load_ready_3();
    // Title_return.cpp
    void battle_end_2();
    void battle_end_3();
    void battle_end_4();
    // Steps 6 to 9 of the return: the home scene, the menu bar and the menu music, then the reveal.
    void home_again();

    // Title_online_hub.cpp: the backend client, its request builder and the online connection.
    void start_online();
    std::unique_ptr<Title_online::Hub> online_hub_;
    std::unique_ptr<Online_battle_host> match_host_;
    // Title_match.cpp
    void net_battle_start();
    void net_battle_start_1();
    void online_end(int loser);
    void drop_prepared_battle();
    bool net_started_ = false;  // start_net_battle ran for the battle being prepared or played
    platform::ListenerId online_id_ = 0;

    void attach_frame(platform::ListenerId& id, std::function<void()> fn);
    void detach_frame(platform::ListenerId& id);

    platform::ListenerId top_erace_id_ = 0;
    platform::ListenerId sound_id_ = 0;
    platform::ListenerId switch_id_ = 0;
    platform::ListenerId reveal_id_ = 0;
    platform::ListenerId return_id_ = 0;
    bool switching_ = false;
    bool started_ = false;
    bool battle_busy_ = false;  // from battle_start until the return has begun
    bool ending_ = false;       // from battle_end until the home is revealed
};

}  // namespace kolvex
