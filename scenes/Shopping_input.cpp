// Shopping: the tap dispatcher of every button of the screen, and the rewarded video.
#include "core/NumberText.h"
#include "core/S_d.h"
#include "platform/app/Runtime.h"
#include "platform/clock/Juggler.h"
#include "platform/clock/Transitions.h"
#include "platform/services/Services.h"
#include "scenes/Buy_button.h"
#include "scenes/Home_tap.h"
#include "scenes/Shop_rules.h"
#include "scenes/Shopping.h"
#include "utls/New_button.h"
#include "utls/New_window.h"
#include "utls/Pixels.h"
#include "utls/Right_number.h"
#include "utls/SoundManagerS.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

// Routes a tap on a screen button to its action by the button's name, and runs the rewarded video
// from its window to the payout. S_d::exe is the input lock: a tap takes it, and the chosen action
// has to give it back once its animation or window is done. The video path runs from open_video
// through video_start and the service's events to video_closed, then to close_video when the
// window's own button is tapped. Crystals are credited on the rewarded event, not on closing.
constexpr const char* ease_out = platform::Transitions::ease_out;

constexpr int kVideoCooldown = 3 * 3600;

// Prefers the manager held by S_d and falls back to the Toolkit's; callers test the result for
// null before using it.
SoundManagerS* sounds() { return S_d::sound_managers() ? S_d::sound_managers().get() : Toolkit::sound(); }

}  // namespace

// The lock is checked first and taken only after home_tap::is_tap accepts the touch, so another
// button tapped while an action runs is ignored. A new button needs a branch here, and that branch
// must lead to S_d::exe(false).
void Shopping::touch_event(platform::TouchEvent& event) {
    if (S_d::exe()) return;
    platform::DisplayObject* button = event.current_target();
    if (!button) return;
    if (event.get_touch(button, platform::TouchPhase::ended)) Toolkit::clock().remove_tweens(button);
    if (!home_tap::is_tap(event, button)) return;
    const std::string n = button->name;
    const bool purchase = n == "confirm_ok" || n == "confirm_gold" || n == "confirm_crystal";
    S_d::sound_stock(purchase ? "buying" : "switch");
    const double scale = button->scale_x;
    // Two runs with reverse shrink the button and bring it back: a scale of 0.5 goes to 0.45 and
    // returns to 0.5.
    Toolkit::clock()
        .tween(button, 0.2, ease_out)
        .animate(button->scale_x, scale * 0.9)
        .animate(button->scale_y, scale * 0.9)
        .reverse()
        .repeat_count(2);
    S_d::exe(true);

    if (n == "card_ryokai") {
        close_pack();
    } else if (purchase) {
        // For a pack, confirm_number already tells the currency, so the button name is not passed
        // on. For a single card it holds the card id, and the name carries the currency instead.
        if (confirm_type == 0)
            buy_pack();
        else
            buy_card(n);
    } else if (n.find("confirm_cancel") != std::string::npos) {
        close_confirm();
    } else if (n == "pack_with_gold" || n == "pack_with_apple") {
        open_confirm(0, n == "pack_with_gold" ? 0 : 1);
    } else if (n == "go_single") {
        go_single();
    } else if (n == "go_pack") {
        go_pack();
    } else if (n == "siborikomi") {
        open_filter();
    } else if (n == "siborikomi_default") {
        filter_default();
    } else if (n == "siborikomi_ok") {
        filter_ok();
    } else if (n == "get_apple") {
        open_video();
    } else if (n == "video_ryokai") {
        close_video();
    } else {
        // No action took this tap, so the lock is released here or the screen would stay deaf.
        S_d::exe(false);
    }
}

// The window's button stays hidden until video_closed shows it, so the window cannot be dismissed
// while a video is pending. The video is requested only when the window has finished unfolding.
void Shopping::open_video() {
    platform::Juggler& clock = Toolkit::clock();
    auto video = s_window("video");
    s_button("video_ryokai")->visible = false;
    connecting->visible = true;
    connecting->alpha = 1;
    auto back = s_sprite("back");
    auto dim = s_quad("black_back");
    dim->alpha = 0;
    back->add_child(dim);
    clock.tween(dim.get(), 0.2).animate(dim->alpha, 0.7);
    video->set_position(425, 660);
    video->set_scale(0);
    video->alpha = 0;
    back->add_child(video);
    clock.tween(video.get(), 0.5, ease_out)
        .animate(video->x, 245)
        .animate(video->y, 330)
        .animate(video->scale_x, 1)
        .animate(video->scale_y, 1)
        .animate(video->alpha, 1)
        .on_complete([this] { video_start(); });
}

