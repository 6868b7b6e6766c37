#pragma once
// Flow_triggers: which triggered abilities the card-flow operations set off, as lists of stack
// entries in collection order (the rules engine puts them into its trigger buffers and flushes).
// Every board scan visits the side to move first, cells 0-2, each unit's skills in order; every
// entry carries its unit's id and skill as check ids, and the other unit's id where the event is
// about one. Also the small pure rules of those operations: the cancellation of a played card,
// the use of a cost reduction, the random hand pick, the deck sort and the hand fan.
#include <array>
#include <optional>
#include <vector>

#include "platform/value.h"

namespace kolvex {

struct Move_triggers {
    Value first = Value::array();   // stock_1st: dash, moves
    Value second = Value::array();  // stock_2nd: the board's reactions
    bool dash = false;              // a dash fired (the "kira2" sound cue)
};

struct Summon_request {
    int card_number = 0;
    int side = 0;
    int cell = 0;
    bool from_hand = false;
    int unit_id = 0;  // given by the summon
};

struct Fan_place {
    double x = 0, y = 0, rotation = 0;
};

class Flow_triggers {
public:
    Flow_triggers() = delete;

    // Timing 70 on the units owned by the drawing side P.
    static Value draw(int P);
    // Timing 71 on every unit, skill 463 on the units of the discarding side P.
    static Value discard(int P);
    // A move of side P from cell f to cell t (already made on the board); `move_action` is true
    // while the log entry being run is a move.
    static Move_triggers move(int P, int f, int t, bool move_action);
    // The card-use triggers of side P playing `card_number` for `paid` mana (stock_2nd).
    static Value card_use(int P, int card_number, int paid);
    // The Jewel-use triggers: timing 80 on the units owned by the side to move.
    static Value jewel_use();
    // The opposing unit that cancels side P's card: [348 or 349, 1 - P, false, [...], 0, id, skill].
    static std::optional<Value> cancellation(int P, int card_number);
    // Takes one use from P's newest skill-52 cost reduction; true when there was one.
    static bool use_cost_reduction(int P);
    // The board's reactions to a batch of summons (stock_2nd), each newcomer in queue order.
    static Value summon_reactions(const std::vector<Summon_request>& batch);

    // The card instance id a random hand pick takes: index `drawn` of the ids sorted ascending.
    static int pick_from_ids(std::vector<int> ids, int drawn);
    // Stable sort by printed cost, costs 0-19; dearer cards go last in deck order.
    static std::vector<int> deck_sort(const std::vector<int>& deck);
    // The fan of m hand cards around `base_angle` on an arc of radius 1000 whose centre is
    // (240, base_height): card k from its owner's left.
    static std::vector<Fan_place> hand_fan(int m, double base_height, double base_angle);
};

}  // namespace kolvex
