#pragma once
// The skill and card tables as the planner reads them, parsed once per battle from the set-up
// request. Rows keep the table's own column numbers in their comments; a row is indexed by skill id
// or card number. A cell that is blank or not a number reads as 0.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/value.h"

namespace kolvex::worker {

struct SkillRow {
    std::int32_t ability = 0;       // 1: ability number
    std::int32_t timing = 0;        // 2: 10 on play from hand, 15 resonance, 32 reacts to a heal
    std::int32_t flat_worth = 0;    // 5: points added to a monster's worth when not 0
    std::int32_t percent_worth = 0; // 6: percentage of the base worth, used when column 5 is 0
    std::int32_t move_class = 0;    // 7: 1 opponent unit, 2 CPU unit, 3 either: moves are searched
    std::int32_t target_side = 0;   // 8: a spell's targets, 1 own side only, 2 opponent only
    bool no_move = false;           // 9: a unit bearing it may not move
};

enum class CardKind : std::uint8_t { other, monster, spell };

struct CardRow {
    std::string colour;              // 1
    CardKind kind = CardKind::other; // 2
    std::int32_t cost = 0;           // 3
    std::int32_t soul = 0;           // 5
    std::vector<std::int32_t> skills;// 6: [0] for a card without skills
    std::int32_t attack = 0;         // 7
    std::int32_t health = 0;         // 8
    bool doll = false;               // 9
    std::int32_t number = 0;         // 14: the card's own id
    std::int32_t play_hint = 0;      // 17: on-play weighing hint
    std::int32_t resonance_hint = 0; // 18: the same for the resonance ability
    std::int32_t timing_hint = 0;    // 19: end spell (1) / fallback exclusion (-1)
};

struct Tables {
    std::vector<SkillRow> skills;
    std::vector<CardRow> cards;

    bool known_skill(int id) const { return id >= 0 && static_cast<std::size_t>(id) < skills.size(); }
    bool known_card(int number) const { return number >= 0 && static_cast<std::size_t>(number) < cards.size(); }
    // Unknown ids read as a row of zeros: the model treats such a skill as absent.
    const SkillRow& skill(int id) const;
    const CardRow& card(int number) const;

    // Parses both tables; false (with *why set) when either is not a list of rows. A row that is
    // not a list reads as zeros.
    static bool parse(const Value& skill_table, const Value& card_table, Tables* out, std::string* why);
};

// Numbers as the planner stores them: a real is cut toward zero into 32 bits, anything that is not
// a number reads as 0. Flags read as set when true or a non-zero number.
std::int32_t to_int(const Value& v);
bool to_flag(const Value& v);

}  // namespace kolvex::worker
