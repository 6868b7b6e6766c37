// The share window of the options screen: the share picture of the login's share record, the follow
// button to the game's social profile, and the share sheet with its one-time crystal reward.
#include "core/S_d.h"
#include "core/Settings.h"
#include "platform/log/Log.h"
#include "platform/services/Services.h"
#include "scenes/Gov.h"
#include "scenes/Optioning.h"
#include "scenes/Picture_loader.h"
#include "scenes/Title.h"
#include "utls/New_button.h"
#include "utls/New_window.h"
#include "utls/Pixels.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

constexpr int follow_slot = 5;
// Index into the saved archive. While this slot holds 0 the share reward is still to be paid.
constexpr int share_slot = 11;
constexpr int share_reward = 30;

// Loads the whole archive, sets one slot to 1 and writes it back. An archive too short for the
// slot is not extended; it is logged and left as it was.
void set_archive_slot(int slot) {
    Value archive = S_d::load_data("archive");
    if (!archive.is_array() || archive.size() <= static_cast<std::size_t>(slot)) {
        platform::Log::warning("options: the saved archive has no slot " + std::to_string(slot));
        return;
    }
    archive[static_cast<std::size_t>(slot)] = 1;
    S_d::save_data({{"archive", archive}});
}

}  // namespace

// Creates the three buttons that make_twitter() later finds by name and puts back after each
// reset.
void Optioning::make_twitter_window() {
    auto window = make_feature_window("twitter", 550, 800, "b_share");
    const double cx = window->pivot_x;
    make_button("w_close", "close_twitter", cx, 585, *window);
    make_button("w_share", "tweet", cx - 90, 510, *window);
    make_button("w_follow", "follow", cx + 90, 510, *window);
    auto inner = std::make_shared<New_window>(500, 560, "asset_manager_1", false, "scroll_back_");
    inner->set_position(cx, 290);
    inner->touchable = false;
    window->add_child(inner);
}

void Optioning::open_twitter() {
    mode = "twitter";
    const Value record = S_d::load_data("twitter");
    // A record of another shape gives an empty path, which the loader refuses; its null answer
    // then brings up the notice instead of a picture.
    const std::string path = record.is_array() && !record.empty() && record[0].is_string() ? record[0].get<std::string>() : "";
    load_ok = false;
    image_loader = std::make_shared<Picture_loader>();
    to_left_only("top");
    if (title.now_connecting) title.now_connecting->start();
    // The window is filled before it slides in, and the connecting sign started above stops
    // whether a picture came or not.
    image_loader->load(path, [this](platform::TexturePtr arrived) {
        load_ok = arrived != nullptr;
        picture = arrived ? std::make_shared<platform::Image>(arrived) : nullptr;
        make_twitter(true);
        to_left_only_2("twitter");
        if (title.now_connecting) title.now_connecting->stop();
    });
}

// Rebuilds the window from empty, with the pane first so that the title, picture and buttons lie
// above it.
void Optioning::make_twitter(bool) {
    auto window = s_window("twitter");
    window->reset();
    auto inner = std::make_shared<New_window>(500, 560, "asset_manager_1", false, "scroll_back_");
    inner->set_position(window->pivot_x, 290);
    inner->touchable = false;
    window->add_child(inner);
    window->add_child(word("b_share", window->pivot_x, 38, title_scale));
    add_picture_or_notice(*window, 80);
    auto share = s_button("tweet");
    if (share) {
        platform::Services* services = platform::Services::current();
        // Having no platform services counts as desktop, so the share button is darkened then too.
        const bool desktop = !services || services->device().platform() == "desktop";
        if (!gov->check() || desktop) share->to_dark();
        else share->to_normal();
        window->add_child(share);
    }
    if (auto b = s_button("follow")) window->add_child(b);
    if (auto b = s_button("close_twitter")) window->add_child(b);
}

void Optioning::follow() {
    if (platform::Services* services = platform::Services::current())
        services->browser().open(Settings::current().social_page);
    // The slot is set even when there were no services to open the page with.
    set_archive_slot(follow_slot);
    S_d::exe(false);
}

void Optioning::tweet() { gov->tweet(); }

// Shows the notice that fits the result, settles the one-time reward and slides back to the top
// window.
void Optioning::tweet_end(bool shared) {
    auto top = s_window("top");
    // Both notices are taken off first, so one left from an earlier share does not stay beside the
    // new one.
    if (tweet_comp) tweet_comp->remove_from_parent();
    if (tweet_error) tweet_error->remove_from_parent();
    top->add_child(shared ? tweet_comp : tweet_error);
    const Value archive = S_d::load_data("archive");
    if (archive.is_array() && archive.size() > share_slot && archive[share_slot] == 0) {
        // Slot 11 goes from 0 to 1 before the 30 crystals are added, so a later share finds 1 and
        // adds none.
        set_archive_slot(share_slot);
        S_d::change_apple(share_reward);
        redraw_apple();
        S_d::sound_stock("present");
    }
    mode = "top";
    slide("top", true, "twitter");
}

}  // namespace kolvex
