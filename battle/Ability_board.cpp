// Board queries, random picks and unit changes the abilities and engine operations share. Every
// pick that decides the game draws from the shared battle generator through next_int; the only
// other randomness, normal_shuffle, changes nothing but what is shown.
#include <algorithm>

#include "battle/Ability.h"
#include "platform/display/ScreenRandom.h"
#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "core/S_d.h"
#include "platform/clock/Juggler.h"
#include "utls/Card.h"
#include "utls/card_rules.h"

namespace kolvex {

namespace {
constexpr double change_seconds = 0.5;
// Half of change_seconds: the unit takes its new form midway through the squash, before the
// tween's end lets the chain go on.
constexpr double change_at = 0.25;

using card_rules::cell_int;
using card_rules::cell_text;

// Both tests count: a unit marked dead is out even with life left. The living_only filter of
// around_effect looks at life alone.
bool living(const Monster_sprite& m) { return m.life() > 0 && !m.dead; }

// The squash of a transformation; the height tween's end continues the chain.
void squash(Ability& a, Monster_sprite& unit) {
    S_d::sound_stock("change");
    auto& clock = Board_env::clock();
    clock.tween(&unit, change_seconds, "CHANGE2").animate(unit.scale_x, 1.2);
    // Just one of the two tweens may carry the continuation; with it on both, the chain would go
    // on twice.
    clock.tween(&unit, change_seconds, "CHANGE1").animate(unit.scale_y, 1.2).on_complete(a.continuation());
}
}  // namespace

// Looks a unit up by its id, so it is found wherever it has moved. Avatars are not searched, and
// an id no longer on the board gives nullopt.
std::optional<std::array<int, 2>> Ability::detect_monster_position(int unit_id) {
    for (int s = 0; s < 2; ++s)
        for (int c = 0; c < 3; ++c)
            if (const Monster_sprite* m = B_d::monster(s, c); m && m->total_field_number == unit_id)
                return std::array<int, 2>{s, c};
    return std::nullopt;
}

bool Ability::detect_skill(int skill_id) {
    for (int s = 0; s < 2; ++s)
        for (int c = 0; c < 3; ++c)
            if (const Monster_sprite* m = B_d::monster(s, c); m && m->has_skill(skill_id)) return true;
    return false;
}

// Returns the first holder as [side, cell], or an empty list. The side to move is searched first,
// so it wins when both sides have the skill; within a side the lowest cell wins.
std::vector<int> Ability::detect_skill_position(int skill_id) {
    for (int i = 0; i < 2; ++i) {
        const int s = stocking(i);
        for (int c = 0; c < 3; ++c)
            if (const Monster_sprite* m = B_d::monster(s, c); m && m->has_skill(skill_id)) return {s, c};
    }
    return {};
}

// Lists the occupied cells around cell num of side P. The middle cell has all five others as
// neighbours. An outer cell has its own side's middle, the opposite middle and the cell facing it:
// for P = 0, num = 0 these are {0, 1}, {1, 1} and {1, 2}. An avatar place or a bad side gives an
// empty list.
std::vector<std::array<int, 2>> Ability::around_effect(int P, int num, bool living_only) {
    std::vector<std::array<int, 2>> cells;
    if (P < 0 || P > 1 || num < 0 || num > 2) return cells;
    if (num == 1) {
        for (int s = 0; s < 2; ++s)
            for (int c = 0; c < 3; ++c)
                if (!(s == P && c == 1)) cells.push_back({s, c});
    } else {
        cells = {{P, 1}, {1 - P, 1}, {1 - P, 2 - num}};
    }
    std::erase_if(cells, [&](const std::array<int, 2>& at) {
        const Monster_sprite* m = B_d::monster(at[0], at[1]);
        return !m || (living_only && m->life() <= 0);
    });
    return cells;
}

// Type 0 drops the dolls and type 1 the undamaged units; another type filters nothing. The pointer
// needs no null test, since around_effect has already removed empty cells.
std::vector<std::array<int, 2>> Ability::limit_around_effect(int P, int num, int type) {
    std::vector<std::array<int, 2>> cells = around_effect(P, num);
    std::erase_if(cells, [&](const std::array<int, 2>& at) {
        const Monster_sprite* m = B_d::monster(at[0], at[1]);
        return (type == 0 && m->doll) || (type == 1 && m->damage == 0);
    });
    return cells;
}

// Draws nothing itself: it lists the candidates in a fixed order, side 0 before side 1, cells
// ascending and the avatar (place 3) last. Changing that order would change which place a drawn
// index means. P = -1 takes both sides.
std::vector<std::array<int, 2>> Ability::random_effect(bool with_avatars, int P) {
    std::vector<std::array<int, 2>> places;
    for (int s = 0; s < 2; ++s) {
        if (P != -1 && s != P) continue;
        for (int c = 0; c < 3; ++c)
            if (const Monster_sprite* m = B_d::monster(s, c); m && living(*m)) places.push_back({s, c});
        if (with_avatars && B_d::avatar(s)) places.push_back({s, 3});
    }
    return places;
}

void Ability::shuffle(int side) {
    if (side < 0 || side > 1) return;
    std::vector<int>& deck = B_d::deck()[static_cast<std::size_t>(side)];
    const int n = static_cast<int>(deck.size());
    // Each position swaps with one drawn from the whole deck, so 30 cards take 30 draws of
    // next_int(30). Another range or number of draws would give a different deck from the same
    // generator state and shift every later draw.
    for (int i = 0; i < n; ++i) std::swap(deck[static_cast<std::size_t>(i)], deck[static_cast<std::size_t>(next_int(n))]);
}

// Gathers the card numbers that fit type, then draws one. The table is walked in ascending id
// order, so the same draw names the same card on each device with the same table. Type 3 reads
// card_number for its cost, and type 5 compares against mana.
int Ability::choose_random(int type, int card_number, int mana) {
    std::vector<int> candidates;
    if (type == 7) {
        candidates = {102, 103, 104, 105, 106, 231};
    } else {
        const Value& cards = S_d::card_data();
        const int own_cost = type == 3 ? cell_int(Board_env::card_row(card_number), card_column::cost) : 0;
        const int rows = cards.is_array() ? static_cast<int>(cards.size()) : 0;
        for (int id = 0; id < rows; ++id) {
            const Value& row = cards[static_cast<std::size_t>(id)];
            const bool monster = cell_text(row, card_column::type) == "monster";
            const int cost = cell_int(row, card_column::cost);
            const int rarity = cell_int(row, card_column::rarity);
            bool take = false;
            switch (type) {
                case 0: take = monster && cost == 5; break;
                case 1: take = monster && cell_int(row, card_column::doll) != 0; break;
                case 2: take = monster && cost == 1; break;
                case 3: take = monster && cost == own_cost && id != card_number; break;
                case 4: take = cell_text(row, card_column::type) == "spell" && rarity == 0; break;
                case 5: take = monster && cost == mana; break;
                case 6: take = monster; break;
                default: break;
            }
            // Cards of negative rarity stay out of the random pool; type 4 needs no such test, as
            // it already asks for rarity 0.
            if (type != 4 && rarity < 0) take = false;
            if (take) candidates.push_back(id);
        }
        // Type 3 leaves out the card itself, so a cost no other monster shares finds nobody. The
        // given card then becomes the single candidate and is returned.
        if (candidates.empty() && (type == 3 || type == 5)) candidates.push_back(card_number);
    }
    // The draw comes before the empty test, so each call asks the generator exactly once, whatever
    // was found.
    const int pick = next_int(static_cast<int>(candidates.size()));
    return candidates.empty() ? card_number : candidates[static_cast<std::size_t>(pick)];
}

// Swaps in the same way as shuffle, but a draw from next_int here would move the battle generator
// on for the sake of looks.
void Ability::normal_shuffle(std::vector<int>& list) {
    // The screen's generator: the pick travels as a card number, so the order shown never reaches
    // a rule, and a seeded screen repeats its order.
    platform::ScreenRandom& looks = platform::ScreenRandom::shared();
    const int n = static_cast<int>(list.size());
    for (int i = 0; i < n; ++i)
        std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(looks.next_int(n))]);
}

