#include "scenes/Deck_shuffle.h"

#include <algorithm>
#include <array>

#include "utls/Sfmt.h"

namespace kolvex {
namespace {

// Card row columns read here: 2 type, 3 cost, 6 skill ids. A missing or malformed row reads as a
// free spell with no skills, which the arrangement leaves in place.
struct Row {
    bool monster = false;
    int cost = 0;
    const Value* skills = nullptr;
};

Row row_of(const Value& card_data, int number) {
    Row r;
    if (!card_data.is_array() || number < 0 || static_cast<std::size_t>(number) >= card_data.size()) return r;
    const Value& row = card_data[static_cast<std::size_t>(number)];
    if (!row.is_array() || row.size() < 7) return r;
    r.monster = row[2].is_string() && row[2].get_ref<const std::string&>() == "monster";
    r.cost = row[3].is_number_integer() ? row[3].get<int>() : 0;
    r.skills = row[6].is_array() ? &row[6] : nullptr;
    return r;
}

}  // namespace

std::vector<int> Deck_shuffle::expand(const std::vector<int>& counts, const Value& card_data, int* extra_exchanges) {
    std::vector<int> pile;
    for (std::size_t c = 0; c < counts.size(); ++c) {
        if (counts[c] <= 0) continue;  // most of the collection is not in a deck: no row to read
        const int number = static_cast<int>(c);
        const Row row = row_of(card_data, number);
        bool bonus = false;
        if (row.skills)
            for (const Value& s : *row.skills)
                if (s.is_number_integer() && s.get<int>() == exchange_bonus_skill) bonus = true;
        for (int k = 0; k < counts[c]; ++k) {
            pile.push_back(number);
            if (bonus && extra_exchanges) ++*extra_exchanges;
        }
    }
    return pile;
}

std::vector<int> Deck_shuffle::rebuild(const std::vector<int>& counts, const std::vector<int>& hand_numbers) {
    std::vector<int> left = counts;
    for (const int n : hand_numbers)
        if (n >= 0 && static_cast<std::size_t>(n) < left.size()) --left[static_cast<std::size_t>(n)];
    std::vector<int> pile;
    for (std::size_t c = 0; c < left.size(); ++c)
        for (int k = 0; k < left[c]; ++k) pile.push_back(static_cast<int>(c));
    return pile;
}

void Deck_shuffle::shuffle(std::vector<int>& pile, Sfmt& random) {
    const int n = static_cast<int>(pile.size());
    for (int i = 0; i < n; ++i) {
        const int j = random.nextInt(n);
        std::swap(pile[static_cast<std::size_t>(i)], pile[static_cast<std::size_t>(j)]);
    }
}

void Deck_shuffle::arrange_cpu(std::vector<int>& pile, int k, const Value& card_data, Sfmt& random) {
    if (pile.empty()) return;
    const std::size_t n = pile.size();
    std::array<bool, 4> seen{};
    std::size_t s = 0;
    while (k > 0) {
        for (std::size_t i = s; i < n; ++i) {
            s = i;
            const Row row = row_of(card_data, pile[i]);
            const bool cheap = row.cost >= 0 && row.cost <= 3;
            const bool repeat = row.monster && cheap && seen[static_cast<std::size_t>(row.cost)];
            if (row.cost > 3 || repeat) {
                const int card = pile[i];
                pile.erase(pile.begin() + static_cast<std::ptrdiff_t>(i));
                pile.push_back(card);
                --k;
                break;
            }
            if (row.monster && cheap) {
                seen[static_cast<std::size_t>(row.cost)] = true;
                continue;
            }
            if (i == n - 1) {
                k = 0;
                break;
            }
        }
        // A scan that ends without a move starts again at the last position examined, whose card
        // is now a monster of a seen cost (moved next), so every pass lowers k or ends.
    }
    if (n <= 4) return;
    std::vector<int> tail(pile.begin() + 4, pile.end());
    shuffle(tail, random);
    std::copy(tail.begin(), tail.end(), pile.begin() + 4);
}

}  // namespace kolvex
