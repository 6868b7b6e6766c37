// Gallery scene "battle_board": a board set up the way a CPU battle has it a few turns in: both
// avatars and Jewels, mana and soul, monsters with badges on both sides, the local hand fanned at
// the bottom and the opponent's face down at the top, the decks, a prompt and highlights.
#include <cmath>
#include <memory>
#include <vector>

#include "battle/B_d.h"
#include "battle/Gem_sprite.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "core/G_d.h"
#include "core/S_d.h"
#include "platform/display/AssetStore.h"
#include "platform/display/Sprite.h"
#include "tools/shot/Gallery.h"
#include "tools/shot/gallery/battle_setup.h"
#include "utls/Card.h"
#include "utls/New_Sprite.h"

namespace {
using namespace kolvex;

void summon(int card, int side, int cell, std::vector<int> skills, int damage, int turn_count) {
    shot::summon_unit(card, side, cell, [&](Monster_sprite& unit) {
        unit.skill.insert(unit.skill.end(), skills.begin(), skills.end());
        unit.damage = damage;
        unit.turn_count = turn_count;
    });
}

// Cards on the circle of radius 1000 around (240, the side's fan height).
void deal_hand(int side, const std::vector<int>& cards, bool face_down) {
    const auto& fan = B_d::hand_place_A[static_cast<std::size_t>(side)];
    const double n = static_cast<double>(cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i) {
        auto card = shot::add_hand_card(cards[i], side, face_down);
        const double a = (static_cast<double>(i) - (n - 1) / 2) * 0.07;
        const double turn = fan[1] + a;
        card->set_position(240 + 1000 * std::sin(turn), fan[0] - 1000 * std::cos(turn));
        card->rotation = turn;
        card->set_scale(face_down ? 0.4 : 0.5);
    }
}

std::shared_ptr<platform::Sprite> board_scene() {
    shot::reset_board(true);
    B_d::name({"あなた", "CPU"});
    B_d::add_skill({290});
    B_d::now_turn(4);
    B_d::init();

    const std::vector<int> cards = shot::monster_cards(12);
    summon(cards[0], 0, 0, {}, 0, 2);
    summon(cards[1], 0, 1, {10, 5}, 2, 0);  // armour and palsy, damaged, entered this turn
    summon(cards[2], 1, 0, {6}, 0, 1);       // camouflaged
    summon(cards[3], 1, 2, {9}, 1, 1);

    deal_hand(0, {cards[4], cards[5], cards[6], cards[7], cards[8]}, false);
    deal_hand(1, {cards[9], cards[10], cards[11], cards[4]}, true);

    B_d::mana_max({5, 4});
    B_d::mana_now({3, 4});
    B_d::static_mana({0, 1});
    B_d::soul_now({2, 1});
    B_d::change_mana();
    B_d::change_soul();
    B_d::avatar(1)->damage = 7;
    B_d::avatar(0)->attack = 2;
    for (int s = 0; s < 2; ++s) B_d::avatar(s)->change_status();
    B_d::deck({std::vector<int>(14, cards[0]), std::vector<int>(22, cards[1])});
    B_d::deck_rest_change();
    B_d::message_change(1, true);
    B_d::field_selectable_start(0, 0);
    B_d::field_selectable_start(0, 4);  // the Jewel highlight, to check it hugs the Jewel
    B_d::field_selectable_start(1, 0, 0x00FF00, 0.5, 1);  // an effect ripple on a cell
    B_d::end_button_type(1);
    B_d::turn_selectable_start();

    return shot::board_stage();
}

const shot::GalleryEntry board_entry("battle_board", shot::battle_scene(board_scene));

}  // namespace
