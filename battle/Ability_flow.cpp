// The card-flow operations the engine steps call: damage, draws, summons, moves, fights, deaths,
// plays from hand, discards and deck breaks. Until each is written it empties its pending list
// and continues the chain at once, so the stack runner, the settle and the dispatcher run and can
// be tested on their own; a log line names the operation the first time it is reached.
#include <set>
#include <string>

#include "battle/Ability.h"
#include "battle/battle_log.h"

namespace kolvex {

namespace {
void not_yet(const char* operation) {
    thread_local std::set<std::string> reported;
    if (reported.insert(operation).second)
        battle_log(std::string(operation) + " does nothing yet; the chain goes on");
}
}  // namespace

void Ability::damage() {
    not_yet("damage");
    damage_array = Value::array();
    next_play();
}

void Ability::draw_card(int, int) {
    not_yet("draw_card");
    next_play();
}

void Ability::summon_monster() {
    not_yet("summon_monster");
    summon_array = Value::array();
    next_play();
}

void Ability::move(int, int, int) {
    not_yet("move");
    next_play();
}

void Ability::attack_1(int, int, int) {
    not_yet("attack_1");
    next_play();
}

void Ability::attack_2(int, int, int) {
    not_yet("attack_2");
    next_play();
}

void Ability::death() {
    not_yet("death");
    death_array.clear();
    vanish_array.clear();
    next_play();
}

void Ability::play_card_from_hand(int, const Value&) {
    not_yet("play_card_from_hand");
    next_play();
}

void Ability::discard(int, int) {
    not_yet("discard");
    next_play();
}

void Ability::deck_p_break(int, int) {
    not_yet("deck_p_break");
    next_play();
}

void Ability::cards_from_deck(int, int, bool, bool next) {
    not_yet("cards_from_deck");
    if (next) next_play();
}

}  // namespace kolvex
