// The board evaluation from the CPU side's point of view. Every stored worth is a 32-bit integer
// cut toward zero; floating point appears only in the base worth and the two position factors, in
// the written order, so both the value and its ties are reproducible.
#include "worker/Main.h"

#include <algorithm>
#include <cmath>

namespace kolvex::worker {

namespace {

// w + base * percent / 100, stored cut toward zero (also when negative).
int add_percent(int w, int base, int percent) {
    // Percentages are taken from the bare base, so they add up instead of compounding, but each
    // step is cut: base 45 with two 10 percent skills goes 45, 49, 53, not 54. The cast to long
    // long keeps base * percent from overflowing 32 bits.
    const double grown = static_cast<double>(w) + static_cast<double>(static_cast<long long>(base) * percent) / 100.0;
    return static_cast<int>(grown);
}

int scaled(int w, double factor) { return static_cast<int>(static_cast<double>(w) * factor); }

}  // namespace

// Attack 3, health 5 and damage 1 give (0.9 + sqrt(4 * 5)) * 10 = 53.7, stored as 53. A negative
// product returns 0 first, because its root would be NaN, which has no int value.
int Main::base_worth(const Cell& cell) {
    const long long p = static_cast<long long>(cell.attack + 1) * static_cast<long long>(cell.health - cell.damage + 1);
    if (p < 0) return 0;
    double w = static_cast<double>(cell.attack) * 0.3;
    w = w + std::sqrt(static_cast<double>(p));
    w = w * 10.0;
    return static_cast<int>(w);
}

int Main::draw_weight() const {
    // The 4 keeps the divisor above 0 with an empty hand: a draw weighs 25 with no cards and 12
    // with four.
    return 100 / (static_cast<int>(hand[static_cast<std::size_t>(_player)].size()) + 4);
}

int Main::field_value(const Board& board) {
    ++ai_count;
    int total = 0;
    bool empty_worth_taken = false;
    for (int s = 0; s < kSides; ++s) {
        const int sign = s == _player ? 1 : -1;
        for (int p = 0; p < kCells; ++p) {
            const Cell& cell = board.at(s, p);
            if (cell.empty) {
                if (s == _player && !empty_worth_taken && sapphire_worth > 0) {
                    total += sapphire_worth;
                    empty_worth_taken = true;
                }
                continue;
            }
            const int base = base_worth(cell);
            int w = base;
            bool seen_2 = false, seen_5 = false, seen_8 = false, guard_added = false;
            for (int i = 0; i < cell.skills.size; ++i) {
                const int k = cell.skills[i];
                bool* once = k == 2 ? &seen_2 : k == 5 ? &seen_5 : k == 8 ? &seen_8 : nullptr;
                if (once) {
                    if (*once) continue;
                    *once = true;
                }
                // Order matters when these skills are worth percentages: 12 before 10 counts only
                // the 12, while 10 before 12 counts both.
                if (k == 10 && guard_added) continue;
                const SkillRow& row = skill_row(k);
                if (row.flat_worth != 0) {
                    w += row.flat_worth;
                } else {
                    w = add_percent(w, base, row.percent_worth);
                    if (k == 10 || k == 11 || k == 12) guard_added = true;
                }
            }
            // Cut after each factor, centre first: 53 becomes 55, then 71 for the opponent, where
            // a single factor of 1.365 would give 72.
            if (p == 1) w = scaled(w, 1.05);
            if (s != _player) w = scaled(w, 1.3);
            total += sign * w;
        }
        const Cell& avatar = board.at(s, kAvatar);
        const int life = avatar.health - avatar.damage;
        int w = 6 * life;
        if (s != _player) {
            w += 20 * avatar.attack;
        } else {
            int lowest = 100;
            for (int c = 0; c < kCells; ++c) {
                const Cell& e = board.at(_enemy, c);
                if (e.occupied() && e.health - e.damage < lowest) lowest = e.health - e.damage;
            }
            // Own avatar attack beyond the weakest opposing unit's remaining health earns nothing:
            // attack 5 against 2 left counts 20. With no opposing unit the limit is 100.
            w += 10 * std::min(avatar.attack, lowest);
        }
        if (life <= 0) w -= 1000000;
        total += sign * w;
    }
    const auto me = static_cast<std::size_t>(_player);
    const auto them = static_cast<std::size_t>(_enemy);
    total += board.draw[me] * draw_weight();
    total -= board.draw[them] * 15;
    // With an empty deck a draw turns into a loss: at four cards in hand it nets 12 - 50 = -38. An
    // opponent's draw then nets -15 + 50 = 35 in the CPU's favour.
    if (deck_length[me] == 0) total -= board.draw[me] * 50;
    if (deck_length[them] == 0) total += board.draw[them] * 50;
    total += board.adjust[me];
    total -= board.adjust[them];
    return total;
}

// Unlike field_value, this counts repeated skills each time and applies no position or side
// factor; an empty or dying record is worth 0.
int Main::monster_value(int side, int cell) const {
    const Cell& c = now_field.at(side, cell);
    if (c.empty || c.dying) return 0;
    const int base = base_worth(c);
    int w = base;
    for (int i = 0; i < c.skills.size; ++i) {
        const SkillRow& row = skill_row(c.skills[i]);
        w = row.flat_worth != 0 ? w + row.flat_worth : add_percent(w, base, row.percent_worth);
    }
    return w;
}

}  // namespace kolvex::worker
