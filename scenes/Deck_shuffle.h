#pragma once
// Deck_shuffle: the draw-pile rules of a battle's deck building, kept apart from the screen so that
// the order of every generator draw can be checked on its own. Battle::deck_make calls them at the
// battle's build and again when the mulligan ends; every device of a battle and every replay makes
// the same calls in the same order, so the piles and the generator state stay equal everywhere.
#include <vector>

#include "platform/value.h"

namespace kolvex {

class Sfmt;

class Deck_shuffle {
public:
    Deck_shuffle() = delete;

    // The pile of a deck given as copies per card number: every card number ascending, repeated
    // its count times. `extra_exchanges` (when given) counts the copies whose card row lists the
    // mulligan-bonus skill.
    static std::vector<int> expand(const std::vector<int>& counts, const Value& card_data, int* extra_exchanges = nullptr);
    // The pile after the mulligan: the counts lowered once per card now in hand (by card number,
    // whatever the hand order; a number beyond the counts lowers nothing), then expanded.
    static std::vector<int> rebuild(const std::vector<int>& counts, const std::vector<int>& hand_numbers);
    // n draws below n for a pile of n: position i swaps with the drawn position, i ascending.
    static void shuffle(std::vector<int>& pile, Sfmt& random);
    // The CPU's opening arrangement: up to `k` expensive cards and repeated-cost monsters go to the
    // bottom, then everything below the top four is shuffled again (n - 4 draws).
    static void arrange_cpu(std::vector<int>& pile, int k, const Value& card_data, Sfmt& random);

    static constexpr int exchange_bonus_skill = 458;
};

}  // namespace kolvex
