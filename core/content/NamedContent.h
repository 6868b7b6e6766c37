#pragma once
// The ids and message keys that the game's code names by number or by key, gathered in one place so
// the content checks can tell an author when a table lacks one. Keep these lists in step with the
// code that uses them (docs/message-keys.md tells how the key list was gathered).
#include <string>
#include <vector>

namespace kolvex {

struct NamedId {
    int id;
    const char* role;
};

// Card ids with a fixed role (the highest named id last).
const std::vector<NamedId>& named_card_ids();
// Skill ids with a fixed role (the highest named id last).
const std::vector<NamedId>& named_skill_ids();
// Every message key ("w_", "t_", "b_", "message_") a screen asks for, the composed ones expanded.
const std::vector<std::string>& named_message_keys();

// The first deck of a new save record: its Jewel and one card id per copy.
struct StarterDeck {
    int jewel = 2;
    std::vector<int> cards;
};
const StarterDeck& starter_deck();

}  // namespace kolvex
