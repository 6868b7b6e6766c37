/*
 * Reads the saved puzzle into a Puzzle_record, starting from that type's defaults and replacing
 * only what passes a check. A missing or short record returns the defaults untouched. Card and
 * skill numbers are tested against the size of their tables, and the plain numbers are forced into
 * range.
 */
#include "scenes/Puzzle_record.h"

#include <algorithm>
#include <string>

#include "battle/battle_log.h"
#include "core/NumberText.h"
#include "core/S_d.h"

namespace kolvex {
namespace {

std::vector<int> int_list(const Value& v) {
    std::vector<int> out;
    if (!v.is_array()) return out;
    for (const Value& x : v)
        if (x.is_number() || x.is_string()) out.push_back(NumberText::value_to_int(x));
    return out;
}

}  // namespace

Puzzle_record Puzzle_record::read() {
    Puzzle_record p;
    const Value record = S_d::has_save_record() ? S_d::load_data("tumemasu") : Value();
    if (!record.is_array() || record.size() < 7) {
        battle_log("the puzzle record is missing or short; an empty puzzle is set up");
        return p;
    }
    const auto cards = static_cast<int>(S_d::card_data().size());
    const auto skills = static_cast<int>(S_d::skill_data().size());
    auto known_card = [&](int n) { return n >= 0 && n < cards; };
    for (const int n : int_list(record[0]))
        if (known_card(n)) p.hand.push_back(n);
        else battle_log("puzzle hand card " + std::to_string(n) + " is not in the card table; dropped");
    const std::vector<int> board = int_list(record[1]);
    // Stops at the shorter of the two boards. -1 stands for no card and is passed over without a
    // log line.
    for (std::size_t i = 0; i < p.board.size() && i < board.size(); ++i)
        if (known_card(board[i])) p.board[i] = board[i];
        else if (board[i] != -1) battle_log("puzzle board card " + std::to_string(board[i]) + " is not in the card table; dropped");
    // A saved life of 1200 becomes 999 and 0 becomes 1; a value that is neither number nor string
    // keeps the default.
    auto number = [&](std::size_t i, int low, int high, int fallback) {
        const Value& v = record[i];
        if (!v.is_number() && !v.is_string()) return fallback;
        return std::clamp(NumberText::value_to_int(v), low, high);
    };
    p.enemy_life = number(2, 1, 999, p.enemy_life);
    p.mana = number(3, 0, 99, p.mana);
    p.soul = number(4, 0, 99, p.soul);
    p.gem = number(5, 0, 4, p.gem);
    // Ids outside the skill table are dropped without a log line.
    for (const int id : int_list(record[6]))
        if (id >= 0 && id < skills) p.skills.push_back(id);
    return p;
}

}  // namespace kolvex
