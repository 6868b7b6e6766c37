#pragma once
// The shop's arithmetic, apart from its screen: the pack pool and the end of pack buying, the
// drawing, dealing pattern and crediting of a pack (gold cards, surplus copies into crystals), the
// single-card list and its colour and cost filter, the prices and the video's reward. Pure
// functions over the card table and the owned counts; every random number comes from the caller's
// source (uniform in [0, 1)), never from the battle generator.
#include <array>
#include <functional>
#include <vector>

#include "platform/value.h"

namespace kolvex::shop_rules {

using Random = std::function<double()>;

constexpr int kServerCard = 297;   // sold through the web server, delivered as a present
constexpr int kGoldSmall = 298;    // pays 300 gold in a pack
constexpr int kGoldBig = 299;      // pays 500 gold in a pack
constexpr int kPackGold = 100;
constexpr int kPackCrystals = 10;
constexpr int kPackSize = 9;
constexpr int kRarityColumn = 15, kPeriodColumn = 21, kColourColumn = 1, kCostColumn = 3, kSoulColumn = 5;
constexpr int kRelatedColumn = 13, kNameColumn = 0;

// 14 flags: colours yellow, blue, red, green, purple, grey; cost <= 1, 2..7, >= 8. true admits.
using Filter = std::array<bool, 14>;
Filter all_admitted();

// The saved "card" list as counts, one per card row (missing or unreadable entries are 0).
std::vector<int> counts_from(const Value& saved, std::size_t cards);
Value counts_to_value(const std::vector<int>& counts);

// A pack-pool card: period 0 and rarity 0 or above.
bool in_pack_pool(const Value& row);
// True when every pool card is owned at least twice: pack buying is over.
bool all_pool_owned_twice(const Value& table, const std::vector<int>& counts);

// Gold and crystal price by the card's period (0 to 3; others clamp into range).
int gold_price(const Value& row);
int crystal_price(const Value& row);

// Swaps every element i with one drawn from all n places.
void shuffle(std::vector<int>& list, const Random& random);

struct Pack {
    std::vector<int> box;    // nine card ids in deal order
    std::vector<int> fresh;  // pool cards owned 0 times before this pack
    int pattern = 0;         // dealing pattern 0 to 3
};
Pack draw_pack(const Value& table, const std::vector<int>& counts, bool resemara, const Random& random);
int dealing_pattern(bool with_gold_card, const Random& random);

// The grid slot, the start x and the delay step of box entry i under a pattern.
int deal_slot(int pattern, int i);
double deal_start_x(int pattern, int i);
int deal_step(int pattern, int i);

struct Credit {
    std::vector<int> counts;  // after adding the box and converting the surplus
    int crystals = 0;         // from the surplus conversion
    int gold = 0;             // from gold cards
};
// Adds the box to the counts; every rarity-0 card owned 7 or more times then gives
// int((count - 2) / 5) crystals for five copies each.
Credit credit_pack(const Value& table, std::vector<int> counts, const std::vector<int>& box);

// Whether a catalogue row passes the filter.
bool passes(const Filter& filter, const Value& row);
// The single-card list over catalogue rows: -1 for a card not listed, else its owned count (0 or 1).
std::vector<int> card_array(const Value& sorted_rows, const Value& sorted_ids, const std::vector<int>& counts,
                            const Filter& filter);

// Crystals of a watched video for the draw r: 7 above 0.99, 5 above 0.97, else 3.
int video_reward(double r);

}  // namespace kolvex::shop_rules
