#pragma once
// Top: the root scene, built once by the display and kept for the whole run. It creates the
// run-wide services (sound manager, the three asset stores, notifications, analytics), loads the
// title assets and shows the title screen: a first run registers there, every start logs in to
// the web server and merges its reply into the save record (Login_merge), a returning player may
// move an account onto this device (Data_move). The tap to start (or the registration-done window)
// builds the home hub, the rest of the assets load behind the loading screen, the home hub starts,
// and Top then removes the title screen (erace) and only holds the home hub.
//
// Files: Top.cpp (construction, asset loading, start_2, erace), Top_title.cpp (the title screen,
// registration and its touch handler), Top_login.cpp (the login exchange and its windows),
// Top_transfer.cpp (the account transfer windows), Top_home.cpp (building and starting the home
// hub); the pure parts are Login_request, Login_merge and Data_move, the widgets Top_widgets.
// Main thread only: every step runs from the clock, a frame handler, a touch or an HTTP completion.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TouchEvent.h"
#include "utls/New_Sprite.h"

namespace kolvex {

class New_button_top;
class New_label;
class New_window_top;
class Pixels;
class Text_input;
class Title;

namespace platform {
class UrlVariables;
}

class Top : public New_Sprite {
public:
    // Where the start-up is (for the tests and the screenshot driver; the flow never reads it).
    enum class Phase { loading_title, title, logging_in, ready, registered, starting, loading, home, stopped };

    // New ids a first run tries when the server takes none, before it shows the connection error.
    static constexpr int kFirstRunAttempts = 5;

    Top();
    ~Top() override;

    // --- start flow (Top.cpp)
    void start();
    void start_05(double ratio);
    // The end of the login: deck and count repair, a present card, then the tap wait or the
    // registration-done window.
    void start_2();
    void loading();
    // Called by the home hub on the second frame after its start.
    void erace();

    // --- title screen (Top_title.cpp)
    void start_1();
    void touch_event(platform::TouchEvent& event);
    void change_1st();
    std::shared_ptr<New_window_top> s_window_top(std::string_view name) const;
    std::shared_ptr<New_button_top> s_button_sprite(std::string_view name) const;

    // --- login (Top_login.cpp)
    void start_network();
    void login_complete(const platform::UrlVariables& reply);
    void login_error();
    void re_login();
    void update();
    void cant_use();

    // --- account transfer (Top_transfer.cpp)
    void change_2nd();
    void data_move_complete(const platform::UrlVariables& reply);
    void data_move_error();

    Phase phase() const { return phase_; }
    // The progress bar's displayed width in pixels, 0 before the loading screen exists.
    double bar_width() const;

    std::shared_ptr<Title> title;  // the home hub, from the tap to start on
    std::shared_ptr<platform::Sprite> top_sprite;
    std::shared_ptr<platform::Image> touch_image;
    std::shared_ptr<platform::Image> top_start;
    std::shared_ptr<Pixels> now_connecting;
    std::shared_ptr<platform::Quad> black_screen;
    std::shared_ptr<New_window_top> update_window;
    std::shared_ptr<platform::Sprite> loading_sprite;
    int count = 0;
    int start_count = 2;
    bool first_come = false;
    std::string now_id;
    std::string uuid_set;
    int add_card = -1;
    std::string district_id;
    std::shared_ptr<New_label> text_ver, text_id;
    std::shared_ptr<Text_input> text_input1, text_input2, text_input3, text_input4;
    // The title screen's widgets by name (New_Sprite's registries hold the menu widgets).
    std::vector<std::shared_ptr<New_window_top>> window_top_A;
    std::vector<std::shared_ptr<New_button_top>> button_top_A;

private:
    // Top.cpp
    void deck_number_set();
    void card_maisu_set();
    void loading_normal();
    void loading_normal_1();
    void loading_normal_2(double ratio);
    void loading_normal_3(double ratio);
    void loading_normal_4(double ratio);
    void loading_normal_5();
    void build_loading_sprite();
    void make_title();
    // Top_title.cpp
    void build_registration();
    void show_start_prompt();
    void start_tap();
    void register_tap(New_button_top& button);
    void send_mail();
    void attach(platform::DisplayObject& target);
    void detach(platform::DisplayObject& target);
    std::shared_ptr<platform::Image> message(const std::string& name, const std::string& picture, double x,
                                             double y, double scale = 1);
    void blink(const std::string& image, double fade = 0.4, double delay = 0, bool ease_in = false);
    void press(platform::DisplayObject& button);
    void scale_window(New_window_top& window, double to, double seconds, double delay);
    void open_window(New_window_top& window, double seconds, double delay = 0);
    void close_window(New_window_top& window, double seconds, double delay = 0);
    // A title window: named, centred, closed (scale 0), registered in window_top_A and, when
    // shown, added to the title screen.
    std::shared_ptr<New_window_top> add_window(const std::string& window_name, int width, int height,
                                               bool shown = true);
    // A title button: named, placed, registered in button_top_A, added to `parent` and given the
    // touch handler.
    std::shared_ptr<New_button_top> add_button(platform::Sprite& parent, const std::string& button_name,
                                               const std::string& label, double x, double y, bool big = false);
    std::shared_ptr<Text_input> add_input(platform::Sprite& parent, const std::string& input_name, int max_length,
                                          const std::string& allowed, double x, double y, void (Top::*on_change)());
    // Top_login.cpp
    void start_2_a();
    void backdrop();
    // Top_transfer.cpp
    void build_transfer();
    void transfer_open();
    void transfer_cancel();
    void transfer_send();

    Phase phase_ = Phase::loading_title;
    std::map<const platform::DisplayObject*, platform::ListenerId> touch_ids_;
    platform::ListenerId frame_id_ = 0;
    int first_run_attempts_ = 0;
    std::string registered_password_;
    std::string login_token_;  // the secret sent with the last first-run login
    std::shared_ptr<platform::Image> bar_;
};

}  // namespace kolvex
