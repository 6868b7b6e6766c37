// Gallery scenes of the battle screen's touch states, each a CPU battle on the local player's turn
// reached through the controller itself, with the finger put down by synthetic touches:
// "touch_hold_card" (a monster card held over a free cell), "touch_hold_spell" (a spell over an
// opposing unit), "touch_drag_unit" (a unit dragged onto an opposing unit), "touch_drag_avatar"
// (the avatar's attacks and the awakening), "touch_target" (an effect's target pick),
// "touch_lane" (a lane pick), "touch_choice" (a choose-one offer), "touch_discard" (a card dragged
// out to be discarded), "touch_menu" (the option window; tap its buttons with --tap for the sound
// window),
// "touch_result_win" and "touch_result_lose", "touch_stamps" (the stamp menu held open over two
// bubbles), and "touch_tutorial" / "touch_tutorial_next" (a tutorial row with the gliding finger,
// and one waiting for the next button).
#include <functional>
#include <memory>
#include <vector>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "battle/Field_sprite.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "core/S_d.h"
#include "platform/app/Application.h"
#include "platform/display/Sprite.h"
#include "scenes/Battle.h"
#include "scenes/Battle_menu.h"
#include "scenes/Battle_stamps.h"
#include "scenes/Battle_touch.h"
#include "scenes/Battle_tutorial.h"
#include "tools/shot/Gallery.h"
#include "tools/shot/gallery/battle_setup.h"
#include "utls/Card.h"
#include "utls/New_Sprite.h"
#include "utls/Sfmt.h"

