#pragma once
// The battle tab's rules that need no display: which decks may be played and the automatic choice
// of one, a deck tile's colours, which CPU opponents and levels are open, the room password and
// league list rules, the hidden unlock, and the tap test. The screen (Battling*) calls them; the
// save record and the tables come in as values, so bad or short records read safely (a missing
// element is 0, a deck that is not a well-formed record is not complete).
#include <cstddef>
#include <string>
#include <vector>

#include "platform/display/Geometry.h"
#include "platform/value.h"

namespace kolvex::battling {

constexpr int deck_slots = 16;
constexpr int deck_size = 25;
constexpr int cpu_count = 12;
constexpr int top_level = 5;

// A deck record [Jewel, counts, name] is complete when its Jewel is 0-4 and its counts add up to
// exactly 25.
bool deck_check(const Value& deck);

// The deck areas' decision at construction: the complete decks among slots 0-15 and the deck
// shown. When the current deck is not complete, the first complete slot becomes current (and
// must be saved as "deck_number"); with none complete the current slot stays as it was.
struct Deck_choice {
    int deck_kosu = 0;     // complete decks
    int deck_number = 0;   // the deck the areas show
    bool changed = false;  // the choice moved to another slot
};
Deck_choice choose_deck(const Value& decks, const Value& deck_number);

// The colours of a deck tile ("yellow", "blue", ...), the soul card's colour first; at most the
// colours met until a soul card completes two. `card_data` rows give column 1 the colour and
// column 5 the soul value.
std::vector<std::string> color_count(const Value& counts, const Value& card_data);
// The tint of a band colour; grey (0xA0A0A0) for a colour the table does not know.
int color_tint(const std::string& colour);

// CPU progress: element n of "win_cpu" is the highest level of opponent n beaten (read 0-5).
int wins_of(const Value& win_cpu, int number);
// Opponent 0 is always open; any other once the one before has been beaten at least once.
bool cpu_open(int number, const Value& win_cpu);
// The level the level page opens at: one above the highest beaten, at most 5.
int first_level(int wins);
// Which level arrows show at a level: down above level 1, up while a higher level is open.
struct Level_arrows {
    bool down = false;
    bool up = false;
};
Level_arrows level_arrows(int level, int wins);

// The room password: refused unless exactly 6 characters of a-z and 0-9 without five zeros in a
// row; "delete" is reserved (it empties the league list and starts nothing).
enum class Password { refused, erase, accepted };
Password password_check(const std::string& text);
// The league list without its stale entries: only list entries stay, in their order. A value that
// is no list gives the empty list.
Value clean_league(const Value& league);

// The hidden unlock: every collectable card (rarity above -1) at 2 copies at least and every CPU
// opponent's progress at 1 at least. It never lowers what the player already has.
struct Unlock {
    Value card;     // one count per card id
    Value win_cpu;  // twelve levels
};
Unlock hidden_unlock(const Value& card_data, const Value& card, const Value& win_cpu);
// Taps counted on the header before the unlock fires.
constexpr int unlock_taps = 10;

// The save key "archive": 35 flags; the tab reads slot 3 (battle tutorial answered or done), 9
// (store-rating prompt shown) and 10 (puzzle solved). A short or missing list reads as zeros.
constexpr std::size_t archive_size = 35;
constexpr std::size_t tutorial_slot = 3;
constexpr std::size_t rating_slot = 9;
constexpr std::size_t puzzle_slot = 10;
Value padded_archive(const Value& archive);

// A touch is a tap when it ends at a squared distance of at most 200 from where it began.
bool is_tap(platform::Point start, platform::Point end);

}  // namespace kolvex::battling
