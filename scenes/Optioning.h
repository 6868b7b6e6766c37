#pragma once
// Optioning: the options tab. Built by the home hub with its four tab buttons (in menu order; the
// fourth is the options tab, whose present and news marks it refreshes) and the hub itself (its
// "now connecting" caption). A top bar (name and rating, gold, crystals) stays above one window at
// a time: the top menu of ten buttons, or one feature window. Windows change by sliding 200 units
// sideways while they fade; after every move the window layer holds exactly the open window.
//
// Every control goes through touch_event: a tap is a touch-up less than 0.15 s after its
// touch-down within a squared distance of 200; an accepted tap plays "switch", presses the control,
// sets S_d::exe and runs the action of the control's name (dispatch order: exact names first, then
// names containing a word; see Optioning.cpp). Each action releases the lock at once or when its
// move, wait, animation or picture load ends. Picture loads end at the latest after their time-out.
//
// Routines by file: Optioning.cpp (construction, top bar, top menu, touch handler, dispatch, moves,
// close rule), Optioning_sound.cpp (sound window), Optioning_glossary.cpp (glossary window),
// Optioning_profile.cpp (avatar, name and page windows), Optioning_news.cpp (present and news
// windows), Optioning_share.cpp (share window). Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/display/TextField.h"
#include "platform/value.h"
#include "utls/New_Sprite.h"

namespace kolvex {

class Menu_button;
class Title;
class Mozi;
class Option_button;
class Chara_button;
class Text_input;
class Scroll_text;
class Scroll_list;
class Picture_loader;
class Gov;
class Replaying;
class Ranking;
namespace platform {
class TouchEvent;
}

class Optioning : public New_Sprite {
public:
    // Feature windows rest centred here; a move shifts them by `shift` sideways.
    static constexpr double window_x = 245;
    static constexpr double window_y = 380;
    static constexpr double shift = 200;
    static constexpr double move_seconds = 0.5;
    static constexpr double fade_seconds = 0.2;
    static constexpr double tap_seconds = 0.15;
    // Window titles and word buttons are drawn at these scales.
    static constexpr double title_scale = 0.5;
    static constexpr double button_scale = 0.75;

    Optioning(std::vector<std::shared_ptr<Menu_button>>& menu_button_A, Title& title);
    ~Optioning() override;

    // Called by the home hub when the player leaves the tab, before the screen is disposed: takes
    // the glossary's text view off the display wherever it is.
    void destroy();

    // The first entry of o_button_A / chara_button_A with that name, or null.
    std::shared_ptr<Option_button> s_o_button(const std::string& button_name) const;
    std::shared_ptr<Chara_button> s_chara_button(const std::string& button_name) const;
    // The ranking and replay buttons: their windows (Ranking.h, Replaying.h) open over the screen
    // and are kept while it lives (the replay window keeps its id input); closing takes them off.
    void open_later_screen(const std::string& which);

    // The one touch handler of every control (current_target is the control).
    void touch_event(platform::TouchEvent& event);
    // The action of a tapped control's name (the lock is already set).
    void dispatch(const std::string& button_name);
    // The rule a control's name falls under: the exact name when it is one of the exact names,
    // else the first contained word in dispatch order ("close", "uketoru"...); "" for none.
    static std::string action_of(const std::string& button_name);

    // ---- moves --------------------------------------------------------------------------------
    // The window named `open_name` slides in from the right keeping its opacity (from_right) or from
    // the left starting at opacity 0; the window named `close_name` slides out to the other side
    // while it fades. Either name may be empty. finish_window ends every move that opens a window.
    void slide(const std::string& open_name, bool from_right, const std::string& close_name);
    // to_left_2 and to_right_2 move the same way as to_left and to_right.
    void to_left(const std::string& open_name, const std::string& close_name = "top");
    void to_right(const std::string& close_name, const std::string& open_name = "top");
    void to_left_only(const std::string& close_name);
    void to_left_only_2(const std::string& open_name);
    void finish_window();
    void finish();
    // The close rule of every close button but "close_syosai".
    void close_rule();

    // ---- top bar ------------------------------------------------------------------------------
    void redraw_name();
    void redraw_apple();

