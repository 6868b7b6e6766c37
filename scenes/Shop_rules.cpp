/*
 * Works out pack contents, credits, prices and card lists from the card table and the owned
 * counts. draw_pack fills a box from the pool and picks a pattern; deal_slot, deal_start_x and
 * deal_step turn that pattern into a place and a time for each entry, and credit_pack books the
 * box into the counts. counts_from and counts_to_value convert between the saved list and those
 * counts. Nothing is stored between calls.
 */
#include "scenes/Shop_rules.h"

#include <algorithm>
#include <cmath>

#include "core/NumberText.h"
#include "core/S_d.h"
#include "utls/card_rules.h"

namespace kolvex::shop_rules {
namespace {

// The clamp keeps the value usable as an index into the price tables, whatever the cell holds.
int period_of(const Value& row) { return std::clamp(card_rules::cell_int(row, kPeriodColumn), 0, 3); }

// Removes and gives the first element.
int take_first(std::vector<int>& list) {
    const int id = list.front();
    list.erase(list.begin());
    return id;
}

}  // namespace

Filter all_admitted() {
    Filter f;
    f.fill(true);
    return f;
}

// The result has exactly `cards` entries: a longer saved list is cut, a shorter one padded with 0,
// and negative entries become 0.
std::vector<int> counts_from(const Value& saved, std::size_t cards) {
    std::vector<int> counts(cards, 0);
    if (!saved.is_array()) return counts;
    for (std::size_t i = 0; i < cards && i < saved.size(); ++i) counts[i] = std::max(0, NumberText::value_to_int(saved[i]));
    return counts;
}

Value counts_to_value(const std::vector<int>& counts) {
    Value v = Value::array();
    for (const int c : counts) v.push_back(c);
    return v;
}

bool in_pack_pool(const Value& row) {
    return card_rules::cell_int(row, kPeriodColumn) == 0 && card_rules::cell_int(row, kRarityColumn) > -1;
}

// A card beyond the end of the counts is treated as not owned, so a short list can't end pack
// buying early.
bool all_pool_owned_twice(const Value& table, const std::vector<int>& counts) {
    for (std::size_t id = 0; id < table.size(); ++id)
        if (in_pack_pool(table[id]) && (id >= counts.size() || counts[id] < 2)) return false;
    return true;
}

int gold_price(const Value& row) { return S_d::card_price()[static_cast<std::size_t>(period_of(row))]; }
int crystal_price(const Value& row) { return S_d::card_apple()[static_cast<std::size_t>(period_of(row))]; }

void shuffle(std::vector<int>& list, const Random& random) {
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The min keeps the index in range even if the source returns 1.0.
        const auto j = std::min(n - 1, static_cast<std::size_t>(std::floor(random() * static_cast<double>(n))));
        std::swap(list[i], list[j]);
    }
}

// With a gold card the chances are 60% for pattern 3, 24% for 2 and 9.6% for 1; the remaining 6.4%
// falls through to the ordinary draw of 90%, 8%, 1.4% and 0.6% for patterns 0 to 3.
int dealing_pattern(bool with_gold_card, const Random& random) {
    if (with_gold_card) {
        if (random() > 0.4) return 3;
        if (random() > 0.4) return 2;
        if (random() > 0.4) return 1;
    }
    if (random() < 0.9) return 0;
    if (random() < 0.8) return 1;
    if (random() < 0.7) return 2;
    return 3;
}

Pack draw_pack(const Value& table, const std::vector<int>& counts, bool resemara, const Random& random) {
    Pack pack;
    std::vector<int> wanted, whole;
    for (std::size_t id = 0; id < table.size(); ++id) {
        if (!in_pack_pool(table[id])) continue;
        const int owned = id < counts.size() ? counts[id] : 0;
        if (owned <= 1) wanted.push_back(static_cast<int>(id));
        if (owned == 0) pack.fresh.push_back(static_cast<int>(id));
        whole.push_back(static_cast<int>(id));
    }
    shuffle(wanted, random);
    shuffle(whole, random);
    // Cards owned less than twice go first. With four of them left, the other five entries come
    // from the whole pool, which also contains those four, so a box can hold a card twice. A very
    // small pool gives fewer than nine entries.
    for (int k = 0; k < kPackSize; ++k) {
        if (!wanted.empty())
            pack.box.push_back(take_first(wanted));
        else if (!whole.empty())
            pack.box.push_back(take_first(whole));
    }
    int gold = 0;
    if (!resemara) {
        if (random() > 0.997)
            gold = kGoldBig;
        else if (random() > 0.99)
            gold = kGoldSmall;
    }
    // The gold card replaces the last entry, keeping the box size, and the second shuffle hides
    // its place.
    if (gold && !pack.box.empty()) {
        pack.box.pop_back();
        pack.box.push_back(gold);
        shuffle(pack.box, random);
    }
    pack.pattern = dealing_pattern(gold != 0, random);
    return pack;
}

