/*
 * Decides from plain values what the battle screen may offer and keeps no state, so calls can come
 * in any order. Saved lists and table rows are checked for type and length before they are read,
 * and the small readers near the top turn a missing cell into 0 or empty text. Results are
 * returned as new values; storing them is left to the caller. Decks are judged first, then
 * opponent progress, then the password, the league list and the unlock.
 */
#include "scenes/Battling_rules.h"

#include <algorithm>

#include "core/NumberText.h"

namespace kolvex::battling {
namespace {

constexpr std::size_t colour_column = 1;
constexpr std::size_t soul_column = 5;
constexpr std::size_t rarity_column = 15;
constexpr int jewel_count = 5;
constexpr int unlocked_copies = 2;
constexpr int unlocked_level = 1;
// Compared with the squared distance, which saves a square root; the reach is about 14 units.
constexpr double tap_reach_squared = 200;

int element(const Value& list, std::size_t i) {
    if (!list.is_array() || i >= list.size()) return 0;
    return NumberText::value_to_int(list[i]);
}

std::string cell_text(const Value& row, std::size_t column) {
    if (!row.is_array() || column >= row.size() || !row[column].is_string()) return "";
    return row[column].get<std::string>();
}

}  // namespace

bool deck_check(const Value& deck) {
    if (!deck.is_array() || deck.size() < 2) return false;
    const int jewel = NumberText::value_to_int(deck[0]);
    // The type is tested as well as the range, so an entry that is not a number cannot pass as
    // Jewel 0.
    if (!deck[0].is_number() || jewel < 0 || jewel >= jewel_count) return false;
    const Value& counts = deck[1];
    if (!counts.is_array()) return false;
    long total = 0;
    // Negative counts are raised to 0 so they cannot offset a surplus: 26 and -1 add up to 26 and
    // the deck is refused.
    for (const Value& c : counts) total += std::max(0, NumberText::value_to_int(c));
    return total == deck_size;
}

Deck_choice choose_deck(const Value& decks, const Value& deck_number) {
    Deck_choice out;
    out.deck_number = NumberText::value_to_int(deck_number);
    const bool in_range = out.deck_number >= 0 && out.deck_number < deck_slots;
    const bool current_complete =
        in_range && decks.is_array() && static_cast<std::size_t>(out.deck_number) < decks.size() &&
        deck_check(decks[static_cast<std::size_t>(out.deck_number)]);
    if (!decks.is_array()) return out;
    for (int slot = 0; slot < deck_slots && static_cast<std::size_t>(slot) < decks.size(); ++slot) {
        if (!deck_check(decks[static_cast<std::size_t>(slot)])) continue;
        // The loop runs on after the first hit because it also counts the complete decks. With
        // slot 4 current but incomplete and slots 2 and 7 complete, the result is slot 2, a count
        // of 2 and changed set.
        if (++out.deck_kosu == 1 && !current_complete) {
            out.deck_number = slot;
            out.changed = true;
        }
    }
    return out;
}

std::vector<std::string> color_count(const Value& counts, const Value& card_data) {
    std::vector<std::string> list;
    std::string soul;
    if (!counts.is_array() || !card_data.is_array()) return list;
    // Counts and table rows share the card id as index, so the shorter of the two sets the limit.
    const std::size_t n = std::min(counts.size(), card_data.size());
    for (std::size_t id = 0; id < n; ++id) {
        if (NumberText::value_to_int(counts[id]) == 0) continue;
        const Value& row = card_data[id];
        const std::string colour = cell_text(row, colour_column);
        if (colour.empty() || colour == "grey" || std::find(list.begin(), list.end(), colour) != list.end()) continue;
        list.push_back(colour);
        if (row.is_array() && soul_column < row.size() && NumberText::value_to_int(row[soul_column]) != 0) {
            soul = colour;
            // If yellow is met first and a blue soul card second, the search stops here and the
            // list is turned into blue, yellow below. A soul colour met first does not stop it, so
            // further colours can follow.
            if (list.size() == 2) break;
        }
    }
    if (!soul.empty()) {
        // The search cannot fail, because a soul colour was added to the list before it was
        // remembered.
        list.erase(std::find(list.begin(), list.end(), soul));
        list.insert(list.begin(), soul);
    }
    return list;
}

int color_tint(const std::string& colour) {
    if (colour == "red") return 0xF06050;
    if (colour == "yellow") return 0xF0B030;
    if (colour == "blue") return 0x5050C0;
    if (colour == "green") return 0x30B030;
    if (colour == "purple") return 0xB020B0;
    return 0xA0A0A0;
}

int wins_of(const Value& win_cpu, int number) {
    if (number < 0) return 0;
    // The negative test above must come before this cast, which would turn -1 into a huge index.
    return std::clamp(element(win_cpu, static_cast<std::size_t>(number)), 0, top_level);
}

bool cpu_open(int number, const Value& win_cpu) {
    if (number < 0 || number >= cpu_count) return false;
    // Opponent 3 opens once opponent 2 has at least one win recorded.
    return number == 0 || wins_of(win_cpu, number - 1) > 0;
}

int first_level(int wins) { return std::clamp(wins + 1, 1, top_level); }

Level_arrows level_arrows(int level, int wins) {
    // With two levels beaten, level 2 still offers the way up to 3, but level 3 does not offer 4.
    return {level > 1, level < top_level && level <= wins};
}

Password password_check(const std::string& text) {
    // Six characters leave room for five zeros at the start or the end, so "a00000" is refused
    // while "ab0000" passes.
    if (text.size() != 6 || text.find("00000") != std::string::npos) return Password::refused;
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return Password::refused;
    return text == "delete" ? Password::erase : Password::accepted;
}

Value clean_league(const Value& league) {
    Value out = Value::array();
    if (!league.is_array()) return out;
    for (const Value& entry : league)
        if (entry.is_array()) out.push_back(entry);
    return out;
}

Unlock hidden_unlock(const Value& card_data, const Value& card, const Value& win_cpu) {
    Unlock out{Value::array(), Value::array()};
    const std::size_t cards = card_data.is_array() ? card_data.size() : 0;
    for (std::size_t id = 0; id < cards; ++id) {
        const int owned = std::max(0, element(card, id));
        const Value& row = card_data[id];
        // A row too short to hold a rarity is treated as not collectable and keeps the owned
        // count. A collectable card goes from 0 to 2, and one owned three times stays at 3.
        const bool collectable = row.is_array() && rarity_column < row.size() &&
                                 NumberText::value_to_int(row[rarity_column]) > -1;
        out.card.push_back(collectable ? std::max(owned, unlocked_copies) : owned);
    }
    // Counts past the table's end are kept as they are: the unlock takes nothing away.
    if (card.is_array())
        for (std::size_t id = cards; id < card.size(); ++id) out.card.push_back(card[id]);
    for (int n = 0; n < cpu_count; ++n)
        out.win_cpu.push_back(std::max(unlocked_level, std::max(0, element(win_cpu, static_cast<std::size_t>(n)))));
    return out;
}

Value padded_archive(const Value& archive) {
    // A list longer than 35 is not cut, so additional entries survive the next save.
    Value out = archive.is_array() ? archive : Value::array();
    while (out.size() < archive_size) out.push_back(0);
    return out;
}

bool is_tap(platform::Point start, platform::Point end) {
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    // The limit itself counts as a tap: moving 10 across and 10 down gives 200 and passes, 10 and
    // 11 give 221 and fail.
    return dx * dx + dy * dy <= tap_reach_squared;
}

}  // namespace kolvex::battling