    // ---- sound (Optioning_sound.cpp) ----------------------------------------------------------
    void make_sound_window();
    void show_switches();
    void toggle_switch(const std::string& key);

    // ---- glossary (Optioning_glossary.cpp) ----------------------------------------------------
    void make_glossary_window();
    void open_glossary();
    void search_change();
    // The shown text for query q over the glossary table.
    static std::string glossary_text(const Value& table, const std::string& q, bool english);

    // ---- avatar, name, pages (Optioning_profile.cpp) ------------------------------------------
    void make_chara_window();
    void make_name_window();
    void make_other_window();
    void change_chara(int n);
    void open_name();
    void name_kettei();
    void open_page(const std::string& button_name);
    // Whether the name holds a word of the name filter (column 2 of the face table).
    static bool name_refused(const std::string& text, const Value& face_table);
    // Whether face n is open for this "win_cpu" list.
    static bool face_open(int n, const Value& win_cpu);

    // ---- presents and news (Optioning_news.cpp) -----------------------------------------------
    void make_list_windows();
    void make_present();
    void make_news();
    void discard_list();
    // Puts the row's button (at the right) on the row and the row at the end of the open list.
    void add_row(const std::shared_ptr<New_Sprite>& row, const std::string& label, const std::string& button_name);
    void uketoru(int n);
    void uketori_end(int n);
    void open_syosai(int n);
    void make_syosai();
    // Drops present records that name an unknown card or a negative amount (logged); keeps the rest.
    static Value checked_presents(const Value& list);

    // ---- sharing (Optioning_share.cpp) --------------------------------------------------------
    void make_twitter_window();
    void open_twitter();
    void make_twitter(bool always_true = true);
    void follow();
    void tweet();
    void tweet_end(bool shared);

    // ---- fields -------------------------------------------------------------------------------
    Title& title;
    std::vector<std::shared_ptr<Menu_button>>& menu_button_A_2;
    std::string mode = "top";
    std::shared_ptr<Mozi> mozi;
    std::shared_ptr<platform::TextField> player_id;
    std::vector<std::shared_ptr<Option_button>> o_button_A;
    std::vector<std::shared_ptr<Chara_button>> chara_button_A;
    std::shared_ptr<Text_input> text_input;
    std::shared_ptr<Scroll_text> scroll_text;
    std::shared_ptr<Text_input> text_input_name;
    std::shared_ptr<Scroll_list> scroll_container;
    std::vector<std::shared_ptr<platform::Sprite>> scroll_A;
    std::vector<std::shared_ptr<platform::DisplayObject>> scroll_button_A;
    int now_syosai = 0;
    bool load_ok = false;
    std::shared_ptr<Picture_loader> image_loader;
    std::shared_ptr<platform::Image> picture;  // the last picture that arrived
    std::shared_ptr<Gov> gov;
    std::shared_ptr<Replaying> replay_window;
    std::shared_ptr<Ranking> ranking_window;
    std::shared_ptr<platform::Image> tweet_comp;
    std::shared_ptr<platform::Image> tweet_error;

    // Helpers shared by the window files.
    std::shared_ptr<platform::Image> word(const std::string& key, double px, double py, double scale);
    std::shared_ptr<New_button> make_button(const std::string& label, const std::string& button_name, double px,
                                            double py, platform::Sprite& into);
    std::shared_ptr<New_window> make_feature_window(const std::string& window_name, int w, int h,
                                                    const std::string& title_word);
    std::shared_ptr<platform::TextField> text(const std::string& s, double px, double py, double w, double h,
                                              double size, platform::TextField::HAlign align);
    void listen(platform::DisplayObject& control);
    // The date line of a news record (month and day words or the English form).
    std::shared_ptr<platform::Sprite> date_line(const Value& record);
    // The picture or the two cannot-connect texts, at y in window units.
    void add_picture_or_notice(New_window& window, double py);

private:
    void make_window();
    void make_top_bar();
    void make_top_menu();
    void press(platform::DisplayObject& control);
    std::vector<platform::ListenerId> listeners_;
};

}  // namespace kolvex
