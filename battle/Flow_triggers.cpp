/*
 * Turns board events into ordered lists of trigger entries, and holds a few small card rules
 * beside them. The list builders walk the board through scan, compare each skill's timing code or
 * id with the event, and pack the matches, mostly through args and add. They read the board as it
 * stands at the call, so a moved or summoned unit must already be in its cell. Only
 * use_cost_reduction changes battle state, by taking a use from the avatar's list.
 */
#include "battle/Flow_triggers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/B_d.h"
#include "battle/Field_sprite.h"
#include "battle/Flow_rows.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "battle/battle_log.h"

namespace kolvex {

namespace {

// On an even turn side 0 is scanned first, on an odd turn side 1, and this fixes the order in
// which entries are collected.
int scan_side(int i) { return B_d::now_turn() % 2 == 0 ? i : 1 - i; }

// Calls fn(unit, side, cell) for the monsters on the board in scan order.
template <class Fn>
void scan(Fn&& fn) {
    for (int i = 0; i < 2; ++i) {
        const int s = scan_side(i);
        for (int c = 0; c < 3; ++c)
            if (Monster_sprite* m = B_d::monster(s, c)) fn(*m, s, c);
    }
}

// The five places are fixed as side, cell, a, b and skill, so an unused a or b goes in as null
// rather than shifting the rest.
Value args(int s, int c, Value a, Value b, int skill) {
    // Built in place: the list form would copy every element once more.
    Value v = Value::array();
    Value::array_t& list = v.get_ref<Value::array_t&>();
    list.reserve(5);
    list.emplace_back(s);
    list.emplace_back(c);
    list.emplace_back(std::move(a));
    list.emplace_back(std::move(b));
    list.emplace_back(skill);
    return v;
}

void add(Value& out, int skill, int s, Value A, int unit_id, int target_id = 0) {
    const int ability = Flow_rows::ability(skill);
    if (ability < 0) return;
    out.push_back(Flow_rows::trigger(ability, s, std::move(A), unit_id, skill, target_id));
}

// Every skill of timing `timing` on the units `which` accepts, with the plain unit arguments.
template <class Which>
Value by_timing(int timing, Which&& which) {
    Value out = Value::array();
    scan([&](Monster_sprite& m, int s, int c) {
        if (!which(m, s, c)) return;
        for (int id : m.skill)
            if (Flow_rows::timing(id) == timing) add(out, id, s, args(s, c, nullptr, nullptr, id), m.total_field_number);
    });
    return out;
}

}  // namespace

Value Flow_triggers::draw(int P) {
    return by_timing(70, [P](const Monster_sprite& m, int, int) { return m.player == P; });
}

Value Flow_triggers::discard(int P) {
    Value out = Value::array();
    scan([&](Monster_sprite& m, int s, int c) {
        for (int id : m.skill) {
            if (Flow_rows::timing(id) == 71) add(out, id, s, args(s, c, P, nullptr, id), m.total_field_number);
            if (id == 463 && s == P) add(out, id, s, args(s, c, P, nullptr, id), m.total_field_number);
        }
    });
    return out;
}

Move_triggers Flow_triggers::move(int P, int f, int t, bool move_action) {
    Move_triggers out;
    const Monster_sprite* moved = B_d::monster(P, t);
    // The moved unit is looked up in its new cell t; if that cell is empty, both lists come back
    // empty and dash stays false.
    if (!moved) return out;
    const int moved_id = moved->total_field_number;
    scan([&](Monster_sprite& m, int s, int c) {
        const bool self = &m == moved;
        const int id_of = m.total_field_number;
        for (int id : m.skill) {
            const int timing = Flow_rows::timing(id);
            // The plain arguments, made only for a skill that triggers.
            const auto plain = [&] { return args(s, c, nullptr, nullptr, id); };
            if (timing == 43 && self && move_action) {
                add(out.first, id, s, args(s, c, nullptr, f, id), id_of);
                out.dash = true;
            }
            if (timing == 40 && self) add(out.first, id, s, plain(), id_of);
            if (timing == 45 && !self && s == P) add(out.second, id, s, plain(), id_of);
            if (timing == 41 && !self) add(out.second, id, s, plain(), id_of);
            // Cell c of one side lies opposite cell 2 - c of the other. For a move from cell 0 to
            // cell 1 this test picks enemy cell 1, and the timing 44 test below picks enemy cell
            // 2, opposite the cell left behind.
            if (timing == 13 && s == 1 - P && c == 2 - t) add(out.second, id, s, plain(), id_of, moved_id);
            if (timing == 44 && s == 1 - P && c == 2 - f) add(out.second, id, s, plain(), id_of, moved_id);
            if (timing == 42 && !self) add(out.second, id, s, plain(), id_of, moved_id);
        }
    });
    return out;
}

Value Flow_triggers::card_use(int P, int card_number, int paid) {
    Value out = Value::array();
    const bool monster = Flow_rows::is_monster_card(card_number);
    const bool spell = !monster;
    scan([&](Monster_sprite& m, int s, int c) {
        const int uid = m.total_field_number;
        for (int id : m.skill) {
            const int timing = Flow_rows::timing(id);
            if (timing == 50 && monster) add(out, id, s, args(s, c, nullptr, nullptr, id), uid);
            if (timing == 51 && spell && s != P) add(out, id, s, args(s, c, nullptr, card_number, id), uid);
            if (timing == 53 && spell && s == P) add(out, id, s, args(s, c, nullptr, nullptr, id), uid);
            if (timing == 54 && spell) add(out, id, s, args(s, c, nullptr, nullptr, id), uid);
            if (timing == 52) add(out, id, s, args(s, c, P, card_number, id), uid);
            // These two ids match whatever their timing and need paid to be at least 4. The tests
            // are not exclusive, so one skill can add an entry by its timing and another by its
            // id.
            if (id == 246 && monster && paid >= 4) add(out, id, s, args(s, c, P, card_number, id), uid);
            if (id == 247 && spell && paid >= 4) add(out, id, s, args(s, c, P, card_number, id), uid);
        }
    });
    return out;
}

Value Flow_triggers::jewel_use() {
    const int mover = B_d::mover();
    return by_timing(80, [mover](const Monster_sprite& m, int, int) { return m.player == mover; });
}

std::optional<Value> Flow_triggers::cancellation(int P, int card_number) {
    const bool monster = Flow_rows::is_monster_card(card_number);
    const int D = 1 - P;
    // The first match wins, by cell and then by skill order, so two cancelling units still give
    // one entry.
    for (int c = 0; c < 3; ++c)
        if (const Monster_sprite* m = B_d::monster(D, c))
            for (int id : m->skill)
                if ((id == 482 && monster) || (id == 483 && !monster))
                    return Flow_rows::trigger(id == 482 ? 348 : 349, D, args(D, c, nullptr, nullptr, id),
                                              m->total_field_number, id);
    return std::nullopt;
}

bool Flow_triggers::use_cost_reduction(int P) {
    Player_sprite* avatar = B_d::avatar(P);
    if (!avatar) return false;
    auto& list = avatar->enchant_skill;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->skill == 52) {
            // A reverse iterator's base() points one element further on, so std::next(it).base()
            // is the element just found. Erasing it invalidates the iterator, hence the return
            // straight after; a reduction with 1 use left drops to 0 and is removed.
            if (--it->uses <= 0) list.erase(std::next(it).base());
            return true;
        }
    return false;
}

