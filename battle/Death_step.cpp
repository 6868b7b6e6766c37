/*
 * Works through one batch of deaths in passes whose order matters. The exile check comes first,
 * since it decides which list an id stands on. The trigger scan follows while the dying are still
 * on their cells, because it finds and counts them through the board. Only then are the units
 * taken off, recorded and paid for in soul, and both lists emptied. Triggers and removed units go
 * back in the plan, while the board, the destroyed records and the soul are changed directly in
 * B_d.
 */
#include "battle/Death_step.h"

#include <algorithm>

#include "battle/B_d.h"
#include "battle/Flow_rows.h"
#include "battle/Monster_sprite.h"

namespace kolvex {

namespace {

constexpr int summon_column_number = 14;  // the card's number column (skills 108 and 329)
constexpr int max_soul = 3;

bool listed(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Maps scan step i to a side so that the first step depends on the turn's parity: on turn 4 the
// order is 0, 1; on turn 5 it is 1, 0. The trigger scan, skill 329 and the removal share it, so
// their orders agree.
int scan_side(int i) { return B_d::now_turn() % 2 == 0 ? i : 1 - i; }

}  // namespace

Death_plan Death_step::run(std::vector<int>& death_array, std::vector<int>& vanish_array) {
    Death_plan plan;

    // A standing skill-262 monster (on neither list) turns every death into an exile.
    bool exiler = false;
    for (int s = 0; s < 2; ++s)
        for (int c = 0; c < 3; ++c)
            if (const Monster_sprite* m = B_d::monster(s, c))
                if (m->has_skill(262) && !listed(death_array, m->total_field_number) &&
                    !listed(vanish_array, m->total_field_number))
                    exiler = true;
    // With death_array emptied, dying() is false for every unit, so the scan below yields no
    // triggers and no soul is paid. Deaths {7, 9} with exiles {4} become exiles {4, 7, 9}.
    if (exiler) {
        vanish_array.insert(vanish_array.end(), death_array.begin(), death_array.end());
        death_array.clear();
    }
    // Comes after the exile switch, so ids turned into exiles are not noted as being destroyed.
    for (int id : death_array) B_d::now_destroying().push_back(id);

    // Looks into death_array at each call, so the list must stay intact until the scan is over. A
    // null monster counts as not dying.
    const auto dying = [&](const Monster_sprite* m) { return m && listed(death_array, m->total_field_number); };
    // Counts dying monsters on both sides that satisfy the predicate. The dying() test runs first,
    // so the predicate never receives a null monster.
    const auto count_dying = [&](auto&& counts) {
        int n = 0;
        for (int s = 0; s < 2; ++s)
            for (int c = 0; c < 3; ++c)
                if (const Monster_sprite* m = B_d::monster(s, c); dying(m) && counts(*m, s, c)) ++n;
        return n;
    };

    for (int i = 0; i < 2; ++i) {
        const int s = scan_side(i);
        for (int c = 0; c < 3; ++c) {
            const Monster_sprite* m = B_d::monster(s, c);
            if (!m) continue;
            const int id = m->total_field_number;
            // Compares cells, so a monster does not count its own death.
            const auto other = [&](int s2, int c2) { return !(s2 == s && c2 == c); };
            const auto repeat = [](Value& buffer, const Value& e, int n) {
                for (int k = 0; k < n; ++k) buffer.push_back(e);
            };
            // The two nulls fill the places where skill 329 below puts the side and cell of the
            // monster that died.
            const auto own_trigger = [&](int ability, int skill) {
                return Flow_rows::trigger(ability, s, Value::array({s, c, nullptr, nullptr, skill}), id, skill);
            };

            // a: skill 379 counts its side's dying card-150 monsters, each occurrence last first.
            for (auto it = m->skill.rbegin(); it != m->skill.rend(); ++it)
                if (*it == 379) {
                    // With two such monsters dying beside it, each occurrence of 379 adds two
                    // entries; a monster listing it twice adds four.
                    const int n = count_dying([&](const Monster_sprite& d, int s2, int c2) {
                        return s2 == s && other(s2, c2) && d.card_number == 150;
                    });
                    repeat(plan.stock_0st, own_trigger(247, 379), n);
                }
            // b: its own last words, last skill first, without check ids: it has left by then.
            if (dying(m))
                for (auto it = m->skill.rbegin(); it != m->skill.rend(); ++it)
                    if (Flow_rows::timing(*it) == 20)
                        if (const int ability = Flow_rows::ability(*it); ability >= 0)
                            plan.stock_1st.push_back(Value::array(
                                {ability, s, false, Value::array({s, c, nullptr, m->card_number}), 0}));
            // c: reactions to the others dying, skills in listed order.
            for (int skill : m->skill) {
                // With one other monster dying on its own side and two opposite, timing 21 counts
                // 1, 22 counts 3, 23 counts 2, and 24 counts 3 less the dolls. Other timings leave
                // n at 0. The reacting monster may itself be dying.
                const int timing = Flow_rows::timing(skill);
                const int ability = Flow_rows::ability(skill);
                int n = 0;
                if (timing == 21)
                    n = count_dying([&](const Monster_sprite&, int s2, int c2) { return s2 == s && other(s2, c2); });
                else if (timing == 22)
                    n = count_dying([&](const Monster_sprite&, int s2, int c2) { return other(s2, c2); });
                else if (timing == 23)
                    n = count_dying([&](const Monster_sprite&, int s2, int) { return s2 != s; });
                else if (timing == 24)
                    n = count_dying([&](const Monster_sprite& d, int s2, int c2) { return other(s2, c2) && !d.doll; });
                if (n > 0 && ability >= 0) repeat(plan.stock_2nd, own_trigger(ability, skill), n);

                // Added on top of whatever the timing gave, and only for the side not to move. Its
                // predicate ignores the cell, so the monster's own death counts too if its card
                // matches.
                if (skill == 108 && s != B_d::mover()) {
                    const int k = count_dying([&](const Monster_sprite& d, int, int) {
                        return Flow_rows::card_int(d.card_number, summon_column_number) == 35;
                    });
                    if (Flow_rows::ability(108) >= 0) repeat(plan.stock_2nd, own_trigger(Flow_rows::ability(108), 108), k);
                }
                if (skill == 329 && Flow_rows::ability(329) >= 0)
                    for (int j = 0; j < 2; ++j) {
                        const int ds = scan_side(j);
                        for (int dc = 0; dc < 3; ++dc) {
                            const Monster_sprite* d = B_d::monster(ds, dc);
                            // dying() must be tested first: it rejects empty cells before d is
                            // read.
                            if (!dying(d) || Flow_rows::card_int(d->card_number, summon_column_number) == 267) continue;
                            plan.stock_2nd.push_back(Flow_rows::trigger(
                                Flow_rows::ability(329), s, Value::array({s, c, ds, dc, 329}), id, 329));
                        }
                    }
            }
        }
    }

    // Removal, side to move first; soul for the spawn monsters destroyed, capped at 3.
    for (int i = 0; i < 2; ++i) {
        const int s = scan_side(i);
        int gain = 0;
        for (int c = 0; c < 3; ++c) {
            auto& slot = B_d::field_A[s][c];
            // m shares ownership, so the unit outlives slot.reset() and passes into plan.removed.
            auto m = std::dynamic_pointer_cast<Monster_sprite>(slot);
            if (!m) continue;
            const int id = m->total_field_number;
            // Tested before the death list: an id on both leaves as an exile, with no destroyed
            // record and no soul.
            if (listed(vanish_array, id)) {
                slot.reset();
                plan.removed.push_back({m, s, c, true});
            } else if (listed(death_array, id)) {
                B_d::destroyed_monster().push_back({m->card_number, 0, s, m->doll});
                slot.reset();
                plan.removed.push_back({m, s, c, false});
                if (m->spawn) ++gain;
            }
        }
        const int soul = B_d::soul_now()[s];
        // Soul 2 with two spawn deaths gives a gain of 1, ending at 3. A side already above the
        // cap gains 0 and loses nothing.
        if (soul + gain > max_soul) gain = std::max(0, max_soul - soul);
        B_d::soul_now()[s] = soul + gain;
        plan.soul_gain[s] = gain;
    }
    // Emptied last, since the scan and the removal both read them.
    death_array.clear();
    vanish_array.clear();
    return plan;
}

}  // namespace kolvex
