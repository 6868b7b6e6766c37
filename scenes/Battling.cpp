/*
 * Builds the battle tab from the save record and opens the prompts that may be due on entry. The
 * constructor sets the mode, the password input and the online hook, then make_window creates both
 * pages and the popups at once. Pieces are kept in the lists image_A, sprite_A, button_A and
 * window_A and fetched again by name, so a name here is a key that the other routines depend on.
 * Only the page of the current mode is put under back_; the rest waits without a parent. The
 * prompts run last because they need the windows and win records that make_window provides.
 */
#include "scenes/Battling.h"

#include "core/NumberText.h"
#include "core/S_d.h"
#include "platform/clock/Juggler.h"
#include "platform/display/Quad.h"
#include "platform/services/Services.h"
#include "scenes/Battle_button.h"
#include "scenes/Battling_art.h"
#include "scenes/Battling_layout.h"
#include "scenes/Battling_rules.h"
#include "scenes/Cpu_button.h"
#include "scenes/Deck_button.h"
#include "utls/Mozi.h"
#include "utls/New_button.h"
#include "utls/New_window.h"
#include "utls/Pixels.h"
#include "utls/Right_number.h"
#include "utls/Text_input.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

using platform::Transitions;
namespace L = battling_layout;

// Names the window and registers it in the owner's window_A, but gives it no parent. It can then
// be fetched with s_window, and whoever shows it has to add it to the tree.
std::shared_ptr<New_window> window(const std::string& name, int w, int h, New_Sprite& owner,
                                   const std::string& prefix = "com_window_") {
    auto win = std::make_shared<New_window>(w, h, "asset_manager_1", false, prefix);
    win->name = name;
    owner.window_A.push_back(win);
    return win;
}

}  // namespace

Battling::Battling(Title& title_) : title(title_) {
    name = "Battling";
    S_d::save_data({{"show_all", false}});
    S_d::replay(false);
    // Every stored value other than "cpu" counts as online, so the page choice in make_window has
    // just two cases.
    mode = S_d::battling_battle_mode() == "cpu" ? "cpu" : "online";
    text_input = std::make_shared<Text_input>(6, "abcdefghijklmnopqrstuvwxyz0123456789", 18, "asset_manager_1", "name_back");
    text_input->name = "friend_input";
    text_input->set_text(S_d::friend_room());
    online_start = [this](const std::string& piece) { online_default(piece); };
    make_window();
    add_enter_frame([this](double) { battle_ready(); });
    // The flags are read at fixed slots with no size check here, so the record has to pass through
    // padded_archive first.
    const Value a = battling::padded_archive(S_d::load_data("archive"));
    if (NumberText::value_to_int(a[battling::tutorial_slot]) == 0) tutorial_prompt();
    // win_cpu_ is loaded inside make_window, so this test must stay after that call. Opponent 0
    // has to be beaten up to top_level.
    if (NumberText::value_to_int(a[battling::rating_slot]) == 0 && battling::wins_of(win_cpu_, 0) == battling::top_level)
        rating_prompt();
    if (platform::Services* services = platform::Services::current()) services->analytics().screen_view("Battling");
}

// rating_prompt registers its delayed call with this screen as the target, so leaving within its
// two seconds cancels the request. The archive flag then stays 0 and the prompt is due again on
// the next visit.
Battling::~Battling() { Toolkit::clock().remove_by_target(this); }

