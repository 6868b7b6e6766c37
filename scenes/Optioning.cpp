/*
 * Builds the feature windows in the constructor, sends the touches of their controls to one
 * handler and turns an accepted tap into an action chosen by the control's name. The tap sets the
 * global lock S_d::exe, and while it is set further touches are ignored. Most actions start a
 * slide, and the slide's completion calls finish_window, which releases the lock. That call keeps
 * only the window named by `mode` in the layer, so `mode` has to name the new window before the
 * slide ends.
 */
#include "scenes/Optioning.h"

#include "scenes/Ranking.h"
#include "scenes/Replaying.h"

#include <cmath>

#include "core/S_d.h"
#include "platform/clock/Juggler.h"
#include "platform/display/AssetStore.h"
#include "platform/display/TouchEvent.h"
#include "platform/log/Log.h"
#include "platform/services/Services.h"
#include "scenes/Chara_button.h"
#include "scenes/Gov.h"
#include "scenes/Option_button.h"
#include "scenes/Picture_loader.h"
#include "scenes/Scene_words.h"
#include "scenes/Scroll_text.h"
#include "utls/Text_input.h"
#include "scenes/Title.h"
#include "utls/Menu_button.h"
#include "utls/Mozi.h"
#include "utls/New_button.h"
#include "utls/New_window.h"
#include "utls/Right_number.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

constexpr const char* store_name = "asset_manager_1";

// The top menu in menu order.
constexpr const char* menu_names[10] = {"sound", "yougosyu", "news",    "present", "chara",
                                        "name",  "twitter",  "ranking", "replay",  "rule_etc"};
// Menu buttons stand in two columns 195 units apart and five rows 95 apart from (115, 150); the
// long button is drawn smaller so that two fit side by side.
constexpr double menu_x = 115, menu_y = 150, menu_dx = 195, menu_dy = 95, menu_scale = 0.56;

// Names matched exactly, then names containing a word, in this order; the first match acts.
constexpr const char* exact_names[] = {"sound",    "tokusyo",  "yougosyu", "ranking",      "present",
                                       "news",     "chara",    "name",     "replay",       "rule_etc",
                                       "other_rule", "other_league", "name_kettei", "bgm", "se"};
// Order matters here: "close_syosai" holds both "close" and "syosai" and counts as a close because
// "close" stands earlier.
constexpr const char* contained_words[] = {"change_chara", "close", "uketoru", "replay_", "watch",
                                           "syosai",       "twitter", "follow", "tweet"};

// Reads the number behind the first occurrence of the prefix: "syosai_12" with "syosai_" gives 12.
// A missing prefix, no digits or a number too large for an int gives -1.
int number_after(const std::string& s, const std::string& prefix) {
    const auto at = s.find(prefix);
    if (at == std::string::npos) return -1;
    try {
        return std::stoi(s.substr(at + prefix.size()));
    } catch (...) {
        return -1;
    }
}

}  // namespace

// The result is the rule that matched, not the whole name: "uketoru_3" gives "uketoru". dispatch
// therefore goes back to the full name when it needs the number.
std::string Optioning::action_of(const std::string& button_name) {
    for (const char* n : exact_names)
        if (button_name == n) return n;
    for (const char* w : contained_words)
        if (button_name.find(w) != std::string::npos) return w;
    return "";
}

// Both arguments are kept as references, so the button list and the title have to outlive this
// screen.
Optioning::Optioning(std::vector<std::shared_ptr<Menu_button>>& buttons, Title& owner)
    : title(owner), menu_button_A_2(buttons) {
    name = "Optioning";
    make_window();
    mode = "top";
    if (platform::Services* services = platform::Services::current()) services->analytics().screen_view("Optioning");
    gov = std::make_shared<Gov>(*this);
}

// The loader is held by a shared pointer and may live longer than the screen, so a load still
// under way is cancelled here.
Optioning::~Optioning() {
    if (image_loader) image_loader->cancel();
}

void Optioning::destroy() {
    if (scroll_text) scroll_text->remove_from_parent();
}

std::shared_ptr<Option_button> Optioning::s_o_button(const std::string& button_name) const {
    for (const auto& b : o_button_A)
        if (b && b->name == button_name) return b;
    return nullptr;
}

