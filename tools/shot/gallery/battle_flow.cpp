// Gallery scenes of the card flow in motion, each started on the first frame so a chosen frame
// shows it mid-way: "flow_attack" (a lone strike: lunge, impact, knock-back), "flow_clash" (both
// strike), "flow_draw" (a card drawn by each side, the other at 1.5 s), "flow_discard" (a hand card discarded) and
// "flow_choice" (a choose-one offer, picked at 1.5 s); and "flow_move", "flow_reveal",
// "flow_deck_return", "flow_bounce", "flow_hand_summon" and "flow_search".
#include <cmath>
#include <memory>
#include <vector>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/Effect.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "core/S_d.h"
#include "platform/display/Sprite.h"
#include "tools/shot/Gallery.h"
#include "tools/shot/gallery/battle_setup.h"
#include "utls/Card.h"
#include "utls/New_Sprite.h"
#include "utls/Toolkit.h"
#include "utls/card_rules.h"

namespace {
using namespace kolvex;

thread_local std::unique_ptr<Ability> engine;

struct Flow_cost {
    static int of(int card_number) { return card_rules::cell_int(S_d::card_data()[static_cast<std::size_t>(card_number)], 3); }
};

void summon(int card, int side, int cell, int attack) {
    shot::summon_unit(card, side, cell, [attack](Monster_sprite& unit) {
        unit.attack = unit.attack_default = attack;
        unit.health = unit.health_default = 20;  // nobody dies: the scene shows the motion
        unit.turn_count = 1;
    });
}

void hand(int side, const std::vector<int>& cards) {
    for (int c : cards) shot::add_hand_card(c, side, side != B_d::player());
    engine->make_hand(side);
}

// The board of a CPU battle a few turns in, with the rules engine and its effect layer.
std::shared_ptr<platform::Sprite> flow_board(int target_attack) {
    shot::reset_board(true);
    B_d::name({"あなた", "CPU"});
    B_d::now_turn(4);
    B_d::init();
    engine = shot::board_engine();

    const std::vector<int> cards = shot::monster_cards(10);
    summon(cards[0], 0, 0, 3);
    summon(cards[1], 0, 1, 2);
    summon(cards[2], 1, 2, target_attack);
    summon(cards[3], 1, 1, 1);
    B_d::deck({std::vector<int>(14, cards[4]), std::vector<int>(18, cards[5])});
    B_d::deck_rest_change();
    hand(0, {cards[6], cards[7], cards[8], cards[9]});
    hand(1, {cards[6], cards[7], cards[8]});
    B_d::mana_max({5, 5});
    B_d::mana_now({3, 4});
    B_d::change_mana();
    // The fans are laid out already when the scene starts.
    Toolkit::clock().advance_frames(50);

    return shot::board_stage();
}

void add(const char* name, int target_attack, void (*start)()) {
    shot::Gallery::add(name, shot::battle_scene([target_attack, start] {
        auto scene = flow_board(target_attack);
        start();
        return scene;
    }));
}

const bool registered = [] {
    // Cell 0 of the local side faces cell 2 of the other side.
    add("flow_attack", 0, [] { engine->play(4, 0, false, Value::array({0, 0, 1, 2})); });
    add("flow_clash", 2, [] { engine->play(4, 0, false, Value::array({0, 0, 1, 2})); });
    add("flow_draw", 0, [] {
        engine->draw_card(0, 1);
        Toolkit::clock().delayed_call(1.5, [] { engine->draw_card(1, 1); });
    });
    add("flow_discard", 0, [] { engine->discard(0, B_d::hand_A[0][1]->total_card_number); });
    add("flow_choice", 0, [] {
        const std::vector<int> cards = shot::monster_cards(3);
        B_d::choice_A(cards);
        engine->card_choice();
        Toolkit::clock().delayed_call(1.5, [cards] { engine->card_choice_3(cards[1]); });
    });
    add("flow_move", 0, [] { engine->move(0, 1, 2); });
    add("flow_reveal", 0, [] { engine->open_top(0, 0); });
    // A unit of each side back into the other side's deck.
    add("flow_deck_return", 0, [] {
        B_d::deck_bounce_A({{0, 1, 1}, {1, 1, 0}});
        engine->deck_bounce();
    });
    add("flow_bounce", 0, [] {
        engine->bounce_array = Value::array({Value::array({B_d::monster(1, 1)->total_field_number})});
        engine->bounce();
    });
    add("flow_hand_summon", 0, [] {
        B_d::monster_from_hand({{B_d::hand_A[0][0]->total_card_number, 0, 2},
                                {B_d::hand_A[1][0]->total_card_number, 1, 0}});
        engine->monster_from_hand();
    });
    add("flow_search", 0, [] { engine->search_card(0, 0, Flow_cost::of(B_d::deck()[0].front())); });
    return true;
}();

}  // namespace