void Battling::make_window() {
    // Loaded before any page is built because make_cpu_page hands the record to each opponent
    // button.
    win_cpu_ = S_d::load_data("win_cpu");

    // The dimming plate is only registered here; tutorial_prompt adds it to back_ and fades it in.
    // It starts below the header, which therefore stays undimmed.
    auto black = std::make_shared<platform::Image>(battling::tex("black_back"));
    black->name = "black_back";
    black->set_position(-5, L::header_height);
    black->alpha = 0;
    image_A.push_back(black);

    auto background = std::make_shared<platform::MeshBatch>();
    // The 25 tiles are laid one pixel closer than their size, so neighbours overlap and no seam
    // shows: a 100 pixel texture lands at 0, 99, 198 and so on. A missing texture leaves the batch
    // empty.
    if (platform::TexturePtr t = battling::tex("battle_background", "asset_manager_2"))
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) background->add_texture(t, i * (t->width() - 1), j * (t->height() - 1));
    background->touchable = false;
    add_child(background);

    back_ = std::make_shared<New_Sprite>();
    back_->name = "back";
    sprite_A.push_back(back_);
    add_child(back_);
    make_header();

    // The online page.
    auto online = window("online", L::page_w, L::page_h, *this);
    online->set_position(L::page_x, L::page_y);
    auto header = battling::picture("b_online_battle", L::page_cx, 30, 0.42);
    header->name = "debug";
    image_A.push_back(header);
    online->add_child(header);
    online->add_child(battling::picture("t_battling_online_0", L::page_cx, 68, 0.5));
    auto panel = std::make_shared<New_window>(560, 320, "asset_manager_1", false, "scroll_back_");
    panel->set_position(L::page_cx, 215);
    panel->touchable = false;
    online->add_child(panel);
    const struct {
        const char* kind;
        double x, y;
    } kinds[] = {{"rate", 125, 130}, {"free", 345, 130}, {"friend", 125, 200}};
    for (const auto& k : kinds) {
        auto b = std::make_shared<Battle_button>(k.kind);
        // The "battle_" prefix is what the listener loop below selects on, and the full name, such
        // as "battle_rate", is what online_start later receives.
        b->name = std::string("battle_") + k.kind;
        b->set_position(k.x, k.y);
        b->set_scale(L::kind_scale);
        sprite_A.push_back(b);
        online->add_child(b);
    }
    online->add_child(battling::picture("t_battling_online_9", 345, 188, 0.42));
    online->add_child(battling::picture("t_battling_online_10", 345, 212, 0.42));
    for (int i = 0; i < 3; ++i)
        online->add_child(battling::picture("t_matching_" + std::to_string(i + 1), 260, 258 + 22.0 * i, 0.42));
    auto check = battling::picture(S_d::both_battle() ? "check_on" : "check_off", 70, 280, 0.8);
    check->name = "check";
    image_A.push_back(check);
    online->add_child(check);
    // A nearly transparent plate stretched over the check box and its text lines. It gets the
    // touch listener in place of the small check picture, so a tap on the text counts too.
    auto check_area = std::make_shared<platform::Image>(battling::tex("white_rect"));
    check_area->name = "check_1";
    check_area->set_position(40, 245);
    check_area->scale_x = 3.9;
    check_area->scale_y = 0.7;
    check_area->alpha = 0.005;
    image_A.push_back(check_area);
    online->add_child(check_area);
    auto ban = battling::picture("t_ban", L::page_cx, 165, 0.5);
    ban->name = "ban";
    ban->alpha = 0;
    ban->touchable = false;
    image_A.push_back(ban);
    online->add_child(ban);

    // Must come before both deck areas and the chooser, which read deck_kosu and deck_number_, and
    // before the deck_changed_ test at the end.
    decide_deck();
    deck_area(online, "online", 470);
    auto to_cpu = std::make_shared<Battle_button>("cpu");
    to_cpu->name = "to_cpu";
    to_cpu->set_position(L::page_cx, 570);
    to_cpu->set_scale(L::switch_scale);
    sprite_A.push_back(to_cpu);
    online->add_child(to_cpu);

    make_deck_chooser();
    make_cpu_page();
    make_level_page();

    // The battle tutorial prompt.
    auto tutorial = window("tutorial", 560, 400, *this);
    tutorial->set_position(240, 380);
    const double tw = tutorial->width();
    tutorial->add_child(battling::picture("t_tutorial_0", tw / 2, 50, 0.6));
    tutorial->add_child(battling::picture("t_tutorial_1", tw / 2, 110, 0.5));
    tutorial->add_child(battling::picture("t_tutorial_2", tw / 2, 150, 0.5));
    for (int i = 0; i < 3; ++i) {
        auto b = std::make_shared<New_button>("w_tutorial_" + std::to_string(i));
        b->name = "tutorial_" + std::to_string(i);
        // The three buttons sit at -140, 0 and +140 from the window's middle.
        b->set_position(tw / 2 + (i - 1) * 140.0, 240);
        button_A.push_back(b);
        tutorial->add_child(b);
    }

    // The waiting windows are frames here; the online steps fill them (Battling_online.cpp).
    window("net_battle", 560, 400, *this)->set_position(240, 380);
    window("friend_battle", 560, 400, *this)->set_position(240, 380);
    const struct {
        const char* name;
        const char* label;
    } loose[] = {{"friend_kettei", "w_kettei"}, {"net_cancel", "w_cancel"}, {"net_ryokai", "w_ryokai"}};
    // These buttons have no position or parent yet. Being in button_A keeps them alive, lets
    // s_button find them and gets them the shared listener below.
    for (const auto& l : loose) {
        auto b = std::make_shared<New_button>(l.label);
        b->name = l.name;
        b->set_scale(0.75);
        button_A.push_back(b);
    }
    for (const auto& [n, key] : {std::pair{"found_opponent", "w_found_opponent"}, {"friend_password", "t_friend_battle_3"}}) {
        auto img = battling::picture(key, 0, 0, 0.5);
        img->name = n;
        img->alpha = 0;
        image_A.push_back(img);
    }
    searching_opponent = std::make_shared<Pixels>(false, "searching for opponent");
    waiting_opponent = std::make_shared<Pixels>(false, "waiting for opponent");

    // One handler for every piece that reacts.
    auto listen = [this](platform::DisplayObject& piece) {
        piece.add_touch_listener([this](platform::TouchEvent& e) { touch_event(e); });
    };
    // These loops must follow all the building above: a piece registered afterwards would get no
    // touch handler.
    for (const auto& b : button_A) listen(*b);
    // rfind with position 0 is a prefix test: "deck_change_cpu" passes, while "back" and the level
    // layers "cpu_before" and "cpu_after" are left without a handler.
    for (const auto& s : sprite_A)
        if (s->name.rfind("battle_", 0) == 0 || s->name == "to_cpu" || s->name == "to_online" ||
            s->name.rfind("deck_change_", 0) == 0)
            listen(*s);
    for (const auto& t : deck_tiles) listen(*t);
    for (const auto& c : cpu_A) listen(*c);
    listen(*header);
    listen(*check_area);

    back_->add_child(mode == "cpu" ? std::static_pointer_cast<platform::DisplayObject>(s_window("cpu"))
                                   : std::static_pointer_cast<platform::DisplayObject>(online));

    // The saved deck was replaced by decide_deck, so the notes of both pages flash, whichever page
    // is on show.
    if (deck_changed_)
        for (const char* n : {"online_enable_deck", "cpu_enable_deck"})
            if (auto note = s_image(n))
                Toolkit::clock()
                    .tween(note.get(), 0.4, Transitions::linear)
                    .delay(0.6)
                    .animate(note->alpha, 1)
                    .reverse()
                    .repeat_count(4);
}

