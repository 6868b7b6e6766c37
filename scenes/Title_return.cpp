// Title: the end of every battle and the return to the home screen.
//
// The battle music stops and the result music fades, the backend's challenge clean-up goes out, the
// cover fades in (0.3 s); behind it the battle display, its units, hand cards and stamps are
// disposed, the home scene (the battle tab, or the options after a replay watched from there) and
// the menu bar come back with the menu music, and the cover fades out from the third frame after.
#include "battle/B_d.h"
#include "core/NumberText.h"
#include "core/S_d.h"
#include "platform/clock/Juggler.h"
#include "platform/log/Log.h"
#include "network/Matching_battle.h"
#include "scenes/Battle.h"
#include "scenes/Battling.h"
#include "scenes/Optioning.h"
#include "scenes/Title.h"
#include "utls/Card.h"
#include "utls/SoundManagerS.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

constexpr double cover_in = 0.3;
constexpr double cover_out = 0.3;
constexpr double music_out = 0.5;
constexpr double music_in = 0.5;
constexpr int menu_repeats = 100;
constexpr std::size_t rating_slot = 9;
constexpr int rating_wins = 5;

// The battle tab's store-rating prompt is due: it holds the lock until it is done.
bool rating_due() {
    const Value archive = S_d::load_data("archive");
    const Value wins = S_d::load_data("win_cpu");
    return archive.is_array() && archive.size() > rating_slot && NumberText::value_to_int(archive[rating_slot]) == 0 &&
           wins.is_array() && !wins.empty() && NumberText::value_to_int(wins[0]) == rating_wins;
}

}  // namespace

void Title::battle_end() {
    if (!battle || ending_) {
        platform::Log::warning("Title: battle_end with no battle running, or a second time; ignored");
        return;
    }
    ending_ = true;
    // A battle left while it is still being revealed: the return takes the cover over.
    detach_frame(reveal_id_);
    Toolkit::clock().remove_tweens(black_screen.get());
    if (SoundManagerS* sound = Toolkit::sound()) {
        sound->stopSound("battle");
        sound->tweenVolume("win", 0, music_out);
        sound->tweenVolume("lose", 0, music_out);
    }
    S_d::challenge_delete();
    if (match_battle) match_battle->disconnect_remove();
    black_screen->alpha = 0;
    add_child(black_screen);
    Toolkit::clock().tween(black_screen.get(), cover_in).animate(black_screen->alpha, 1).on_complete([this] {
        battle_end_2();
    });
}

void Title::battle_end_2() {
    black_screen->alpha = 1;
    S_d::tutorial(false);
    S_d::tumemasu(false);
    for (auto& hand : B_d::hand_A) {
        for (auto& card : hand)
            if (card) card->dispose();
        hand.clear();
    }
    // The display root, every unit and every stamp.
    B_d::dispose_board();
    destroy_before();
    battle.reset();
    battle_busy_ = false;
    home_again();
}

void Title::home_again() {
    std::shared_ptr<New_Sprite> scene;
    if (mode == "option") {
        S_d::replay(false);
        scene = std::make_shared<Optioning>(menu_button_A, *this);
    } else {
        scene = std::make_shared<Battling>(*this);
    }
    s_sprite("back")->add_child_at(scene, 0);
    if (mode_A.empty()) mode_A.resize(1);
    mode_A[0] = scene;
    add_child(s_sprite("menu"));
    add_child(black_screen);
    switch_count = 2;
    attach_frame(return_id_, [this] { battle_end_3(); });
    if (SoundManagerS* sound = Toolkit::sound(); sound && sound->soundIsAdded("menu")) {
        sound->playSound("menu", 0, menu_repeats);
        sound->tweenVolume("menu", 1, music_in);
    }
}

void Title::battle_end_3() {
    if (switch_count > 0) {
        --switch_count;
        return;
    }
    detach_frame(return_id_);
    Toolkit::clock().tween(black_screen.get(), cover_out).animate(black_screen->alpha, 0).on_complete([this] {
        battle_end_4();
    });
}

void Title::battle_end_4() {
    black_screen->remove_from_parent();
    ending_ = false;
    S_d::exe(false);
    // Only the battle tab shows the rating prompt, so only there may the lock wait for it.
    if (mode == "battle" && rating_due()) S_d::exe(true);
}

}  // namespace kolvex