std::shared_ptr<Chara_button> Optioning::s_chara_button(const std::string& button_name) const {
    for (const auto& b : chara_button_A)
        if (b && b->name == button_name) return b;
    return nullptr;
}

// ---- construction ----------------------------------------------------------------------------

std::shared_ptr<platform::Image> Optioning::word(const std::string& key, double px, double py, double scale) {
    return scene_words::named_picture(key, px, py, scale, store_name);
}

// The field takes no touches, so it cannot get in the way of the controls around it.
std::shared_ptr<platform::TextField> Optioning::text(const std::string& s, double px, double py, double w, double h,
                                                     double size, platform::TextField::HAlign align) {
    auto field = std::make_shared<platform::TextField>(w, h, s, "yasashisa", size);
    field->set_h_align(align);
    field->set_position(px, py);
    field->touchable = false;
    return field;
}

// The listener holds a bare `this`, so a control must not deliver touches once the screen is gone.
void Optioning::listen(platform::DisplayObject& control) {
    control.add_touch_listener([this](platform::TouchEvent& event) { touch_event(event); });
}

// The name given here is what dispatch acts on when the button is tapped, so it must fit one of
// the rules of action_of.
std::shared_ptr<New_button> Optioning::make_button(const std::string& label, const std::string& button_name,
                                                   double px, double py, platform::Sprite& into) {
    auto button = std::make_shared<New_button>(label);
    button->name = button_name;
    button->set_position(px, py);
    button->set_scale(button_scale);
    listen(*button);
    into.add_child(button);
    button_A.push_back(button);
    return button;
}

// The window is only recorded in window_A and set to its resting place. It becomes visible when
// slide, or make_top_menu for the first window, adds it to the layer.
std::shared_ptr<New_window> Optioning::make_feature_window(const std::string& window_name, int w, int h,
                                                           const std::string& title_word) {
    auto window = std::make_shared<New_window>(w, h);
    window->name = window_name;
    window->set_position(window_x, window_y);
    if (!title_word.empty()) window->add_child(word(title_word, window->pivot_x, 38, title_scale));
    window_A.push_back(window);
    return window;
}

void Optioning::make_window() {
    // Background: 5 by 5 tiles, each overlapping its left and upper neighbours by one pixel.
    platform::AssetStore* s = Toolkit::store(store_name);
    // Without the store or the texture the screen is still built, just with no background.
    platform::TexturePtr tile = s ? s->texture("option_background") : nullptr;
    if (tile) {
        // One image is made only to measure the tile: a tile 200 wide gives a step of 199.
        auto probe = std::make_shared<platform::Image>(tile);
        const double tw = probe->width() - 1, th = probe->height() - 1;
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 5; ++col) {
                auto image = std::make_shared<platform::Image>(tile);
                image->set_position(col * tw, row * th);
                image->touchable = false;
                add_child(image);
            }
    }
    // The bar comes first because it must be sprite_A[0], the entry raised again below. The "back"
    // layer must exist before make_top_menu, which puts the top window into it.
    make_top_bar();
    auto back = std::make_shared<New_Sprite>();
    back->name = "back";
    sprite_A.push_back(back);
    add_child(back);
    add_child(sprite_A[0]);  // raised above the window layer: windows pass beneath the top bar
    make_top_menu();
    make_sound_window();
    make_glossary_window();
    make_list_windows();
    make_chara_window();
    make_other_window();
    make_name_window();
    make_twitter_window();
}

