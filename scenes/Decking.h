#pragma once
// Decking: the deck editor tab. The home hub builds it without arguments when the deck tab opens
// and disposes it when another tab opens; the editor holds no reference to the hub and calls
// nothing on it. It edits one of the sixteen stored decks at a time: the upper pane lists the deck
// being edited, the lower pane the collection, and a tap moves one copy between them under the
// deck rules of Decking_model, which holds every count; the views here only read it.
//
// While slot 4 of the stored archive is 0 it opens its tutorial and releases S_d::exe once the
// first page has unfolded, 1.4 s after construction (the hub leaves the lock set until then).
//
// Layers, back to front: "up" (the deck), "down" (the collection), the deck name, "mana_curve",
// the window layer (header bar, windows, toast), the flying copy; the preview and the tutorial
// go on top when they open.
//
// Routines by file: Decking.cpp (construction, set-up, loading a deck), Decking_panes.cpp (panes,
// mana curve, toast), Decking_paging.cpp (add_up / add_down, move_end), Decking_touch.cpp (cells,
// swipes, panel drag, chip painting), Decking_windows.cpp (make_window), Decking_commands.cpp
// (option_touch and the window movements); the card cell is Decking_cell, the deck tile
// Decking_tile, and the rules, page arithmetic and touch thresholds are the display-free
// Decking_model, Decking_pages and Decking_gestures. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/RenderTexture.h"
#include "platform/display/TextField.h"
#include "scenes/Decking_cell.h"
#include "scenes/Decking_model.h"
#include "utls/New_Sprite.h"

namespace kolvex {

class Text_input;

class Mozi;
class Slash_number;
class Right_number;
class Deck_tile;
class New_window;
namespace platform {
class TouchEvent;
}

class Decking : public New_Sprite {
public:
    Decking();
    ~Decking() override;

    // ---- state (Decking_model holds the deck rules' fields) --------------------------------------
    Decking_model model;
    int first_come = 1;
    int border_position = 2;
    int up_first = 0;
    int down_first = 0;
    int up_A[2] = {0, 0};
    int down_A[2] = {0, 0};
    int up_count = 0;
    int gamen_state = -1;
    int copying = -1;
    int copy_moto = 0;
    int selecting_deck = 0;
    int selecting_gem = 0;
    std::vector<bool> selecting_check = std::vector<bool>(14, true);
    bool now_show_all = true;
    int checking = -1;
    bool samune_flag = false;
    bool move_flag = false;
    int before_x = 0;
    int before_y = 0;
    int deck_page = 0;  // the deck list's page (0 or 1)

    // ---- views -----------------------------------------------------------------------------------
    std::shared_ptr<New_Sprite> up_sprite, down_sprite, up_sprite_card, down_sprite_card;
    std::shared_ptr<New_Sprite> up_sprite_card_in, down_sprite_card_in;
    std::shared_ptr<New_Sprite> mana_curve, mana_curve_back, mana_curve_front;
    std::shared_ptr<New_Sprite> window_sprite;
    std::shared_ptr<Mozi> name_image;
    std::shared_ptr<Slash_number> deck_maisu_text, up_page_text, down_page_text;
    std::shared_ptr<Right_number> card_type_text;
    std::vector<std::shared_ptr<deck_editor::Card_each>> card_A, book_A;
    std::shared_ptr<deck_editor::Card_each> move_card;
    std::shared_ptr<platform::Image> black_back;
    std::shared_ptr<platform::DisplayObject> samune;
    std::shared_ptr<New_Sprite> toast;
    std::vector<std::shared_ptr<Deck_tile>> deck_button_A;
    std::shared_ptr<New_Sprite> deck_scroll;  // the deck list's pages
    std::shared_ptr<Text_input> text_input;
    std::shared_ptr<platform::Image> snapshot;
    std::shared_ptr<platform::RenderTexture> snapshot_texture;

    // ---- Decking.cpp -----------------------------------------------------------------------------
    void init();
    void make_deck();
    void make_now_gem();
    void card_count();
    // A picture of the menu store by key, centred unless told (null texture when missing).
    // The picture name of a Jewel (column 1 of its row).
    static std::string gem_key(int gem);
    static std::shared_ptr<platform::Image> picture(const std::string& key, double x, double y, double scale = 1,
                                                    bool centred = true);

    // ---- Decking_panes.cpp -----------------------------------------------------------------------
    void make_sprite();
    void make_mana_curve();
    void commnet(const std::string& text);

    // ---- Decking_paging.cpp ----------------------------------------------------------------------
    void add_up(int type = 0, int num = 0);
    void add_down(int type = 0, int num = 0);
    void move_end();
    int up_page_size() const { return 4 * border_position; }
    int down_page_size() const { return 4 * (4 - border_position); }

    // ---- Decking_touch.cpp -----------------------------------------------------------------------
    void card_event(platform::TouchEvent& e, deck_editor::Card_each* cell);
    void make_samune(int set, int num, const std::string& posi);
    void mana_touch(platform::TouchEvent& e);
    void touch_event(platform::TouchEvent& e, bool up);
    void border_move();
    void check_touch(platform::TouchEvent& e);

    // ---- Decking_windows.cpp ---------------------------------------------------------------------
    void make_window();
    void fill_gem_detail(int gem);

    // ---- Decking_commands.cpp --------------------------------------------------------------------
    void option_touch(platform::TouchEvent& e);
    void run_command(platform::DisplayObject* control);
    void open_window(const std::string& button);
    void open_window_confirm();
    void close_window();
    void back_window(const std::string& button, bool fade_backdrop);
    void to_left(int from, int to);
    void to_right(int from, int to);
    void finish_window();
    void reset_card_confirm();
    void reset_card();
    void open_gem_select();
    void open_name_change();
    void choose_gem();
    void save_deck();
    void redraw_tiles();
    void redraw_tile(int slot);
    // Attaches option_touch to a control.
    void command(const std::shared_ptr<platform::DisplayObject>& control);

private:
    void open_tutorial();
    void write_deck(bool with_number);
    void window_switch(const std::string& button);
    void tutorial_next(const std::string& from, const std::string& to);
    // A window grows from (from_x, from_y) to its open place over the backdrop.
    void grow_window(New_window& win, double from_x, double from_y, double to_y);
    // The window `to` comes in from enter_x while `from` leaves towards leave_x.
    void slide_windows(int from, int to, double enter_x, double leave_x);
    // The page turn of a pane: its card layer is snapshotted, refilled by `refill` and slid in.
    void turn_page(New_Sprite& pane, New_Sprite& card_layer, int rows, int pages, const std::function<void()>& refill);
    void tutorial_end();
    void rebuild_panes();

    std::string gamen_window(int state) const;
    double touch_down_seconds_ = 0;
    platform::Point cell_down_{0, 0};
    platform::DisplayObject* pressed_ = nullptr;  // the cell of the touch in progress
    // The resting scale of each control, read at its first touch, so a press cut short never
    // leaves it shrunk.
    std::unordered_map<const platform::DisplayObject*, double> rest_scales_;
};

}  // namespace kolvex
