#pragma once
// Table_facts: the few skill and card cells the rules read at every settle, every listing of legal
// actions and every trigger scan, as plain numbers read once off the parsed tables. Each thread's
// copy is rebuilt when S_d's card or skill table is replaced (S_d::tables_version), so an answer is
// always the one the json rows give: the same defaults for a missing row or cell as
// Ability::skill_timing, Flow_rows::ability and card_rules::cell_int.
#include <cstddef>
#include <vector>

namespace kolvex {

class Table_facts {
public:
    Table_facts() = delete;

    // Timing code of a skill id (0 when the table holds no such row or cell).
    static int skill_timing(int skill_id);
    // Ability number of a skill id (-1 when the row or its number is missing).
    static int skill_ability(int skill_id);

    // What the rules read of a card row; null for a card number the table does not hold, so the
    // caller keeps its own path (and its log line) for bad numbers.
    struct Card {
        bool spell = false;          // type "spell"
        bool blessing = false;       // some skill of the row has the blessing timing
        int first_ability = -1;      // ability number of the row's first skill, -1 when none
        int printed_health = 0;      // the health column as cell_int reads it
    };
    static const Card* card(int card_number);

    // The same facts as whole lists indexed by skill id / card number, for a loop that reads many
    // (valid until the next table replacement: hold no reference across code that may make one).
    static const std::vector<int>& skill_timings();
    static const std::vector<Card>& cards();
};

}  // namespace kolvex
