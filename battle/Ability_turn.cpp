// The rules side of a turn change: the start-of-turn triggers, upkeep marks and turn draw, the
// end-of-turn triggers of units and hand cards, and the end-of-turn settle after the hand-limit
// discards. Walks of a hand go in ascending card instance id: the shown order of a hand differs
// between the two devices of an online battle.
#include <algorithm>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/Monster_sprite.h"
#include "battle/battle_log.h"
#include "utls/Card.h"

namespace kolvex {

namespace {
constexpr int timing_own_turn_start = 60;
constexpr int timing_own_turn_end = 61;
constexpr int timing_turn_end = 62;
constexpr int timing_turn_start = 63;
constexpr int timing_hand_turn_end = 65;
constexpr int poison_cell = 2;
constexpr int poison_upkeep = 604;
constexpr int brainwash_step = 13;

// The cards of side S's hand in ascending instance id.
std::vector<Card*> hand_by_id(int S) {
    std::vector<Card*> cards;
    // The pointers are borrowed from hand_A, so the list is good only while those cards stay
    // alive; empty slots are left out.
    for (const auto& c : B_d::hand_A[static_cast<std::size_t>(S)])
        if (c) cards.push_back(c.get());
    std::stable_sort(cards.begin(), cards.end(),
                     [](const Card* a, const Card* b) { return a->total_card_number < b->total_card_number; });
    return cards;
}

// A trigger entry with its check ids; skills without an ability number set off nothing.
bool unit_trigger(Value& buffer, int skill, int side, int owner_field, int cell, int unit_id) {
    const int ability = Ability::skill_ability(skill);
    if (ability < 0) {
        battle_log("skill " + std::to_string(skill) + " triggers but names no ability");
        return false;
    }
    // The unit id and skill go after the entry's own elements, in that order. owner_field is the
    // side the ability runs for and may differ from side, which together with cell says where the
    // unit stands.
    Value e = Ability::entry(ability, owner_field, Value::array({side, cell, nullptr, nullptr, skill}));
    e.push_back(unit_id);
    e.push_back(skill);
    buffer.push_back(std::move(e));
    return true;
}
}  // namespace

// Collects the triggers of both rows in stock_1st and flushes them, then marks hand costs, and
// hands over to next_play. Steps pushed to the front run before those already there, so the order
// of the two push_front calls matters.
void Ability::turn_start() {
    const int mover = B_d::mover();
    // The flag works once: it is cleared here as it suppresses the draw, so the next turn start
    // draws again.
    if (B_d::no_draw())
        B_d::no_draw(false);
    else
        push_front(entry(9, mover, Value::array({mover, 0, 0, 0})));

    for (int i = 0; i < 2; ++i) {
        const int s = stocking(i);
        for (int c = 0; c < 3; ++c) {
            const Monster_sprite* m = B_d::monster(s, c);
            if (!m) continue;
            const int uid = m->total_field_number;
            // The mark comes from the cell and not from a skill, hence -1 in the skill slot. It is
            // queued before the triggers of the unit standing there.
            if (s == mover && B_d::field_type()[static_cast<std::size_t>(s)][static_cast<std::size_t>(c)] == poison_cell)
                stock_1st.push_back(Value::array(
                    {poison_upkeep, s, false, Value::array({s, c, nullptr, nullptr}), 0, uid, -1}));
            for (const int id : m->skill) {
                const int timing = skill_timing(id);
                if (timing == timing_own_turn_start && s == mover) unit_trigger(stock_1st, id, s, s, c, uid);
                if (id == 17 && s == mover)
                    stock_1st.push_back(Value::array(
                        {brainwash_step, s, false, Value::array({s, c, nullptr, nullptr, 17}), 0, uid, 17}));
                // Skill 379 is silent in side 1's turns and 380 in side 0's, whichever side the
                // unit stands on.
                const bool off_turn = (id == 379 && mover == 1) || (id == 380 && mover == 0);
                // The entry belongs to the mover even when the unit is on the other side; its
                // arguments still name the unit's real side s.
                if (timing == timing_turn_start && !off_turn) unit_trigger(stock_1st, id, s, mover, c, uid);
            }
        }
    }
    flush();

    // Cost marks of the mover's hand cards.
    const std::vector<Card*> hand = hand_by_id(mover);
    for (Card* card : hand)
        for (const int id : card->skill) {
            if (id == 161) card->cost_change_default.push_back(51);
            if (id == 88) {
                std::vector<int> others;
                for (const Card* other : hand)
                    if (other != card) others.push_back(other->total_card_number);
                // Leaving before next_int matters: a lone card draws no random number, so the
                // random sequence does not move.
                if (others.empty()) continue;
                std::sort(others.begin(), others.end());
                // The draw is an index into the sorted ids, so both devices pick the same card
                // whatever order their hands show. With a hand of 4, 9 and 12 and the skill on 9,
                // the others are {4, 12} and index 1 picks 12.
                const int pick = others[static_cast<std::size_t>(next_int(static_cast<int>(others.size())))];
                for (Card* other : hand)
                    if (other->total_card_number == pick) {
                        // One pick adds the mark twice, and picks are independent, so a card
                        // chosen by two skills ends up with four.
                        other->cost_change_default.push_back(50);
                        other->cost_change_default.push_back(50);
                        break;
                    }
            }
        }

    // Pushed after the draw entry, so it stands ahead of it.
    push_front(entry(-1, mover, Value::array({mover, 0, 0, -1})));
    next_play();
}

// Units of both sides go into stock_1st and the mover's hand cards into stock_2nd, so the two
// groups stay apart until the flush.
void Ability::turn_end() {
    const int mover = B_d::mover();
    for (int i = 0; i < 2; ++i) {
        const int s = stocking(i);
        for (int c = 0; c < 3; ++c) {
            const Monster_sprite* m = B_d::monster(s, c);
            if (!m) continue;
            for (const int id : m->skill) {
                const int timing = skill_timing(id);
                if ((timing == timing_own_turn_end && s == mover) || timing == timing_turn_end)
                    unit_trigger(stock_1st, id, s, s, c, m->total_field_number);
            }
        }
    }
    for (const Card* card : hand_by_id(mover))
        for (const int id : card->skill) {
            if (skill_timing(id) != timing_hand_turn_end) continue;
            const int ability = skill_ability(id);
            if (ability < 0) continue;
            const int cid = card->total_card_number;
            // A hand card has no unit id, so the slots that hold unit id and skill in a unit's
            // entry stay null, and the card's instance id goes in the ninth element.
            stock_2nd.push_back(Value::array({ability, mover, false, Value::array({mover, cid, nullptr, nullptr}), 0,
                                              nullptr, nullptr, nullptr, cid}));
        }
    flush();
    next_play();
}

void Ability::turn_end_2() {
    const int mover = B_d::mover();
    // This step collects no triggers of its own; it only puts the closing entry at the front and
    // lets next_play run it.
    push_front(entry(-2, mover, Value::array({mover, 0, 0, 0})));
    next_play();
}

}  // namespace kolvex