void Shopping::video_start() {
    platform::Runtime* app = platform::Runtime::current();
    if (S_d::skip_frame() && app) app->set_skip_unchanged_frames(false);
    platform::Services* services = platform::Services::current();
    if (!services) {
        // Without a service no event will ever come, so the closing runs at once; otherwise the
        // lock taken by the tap would stay on.
        video_closed();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    platform::Ads::Events events;
    // The service outlives this screen: a late event for a disposed shop does nothing.
    events.started = [alive] {
        if (alive.expired()) return;
        if (SoundManagerS* s = sounds()) s->muteAll(true);
        if (platform::Runtime* a = platform::Runtime::current()) a->stop_rendering();
    };
    events.rewarded = [this, alive] {
        if (!alive.expired()) video_rewarded();
    };
    events.closed = [this, alive] {
        if (!alive.expired()) video_closed();
    };
    video_handlers_ = true;
    services->ads().show(std::move(events));
}

void Shopping::video_rewarded() {
    // A repeated rewarded event must not pay twice, so reward is set before anything is credited.
    if (reward) return;
    reward = true;
    const double r = platform_random();
    const int crystals = shop_rules::video_reward(r);
    const char* shown = crystals == 7 ? "video_5_2" : crystals == 5 ? "video_5_1" : "video_5_0";
    s_image(shown)->visible = true;
    s_image("video_7")->visible = true;
    S_d::change_apple(crystals);
    // The counter is read back from the save after the credit, so it shows the stored amount
    // rather than a sum made here.
    number_apple->set_number(NumberText::value_to_int(S_d::load_data("apple")));
}

void Shopping::video_closed() {
    // Once a closing has cleared video_handlers_ and greyed get_apple, a second closed event stops
    // here and does not add to reward_second again.
    if (!video_handlers_ && s_buy_button("get_apple")->greyed()) return;
    video_handlers_ = false;
    if (SoundManagerS* s = sounds()) s->muteAll(false);
    platform::Runtime* app = platform::Runtime::current();
    if (app) app->restart_rendering();
    Toolkit::clock().tween(connecting.get(), 0.3).animate(connecting->alpha, 0);
    const int mark = NumberText::value_to_int(S_d::load_data("reward_second")) + kVideoCooldown;
    if (reward)
        S_d::sound_stock("present");
    else
        s_image("video_5_3")->visible = true;
    S_d::exe(false);
    S_d::save_data({{"reward_second", mark}});
    s_button("video_ryokai")->visible = true;
    s_buy_button("get_apple")->black(true);
    if (SoundManagerS* s = sounds()) {
        s->setGlobalVolume(1);
        // Menu music that is already playing restarts from silence and fades in over one second
        // instead of jumping to full volume.
        if (s->currPlayingSounds().count("menu")) {
            s->setVolume("menu", 0);
            s->tweenVolume("menu", 1, 1);
        }
    }
    all_card_check();
    S_d::save_data({{"reward_check", false}});
}

void Shopping::close_video() {
    platform::Juggler& clock = Toolkit::clock();
    auto video = s_window("video");
    auto dim = s_quad("black_back");
    clock.tween(dim.get(), 0.3).animate(dim->alpha, 0);
    // The callback holds the window and the dimmer themselves and not the shop, so it needs
    // nothing from this object when the fade ends.
    clock.tween(video.get(), 0.3).animate(video->alpha, 0).on_complete([video, dim] {
        video->remove_from_parent();
        dim->remove_from_parent();
        S_d::exe(false);
    });
    // A reward changes crystals and not gold, so only the crystal pack button is judged again;
    // make_page then does the same for the single-card cells.
    evaluate_pack_buttons(false, true);
    all_card_check();
    make_page();
    platform::Runtime* app = platform::Runtime::current();
    if (S_d::skip_frame() && app) app->set_skip_unchanged_frames(true);
}

}  // namespace kolvex
