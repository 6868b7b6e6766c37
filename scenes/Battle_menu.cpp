// Battle_menu: building the furniture, the taps on its buttons and the window animations.
#include "scenes/Battle_menu.h"

#include <initializer_list>
#include <string>

#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "battle/board_images.h"
#include "core/G_d.h"
#include "core/S_d.h"
#include "platform/display/AssetStore.h"
#include "platform/display/Quad.h"
#include "platform/clock/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "scenes/Battle.h"
#include "utls/Mozi.h"
#include "utls/New_Sprite.h"
#include "utls/New_button.h"
#include "utls/New_window.h"
#include "utls/SoundManagerS.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

using platform::TouchPhase;

// Compared with dx * dx + dy * dy, so no square root is needed. A finger that lifts 10 right and
// 10 down of where it landed gives exactly 200 and still counts as a tap; 11 and 10 give 221 and
// are dropped.
constexpr double tap_squared = 200;
constexpr double bar_height = 62;
constexpr double dimmer_width = 490;
constexpr int bar_tiles = 7;
// slide_in must stay longer than slide_out: settle hangs on the incoming window's tween and takes
// the outgoing one off the tree, which by then has finished fading.
constexpr double open_seconds = 0.3, slide_out = 0.2, slide_in = 0.5, slide_px = 200;
constexpr double dim_alpha = 0.5;
constexpr double centre_x = 240, centre_y = 400;

platform::Juggler& clock() { return Board_env::clock(); }

// Anything stored that is not a boolean counts as on, so the first toggle of an unwritten key
// saves false.
bool saved_on(const char* key) {
    const Value v = S_d::load_data(key);
    return !v.is_boolean() || v.get<bool>();  // never written: on
}

// The store to take `names` from: the board's (asset_manager_2) when it holds them all, so a battle
// draws from the pages it already shows and never decodes the menu page; else the menu store.
std::string store_for(std::initializer_list<std::string> names) {
    platform::AssetStore* board = G_d::asset_manager_2().get();
    // One missing name sends the whole set to the menu store, so a panel's tiles are never taken
    // half from one store and half from the other. Without a board store the answer is the menu
    // store as well.
    for (const auto& n : names)
        if (!board || !board->has_texture(n)) return "asset_manager_1";
    return "asset_manager_2";
}

// The panels' nine tiles ("com_window_I_J").
std::string window_store() {
    return store_for({"com_window_0_0", "com_window_0_1", "com_window_0_2", "com_window_1_0", "com_window_1_1",
                      "com_window_1_2", "com_window_2_0", "com_window_2_1", "com_window_2_2"});
}

std::shared_ptr<platform::Image> picture(const std::string& name, double x, double y, double scale = 1) {
    auto img = board_image(name, x, y, scale);
    img->touchable = false;
    return img;
}

}  // namespace

Battle_menu::Battle_menu(Battle& battle) : battle_(battle) {}

// Listeners and tween callbacks keep a raw this next to a weak pointer to this flag. Clearing it
// makes those that fire later do nothing instead of touching a destroyed menu.
Battle_menu::~Battle_menu() { *alive_ = false; }

// The name given here is both the display name and the key that act dispatches on, so a new button
// also needs a branch there. The listener captures the name by value because it outlives this
// call.
std::shared_ptr<New_button> Battle_menu::button(const std::string& name, const std::string& label, double x, double y) {
    // The word pictures stand in the menu store or, for some, only in the board's.
    platform::AssetStore* menus = G_d::asset_manager_1().get();
    // The search order is the reverse of store_for: the menu store first, and the board's store by
    // default, without checking that it holds the label.
    const std::string rules = menus && menus->has_texture(label) ? "asset_manager_1" : "asset_manager_2";
    auto b = std::make_shared<New_button>(label, rules, "", store_for({"button", label}));
    b->name = name;
    b->set_position(x, y);
    std::weak_ptr<bool> alive = alive_;
    b->add_touch_listener([this, alive, name](platform::TouchEvent& e) {
        if (auto a = alive.lock(); a && *a) touch_event(e, name);
    });
    return b;
}

