// The skills that act when the CPU's turn is over, in two passes (CPU side first whichever side
// number it has), ending with the death check.
#include "worker/Main.h"

namespace kolvex::worker {

// Works on now_field, both for the empty plan and for each plan scored. The second pass starts
// only when both sides have finished the first, so a monster emptied or marked dying there no
// longer loses strength.
void Main::turn_end_effect() {
    for (const int s : {_player, _enemy}) {
        for (int c = 0; c < kCells; ++c) {
            Cell& m = now_field.at(s, c);
            if (m.empty || m.dying) continue;
            if (s == _player && m.skills.has(66))
                for (int x = 0; x < kCells; ++x) {
                    const Cell& e = now_field.at(_enemy, x);
                    if (e.occupied() && e.damage > 0) damage(1, _enemy, x, kAbility);
                }
            if (s == _enemy && m.skills.has(123)) {
                bool alone = true;
                for (int x = 0; x < kCells; ++x)
                    if (x != c && now_field.at(_enemy, x).live()) alone = false;
                if (alone) m.dying = true;
            }
            // The CPU side has already acted in this pass, so the monster removed here has had the
            // use of its own skill 66 or 154.
            if (s == _enemy && m.skills.has(236)) {
                Cell& f = now_field.at(_player, facing(c));
                if (!f.empty && !f.dying) f.empty = true;
            }
            // Places are tried in order, cells before the avatar, and only the first damaged one
            // heals by 2.
            if (s == _player && m.skills.has(154))
                for (int p = 0; p < kPlaces; ++p) {
                    const Cell& x = now_field.at(_player, p);
                    if (!x.empty && !x.dying && x.damage > 0) {
                        damage(-2, _player, p, kAbility);
                        break;
                    }
                }
        }
    }
    for (const int s : {_player, _enemy}) {
        for (int c = 0; c < kCells; ++c) {
            Cell& m = now_field.at(s, c);
            if (m.empty || m.dying) continue;
            for (const int k : {20, 21, 22})
                if (m.skills.has(k)) {
                    // Skills 20, 21 and 22 take 1, 2 and 3 points; a monster with both 20 and 22
                    // loses 4.
                    const int loss = k - 19;
                    m.lasting_attack -= loss;
                    m.lasting_health -= loss;
                }
        }
    }
    death_check();
}

}  // namespace kolvex::worker