// The chain goes on once on each path: at once for an empty cell, otherwise when the squash ends.
void Ability::change_monster(int side, int cell, int card_number) {
    Monster_sprite* unit = B_d::monster(side, cell);
    if (!unit) {
        next_play();
        return;
    }
    squash(*this, *unit);
    // Turning into the same card shows the squash but leaves the unit's state alone. The return
    // must follow squash, which carries the continuation.
    if (unit->card_number == card_number) return;
    const int unit_id = unit->total_field_number;
    // The cell may be empty or hold another unit by then, so the callback keeps the id instead of
    // the pointer and looks again.
    wait(change_at, [side, cell, card_number, unit_id] {
        if (Monster_sprite* m = B_d::monster(side, cell); m && m->total_field_number == unit_id) {
            m->change_monster(card_number);
            m->change_status();
        }
    });
}

// Works like change_monster, but needs a source as well. The source cell is tested now and again
// at the swap, and the copy is taken from the unit standing there at that moment.
void Ability::copy_monster(int side, int cell, int from_side, int from_cell) {
    Monster_sprite* unit = B_d::monster(side, cell);
    if (!unit || !B_d::monster(from_side, from_cell)) {
        next_play();
        return;
    }
    squash(*this, *unit);
    const int unit_id = unit->total_field_number;
    wait(change_at, [side, cell, from_side, from_cell, unit_id] {
        Monster_sprite* m = B_d::monster(side, cell);
        if (m && m->total_field_number == unit_id && B_d::monster(from_side, from_cell)) {
            m->copy_monster(from_side, from_cell);
            m->change_status();
        }
    });
}

// Sorting makes a drawn index independent of the order in which the hand is held. Empty slots are
// skipped, and a bad side gives an empty list.
std::vector<int> Ability::sorted_hand_ids(int S) {
    std::vector<int> ids;
    if (S < 0 || S > 1) return ids;
    for (const auto& card : B_d::hand_A[static_cast<std::size_t>(S)])
        if (card) ids.push_back(card->total_card_number);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Returns a card id, not a hand index: with ids 12, 30 and 41, a draw of 1 gives 30. The generator
// is asked even for an empty hand.
int Ability::make_random(int S) {
    const std::vector<int> ids = sorted_hand_ids(S);
    const int pick = next_int(static_cast<int>(ids.size()));
    return ids.empty() ? -1 : ids[static_cast<std::size_t>(pick)];
}

}  // namespace kolvex