namespace {
using namespace kolvex;
using platform::TouchPhase;

thread_local std::unique_ptr<Battle> battle;
constexpr int scorch = 304;

enum class Finger { none, hold_card, hold_spell, drag_unit, drag_avatar, discard, stamps, option };

void inject(TouchPhase phase, double x, double y) {
    if (platform::Application* app = platform::Application::current()) app->inject_touch(1, phase, x, y);
}

// A finger put down on (x1, y1) and moved to (x2, y2) in ten steps, never lifted.
void hold(double x1, double y1, double x2, double y2) {
    inject(TouchPhase::began, x1, y1);
    for (int k = 1; k <= 10; ++k) inject(TouchPhase::moved, x1 + (x2 - x1) * k / 10, y1 + (y2 - y1) * k / 10);
}

void tap(double x, double y) {
    inject(TouchPhase::began, x, y);
    inject(TouchPhase::ended, x, y);
}

platform::Point place(int side, int p) {
    const auto& r = B_d::area_place_A[static_cast<std::size_t>(side)][static_cast<std::size_t>(p)];
    return {r[0] + r[2] / 2.0, r[1] + r[3] / 2.0};
}

// A CPU battle after its mulligan, side 0 to move with four mana and two soul; its input open.
void cpu_battle(bool with_spell) {
    shot::reset_board(true);
    S_d::connect_type("cpu");
    B_d::seed(7);
    S_d::random(std::make_shared<Sfmt>(7));
    B_d::name({"あなた", "CPU"});
    const std::vector<int> cards = shot::monster_cards(10);
    std::vector<int> counts(static_cast<std::size_t>(cards[9]) + 1, 0);
    for (const int c : cards) ++counts[static_cast<std::size_t>(c)];
    B_d::moto_deck({counts, counts});
    battle = std::make_unique<Battle>(true);
    auto summon = [](int card, int side, int cell) {
        shot::summon_unit(card, side, cell, [](Monster_sprite& unit) { unit.turn_count = 2; });
        // As a summon for the local side does, the unit answers the local player's drags.
        if (side == 0) battle->touch->unit_control(*B_d::field_A[0][static_cast<std::size_t>(cell)], true);
    };
    summon(cards[0], 0, 0);
    summon(cards[1], 0, 1);
    summon(cards[2], 1, 1);
    summon(cards[3], 1, 2);
    for (int k = 0; k < 4; ++k) shot::add_hand_card(with_spell && k == 1 ? scorch : cards[static_cast<std::size_t>(4 + k)], 0, false);
    for (int k = 0; k < 4; ++k) shot::add_hand_card(cards[static_cast<std::size_t>(4 + k)], 1, true);
    battle->ability->make_hand(0);
    battle->ability->make_hand(1);
    shot::local_turn_state();
    B_d::surrender_enable(true);
    battle->touch->attach_battle();
    if (battle->stamps) battle->stamps->attach();
    S_d::exe(false);
    battle->field_selectable();
    B_d::end_button_type(1);
    B_d::turn_selectable_start();
}

// The point of a hand card that no other card covers (its right part; the first card lies on top).
platform::Point hand_point(int slot) {
    const auto& card = B_d::hand_A[0][static_cast<std::size_t>(slot)];
    const platform::Rect r = card->local_bounds();
    return card->local_to_global({r.x + r.width * 0.75, r.y + r.height * 0.5});
}

// The finger goes down once the hand has fanned out.
void later(std::function<void()> fn) { Board_env::clock().delayed_call(0.6, std::move(fn)); }

std::shared_ptr<platform::Sprite> touch_scene(Finger finger) {
    cpu_battle(finger == Finger::hold_spell);
    switch (finger) {
        case Finger::hold_card:
            later([] {
                const platform::Point from = hand_point(0), to = place(0, 2);
                hold(from.x, from.y, to.x, to.y + 60);
            });
            break;
        case Finger::hold_spell:
            later([] {
                const platform::Point from = hand_point(1), to = place(1, 1);
                hold(from.x, from.y, to.x, to.y + 60);
            });
            break;
        case Finger::drag_unit: {
            const platform::Point from = place(0, 0), to = place(1, 1);
            hold(from.x, from.y, to.x, to.y);
            break;
        }
        case Finger::drag_avatar:
            hold(240, 550, 240, 500);
            break;
        case Finger::discard: {
            B_d::selecting_type(0);
            S_d::exe(true);
            battle->card_select(0);
            later([] {
                const platform::Point from = hand_point(2);
                hold(from.x, from.y, from.x, 440);
            });
            break;
        }
        case Finger::stamps:
            B_d::emotion_time(-1);
            B_d::use_emotion(1, false);
            B_d::use_emotion(3, true);
            hold(475, 795, 395, 790);
            break;
        case Finger::option:
            tap(430, 31);
            break;
        case Finger::none:
            break;
    }
    return shot::board_stage();
}

std::shared_ptr<platform::Sprite> target_scene(int mode) {
    cpu_battle(false);
    S_d::exe(true);
    // The resting highlights go, as when the engine pauses for the choice.
    battle->highlights.clear();
    battle->hand_pulses.clear();
    B_d::field_selectable_end();
    B_d::hand_selectable_end();
    if (mode == 1) {
        B_d::choice_A({371, 369, 370});
        battle->ability->card_choice();
    }
    const Value mask = Value::parse("[[false,true,false,true],[false,true,true,true],[false]]");
    battle->effect_select(mode, mode == 0 ? mask : Value(), Value());
    if (mode == 0) {
        const platform::Point at = place(1, 2);
        inject(TouchPhase::began, at.x, at.y);
    }
    if (mode == 2) inject(TouchPhase::began, 240, 300);
    return shot::board_stage();
}

std::shared_ptr<platform::Sprite> result_scene(int loser) {
    cpu_battle(false);
    battle->menu->show_result(loser, loser == 1 ? "\n・デイリーウィンボーナス\u300050G" : "");
    return shot::board_stage();
}

std::shared_ptr<platform::Sprite> tutorial_scene(int row) {
    shot::reset_board(true);
    S_d::tutorial(true);
    B_d::seed(3);
    battle = std::make_unique<Battle>(true);
    battle->ability->cards_from_deck(0, 4, true);
    battle->ability->cards_from_deck(1, 4, true);
    B_d::renumber_hand_cards();
    battle->ability->make_hand(0);
    battle->ability->make_hand(1);
    B_d::phase(Value::parse("[[], []]"));
    B_d::now_phase(2);
    battle->tutorial->tutorial_number = row;
    battle->tutorial->tutorial_move(true);
    if (row >= 8) {
        S_d::exe(false);
        battle->field_selectable();
    }
    return shot::board_stage();
}

const shot::GalleryEntry hold_card("touch_hold_card", shot::battle_scene([] { return touch_scene(Finger::hold_card); }));
const shot::GalleryEntry hold_spell("touch_hold_spell", shot::battle_scene([] { return touch_scene(Finger::hold_spell); }));
const shot::GalleryEntry drag_unit("touch_drag_unit", shot::battle_scene([] { return touch_scene(Finger::drag_unit); }));
const shot::GalleryEntry drag_avatar("touch_drag_avatar", shot::battle_scene([] { return touch_scene(Finger::drag_avatar); }));
const shot::GalleryEntry discard("touch_discard", shot::battle_scene([] { return touch_scene(Finger::discard); }));
const shot::GalleryEntry stamps("touch_stamps", shot::battle_scene([] { return touch_scene(Finger::stamps); }));
const shot::GalleryEntry menu("touch_menu", shot::battle_scene([] { return touch_scene(Finger::option); }));
const shot::GalleryEntry target("touch_target", shot::battle_scene([] { return target_scene(0); }));
const shot::GalleryEntry choice("touch_choice", shot::battle_scene([] { return target_scene(1); }));
const shot::GalleryEntry lane("touch_lane", shot::battle_scene([] { return target_scene(2); }));
const shot::GalleryEntry win("touch_result_win", shot::battle_scene([] { return result_scene(1); }));
const shot::GalleryEntry lose("touch_result_lose", shot::battle_scene([] { return result_scene(0); }));
const shot::GalleryEntry tutorial("touch_tutorial", shot::battle_scene([] { return tutorial_scene(8); }));
const shot::GalleryEntry tutorial_next("touch_tutorial_next", shot::battle_scene([] { return tutorial_scene(1); }));

}  // namespace
