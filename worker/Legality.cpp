// What the CPU's units may do now on the working board: attacks by reach, taunt and the skills
// that bend them, and one-step moves into an empty own cell.
#include "worker/Main.h"

namespace kolvex::worker {

namespace {

// Side cells reach the opponent's centre and their facing cell; the centre and the avatar reach
// all three.
bool reaches(int place, int target) { return place == 1 || place == kAvatar || target == 1 || target == facing(place); }

// Moving and attacking share one allowance: either counter at 1 blocks both. A unit with turns at
// 0 needs skill 1 to act, and skill 5, which damage adds to a struck unit with 122, stops it.
bool acting_test(const Cell& cell, bool attack) {
    if (!cell.skills.has(1) && cell.turns == 0) return false;
    if (cell.attacks == 1 || cell.moves == 1) return false;
    if (attack && cell.attack <= 0) return false;
    return !cell.skills.has(3) && !cell.skills.has(5);
}

}  // namespace

bool Main::attack_enable(int _num) const { return acting_test(now_field.at(_player, _num), true); }

bool Main::move_enable(int _num) const { return acting_test(now_field.at(_player, _num), false); }

AttackFlags Main::attack_selectable(int _num) const {
    AttackFlags flags{};
    const Cell& a = now_field.at(_player, _num);
    const bool avatar = _num == kAvatar;
    if (a.empty) return flags;
    if (!avatar && !attack_enable(_num)) return flags;
    // The avatar does not go through acting_test, so its turns and attacks counters are not looked
    // at here.
    if (avatar && (a.attack <= 0 || a.skills.has(5))) return flags;
    const Side& enemy = now_field[_enemy];
    const bool doll = !avatar && a.doll;

    // Skill 4 leaves exactly one target: the chosen cell, or the avatar when that cell is empty or
    // its 244 turns away a non-doll. Taunt, 24 and 95 are not consulted.
    if (a.skills.has(4)) {
        const int f = avatar || _num == 1 ? 1 : facing(_num);
        const Cell& e = enemy[f];
        if (!e.empty && !(e.skills.has(244) && !doll)) flags[static_cast<std::size_t>(f)] = true;
        else flags[kAvatar] = true;
        return flags;
    }

    // For a striker with 95, equal attack still passes: 3 may hit 3 but not 2. With 64 no cell
    // passes, which leaves at most the avatar.
    auto attackable = [&](const Cell& e) {
        return !e.empty && !e.skills.has(24) && !(a.skills.has(95) && a.attack > e.attack) &&
               !(!avatar && e.skills.has(244) && !doll) && !a.skills.has(64);
    };
    bool taunted = false;
    // A taunting unit binds only if it can be reached and attacked; then cells without taunt and
    // the avatar stay unflagged.
    for (int e = 0; e < kCells; ++e)
        if (reaches(_num, e) && attackable(enemy[e]) && enemy[e].skills.has(2)) {
            flags[static_cast<std::size_t>(e)] = true;
            taunted = true;
        }
    if (taunted) return flags;
    for (int e = 0; e < kCells; ++e)
        if (reaches(_num, e) && attackable(enemy[e])) flags[static_cast<std::size_t>(e)] = true;
    if (!a.skills.has(175) && !enemy[kAvatar].skills.has(399)) flags[kAvatar] = true;
    return flags;
}

MoveList Main::move_selectable(int _num) const {
    MoveList moves;
    const Cell& a = now_field.at(_player, _num);
    if (!move_enable(_num) || a.empty) return moves;
    for (int i = 0; i < a.skills.size; ++i)
        if (skill_row(a.skills[i]).no_move) return moves;
    const Side& own = now_field[_player];
    // The second number is 5 plus the destination, so 7 means cell 2. A side cell can step only to
    // the centre.
    if (_num == 1) {
        if (own[0].empty) moves.push({1, 5});
        if (own[2].empty) moves.push({1, 7});
    } else if (own[1].empty) {
        moves.push({_num, 6});
    }
    return moves;
}

}  // namespace kolvex::worker
