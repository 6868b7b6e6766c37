// Playing a card from hand (cancellation, card-use triggers, the use of a cost reduction and the
// card's own action at the end of the stack) and the rules half of a Jewel power.
#include <algorithm>

#include "battle/Ability.h"
#include "battle/Rules_names.h"
#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "battle/Flow_rows.h"
#include "battle/Flow_triggers.h"
#include "battle/battle_log.h"
#include "utls/Card.h"
#include "utls/card_rules.h"

namespace kolvex {

namespace {
constexpr int cost_per_played_skill = 366;

// A missing or non-integer argument reads as 0, so with A = [12] the place and both extra numbers
// are 0.
int int_at(const Value& A, std::size_t i) {
    return A.is_array() && i < A.size() && A[i].is_number_integer() ? A[i].get<int>() : 0;
}
}  // namespace

// A holds the card number, the place and up to two more numbers. The steps queue work on the
// stack, and each path ends in one next_play, which carries the chain on.
void Ability::play_card_from_hand(int P, const Value& A) {
    if (P < 0 || P > 1 || !A.is_array() || A.empty() || !A[0].is_number_integer()) {
        battle_log("card play with bad arguments; nothing played: " + A.dump());
        next_play();
        return;
    }
    const int card_number = A[0].get<int>();
    const int place = int_at(A, 1);

    if (std::optional<Value> cancel = Flow_triggers::cancellation(P, card_number)) {
        push_back(std::move(*cancel));
        // A cancelled card enters used_card but not used_card_this_turn, and its own action is not
        // queued.
        B_d::used_card().push_back(card_number);
        next_play();
        return;
    }

    // The triggers are flushed to the stack before the card's own action is pushed to the back, so
    // they stand ahead of it.
    stock_2nd = Flow_triggers::card_use(P, card_number, B_d::now_card_cost());
    flush();

    bool settle = Flow_triggers::use_cost_reduction(P);
    for (const auto& card : B_d::hand_A[P])
        if (std::find(card->skill.begin(), card->skill.end(), cost_per_played_skill) != card->skill.end()) settle = true;

    if (Flow_rows::is_monster_card(card_number)) {
        if (place >= 0 && place < avatar_place) {
            summon_array.push_back(Value::array({card_number, P, place, true, nullptr, nullptr, nullptr,
                                                 Value::array({int_at(A, 2), int_at(A, 3)})}));
            push_back(Value::array({2, P, false}));
        } else {
            // A blessing: the card's blessing skills, last first.
            const std::vector<int> skills = card_rules::cell_int_list(Board_env::card_row(card_number), card_column::skills);
            for (auto it = skills.rbegin(); it != skills.rend(); ++it)
                if (Flow_rows::timing(*it) == blessing_timing && Flow_rows::ability(*it) >= 0)
                    push_back(Value::array({Flow_rows::ability(*it), P, false, Value::array({P, avatar_place, 0, 0})}));
        }
    } else {
        const std::vector<int> skills = card_rules::cell_int_list(Board_env::card_row(card_number), card_column::skills);
        // A spell casts only its first skill, and receives A whole to read its targets from. A
        // spell without an ability still counts as used below.
        if (!skills.empty() && Flow_rows::ability(skills.front()) >= 0)
            push_back(Value::array({Flow_rows::ability(skills.front()), P, false, A}));
        else
            battle_log("spell card " + std::to_string(card_number) + " has no ability; nothing cast");
    }
    // Pushed last but to the front, so this settle precedes both the triggers and the card's
    // action.
    if (settle) push_front(entry(-1, P, A, 0));
    B_d::used_card_this_turn().push_back(card_number);
    B_d::used_card().push_back(card_number);
    next_play();
}

// Jewel triggers go through stock_1st, where a card play fills stock_2nd. The flush has to come
// before next_play so that the chain finds them.
void Ability::gem_use() {
    stock_1st = Flow_triggers::jewel_use();
    flush();
    next_play();
}

}  // namespace kolvex