void Optioning::make_top_bar() {
    auto bar = std::make_shared<New_Sprite>();
    sprite_A.push_back(bar);
    add_child(bar);
    for (int i = 0; i < 7; ++i) {
        auto strip = word("com_bar", 0, 0, 0.8);
        // With the pivot at the corner, the strips can be laid edge to edge by their left sides.
        strip->pivot_x = strip->pivot_y = 0;
        // A strip 80 wide is placed at 0, 80, 160 and so on. The lower bound of 1 keeps the step
        // positive for a picture without width.
        strip->set_position(i * std::max(1.0, strip->width()), -70);
        bar->add_child(strip);
    }
    bar->add_child(word("money_back", 270 + 45, 20, 0.6));
    bar->add_child(word("apple_back", 395 + 45, 20, 0.6));
    bar->add_child(word("icon_player", 4 + 14, 20, 0.6));
    bar->add_child(word("icon_money", 257 + 14, 20, 0.6));
    bar->add_child(word("icon_apple", 380 + 14, 20, 0.6));
    mozi = std::make_shared<Mozi>("");
    mozi->setting(45, 7, 0.6);
    // redraw_name uses mozi without a null check, so it can run only after mozi has been made.
    redraw_name();
    bar->add_child(mozi);
    number_apple = std::make_shared<Right_number>(0, store_name);
    number_apple->set_position(470, 15);
    number_apple->set_scale(0.4);
    bar->add_child(number_apple);
    number_money = std::make_shared<Right_number>(0, store_name);
    number_money->set_position(358, 15);
    number_money->set_scale(0.4);
    bar->add_child(number_money);
    const Value money = S_d::load_data("money");
    // A missing or non-numeric amount shows as 0, and so does a negative one.
    number_money->set_number(money.is_number() ? std::max(0, money.get<int>()) : 0);
    redraw_apple();
}

void Optioning::redraw_name() {
    const Value n = S_d::load_data("player_name");
    const Value rate = S_d::load_data("rate");
    // The rating is cut to a whole number, not rounded: 1512.9 shows as [1512]. With no stored
    // name and no rating the caption is just [0].
    const std::string rate_text = rate.is_number() ? std::to_string(static_cast<long long>(rate.get<double>())) : "0";
    mozi->reset((n.is_string() ? n.get<std::string>() : std::string()) + "[" + rate_text + "]");
}

void Optioning::redraw_apple() {
    const Value apple = S_d::load_data("apple");
    if (number_apple) number_apple->set_number(apple.is_number() ? std::max(0, apple.get<int>()) : 0);
}

void Optioning::make_top_menu() {
    auto top = make_feature_window("top", 550, 800, "");
    top->add_child(word("b_option", top->pivot_x, 50, title_scale));
    const Value presents = S_d::load_data("present");
    for (int i = 0; i < 10; ++i) {
        auto button = std::make_shared<Option_button>(menu_names[i]);
        // Even indices go to the left column and odd ones to the right. Index 5 is column 1, row
        // 2, which gives x = 115 + 195 = 310 and y = 150 + 190 = 340.
        button->set_position(menu_x + menu_dx * (i % 2), menu_y + menu_dy * (i / 2));
        button->set_scale(menu_scale);
        // With no presents waiting the button is dimmed and takes no touches. close_rule applies
        // the same test again when a window closes.
        if (button->name == "present" && (!presents.is_array() || presents.empty())) {
            button->light_or_dark(true);
            button->touchable = false;
        }
        listen(*button);
        top->add_child(button);
        o_button_A.push_back(button);
    }
    const Value id = S_d::load_data("id");
    const std::string id_text = id.is_string() ? id.get<std::string>() : "";
    char version[32];
    // %g drops trailing zeros, so 1.50 reads "ver 1.5".
    std::snprintf(version, sizeof version, "ver %g", S_d::version());
    top->add_child(text(version, 30, 600, 180, 24, 15, platform::TextField::HAlign::left));
    player_id = text((Toolkit::english() ? "YourID: " : "あなたのID:") + id_text, 230, 600, 190, 24, 15,
                     platform::TextField::HAlign::left);
    top->add_child(player_id);
    // The two notices are prepared here but not shown. The next accepted tap takes either one off
    // again.
    tweet_comp = word("t_tweet_comp", top->pivot_x, 575, 0.5);
    tweet_error = word("t_tweet_error", top->pivot_x, 575, 0.5);
    // The top window is placed without a slide, so finish_window does not run for it. It matches
    // the starting `mode`.
    s_sprite("back")->add_child(top);
}

// ---- touches ---------------------------------------------------------------------------------

void Optioning::press(platform::DisplayObject& control) {
    platform::Juggler& clock = Toolkit::clock();
    // The current scale is the base, so the press works for controls of different sizes: a menu
    // button at 0.56 dips to 0.504. The second, reversed run brings it back to the base.
    const double base = control.scale_x;
    clock.tween(&control, 0.2, "easeOut")
        .animate(control.scale_x, base * 0.9)
        .animate(control.scale_y, base * 0.9)
        .reverse()
        .repeat_count(2);
}

