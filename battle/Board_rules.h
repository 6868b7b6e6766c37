#pragma once
// The board's decisions that need no display, written as pure functions so the views stay thin
// and the rules can be tested as tables: Jewel costs and their colours, deck pictures, the prompt
// state machine, the shout line, the stamp bubbles and the CPU battle's set-up values.
// Called by B_d's board routines and by the home hub's CPU set-up.
#include <string>
#include <string_view>
#include <vector>

#include "platform/value.h"

namespace kolvex::board_rules {

// ---- Jewel cost --------------------------------------------------------------------------------

// The Jewel row's power cost for a level (column 4, a list indexed by Jewel level). A row without
// that entry reads 2 (the level-0 cost of every Jewel) with a log line.
int table_gem_cost(const Value& gem_row, int level);

// The starting Jewel cost: the table cost, 1 less with skill 290, 2 less with 291, 2 less with 53
// among the avatar's default skills, never below 0.
int start_gem_cost(int table_cost, const std::vector<int>& default_skill);

// Badge colour: green cheaper than the table, red dearer, white equal.
std::string gem_cost_colour(int table_cost, int cost);

// ---- decks ---------------------------------------------------------------------------------------

// Deck picture by cards left: more than 20, 7 to 20, 1 to 6, none.
std::string_view deck_picture(int cards_left);

// ---- prompts -------------------------------------------------------------------------------------

struct Prompt_context {
    int now_message = 0;
    bool replay = false;
    bool tumemasu = false;  // the one-turn puzzle
    bool cpu = false;       // the opponent is the CPU (ai)
    bool english = false;
    int mover = 0;
    int player = 0;
    int replay_win = 0;
};

struct Prompt_plan {
    enum class Kind { keep, clear, show };
    Kind kind = Kind::keep;
    int number = 0;         // the new now_message
    std::string image;      // "message_N"
    bool blink = false;     // alpha 0-1-0 in 1 s runs, 500 runs
    bool fade_in = false;   // alpha 0 to 1 in 0.3 s
    double x = 240;
    int name_side = -1;     // replay prompts: whose name stands before the image
};

// What message_change(N) does on a board in the given state.
Prompt_plan plan_prompt(int N, const Prompt_context& ctx);

// x of a replay prompt's name of `chars` characters.
constexpr double replay_name_x(int chars) { return 177 + 9 * (7 - chars); }

// Scale of a prompt shown without pop: 0.45, lowered so that it is at most 300 px wide.
double prompt_rest_scale(double texture_width);

// ---- shout line ----------------------------------------------------------------------------------

// The characters of the shout of side P: what -1 the Jewel power, -2 the awakening, else a card
// number whose row is given. One entry per letter (a UTF-8 character each).
std::vector<std::string> voice_line(int what, const Value& card_row, bool blessing, bool english);

// ---- stamps --------------------------------------------------------------------------------------

inline constexpr int stamp_mute = 4;
// Index in emotion_A of the bubble of stamp n (0-3) for the local side or the opponent.
constexpr int emotion_bubble(int n, bool enemy) { return (enemy ? 4 : 0) + 3 - n; }

// ---- CPU battle set-up ---------------------------------------------------------------------------

struct Cpu_bonus {
    std::vector<int> add_skill;  // always in the order 290, 291, 292, 293, 294
    int mana_raise = 0;
};

// The bonus codes of a CPU level, each counted at most once; unknown codes do nothing.
Cpu_bonus cpu_bonus(const std::vector<int>& codes);

// A CPU deck column (one card number per copy) as copy counts over the card table's rows; a card
// number outside the table is dropped with a log line.
std::vector<int> cpu_deck_counts(const std::vector<int>& deck_list, std::size_t card_rows);

}  // namespace kolvex::board_rules