Value Flow_triggers::summon_reactions(const std::vector<Summon_request>& batch) {
    Value out = Value::array();
    for (const Summon_request& e : batch) {
        const int printed_attack = Flow_rows::card_int(e.card_number, 7);
        scan([&](Monster_sprite& m, int s, int c) {
            // The newcomer is known by its unit id, which the summon must have filled in. With two
            // units in a batch, each is the newcomer in its own round and an ordinary unit in the
            // other's, so they can react to each other.
            const bool newcomer = m.total_field_number == e.unit_id;
            const bool own_other = s == e.side && c != e.cell;
            const bool enemy = s != e.side;
            const int uid = m.total_field_number;
            for (int id : m.skill) {
                const int timing = Flow_rows::timing(id);
                // The trigger's arguments, made only for a skill that triggers.
                const auto A = [&] { return args(s, c, e.side, e.cell, id); };
                if (timing == 25 && own_other && e.from_hand) add(out, id, s, A(), uid);
                if (timing == 11 && newcomer) add(out, id, s, A(), uid);
                if (timing == 12 && !newcomer) add(out, id, s, A(), uid);
                if (timing == 13 && s == 1 - e.side && c == 2 - e.cell) add(out, id, s, A(), uid, e.unit_id);
                if (timing == 18 && enemy) add(out, id, s, A(), uid, e.unit_id);
                if (timing == 14 && enemy) add(out, id, s, A(), uid, e.unit_id);
                if (timing == 16 && own_other) add(out, id, s, A(), uid, e.unit_id);
                if (id == 131 && own_other && printed_attack <= 3) add(out, id, s, A(), uid, e.unit_id);
                if (id == 127 && enemy && printed_attack >= 5)
                    out.push_back(Flow_rows::trigger(102, s, A(), uid, id, e.unit_id));
            }
        });
    }
    return out;
}

int Flow_triggers::pick_from_ids(std::vector<int> ids, int drawn) {
    if (ids.empty()) return -1;
    // Sorting makes the pick independent of the order the ids arrive in: ids 9, 4, 7 with drawn 1
    // give 7.
    std::sort(ids.begin(), ids.end());
    if (drawn < 0 || static_cast<std::size_t>(drawn) >= ids.size()) {
        battle_log("random hand pick out of range; the first card is taken");
        drawn = 0;
    }
    return ids[static_cast<std::size_t>(drawn)];
}

std::vector<int> Flow_triggers::deck_sort(const std::vector<int>& deck) {
    std::vector<int> out = deck;
    // Costs above 19 go after every cost group, keeping their order; a bad cost reads as 0.
    const auto group = [](int card) { return std::clamp(Flow_rows::card_int(card, 3), 0, 20); };
    std::stable_sort(out.begin(), out.end(), [&](int a, int b) { return group(a) < group(b); });
    return out;
}

std::vector<Fan_place> Flow_triggers::hand_fan(int m, double base_height, double base_angle) {
    std::vector<Fan_place> out;
    if (m <= 0) return out;
    const double pi = std::numbers::pi;
    // Up to five cards lie 4.5 degrees apart; more share an 18 degree spread, which five cards
    // span too, so the fan stops widening there. Seven cards come 3 degrees apart. A single card
    // takes the first branch, which avoids dividing by m - 1 = 0.
    const double step = m <= 5 ? pi / 40 : pi / 10 / (m - 1);
    const double first = (m <= 5 ? -step * (m - 1) / 2 : -pi / 20) + base_angle;
    for (int k = 0; k < m; ++k) {
        const double a = first + k * step;
        // With base_angle 0 the first of five cards has a = -9 degrees, giving x about 83.6, y
        // about base_height - 987.7 and a tilt of -13.5 degrees. The base_angle term leaves the
        // middle of the fan turned by -base_angle.
        out.push_back({240 + 1000 * std::sin(a), base_height - 1000 * std::cos(a), 1.5 * (a - 5.0 / 3.0 * base_angle)});
    }
    return out;
}

}  // namespace kolvex