// Needs the battle's root sprite with its "option" layer already in place; without them it returns
// early and the panels stay null, which is why show_result tests end_ before using it.
void Battle_menu::make_option() {
    // A battle left through the result panel keeps the lock set; the next battle starts open.
    S_d::option_exe(false);
    auto root = B_d::total_sprite();
    if (!root) return;
    menu_ = root->s_sprite("option");
    if (!menu_) return;
    // The dimmer takes every touch below the top bar while a window is open; it is off the tree
    // otherwise (a transparent picture still takes touches).
    dimmer_ = std::make_shared<platform::Quad>(dimmer_width, 800 - bar_height, platform::colors::black);
    dimmer_->name = "black_back";
    // With a width of 490 the dimmer spans x from -5 to 485, and from y 62 it reaches down to 800.
    // The bar above it stays uncovered, so the option button there can still be tapped to close a
    // window.
    dimmer_->set_position(-5, bar_height);
    dimmer_->alpha = 0;

    // In a replay or tutorial only the result panel is built. option_, sound_, surrender_ and the
    // switch buttons then stay null, so code that can run in those modes has to test them first.
    const bool furniture = !S_d::replay() && !S_d::tutorial();
    if (furniture) {
        // Tile centres run 35, 105, 175 and so on up to 455 for k = 6.
        for (int k = 0; k < bar_tiles; ++k) menu_->add_child(picture("co_bar", 35 + 70 * k, bar_height / 2, 1));
        std::string kind;
        // The puzzle check comes first and overrides both language and opponent. Otherwise a
        // connect type of "rate" gives "w_rate_battle_1" in English without the AI, and
        // "w_rate_battle" in the other language.
        if (S_d::tumemasu()) kind = "w_tumemasu";
        else if (S_d::english()) kind = S_d::ai() ? "w_cpu_battle" : "w_" + S_d::connect_type() + "_battle_1";
        else kind = "w_" + S_d::connect_type() + "_battle";
        menu_->add_child(picture(kind, 70, 16, 0.5));
        const bool ranked = S_d::connect_type() == "rate";
        const int me = B_d::player();
        for (int k = 0; k < 2; ++k) {
            // The local player always stands on the left: with me = 1, k = 0 shows side 1 at x 130
            // and k = 1 shows side 0 at x 330.
            const int side = k == 0 ? me : 1 - me;
            auto name = std::make_shared<Mozi>(B_d::name()[static_cast<std::size_t>(side)], 2, true, "black_");
            // A ranked name sits 10 higher to leave room for the rating line at y 50.
            name->setting(k == 0 ? 130 : 330, ranked ? 30 : 40, 0.5, 0.5);
            name->touchable = false;
            menu_->add_child(name);
            if (ranked) {
                auto rate = std::make_shared<Mozi>("[" + std::to_string(B_d::rate()[static_cast<std::size_t>(side)]) + "]",
                                                   2, true, "black_");
                rate->setting(k == 0 ? 130 : 330, 50, 0.4, 0.4);
                rate->touchable = false;
                menu_->add_child(rate);
            }
        }
        auto vs = std::make_shared<Mozi>("VS", 2, true, "black_");
        vs->setting(230, 40, 0.5, 0.5);
        vs->touchable = false;
        menu_->add_child(vs);
        auto opener = button("option", "w_option", 430, 31);
        opener->set_scale(0.5);
        menu_->add_child(opener);

        // Children stand in the panel's own space: fractions of its drawn size.
        option_ = std::make_shared<New_window>(300, 550, window_store());
        option_->set_position(centre_x, centre_y);
        // Twice the pivot is taken as the panel's size, so ow / 2 is its middle and the other
        // places scale with it.
        const double ow = option_->pivot_x * 2, oh = option_->pivot_y * 2;
        option_->add_child(picture("t_option", ow / 2, oh * 0.12, 0.8));
        option_->add_child(button("sound", "w_sound", ow / 2, oh * 0.34));
        // Kept in a member and not added here: act attaches or detaches it at each tap on the
        // option button, since whether surrender is allowed can change during the battle.
        surrender_ = button("surrender", "w_surrender", ow / 2, oh * 0.59);
        option_->add_child(button("close", "w_close", ow / 2, oh * 0.84));

        sound_ = std::make_shared<New_window>(450, 500, window_store());
        sound_->set_position(centre_x, centre_y);
        const double sw = sound_->pivot_x * 2, sh = sound_->pivot_y * 2;
        sound_->add_child(picture("t_sound", sw / 2, sh * 0.12, 0.8));
        sound_->add_child(picture("t_now_bgm", sw * 0.28, sh * 0.36, 0.6));
        sound_->add_child(picture("t_now_se", sw * 0.28, sh * 0.58, 0.6));
        // Both state pictures start as "t_ari" only as a placeholder; show_switches sets them from
        // the saved settings before the window slides in.
        bgm_state_ = picture("t_ari", sw * 0.57, sh * 0.36, 0.6);
        bgm_state_->name = "bgm";
        se_state_ = picture("t_ari", sw * 0.57, sh * 0.58, 0.6);
        se_state_->name = "se";
        sound_->add_child(bgm_state_);
        sound_->add_child(se_state_);
        bgm_ = button("bgm", "w_change_nasi", sw * 0.78, sh * 0.36);
        se_ = button("se", "w_change_nasi", sw * 0.78, sh * 0.58);
        bgm_->set_scale(0.6);
        se_->set_scale(0.6);
        sound_->add_child(bgm_);
        sound_->add_child(se_);
        sound_->add_child(button("close_sound", "w_close", sw / 2, sh * 0.84));
    }

    // The result panel: its window, the pictures of the three results and the way out.
    end_ = std::make_shared<New_Sprite>();
    end_->name = "end";
    auto window = std::make_shared<New_window>(560, 520, window_store());
    window->name = "end";
    window->set_position(centre_x, centre_y);
    end_->add_child(window);
    const double ew = window->pivot_x * 2, eh = window->pivot_y * 2;
    for (const char* result : {"youwin", "youlose", "youlose_1", "draw"}) {
        auto img = picture(result, ew / 2, eh * 0.22, 0.8);
        img->visible = false;
        end_->image_A.push_back(img);
        window->add_child(img);
    }
    end_text_ = std::make_shared<platform::TextField>(ew * 0.9, eh * 0.3, "", "logo", 16, platform::colors::black);
    end_text_->set_position(ew * 0.05, eh * 0.4);
    end_text_->touchable = false;
    window->add_child(end_text_);
    window->add_child(button("close_game", "w_ryokai", ew / 2, eh * 0.8));
}

