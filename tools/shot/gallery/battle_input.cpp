// Gallery scenes of a running battle's input state, built by the battle controller itself:
// "battle_input", an online battle on the local player's turn with its timer running down into
// the last ten seconds and everything the player may do lit (units by what they may still do,
// the avatar, the Jewel, the playable hand cards); "battle_preview", the same board with the
// preview of an opposing unit opened by a held finger.
#include <memory>
#include <vector>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "core/S_d.h"
#include "platform/display/Sprite.h"
#include "platform/display/TouchEvent.h"
#include "scenes/Battle.h"
#include "tools/shot/Gallery.h"
#include "tools/shot/gallery/battle_setup.h"
#include "utls/Card.h"
#include "utls/New_Sprite.h"
#include "utls/Sfmt.h"

namespace {
using namespace kolvex;

thread_local std::unique_ptr<Battle> battle;

void summon(int card, int side, int cell, int turn_count, int attacks = 0) {
    shot::summon_unit(card, side, cell, [turn_count, attacks](Monster_sprite& unit) {
        unit.turn_count = turn_count;
        unit.attack_count = attacks;
    });
}

// An online battle, side 0 to move with `rest_frames` of turn time left, input open.
std::shared_ptr<platform::Sprite> input_scene(int rest_frames, bool preview) {
    shot::reset_board(false);
    B_d::seed(7);
    S_d::random(std::make_shared<Sfmt>(7));
    B_d::name({"あなた", "相手"});
    const std::vector<int> cards = shot::monster_cards(10);
    std::vector<int> counts(static_cast<std::size_t>(cards[9]) + 1, 0);
    for (const int c : cards) ++counts[static_cast<std::size_t>(c)];
    B_d::moto_deck({counts, counts});
    battle = std::make_unique<Battle>(true);

    summon(cards[0], 0, 0, 2);     // may attack and move
    summon(cards[1], 0, 1, 2, 1);  // has attacked: nothing left
    summon(cards[2], 1, 0, 1);
    summon(cards[3], 1, 2, 1);
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < 4; ++k) shot::add_hand_card(cards[static_cast<std::size_t>(4 + k)], side, side == 1);
    battle->ability->make_hand(0);
    battle->ability->make_hand(1);
    shot::local_turn_state();

    S_d::exe(false);
    B_d::time_on();
    B_d::rest_time(rest_frames);
    B_d::rest_time_change(true);
    B_d::time_change();
    battle->start_frame_loop();
    B_d::message_change(-1);
    battle->field_selectable();
    B_d::end_button_type(1);
    B_d::turn_selectable_start();

    if (preview) {
        // A finger held still on the opposing unit in cell 2.
        Monster_sprite* unit = B_d::monster(1, 2);
        platform::Touch t;
        t.phase = platform::TouchPhase::began;
        t.global_x = unit->x;
        t.global_y = unit->y;
        t.target = unit;
        platform::TouchEvent e({t}, unit);
        e.set_current_target(unit);
        battle->samune_touch(e);
    }

    return shot::board_stage();
}

const shot::GalleryEntry input_entry("battle_input", shot::battle_scene([] { return input_scene(520, false); }));
const shot::GalleryEntry preview_entry("battle_preview", shot::battle_scene([] { return input_scene(2500, true); }));

}  // namespace
