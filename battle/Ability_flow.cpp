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

void Ability::cards_from_deck(int, int, bool, bool next) {
    not_yet("cards_from_deck");
    if (next) next_play();
}

}  // namespace kolvex
