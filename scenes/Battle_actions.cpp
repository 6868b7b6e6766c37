// Battle: the executors of the action log's entries. Each pays its costs, settles, and starts the
// rules engine; the card animation is a pause of its length on the animation clock.
#include <algorithm>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "battle/battle_log.h"
#include "core/S_d.h"
#include "scenes/Battle.h"
#include "utls/Card.h"

namespace kolvex {
namespace {

constexpr int jewel_discount_skill = 53;  // Jewel cost -2 until the Jewel is first used or awakened
constexpr double card_animation = 1.0;    // seconds until the played card reaches the engine
constexpr double jewel_shout = 0.8;
constexpr double awake_shout = 0.2;
// Soul an awakening takes; gem_awaking floors the result at 0, so a side with 1 soul ends at 0 and
// not at -1.
constexpr int awake_soul = 2;

// Removes a single copy of the skill: an avatar that holds it twice keeps the second. Without an
// avatar, or without the skill, nothing changes.
void drop_one_discount(int side) {
    Player_sprite* avatar = B_d::avatar(side);
    if (!avatar) return;
    auto& skills = avatar->default_skill;
    if (auto it = std::find(skills.begin(), skills.end(), jewel_discount_skill); it != skills.end()) skills.erase(it);
}

}  // namespace

// ---- card from hand -----------------------------------------------------------------------------

void Battle::pay_card(int side, int card_id) {
    // Set before the lookup because play_card and the queued engine calls take the playing side
    // from here; n_A[1] can't serve, since for a spell it holds the target's side.
    play_side_ = side;
    const int slot = B_d::detect_hand_card(card_id, side);
    if (slot < 0) {
        // check_entry refuses such entries; a rules step that took the card meanwhile lands here.
        battle_log("the played card " + std::to_string(card_id) + " left the hand; the chain goes on");
        // A null playing_ is how the three callers learn that nothing was paid; they then pass
        // straight on with next_play.
        playing_.reset();
        return;
    }
    // Shared ownership keeps the card alive after play_card erases it from the hand.
    playing_ = B_d::hand_A[static_cast<std::size_t>(side)][static_cast<std::size_t>(slot)];
    const int cost = std::max(0, playing_->cost);
    // The payment is capped at the mana present: a cost of 5 with 3 mana takes 3, while
    // now_card_cost below is still told 5.
    B_d::use_mana(side, std::min(cost, B_d::check_mana(side)));
    B_d::soul_now()[static_cast<std::size_t>(side)] =
        std::max(0, B_d::soul_now()[static_cast<std::size_t>(side)] - playing_->soul);
    B_d::now_card_cost(cost);
}

// Pays at once, then plays in two stages: next_function holds play_card for when the settle
// started by status_check is through, and next_function_2 holds the engine call for after the card
// animation. Both must be set before status_check, which starts the chain that uses them. blessing
// and use_spell follow the same pattern.
void Battle::set_field(int side, int card_id, int cell) {
    n_A = {card_id, side, cell, 0};
    pay_card(side, card_id);
    if (!playing_) return ability->next_play();
    B_d::next_function([this] { play_card(); });
    B_d::next_function_2([this] {
        B_d::next_function_2(nullptr);
        const int P = play_side_;
        // The number, attack and health are read when this runs, after play_card has filled them
        // in; n_A[2] is the cell.
        ability->play(6, P, false, Value::array({playing_number_, n_A[2], played_attack_, played_health_}));
    });
    ability->status_check();
}

void Battle::blessing(int side, int card_id) {
    // The place of -1 marks a blessing: play_card compares n_A[2] with it to pick the voice line.
    n_A = {card_id, side, -1, 0};
    pay_card(side, card_id);
    if (!playing_) return ability->next_play();
    B_d::next_function([this] { play_card(); });
    B_d::next_function_2([this] {
        B_d::next_function_2(nullptr);
        // Place 3 is the avatar; a blessing puts no unit on a cell, so attack and health go in as
        // 0.
        ability->play(6, play_side_, false, Value::array({playing_number_, 3, 0, 0}));
    });
    ability->status_check();
}

void Battle::use_spell(int card_id, int target_side, int target_place) {
    n_A = {card_id, target_side, target_place, 0};
    // The side parameter names the target, so the payer is the side to move.
    pay_card(B_d::mover(), card_id);
    if (!playing_) return ability->next_play();
    B_d::next_function([this] { play_card(); });
    B_d::next_function_2([this] {
        B_d::next_function_2(nullptr);
        ability->play(6, play_side_, false, Value::array({playing_number_, 0, n_A[1], n_A[2]}));
    });
    ability->status_check();
}

// Second stage of a card play, run once the settle after the payment is done. It takes the card
// out of the hand, keeps its numbers and starts the animation pause that ends in the engine call.
void Battle::play_card() {
    B_d::next_function(nullptr);
    const int side = play_side_;
    auto& hand = B_d::hand_A[static_cast<std::size_t>(side)];
    const auto it = std::find(hand.begin(), hand.end(), playing_);
    if (!playing_ || it == hand.end()) {
        // The settle took the card (it cannot be played any more): nothing reaches the engine.
        battle_log("the played card left the hand during its settle");
        // The queued engine call must go too, or a later card's pause could not tell it from its
        // own.
        B_d::next_function_2(nullptr);
        playing_.reset();
        return ability->next_play();
    }
    hand.erase(it);
    // Read only now, so changes the settle made to the card's attack or health count.
    playing_number_ = playing_->card_number;
    played_attack_ = playing_->attack;
    played_health_ = playing_->health;
    playing_->touchable = false;
    playing_->remove_from_parent();
    if (B_d::total_sprite()) {
        B_d::using_voice(side, playing_number_, n_A[2] == -1);  // the blessing line for a blessing
        if (side != B_d::player() && !S_d::replay()) ability->make_hand(side);
    }
    const int number = playing_number_;
    const bool opponent = side != B_d::player();
    playing_.reset();
    wait(card_animation, [this, number, opponent] {
        if (opponent && B_d::total_sprite()) add_history(number);
        // The copy in next keeps the function alive while it clears its own slot.
        if (auto next = B_d::next_function_2()) next();
    });
}

void Battle::add_history(int card_number) {
    // The used-card pile is a display of played and discarded cards; the rules never read it.
    if (!B_d::total_sprite()) return;
    auto card = std::make_shared<Card>(card_number, 1, false, 0);
    card->set_position(43, 359);
    card->scale_x = card->scale_y = 0.35;
    if (auto layer = B_d::total_sprite()->s_sprite("used")) layer->add_child(card);
    B_d::used_A.push_back(card);
    // Only the two newest cards stay visible: with five in the pile, indices 0 to 2 are hidden.
    // Writing i + 2 avoids the unsigned wrap that size() - 2 would give for a pile of one.
    for (std::size_t i = 0; i + 2 < B_d::used_A.size(); ++i) B_d::used_A[i]->visible = false;
}

// ---- move and attack ----------------------------------------------------------------------------

void Battle::move_field(int side, int from, int to) {
    if (Monster_sprite* m = B_d::monster(side, from)) ++m->move_count;
    ability->play(3, side, false, Value::array({side, from, side, to}));
}

void Battle::attack(int side, int from, int target) {
    // Place 3 is the avatar, which has no unit record to count the attack on.
    if (from != 3)
        if (Monster_sprite* m = B_d::monster(side, from)) ++m->attack_count;
    ability->play(4, side, false, Value::array({side, from, 1 - side, target}));
}

// ---- Jewel ------------------------------------------------------------------------------------

void Battle::gem_power(int side, int place, int target_side, int target_place) {
    const std::size_t i = static_cast<std::size_t>(side);
    // Counted before the comparison, so the use that reaches the limit closes the Jewel: with a
    // maximum of 1, the first use makes the count 1 and clears gem_available.
    ++B_d::gem_used_time()[i];
    if (B_d::gem_use_max()[i] <= B_d::gem_used_time()[i]) {
        B_d::gem_available()[i] = false;
        if (B_d::total_sprite()) B_d::gem_to_dark(side);
    }
    drop_one_discount(side);
    B_d::use_mana(side, std::min(B_d::gem_cost()[i], B_d::check_mana(side)));
    // Kept for gem_power_3, which runs only after the settle and the voice pause.
    n_A = {side, place, target_side, target_place};
    B_d::next_function([this] {
        B_d::next_function(nullptr);
        if (B_d::total_sprite()) B_d::using_voice(n_A[0], -1);
        wait(jewel_shout, [this] { gem_power_3(); });
    });
    ability->status_check();
}

void Battle::gem_power_3() {
    const int side = n_A[0];
    const std::size_t i = static_cast<std::size_t>(side);
    const Value& row = Board_env::gem_row(B_d::gem()[i]);
    int power = -1;
    // The Jewel's level picks the power from the list in column 3 of its row: level 1 takes the
    // second entry. A missing row, a short list or a non-integer leaves power at -1, which is
    // logged, and the chain still goes on through gem_use.
    const std::size_t level = static_cast<std::size_t>(std::max(0, B_d::gem_level()[i]));
    if (row.is_array() && row.size() > 3 && row[3].is_array() && level < row[3].size() && row[3][level].is_number_integer())
        power = row[3][level].get<int>();
    if (power < 0) {
        battle_log("the Jewel of side " + std::to_string(side) + " has no power at level " + std::to_string(level));
    } else {
        ability->push_back(Ability::entry(power, side, Value::array({side, n_A[1], n_A[2], n_A[3]})));
    }
    ability->gem_use();
}

// Raises the level and pays mana and soul before the settle. No engine entry is pushed for the
// awakening itself; after the voice pause the chain simply continues.
void Battle::gem_awaking(int side) {
    const std::size_t i = static_cast<std::size_t>(side);
    ++B_d::gem_level()[i];
    B_d::use_mana(side, std::min(B_d::gem_cost()[i], B_d::check_mana(side)));
    drop_one_discount(side);
    if (B_d::total_sprite()) B_d::change_mana();
    B_d::soul_now()[i] = std::max(0, B_d::soul_now()[i] - awake_soul);
    B_d::awake(true);
    n_A = {side, 0, 0, 0};
    B_d::next_function([this] {
        B_d::next_function(nullptr);
        if (B_d::total_sprite()) B_d::using_voice(n_A[0], -2);
        wait(awake_shout, [this] { ability->next_play(); });
    });
    ability->status_check();
}

// ---- older end-of-turn discards -----------------------------------------------------------------

void Battle::over_card(int side, const Value& ids) {
    // Walking backwards while pushing to the front keeps the listed order: for ids 4, 9 the 9 goes
    // in first and the 4 lands ahead of it.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        ability->push_front(Ability::entry(7, side, Value::array({side, 0, 0, *it})));
    // Set before next_play, so the turn starts only when the discards are through; with an empty
    // list there are none to wait for.
    B_d::next_function([this] {
        B_d::next_function(nullptr);
        turn_start();
    });
    ability->next_play();
}

}  // namespace kolvex
