/*
 * Puts a battle position straight into the shared B_d and S_d state instead of playing up to it.
 * Scenes call reset_board first, then B_d::init or the Battle constructor, then add units, hand
 * cards or an engine as needed, and finish with board_stage, which wraps the shared root sprite.
 * battle_scene turns such a builder into something the gallery can register.
 */
#include "tools/shot/gallery/battle_setup.h"

#include <numbers>
#include <utility>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/Effect.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "core/S_d.h"
#include "platform/display/Sprite.h"
#include "tools/shot/gallery/toolkit_world.h"
#include "utls/Card.h"
#include "utls/New_Sprite.h"
#include "utls/card_rules.h"

namespace kolvex::shot {

// The row index serves as the card number: monsters in rows 4 and 7 with wanted 3 give 4, 7, 0, so
// callers may index up to wanted - 1.
std::vector<int> monster_cards(std::size_t wanted) {
    std::vector<int> found;
    const Value& cards = S_d::card_data();
    for (std::size_t row = 0; row < cards.size() && found.size() < wanted; ++row)
        if (card_rules::cell_text(cards[row], 2) == "monster") found.push_back(static_cast<int>(row));
    while (found.size() < wanted) found.push_back(0);
    return found;
}

void reset_board(bool cpu) {
    S_d::replay(false);
    S_d::tutorial(false);
    S_d::tumemasu(false);
    S_d::ai(cpu);
    S_d::marigan(false);
    B_d::battle_reset();
    // Written after battle_reset, so the reset cannot overwrite these values.
    B_d::player(0);
    B_d::gem({2, 1});
    B_d::character({0, 3});
}

void summon_unit(int card, int side, int cell, const std::function<void(Monster_sprite&)>& set) {
    auto unit = std::make_shared<Monster_sprite>(card, side);
    const Place& at = B_d::field_card_place_A[static_cast<std::size_t>(side)][static_cast<std::size_t>(cell)];
    unit->set_position(at.x, at.y);
    unit->rotation = at.rotation;
    unit->position_number = cell;
    unit->total_field_number = B_d::next_unit_id();
    set(*unit);
    unit->change_status();
    B_d::field_A[static_cast<std::size_t>(side)][static_cast<std::size_t>(cell)] = unit;
    B_d::total_sprite()->s_sprite("field")->add_child(unit);
}

std::shared_ptr<Card> add_hand_card(int card, int side, bool face_down) {
    auto hand_card = std::make_shared<Card>(card, 1, face_down, side);
    hand_card->total_card_number = B_d::next_card_id();
    // Dealt from the side's deck, as a draw puts it: the fan then gathers the cards from there.
    const auto& deck = B_d::deck_place_A[static_cast<std::size_t>(side)];
    hand_card->set_position(deck[0], deck[1]);
    hand_card->set_scale(0.4);
    if (side != B_d::player()) hand_card->rotation = std::numbers::pi;
    B_d::hand_A[static_cast<std::size_t>(side)].push_back(hand_card);
    B_d::total_sprite()->s_sprite("hand")->add_child(hand_card);
    // Returned for callers that lay out the fan themselves; others leave that to make_hand.
    return hand_card;
}

void local_turn_state() {
    B_d::now_turn(2);
    B_d::mana_max({4, 4});
    B_d::mana_now({4, 4});
    B_d::soul_now({2, 0});
    // The avatar must already exist, so call this after the board is initialised.
    B_d::avatar(0)->attack = 1;
    B_d::change_mana();
    B_d::change_soul();
    B_d::phase(Value::parse("[[], []]"));
    B_d::now_phase(2);
}

std::unique_ptr<Ability> board_engine() {
    auto effect = std::make_shared<Effect>();
    B_d::total_sprite()->s_sprite("effect")->add_child(effect);
    auto engine = std::make_unique<Ability>(Battle_link{}, effect);
    // The two need each other: the effect goes into the engine's constructor, then receives the
    // engine's continuation. The caller must hold the returned engine while the scene runs.
    effect->add_ability(engine->continuation());
    return engine;
}

std::shared_ptr<platform::Sprite> board_stage() {
    auto scene = std::make_shared<platform::Sprite>();
    scene->add_child(B_d::total_sprite());
    return scene;
}

GalleryScene battle_scene(std::function<std::shared_ptr<platform::Sprite>()> build) {
    return [build = std::move(build)](platform::Application& app) {
        setup_toolkit_world(app);
        // build is copied into the inner callback, which may run after the outer one has returned.
        app.start([build](platform::Application&) { return build(); });
    };
}

}  // namespace kolvex::shot
