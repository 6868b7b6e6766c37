#pragma once
// Shopping: the shop tab, built without arguments by the home hub each time the tab is chosen and
// disposed when another tab is; nothing of a visit survives but what it saved. Two views replace
// each other in the layer "back": the pack window "pack" and the single-card view "single"; the
// confirmation "confirm", the filter "siborikomi", an opened pack and the video window lie over
// them behind the shared dimmer "black_back".
//
// Money: every purchase is checked against the saved balance when it is confirmed, and its
// payment and its cards are written in one save, so an interrupted purchase leaves either both or
// neither. card_A holds the card views of the pack on display (empty when none): the home hub
// stops their particle emitters (Card::ps) before it disposes the shop.
//
// Routines by file: Shopping.cpp (building, header, grey rules, confirmation, filter, view
// switch), Shopping_pack.cpp (opening, reveal, closing of a pack), Shopping_single.cpp (the
// single-card list, pages, cells, enlarged view, purchases), Shopping_input.cpp (the tap
// dispatcher and the rewarded video). Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/display/RenderTexture.h"
#include "platform/display/TouchEvent.h"
#include "scenes/Shop_rules.h"
#include "utls/New_Sprite.h"

namespace kolvex {

class Card;
class Buy_button;
class Pixels;
class Slash_number;
namespace shop {
class Card_each;
}

class Shopping : public New_Sprite {
public:
    Shopping();
    ~Shopping() override;

    // The random source of packs and video rewards, uniform in [0, 1): a device-seeded generator
    // unless a test puts its own in. Never the battle generator.
    inline static thread_local shop_rules::Random platform_random;

    // ---- frame (Shopping.cpp) ----------------------------------------------------------------
    std::string mode = "pack";  // the view "back" shows once a view switch has ended
    std::vector<std::shared_ptr<Buy_button>> buy_button_A;
    shop_rules::Filter limit_A = shop_rules::all_admitted();
    shop_rules::Filter selecting_check = shop_rules::all_admitted();
    int checking = -1;  // filter stroke: -1 undecided, 1 excluding, 0 including
    std::vector<std::shared_ptr<Card>> card_A;

    std::shared_ptr<Buy_button> s_buy_button(const std::string& name) const;
    void all_card_check();
    // Greys or enables a pack button by the saved amount.
    void evaluate_pack_buttons(bool gold, bool crystals);
    void make_confirm();
    void make_new_confirm();
    void open_confirm(int type, int number);
    void close_confirm();
    void open_filter();
    void check_touch(platform::TouchEvent& event);
    void filter_default();
    void filter_ok();
    void go_single();
    void go_pack();
    // Redraws the header's counters from the save.
    void show_amounts();

    // ---- packs (Shopping_pack.cpp) -----------------------------------------------------------
    void buy_pack();
    void pack_touch(platform::TouchEvent& event);
    void close_pack();

    // ---- single cards (Shopping_single.cpp) --------------------------------------------------
    std::vector<int> card_array;
    int first = -1;
    int now_page = 0, max_page = 0;
    std::vector<std::shared_ptr<shop::Card_each>> card_each_A;
    std::shared_ptr<Slash_number> card_page;
    std::shared_ptr<Card> samune;
    bool samune_flag = false;
    std::string buy_with;

    void make_card_list();
    void make_page();
    bool check_limited(int position) const;
    void page_move(int direction);
    void touch_page(platform::TouchEvent& event);
    void card_event(platform::TouchEvent& event);
    void card_event_2(platform::TouchEvent& event);
    void make_samune(int cell, int card_id);
    void make_samune_2(int slot, int card_id);
    // The purchase of confirm_number for "confirm_gold" or "confirm_crystal".
    void buy_card(const std::string& button);

    // ---- input and video (Shopping_input.cpp) ------------------------------------------------
    bool reward = false;
    std::shared_ptr<Pixels> connecting;
    void touch_event(platform::TouchEvent& event);
    void video_start();
    void close_video();

private:
    void build_header();
    void build_pack_window();
    void build_single_view();
    void build_filter();
    void build_video_window();
    void add_button(const std::shared_ptr<New_button>& button, const std::string& name, double x, double y);
    void add_buy_button(int kind, const std::string& name, double x, double y);
    void view_end();
    void paint_filter_cell(std::size_t flag, bool show_dark, double alpha);
    void test_filter_point(double x, double y);
    void blink(const std::string& image_name);
    void open_video();
    void video_rewarded();
    void video_closed();
    void end_samune();
    void show_samune(int card_id, platform::Point from, platform::Point to);
    void cell_touch(platform::TouchEvent& event, platform::DisplayObject* on, bool pack_card);

    std::shared_ptr<platform::RenderTexture> snapshot_;
    platform::DisplayObject* armed_page_ = nullptr;
    double page_start_x_ = 0;
    std::uint64_t samune_call_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool video_handlers_ = false;
    std::uint64_t pack_listener_ = 0;
};

}  // namespace kolvex