void Optioning::touch_event(platform::TouchEvent& event) {
    // The lock blocks every phase, including touch-down, so no start time or point is recorded
    // while an action is running.
    if (S_d::exe()) return;
    platform::DisplayObject* control = event.current_target();
    if (!control) return;
    const platform::Touch* touch = event.get_touch(control);
    if (!touch) return;
    platform::Juggler& clock = Toolkit::clock();
    const auto far = [&] {
        const platform::Point from = S_d::touch_point();
        const double dx = touch->global_x - from.x, dy = touch->global_y - from.y;
        // The distance stays squared: a sideways move of 14 gives 196 and still counts as a tap,
        // while 15 gives 225 and does not.
        return dx * dx + dy * dy > 200;
    };
    if (touch->phase == platform::TouchPhase::began) {
        // Start time and point are shared by all controls, and each touch-down overwrites them.
        touch_time = clock.time_seconds();
        S_d::touch_point({touch->global_x, touch->global_y});
        return;
    }
    if (touch->phase == platform::TouchPhase::moved) {
        if (far()) clock.remove_tweens(control);
        return;
    }
    if (touch->phase != platform::TouchPhase::ended) return;
    // Compared in whole clock frames so that 0.15 s is not blurred by rounding.
    if (std::llround((clock.time_seconds() - touch_time) / platform::Juggler::frame_seconds) >=
        std::llround(tap_seconds / platform::Juggler::frame_seconds))
        return;
    clock.remove_tweens(control);
    // Checked again at touch-up, because the final position decides whether this was a tap or a
    // drag.
    if (far()) return;
    S_d::sound_stock("switch");
    press(*control);
    // The lock goes on before dispatch so that an action which finishes at once can release it.
    S_d::exe(true);
    if (tweet_comp) tweet_comp->remove_from_parent();
    if (tweet_error) tweet_error->remove_from_parent();
    dispatch(control->name);
}

void Optioning::dispatch(const std::string& n) {
    const std::string action = action_of(n);
    if (action == "sound") {
        // The switches are brought up to date before the window slides into view.
        show_switches();
        mode = "sound";
        to_left("sound");
    } else if (action == "yougosyu") {
        open_glossary();
    } else if (action == "news") {
        make_news();
        mode = "news";
        to_left("news");
    } else if (action == "present") {
        mode = "present";
        make_present();
        to_left("present");
    } else if (action == "chara" || action == "rule_etc") {
        // `mode` must be a window name, so "rule_etc" is translated to "other", while "chara" is
        // both button and window.
        mode = action == "chara" ? "chara" : "other";
        to_left(mode);
    } else if (action == "name") {
        open_name();
    } else if (action == "ranking" || action == "replay") {
        open_later_screen(action);
    } else if (action == "tokusyo" || action == "other_rule" || action == "other_league") {
        open_page(action);
    } else if (action == "name_kettei") {
        name_kettei();
    } else if (action == "bgm" || action == "se") {
        toggle_switch(action);
    } else if (action == "change_chara") {
        // A name without a usable number passes -1 on to the action.
        change_chara(number_after(n, "change_chara_"));
    } else if (action == "close") {
        // Closing a news detail goes back to the news list, not to the top menu. It bypasses
        // close_rule, which would discard the list that is about to be shown again.
        if (n == "close_syosai") {
            mode = "news";
            to_right("syosai", "news");
        } else {
            close_rule();
        }
    } else if (action == "uketoru") {
        uketoru(number_after(n, "uketoru_"));
    } else if (action == "syosai") {
        open_syosai(number_after(n, "syosai_"));
    } else if (action == "twitter") {
        open_twitter();
    } else if (action == "follow") {
        follow();
    } else if (action == "tweet") {
        tweet();
    } else {
        // Replay entries and Watch belong to the replay screen, which this tab does not hold yet.
        S_d::exe(false);
    }
}

