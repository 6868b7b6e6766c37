// Target selection: which places of the board a target type offers, how many, and the default (the
// first in scan order: the side to move first, places ascending). Reads the board only: no state
// changes and no draws, so check mode and dry runs may ask it as often as they like.
#include <algorithm>
#include <initializer_list>

#include "battle/Ability.h"
#include "battle/Rules_names.h"
#include "battle/B_d.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "battle/battle_log.h"

namespace kolvex {

namespace {
constexpr int camouflage = 6;
constexpr int target_mark = 7;
constexpr int shout_exception = 254;

// Types that offer units: the target mark replaces what they would offer.
constexpr std::initializer_list<int> unit_types{0,  1,  2,  3,  4,  5,  8,  12, 13, 17, 19, 20,
                                                21, 22, 23, 25, 26, 27, 28, 34, 39, 40, 43, 44};

// Writes an answer's mask, count and default together, so the first place selected becomes
// single_target. Selecting a place twice would count it twice, so the cases below must offer a
// place only once.
class Selection {
public:
    explicit Selection(Target_answer& r) : r_(r) {}
    void select(int s, int p) {
        r_.mask[static_cast<std::size_t>(s)][static_cast<std::size_t>(p)] = true;
        if (++r_.count == 1) r_.single_target = std::array<int, 2>{s, p};
    }

private:
    Target_answer& r_;
};

// Out-of-range input gives null instead of indexing past the board. Place 3 is allowed here, so
// the result may be an avatar as well as a monster.
Field_sprite* unit_at(int s, int p) {
    if (s < 0 || s > 1 || p < 0 || p > 3) return nullptr;
    return B_d::field_A[static_cast<std::size_t>(s)][static_cast<std::size_t>(p)].get();
}

// The middle cell has two neighbours and needs just one of them empty; cells 0 and 2 have only the
// middle one.
bool adjacent_empty(int s, int c) {
    if (c == 1) return !B_d::monster(s, 0) || !B_d::monster(s, 2);
    return !B_d::monster(s, 1);
}

bool has_shout(const Field_sprite& u) {
    return std::any_of(u.skill.begin(), u.skill.end(),
                       [](int id) { return id != shout_exception && Ability::skill_timing(id) == shout_timing; });
}
}  // namespace

// The switch turns the type into calls of the small helpers below, which pass their finds to the
// Selection. Unit types are then checked once more against the target mark, which can replace the
// whole result. An unknown type is logged and gives an empty answer.
Target_answer Ability::check_target(bool /*from_player*/, int type, const Value& self) {
    Target_answer r;
    Selection sel(r);
    const int mover = B_d::mover();
    const int other = 1 - mover;
    // self may be absent or hold only a side. What is missing reads as -1, so the types that need
    // a known side offer nothing, and without a place is_self matches no unit and excludes none.
    const bool has_self = self.is_array() && !self.empty() && self[0].is_number_integer();
    const int self_side = has_self ? self[0].get<int>() : -1;
    const bool has_self_place = has_self && self.size() > 1 && self[1].is_number_integer();
    const int self_place = has_self_place ? self[1].get<int>() : -1;
    const bool self_given = has_self_place;
    const auto is_self = [&](int s, int p) { return self_given && s == self_side && p == self_place; };

    // Occupied places of the given sides and places, under the camouflage rule, that pass `ok`.
    const auto units = [&](std::initializer_list<int> sides, int last_place, auto ok) {
        // The order of the sides in the list is the scan order, so it also decides the default
        // target. Last place 2 keeps to monsters; 3 takes in the avatar.
        for (const int s : sides)
            for (int p = 0; p <= last_place; ++p) {
                Field_sprite* u = unit_at(s, p);
                if (u && !u->has_skill(camouflage) && ok(s, p, *u)) sel.select(s, p);
            }
    };
    const auto empties = [&](int s, std::initializer_list<int> cells) {
        for (const int c : cells)
            if (!B_d::monster(s, c)) sel.select(s, c);
    };
    const auto any = [](int, int, const Field_sprite&) { return true; };
    const auto not_self = [&](int s, int p, const Field_sprite&) { return !is_self(s, p); };
    const auto monster_of = [](const Field_sprite& u) { return dynamic_cast<const Monster_sprite*>(&u); };
    // Also guards the indexing: self_side is used as a board index only once it is known to be 0
    // or 1.
    const bool self_side_known = self_side == 0 || self_side == 1;
    const int opposing = self_side_known ? 1 - self_side : -1;

    switch (type) {
        case 0: units({mover, other}, 3, any); break;
        case 1: units({mover, other}, 3, not_self); break;
        case 2:
        case 8: units({mover, other}, 2, not_self); break;
        case 3:
            if (self_side_known) units({opposing}, 2, any);
            break;
        // Cells p and 2 - p face each other, so this offers enemy monsters with nobody opposite:
        // the one in cell 0 is a target only while the mover's cell 2 is empty.
        case 4: units({other}, 2, [&](int, int p, const Field_sprite&) { return !B_d::monster(mover, 2 - p); }); break;
        case 5:
            units({mover, other}, 2, [&](int s, int p, const Field_sprite& u) {
                const Monster_sprite* m = monster_of(u);
                return !is_self(s, p) && m && !m->doll;
            });
            break;
        case 9:
            if (self_side_known) empties(self_side, {0, 1, 2});
            break;
        case 10:
            // Empty neighbours of the unit's own cell: from an edge only the middle, from the
            // middle both edges. A missing place (-1) matches neither line and offers nothing.
            if (self_side_known && (self_place == 0 || self_place == 2)) empties(self_side, {1});
            if (self_side_known && self_place == 1) empties(self_side, {0, 2});
            break;
        case 12:
            units({mover, other}, 2, [&](int s, int p, const Field_sprite& u) { return !is_self(s, p) && u.attack >= 8; });
            break;
        case 13:
            units({mover, other}, 2,
                  [&](int s, int p, const Field_sprite&) { return !is_self(s, p) && adjacent_empty(s, p); });
            break;
        case 17: units({mover}, 2, any); break;
        case 19:
            // The empty cell is looked for on self's side, while the units offered are the
            // mover's. With a full row there is no target at all.
            if (self_side_known && (!B_d::monster(self_side, 0) || !B_d::monster(self_side, 1) || !B_d::monster(self_side, 2)))
                units({mover}, 2, any);
            break;
        case 20: units({mover}, 3, any); break;
        // Both rows and the mover's own avatar; only the opposing avatar is left out.
        case 21: units({mover, other}, 3, [&](int s, int p, const Field_sprite&) { return !(s == other && p == 3); }); break;
        case 22:
            if (self_side_known) units({opposing}, 2, [](int, int, const Field_sprite& u) { return has_shout(u); });
            break;
        case 23: units({mover, other}, 2, [](int, int, const Field_sprite& u) { return u.attack <= 3; }); break;
        case 24: empties(mover, {0, 1, 2}); break;
        case 25:
            for (const int s : {mover, other})
                if (Field_sprite* u = unit_at(s, 3); u && !u->has_skill(camouflage)) sel.select(s, 3);
            break;
        case 26:
            // The other side is scanned first here, so the default is an enemy monster whenever
            // one is offered. The mover's own monsters count only with an empty cell beside them.
            units({other}, 2, any);
            units({mover}, 2, [](int s, int p, const Field_sprite&) { return adjacent_empty(s, p); });
            break;
        case 27: units({other}, 2, any); break;
        case 28:
            units({mover, other}, 2, any);
            // The avatar is selected directly, not through units, so the camouflage test is not
            // applied to it.
            if (unit_at(mover, 3)) sel.select(mover, 3);
            break;
        case 31:
        case 32:
            // These two types only count: the mask and single_target stay unset, so a caller must
            // read count. Type 31 counts all monsters on the board, 32 only dolls with attack 3 or
            // less.
            for (int s = 0; s < 2; ++s)
                for (int c = 0; c < 3; ++c)
                    if (const Monster_sprite* m = B_d::monster(s, c); m && (type == 31 || (m->doll && m->attack <= 3)))
                        ++r.count;
            break;
        case 34: units({mover}, 2, [&](int, int p, const Field_sprite&) { return p != self_place; }); break;
        case 35:
            // Types 35 and 36 list places in effect_array and leave count at 0, so a zero count
            // does not mean that nothing was found.
            for (const int s : {mover, other})
                for (int c = 0; c < 3; ++c)
                    if (const Monster_sprite* m = B_d::monster(s, c); m && m->doll) r.effect_array.push_back({s, c});
            break;
        case 36:
            for (int p = 0; p < 4; ++p)
                if (const Field_sprite* u = unit_at(mover, p); u && u->damage != 0) r.effect_array.push_back({mover, p});
            break;
        case 37:
            empties(0, {0, 1, 2});
            empties(1, {0, 1, 2});
            break;
        case 39: units({other}, 2, [](int, int, const Field_sprite& u) { return u.attack <= 3; }); break;
        case 40:
            units({mover, other}, 2, [&](int s, int p, const Field_sprite& u) { return !is_self(s, p) && u.attack >= 5; });
            break;
        case 41:
            empties(mover, {0, 1, 2});
            if (unit_at(mover, 3)) sel.select(mover, 3);
            break;
        case 43:
            units({mover, other}, 2, [&](int s, int p, const Field_sprite& u) { return !is_self(s, p) && u.life() == 1; });
            break;
        case 44:
            if (self_side_known)
                units({opposing}, 2, [&](int, int p, const Field_sprite&) { return !B_d::monster(self_side, 2 - p); });
            break;
        default: battle_log("target type " + std::to_string(type) + " offers nothing"); break;
    }

    // The target mark draws every unit-offering choice onto the marked monsters.
    if (std::find(unit_types.begin(), unit_types.end(), type) != unit_types.end() && detect_skill(target_mark)) {
        // Clearing the answer drops the places, count and default found above, so only marked
        // monsters remain. They are selected without the camouflage test, and even when the type
        // itself would have excluded them.
        r = Target_answer{};
        Selection marked(r);
        for (const int s : {mover, other})
            for (int c = 0; c < 3; ++c)
                if (const Monster_sprite* m = B_d::monster(s, c); m && m->has_skill(target_mark)) marked.select(s, c);
    }
    return r;
}

// Runs the ordinary cell check and folds its mask into lanes. Both ends of a lane are flagged when
// either cell was a target, so the mask may name empty cells, and count is the number of lanes,
// not of units.
Target_answer Ability::check_target_line(bool from_player, int type, const Value& self) {
    const Target_answer cells = check_target(from_player, type, self);
    // Lane k holds side 0's cell k and side 1's cell 2 - k; avatars stand in no lane.
    const auto lane_of = [](int s, int c) { return s == 0 ? c : 2 - c; };
    Target_answer r;
    r.lane = true;
    for (int k = 0; k < 3; ++k) {
        // An avatar sits at place 3, which this loop never reads, so an answer that offers only
        // avatars gives no lane.
        if (!cells.mask[0][static_cast<std::size_t>(k)] && !cells.mask[1][static_cast<std::size_t>(2 - k)]) continue;
        r.mask[0][static_cast<std::size_t>(k)] = true;
        r.mask[1][static_cast<std::size_t>(2 - k)] = true;
        ++r.count;
        // The lowest lane is a fallback, kept when the cell check's default is an avatar.
        if (!r.single_target) r.single_target = std::array<int, 2>{0, k};
    }
    // Otherwise the default follows the cell check's own default, written as side 0's end of the
    // lane: a first target at side 1 cell 0 lies in lane 2 and gives {0, 2}, even if lane 0 is
    // offered too.
    if (cells.single_target && (*cells.single_target)[1] < 3)
        r.single_target = std::array<int, 2>{0, lane_of((*cells.single_target)[0], (*cells.single_target)[1])};
    return r;
}

}  // namespace kolvex
