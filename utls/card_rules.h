#pragma once
// The two card rules that the card view, the text-atlas renderer and the battle share, written as
// pure functions over table rows and a few battle facts so each caller supplies its own inputs:
//  - hand_card_values: the current cost, attack and health of a card in a hand (and their digit
//    colours) from its printed values, value changes, cost codes and own cost skills;
//  - compose_effect_text: the effect text of a card from its skill list, keywords first, long texts
//    after, split into two pages.
// Bad table cells (missing rows, wrong kinds) read as empty texts and zeros, with a log line.
#include <string>
#include <string_view>
#include <vector>

#include "platform/value.h"

namespace kolvex {

// Card row columns (the parse has dropped the id column).
namespace card_column {
inline constexpr std::size_t name = 0;
inline constexpr std::size_t color = 1;
inline constexpr std::size_t type = 2;
inline constexpr std::size_t cost = 3;
inline constexpr std::size_t english_name = 4;
inline constexpr std::size_t soul = 5;
inline constexpr std::size_t skills = 6;
inline constexpr std::size_t attack = 7;
inline constexpr std::size_t health = 8;
inline constexpr std::size_t doll = 9;
inline constexpr std::size_t picture = 10;
inline constexpr std::size_t picture_x = 11;
inline constexpr std::size_t picture_y = 12;
inline constexpr std::size_t related = 13;
inline constexpr std::size_t number = 14;
inline constexpr std::size_t rarity = 15;
}  // namespace card_column

// Skill row columns (the parse has dropped the id column).
namespace skill_column {
inline constexpr std::size_t text = 0;
inline constexpr std::size_t ability = 1;
inline constexpr std::size_t timing = 2;
inline constexpr std::size_t keyword = 3;  // 1: a keyword skill
inline constexpr std::size_t english_text = 4;
}  // namespace skill_column

// The face table: the hurt face's offset from the calm one (drawn at half).
namespace face_column {
inline constexpr std::size_t hurt_x = 0;
inline constexpr std::size_t hurt_y = 1;
}  // namespace face_column

}  // namespace kolvex

namespace kolvex::card_rules {

// ---- current values of a hand card ----------------------------------------------------------------

// A destroyed monster as the cost skills see it (one entry of the battle's destroyed list).
struct DestroyedMonster {
    int card_id = 0;
    int owner = 0;
    bool doll = false;
    int printed_health = 0;  // card column 8 of card_id
};

// Battle facts the cost rules read, gathered by the caller from the battle state.
struct HandContext {
    int owner = 0;                 // side holding the card
    int units_on_board = 0;        // units on cells 0-2 of both sides (avatars not counted)
    int own_occupied_cells = 0;    // occupied cells 0-2 of the owner's side
    int own_hand_size = 0;         // cards in the owner's hand, this card included
    bool owners_turn = false;      // the side to move is the owner
    int used_card_this_turn = 0;   // cards played from hand this turn
    int own_avatar_life = 0;       // owner's avatar health minus damage
    std::vector<DestroyedMonster> destroyed;
};

// What a hand card prints and carries.
struct HandCard {
    std::string type;              // "monster", "spell" or "skill"
    int cost_default = 0;
    int attack_default = 0;
    int health_default = 0;
    Value buffs = Value::array();  // entries [replace flag, attack or null, health or null]
    std::vector<int> cost_change;  // avatar's skills then the card's own codes, in list order
    std::vector<int> skills;       // the card row's skill list
};

struct HandValues {
    int cost = 0;
    int attack = 0;
    int health = 1;
    // Static texts: a settle recomputes every hand card, most often with no board to show them.
    std::string_view cost_color = "white";    // "green" cheaper, "blue" dearer
    std::string_view attack_color = "white";  // "green" above printed, "blue" below
    std::string_view health_color = "white";
};

HandValues hand_card_values(const HandCard& card, const HandContext& ctx);

// The same read off a card's own fields, for a caller that redraws every hand card at each settle.
struct HandCardView {
    std::string_view type;
    int cost_default = 0;
    int attack_default = 0;
    int health_default = 0;
    const Value& buffs;
    const std::vector<int>& cost_change;
    const std::vector<int>& skills;
};
HandValues hand_card_values(const HandCardView& card, const HandContext& ctx);
// Whether hand_card_values of this card reads anything of the context (the battle facts); when it
// does not, its answer depends on the card alone.
bool hand_card_reads_context(const HandCardView& card);

// ---- effect text --------------------------------------------------------------------------------

struct EffectPages {
    std::string page1;  // keyword block and the long texts that fit
    std::string page2;  // the long texts from the first one that does not fit; empty when none
    // Both pages as one text, a blank line between them (a picture that holds the whole text).
    std::string whole() const {
        if (page2.empty()) return page1;
        if (page1.empty()) return page2;
        return page1 + "\n\n" + page2;
    }
};

// Composes the text of `skills` (worked on a copy). `skill_data` is the parsed skill table (rows of
// [Japanese text, routine, timing, text class, English text, ...]). `hide_variants` is true for a
// large view of the opponent's card outside a replay: its hidden variants then show only their
// common text.
EffectPages compose_effect_text(std::vector<int> skills, const Value& skill_data, bool english,
                                bool hide_variants = false);

// The effect text a card prints, from its own row's skill list (card column 6); the atlas renderer
// draws "card_effect_" pictures with it. An unknown card gives empty pages.
EffectPages card_effect_text(int card_id, const Value& card_data, const Value& skill_data, bool english);

// Replaces the hidden variants in a skill list by their common texts, in the rule's order.
void hide_variant_skills(std::vector<int>& skills);

// Number of characters (code points) of a UTF-8 text.
std::size_t text_length(const std::string& utf8);

// Reads a cell of a parsed row as an integer / text / integer list; wrong kinds give 0 / "" / {}.
int cell_int(const Value& row, std::size_t column);
std::string cell_text(const Value& row, std::size_t column);
std::vector<int> cell_int_list(const Value& row, std::size_t column);

}  // namespace kolvex::card_rules
