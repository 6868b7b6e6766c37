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
#include "tools/shot/gallery/toolkit_world.h"
#include "utls/Card.h"
#include "utls/New_Sprite.h"
#include "utls/card_rules.h"

namespace {
using namespace kolvex;

// The first few monster cards of the table (by row), for the units and the hands.
std::vector<int> monster_cards(std::size_t wanted) {
    std::vector<int> found;
    const Value& cards = S_d::card_data();
    for (std::size_t row = 0; row < cards.size() && found.size() < wanted; ++row)
        if (card_rules::cell_text(cards[row], 2) == "monster") found.push_back(static_cast<int>(row));
    while (found.size() < wanted) found.push_back(0);
    return found;
}

void summon(int card, int side, int cell, std::vector<int> skills, int damage, int turn_count) {
    auto unit = std::make_shared<Monster_sprite>(card, side);
    const Place& at = B_d::field_card_place_A[static_cast<std::size_t>(side)][static_cast<std::size_t>(cell)];
    unit->set_position(at.x, at.y);
    unit->rotation = at.rotation;
    unit->position_number = cell;
    unit->total_field_number = B_d::next_unit_id();
    unit->skill.insert(unit->skill.end(), skills.begin(), skills.end());
    unit->damage = damage;
    unit->turn_count = turn_count;
    unit->change_status();
    B_d::field_A[static_cast<std::size_t>(side)][static_cast<std::size_t>(cell)] = unit;
    B_d::total_sprite()->s_sprite("field")->add_child(unit);
}

// Cards on the circle of radius 1000 around (240, the side's fan height).
void deal_hand(int side, const std::vector<int>& cards, bool face_down) {
    auto layer = B_d::total_sprite()->s_sprite("hand");
    const auto& fan = B_d::hand_place_A[static_cast<std::size_t>(side)];
    const double n = static_cast<double>(cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i) {
        auto card = std::make_shared<Card>(cards[i], 1, face_down, side);
        card->total_card_number = B_d::next_card_id();
        const double a = (static_cast<double>(i) - (n - 1) / 2) * 0.07;
        const double turn = fan[1] + a;
        card->set_position(240 + 1000 * std::sin(turn), fan[0] - 1000 * std::cos(turn));
        card->rotation = turn;
        card->set_scale(face_down ? 0.4 : 0.5);
        B_d::hand_A[static_cast<std::size_t>(side)].push_back(card);
        layer->add_child(card);
    }
}

std::shared_ptr<platform::Sprite> board_scene() {
    S_d::replay(false);
    S_d::tutorial(false);
    S_d::tumemasu(false);
    S_d::ai(true);
    S_d::marigan(false);
    B_d::battle_reset();
    B_d::player(0);
    B_d::gem({2, 1});
    B_d::character({0, 3});
    B_d::name({"あなた", "CPU"});
    B_d::add_skill({290});
    B_d::now_turn(4);
    B_d::init();

    const std::vector<int> cards = monster_cards(12);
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

    auto scene = std::make_shared<platform::Sprite>();
    scene->add_child(B_d::total_sprite());
    return scene;
}

const kolvex::shot::GalleryEntry board_entry("battle_board", [](kolvex::platform::Application& app) {
    kolvex::shot::setup_toolkit_world(app);
    app.start([](kolvex::platform::Application&) { return board_scene(); });
});

}  // namespace