void Battling::make_header() {
    auto bar = std::make_shared<New_Sprite>();
    bar->name = "header";
    auto tiles = std::make_shared<platform::MeshBatch>();
    if (platform::TexturePtr t = battling::tex("com_bar"))
        for (int i = 0; i < 7; ++i) tiles->add_texture(t, i * t->width() * 0.8, 0, 0.8);
    bar->add_child(tiles);
    bar->add_child(battling::picture("icon_player", 24, 28, 0.6));
    const Value player = S_d::load_data("player_name");
    // A name "ann" with rating 1200 gives "ann [1200]"; a record that is not a string leaves the
    // name part empty.
    const std::string text = (player.is_string() ? player.get<std::string>() : "") + " [" +
                             std::to_string(NumberText::value_to_int(S_d::load_data("rate"))) + "]";
    auto mozi = std::make_shared<Mozi>(text);
    mozi->name = "player_name";
    mozi->setting(46, 18, 0.7, 0.7);
    bar->add_child(mozi);
    const struct {
        const char* plate;
        const char* icon;
        const char* key;
        double x;
    } counters[] = {{"apple_back", "icon_apple", "apple", 258}, {"money_back", "icon_money", "money", 376}};
    for (const auto& c : counters) {
        bar->add_child(battling::picture(c.plate, c.x + 48, 28, 0.6));
        bar->add_child(battling::picture(c.icon, c.x + 6, 28, 0.55));
        // A negative stored amount is shown as 0.
        auto n = std::make_shared<Right_number>(std::max(0, NumberText::value_to_int(S_d::load_data(c.key))),
                                                "asset_manager_1");
        n->name = c.key;
        n->set_position(c.x + 88, 19);
        n->set_scale(0.5);
        right_number_A.push_back(n);
        bar->add_child(n);
    }
    // The positions follow the order of the counters table, so reordering its rows would swap the
    // two pointers.
    number_apple = right_number_A[0];
    number_money = right_number_A[1];
    bar->touchable = false;
    add_child(bar);
}

// The steps are timed to follow each other: the dimming runs from 0.5 to 1.0 seconds, the window
// unfolds from 1.0 to 1.4, and only then is the input lock released. The archive flag is not set
// here.
void Battling::tutorial_prompt() {
    auto black = s_image("black_back");
    auto win = s_window("tutorial");
    back_->add_child(black);
    back_->add_child(win);
    black->alpha = 0;
    win->scale_y = 0;
    platform::Juggler& clock = Toolkit::clock();
    clock.tween(black.get(), 0.5, Transitions::linear).delay(0.5).animate(black->alpha, 0.7);
    clock.tween(win.get(), 0.4, Transitions::ease_out).delay(1).animate(win->scale_y, 1).on_complete([] {
        S_d::exe(false);
    });
}

// Where rating is not supported the flag is set at once, so later visits do not try again. Either
// path ends by releasing the input lock.
void Battling::rating_prompt() {
    platform::Services* services = platform::Services::current();
    auto mark_shown = [] { mark_archive(battling::rating_slot); };
    if (!services || !services->rating().supported()) {
        mark_shown();
        S_d::exe(false);
        return;
    }
    Toolkit::clock().delayed_call(this, 2, [mark_shown] {
        // The services are looked up again because two seconds have passed since the check above;
        // the flag is set even if they are gone.
        if (platform::Services* s = platform::Services::current()) s->rating().request();
        mark_shown();
        S_d::exe(false);
    });
}

void Battling::mark_archive(std::size_t slot) {
    // The record is read afresh and saved back whole, so the other flags keep their latest values.
    Value a = battling::padded_archive(S_d::load_data("archive"));
    a[slot] = 1;
    S_d::save_data({{"archive", a}});
}

void Battling::close_tutorial() { close_popup(s_window("tutorial"), false); }

}  // namespace kolvex