int deal_slot(int pattern, int i) {
    // Mirrors each row of three: entries 3, 4, 5 go to slots 5, 4, 3.
    if (pattern == 1) return 3 * (i / 3) + 2 - i % 3;
    if (pattern == 2 && i >= 3 && i <= 5) return 8 - i;
    return i;
}

double deal_start_x(int pattern, int i) {
    if (pattern == 1) return -140;
    if (pattern == 2 && i >= 3 && i <= 5) return -140;
    return 620;
}

int deal_step(int pattern, int i) {
    // In pattern 3 the slots are dealt in the order 2, 1, 0, 3, 6, 7, 8, 5, 4, ending in the
    // centre.
    static constexpr int spiral[kPackSize] = {2, 1, 0, 3, 8, 7, 4, 5, 6};
    return pattern == 3 && i >= 0 && i < kPackSize ? spiral[i] : i;
}

Credit credit_pack(const Value& table, std::vector<int> counts, const std::vector<int>& box) {
    Credit c;
    if (counts.size() < table.size()) counts.resize(table.size(), 0);
    for (const int id : box) {
        if (id == kGoldSmall)
            c.gold += 300;
        else if (id == kGoldBig)
            c.gold += 500;
        else if (id >= 0 && static_cast<std::size_t>(id) < counts.size())
            ++counts[static_cast<std::size_t>(id)];
    }
    for (std::size_t id = 0; id < table.size(); ++id) {
        if (card_rules::cell_int(table[id], kRarityColumn) != 0 || counts[id] < 7) continue;
        // Leaves 2 to 6 copies: 7 gives one crystal and leaves 2, 11 gives one and leaves 6, 12
        // gives two and leaves 2.
        const int k = (counts[id] - 2) / 5;
        c.crystals += k;
        counts[id] -= 5 * k;
    }
    c.counts = std::move(counts);
    return c;
}

bool passes(const Filter& filter, const Value& row) {
    const std::string colour = card_rules::cell_text(row, kColourColumn);
    static constexpr const char* colours[6] = {"yellow", "blue", "red", "green", "purple", "grey"};
    for (std::size_t i = 0; i < 6; ++i)
        if (colour == colours[i] && !filter[i]) return false;
    const int cost = card_rules::cell_int(row, kCostColumn);
    // Cost 2 maps to flag 7 and cost 7 to flag 12.
    const std::size_t flag = cost <= 1 ? 6 : cost >= 8 ? 13 : static_cast<std::size_t>(7 + cost - 2);
    return filter[flag];
}

// Entries follow the position in the sorted rows, not the card id, so both sorted lists must be in
// the same order.
std::vector<int> card_array(const Value& sorted_rows, const Value& sorted_ids, const std::vector<int>& counts,
                            const Filter& filter) {
    std::vector<int> list;
    for (std::size_t p = 0; p < sorted_rows.size(); ++p) {
        const Value& row = sorted_rows[p];
        const int id = p < sorted_ids.size() ? NumberText::value_to_int(sorted_ids[p]) : -1;
        const int rarity = card_rules::cell_int(row, kRarityColumn);
        const int owned = id >= 0 && static_cast<std::size_t>(id) < counts.size() ? counts[static_cast<std::size_t>(id)] : 0;
        const bool listed = id >= 0 && passes(filter, row) && rarity != -1 && rarity != -2 && owned < 2;
        list.push_back(listed ? owned : -1);
    }
    return list;
}

int video_reward(double r) {
    if (r > 0.99) return 7;
    if (r > 0.97) return 5;
    return 3;
}

}  // namespace kolvex::shop_rules