void Optioning::open_later_screen(const std::string& which) {
    if (which == "replay") {
        // Built on the first tap and kept. Later taps put the same window back on the screen.
        if (!replay_window)
            replay_window = open_replays(title, *this, [this] {
                replay_window->remove_from_parent();
                S_d::exe(false);
            });
        else
            add_child(replay_window);
        S_d::exe(false);
        return;
    }
    if (!ranking_window) {
        ranking_window = open_ranking(title, *this, [this] {
            ranking_window->remove_from_parent();
            S_d::exe(false);
        });
        return;
    }
    // A kept ranking window has make_ranking run on it again after it is put back, unlike the
    // replay window, which is only re-added.
    add_child(ranking_window);
    ranking_window->make_ranking();
}

// ---- moves -----------------------------------------------------------------------------------

void Optioning::slide(const std::string& open_name, bool from_right, const std::string& close_name) {
    platform::Juggler& clock = Toolkit::clock();
    const auto layer = s_sprite("back");
    if (auto close = close_name.empty() ? nullptr : s_window(close_name)) {
        // Tweens left from an earlier move would pull the window against the new one.
        clock.remove_tweens(close.get());
        // With from_right the opening window travels from 445 to 245 and the closing one from 245
        // to 45. Otherwise they start at 45 and end at 445.
        clock.tween(close.get(), move_seconds, "easeOut").animate(close->x, from_right ? window_x - shift : window_x + shift);
        // The fade is a separate tween because it lasts 0.2 s while the move lasts 0.5 s.
        clock.tween(close.get(), fade_seconds, "easeOut").animate(close->alpha, 0);
    }
    auto open = open_name.empty() ? nullptr : s_window(open_name);
    if (!open) {
        if (!open_name.empty()) platform::Log::warning("options: no window " + open_name);
        // With no window to open there is no completion call, so neither the lock nor the layer is
        // touched by this move.
        return;
    }
    clock.remove_tweens(open.get());
    open->set_position(from_right ? window_x + shift : window_x - shift, window_y);
    open->set_scale(1);
    if (!from_right) open->alpha = 0;
    layer->add_child(open);
    // Opacity is always driven to 1, which also restores a window that an earlier close left at 0.
    clock.tween(open.get(), move_seconds, "easeOut").animate(open->x, window_x).animate(open->alpha, 1).on_complete([this] {
        finish_window();
    });
}

void Optioning::to_left(const std::string& open_name, const std::string& close_name) { slide(open_name, true, close_name); }

// The argument order is the reverse of to_left: the window to close comes first.
void Optioning::to_right(const std::string& close_name, const std::string& open_name) {
    slide(open_name, false, close_name);
}

// This only moves a window out, so finish_window is not called and releasing the lock is left to
// the caller.
void Optioning::to_left_only(const std::string& close_name) { slide("", true, close_name); }

// No window is faded out here. Whatever else is in the layer disappears when finish_window empties
// it.
void Optioning::to_left_only_2(const std::string& open_name) { slide(open_name, true, ""); }

void Optioning::finish_window() {
    S_d::exe(false);
    const auto layer = s_sprite("back");
    // Emptying the layer removes the window that has just faded out. If `mode` named a window
    // other than the one that slid in, that other window would be put back instead.
    layer->remove_children();
    if (auto open = s_window(mode)) layer->add_child(open);
    // A text input gives its focus up when it leaves the stage: the open window's input takes
    // it again now that the window is back.
    if (mode == "name" && text_input_name) text_input_name->focus();
    if (mode == "yougosyu" && text_input) text_input->focus();
}

// Releases the lock alone, for actions that end without a window move.
void Optioning::finish() { S_d::exe(false); }

void Optioning::close_rule() {
    // The rows are discarded when their window is left.
    if (scroll_container) discard_list();
    // The stored list is read afresh, since presents may have been taken while the window was
    // open.
    const Value presents = S_d::load_data("present");
    if (!presents.is_array() || presents.empty()) {
        if (auto b = s_o_button("present")) {
            b->light_or_dark(true);
            b->touchable = false;
        }
    }
    // This has to run while `mode` still names the window being closed. It becomes "top" below,
    // before the slide completes, so finish_window keeps the top menu.
    to_right(mode, "top");
    // An empty search text matches every entry, so the glossary opens unfiltered next time.
    if (text_input) text_input->set_text("");
    if (scroll_text) scroll_text->remove_from_parent();
    mode = "top";
}

}  // namespace kolvex