// Tells whether the button is attached to the option window, not whether that window is on screen:
// closing detaches the window and leaves the button inside it.
bool Battle_menu::surrender_shown() const { return surrender_ && surrender_->parent(); }

void Battle_menu::show_result(int loser, const std::string& lines) {
    // Only the first result counts; a later call changes neither the picture nor the text.
    if (result_shown_ || !end_) return;
    result_shown_ = true;
    battle_.erace_samune();
    const int me = B_d::player();
    // A loser of -1 means a draw. With me = 0, loser 0 shows "youlose" and loser 1 shows "youwin".
    const char* shown = loser == -1 ? "draw" : loser == me ? "youlose" : "youwin";
    // The losing picture's second piece stays for the game end's turning animation to show.
    for (const auto& img : end_->image_A) img->visible = img->name == shown;
    // The first character is dropped, so lines must begin with a separator: "\nab" becomes "ab".
    // The empty case is split off because substr(1) throws on an empty string.
    end_text_->set_text(lines.empty() ? "" : lines.substr(1));
    auto top = B_d::total_sprite() ? B_d::total_sprite()->s_sprite("taizi") : nullptr;
    if (!top) return;
    end_->alpha = 0;
    top->add_child(end_);
    clock().tween(end_.get(), open_seconds).animate(end_->alpha, 1);
}

// ---- taps ---------------------------------------------------------------------------------------

void Battle_menu::touch_event(platform::TouchEvent& event, const std::string& name) {
    // While the lock is set a touch is ignored from its first phase on, so taps during a window
    // animation cannot start a second one. settle releases it.
    if (S_d::option_exe()) return;
    const platform::Touch* t = event.get_touch(event.current_target());
    if (!t) return;
    if (t->phase == TouchPhase::began) {
        // The start point is kept in shared state, to be read back when the touch ends.
        S_d::touch_point({t->global_x, t->global_y});
        return;
    }
    if (t->phase != TouchPhase::ended) return;
    platform::DisplayObject* b = event.current_target();
    clock().remove_tweens(b);
    const auto down = S_d::touch_point();
    const double dx = t->global_x - down.x, dy = t->global_y - down.y;
    if (dx * dx + dy * dy > tap_squared) return;
    if (SoundManagerS* sound = Toolkit::sound()) sound->playSound("switch");
    const double s = b->scale_x;
    // Four runs with reverse shrink and restore the button twice, so it ends at its starting
    // scale: 0.5 goes to 0.45 and back.
    clock().tween(b, 0.2).animate(b->scale_x, s * 0.9).animate(b->scale_y, s * 0.9).reverse().repeat_count(4);
    act(name);
}

// gamen_state is -1 with no window, 0 for the option window and 1 for the sound window. Each
// branch sets it to the target state before starting the animation, because settle reads it at the
// end to decide what stays on the tree.
void Battle_menu::act(const std::string& name) {
    if (name == "option") {
        if (!option_) return;
        S_d::option_exe(true);
        const bool offer = B_d::surrender_enable() && !S_d::tumemasu();
        if (offer && !surrender_->parent()) option_->add_child(surrender_);
        if (!offer) surrender_->remove_from_parent();
        if (gamen_state == -1) {
            gamen_state = 0;
            battle_.erace_samune();
            open_window(option_);
        } else {
            // The window to close has to be picked before the state is reset, or the sound window
            // would be chosen even when the option window is open.
            const auto open = gamen_state == 0 ? option_ : sound_;
            gamen_state = -1;
            close_window(open);
        }
    } else if (name == "sound") {
        S_d::option_exe(true);
        gamen_state = 1;
        show_switches();
        slide_to_sound();
    } else if (name == "close_sound" || name == "close") {
        S_d::option_exe(true);
        gamen_state = -1;
        close_window(name == "close" ? option_ : sound_);
    } else if (name == "surrender") {
        // Returns before the lock is taken; no animation would follow here to release it.
        if (B_d::end()) return;
        S_d::option_exe(true);
        gamen_state = -1;
        close_window(option_);
        // During a disconnection the button only closes the window.
        battle_.give_up();
    } else if (name == "bgm") {
        toggle("bgm_on");
    } else if (name == "se") {
        toggle("se_on");
    } else if (name == "close_game") {
        // No animation follows, so settle does not reopen the lock and a second tap cannot call
        // leave again while it holds.
        S_d::option_exe(true);
        battle_.leave();
    }
}

void Battle_menu::toggle(const char* key) {
    // The save comes first because show_switches reads the setting back from storage.
    S_d::save_data({{key, !saved_on(key)}});
    show_switches();
    if (SoundManagerS* sound = Toolkit::sound()) sound->setGlobalVolume(1);
}

// The picture shows the present state and the button the opposite one: with music on they are
// "t_ari" and "w_change_nasi". Needs the furniture to have been built.
void Battle_menu::show_switches() {
    const bool music = saved_on("bgm_on"), effects = saved_on("se_on");
    const std::string states = store_for({"t_ari", "t_nasi"});
    S_d::image_change(*bgm_state_, states, music ? "t_ari" : "t_nasi");
    S_d::image_change(*se_state_, states, effects ? "t_ari" : "t_nasi");
    bgm_->change(music ? "w_change_nasi" : "w_change_ari");
    se_->change(effects ? "w_change_nasi" : "w_change_ari");
}

// ---- window animations -----------------------------------------------------------------------------

void Battle_menu::open_window(const std::shared_ptr<New_window>& w) {
    // The dimmer goes in before the window so that the window lies above it and receives its own
    // touches.
    menu_->add_child(dimmer_);
    menu_->add_child(w);
    clock().remove_tweens(dimmer_.get());
    clock().tween(dimmer_.get(), open_seconds).animate(dimmer_->alpha, dim_alpha);
    w->set_scale(0.8);
    w->alpha = 0;
    w->set_position(centre_x, centre_y);
    std::weak_ptr<bool> alive = alive_;
    clock().tween(w.get(), open_seconds).animate(w->scale_x, 1).animate(w->scale_y, 1).animate(w->alpha, 1).on_complete([this, alive] {
        if (auto a = alive.lock(); a && *a) settle();
    });
}

// The caller must have set gamen_state to something other than this window's state, or settle
// would leave it on the tree, faded out. Only the window's tween calls settle; the dimmer's fade
// takes the same time.
void Battle_menu::close_window(const std::shared_ptr<New_window>& w) {
    clock().tween(dimmer_.get(), open_seconds).animate(dimmer_->alpha, 0);
    std::weak_ptr<bool> alive = alive_;
    clock().tween(w.get(), open_seconds).animate(w->alpha, 0).on_complete([this, alive] {
        if (auto a = alive.lock(); a && *a) settle();
    });
}

void Battle_menu::slide_to_sound() {
    // The option window moves from x 240 to 40 while the sound window comes from 440 to 240. The
    // dimmer is left as it is, since a window stays open.
    clock().tween(option_.get(), slide_out).animate(option_->x, centre_x - slide_px).animate(option_->alpha, 0);
    menu_->add_child(sound_);
    sound_->set_scale(1);
    // An earlier close_window has left alpha at 0, so it is restored before the window is shown
    // again.
    sound_->alpha = 1;
    sound_->set_position(centre_x + slide_px, centre_y);
    std::weak_ptr<bool> alive = alive_;
    clock().tween(sound_.get(), slide_in, platform::Transitions::ease_out).animate(sound_->x, centre_x).on_complete([this, alive] {
        if (auto a = alive.lock(); a && *a) settle();
    });
}

// Every animation ends here: the lock opens and only the current state's window stays.
void Battle_menu::settle() {
    S_d::option_exe(false);
    // In state 1 only the option window goes; in state -1 both windows and the dimmer go, which
    // lets touches reach the board again.
    if (gamen_state != 0 && option_) option_->remove_from_parent();
    if (gamen_state != 1 && sound_) sound_->remove_from_parent();
    if (gamen_state == -1 && dimmer_) dimmer_->remove_from_parent();
    if (option_ && gamen_state == 0) option_->set_position(centre_x, centre_y);
}

}  // namespace kolvex
