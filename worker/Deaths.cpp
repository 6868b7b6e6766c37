// The death check: removes the records marked dying, plays their death triggers and the reactions
// of the units that see them die, CPU side first, and sweeps what dies too late to trigger.
#include "worker/Main.h"

namespace kolvex::worker {

namespace {

// Walks the CPU side's cells, then the opponent's, turning each dying mark into an empty cell and
// firing that record's own skills, then the answers of the units that remain. Triggers call
// damage, which may mark more units: one in a cell still ahead gets its full treatment when the
// walk arrives, one already passed is cleared by the last loop without triggers. Attack and health
// are recomputed before the walk, after each side and at the end.
bool live_262_anywhere(const Board& b) {
    for (int s = 0; s < kSides; ++s)
        for (int c = 0; c < kCells; ++c)
            if (b.at(s, c).live() && b.at(s, c).skills.has(262)) return true;
    return false;
}

}  // namespace

void Main::death_check() {
    buff_update(now_field);
    // If the record in the CPU's cell 2 marks its own side's cell 0 and the opponent's cell 1, the
    // first is swept silently and the second still reaches the trigger code.
    for (const int s : {_player, _enemy}) {
        for (int c = 0; c < kCells; ++c) {
            Cell& r = now_field.at(s, c);
            if (!r.dying) continue;
            r.dying = false;
            r.empty = true;
            // A live 262 skips both r's own triggers and the reactions to its death; the removal
            // above stands.
            if (live_262_anywhere(now_field)) continue;
            // R is removed: its record keeps its skills and card number, and nothing below can
            // change them, so read them through the reference.
            const int o = 1 - s;
            const int f = facing(c);
            // A test to call, not a stored answer: earlier hits in this list can change the facing
            // unit, so each trigger checks it afresh.
            auto f_live = [&] { return now_field.at(o, f).live(); };
            const SkillList& k = r.skills;
            if (k.has(334) && f_live() && now_field.at(o, f).doll) damage(2, o, f, kAbility);
            if (k.has(196)) now_field.adjust[static_cast<std::size_t>(_player)] -= 100;
            if (k.has(97)) now_field.at(o, kAvatar).attack += 2;
            if (k.has(339))
                for (int xs = 0; xs < kSides; ++xs)
                    for (int xc = 0; xc < kCells; ++xc)
                        if (now_field.at(xs, xc).live() && now_field.at(xs, xc).doll) damage(1, xs, xc, kAbility);
            if (k.has(320))
                for (const int code : area_A_codes[static_cast<std::size_t>(s)][static_cast<std::size_t>(c)]) {
                    // A -1 ends a short list. For side 0, cell 0 the codes 1, 5 and 6 decode to
                    // own cell 1 and opposing cells 1 and 2.
                    if (code < 0) break;
                    if (now_field.at(code / 4, code % 4).live()) damage(2, code / 4, code % 4, kAbility);
                }
            if (k.has(279))
                for (int xs = 0; xs < kSides; ++xs)
                    for (int xc = 0; xc < kCells; ++xc)
                        if (now_field.at(xs, xc).live()) now_field.at(xs, xc).lasting_attack -= 2;
            if (k.has(276))
                for (int xs = 0; xs < kSides; ++xs)
                    for (int xc = 0; xc < kCells; ++xc)
                        if (now_field.at(xs, xc).occupied() && now_field.at(xs, xc).doll) damage(1, xs, xc, kAbility);
            if (k.has(198))
                for (int xs = 0; xs < kSides; ++xs)
                    for (int xp = 0; xp < kPlaces; ++xp)
                        if (now_field.at(xs, xp).live()) damage(2, xs, xp, kAbility);
            if (k.has(271) && f_live() && !now_field.at(o, f).doll) damage(2, o, f, kAbility);
            if (k.has(222) && f_live()) damage(1, o, f, kAbility);
            // Second part of skill 198: a facing unit that is still live after the 2 dealt to
            // every place takes 3 more. These are separate hits, so a reduction such as skill 10
            // applies to each.
            if (k.has(198) && f_live()) damage(3, o, f, kAbility);
            if (k.has(267)) now_field.adjust[static_cast<std::size_t>(s)] += 40;
            if (k.has(310)) damage(-3, o, kAvatar, kAbility);
            if (k.has(266)) damage(5, s, kAvatar, kAbility);
            if (k.has(300))
                for (int xc = 0; xc < kCells; ++xc)
                    if (now_field.at(o, xc).live()) damage(1, o, xc, kAbility);
            if (k.has(364))
                for (int xc = 0; xc < kCells; ++xc) {
                    Cell& x = now_field.at(s, xc);
                    if (xc != c && x.live()) {
                        x.lasting_attack += 2;
                        x.lasting_health += 2;
                    }
                }
            // Runs after r's own triggers, so the reactions see the board those hits left behind.
            for (int xs = 0; xs < kSides; ++xs)
                for (int xc = 0; xc < kCells; ++xc) {
                    Cell& x = now_field.at(xs, xc);
                    if (!x.live()) continue;
                    if (x.skills.has(164) && xs == s) now_field.draw[static_cast<std::size_t>(s)] += 1;
                    if (x.skills.has(108) && r.card_number == 35) x.lasting_attack += 3;
                    if (x.skills.has(212) && xs != s) damage(2, s, kAvatar, kAbility);
                    if (x.skills.has(229)) x.lasting_health += 1;
                    if (x.skills.has(324) && xs == s) {
                        x.lasting_attack += 1;
                        x.lasting_health += 1;
                    }
                    if (x.skills.has(331) && xs != s) x.lasting_attack += 2;
                }
        }
        // Recomputed between the sides so that the second pass works with stats that reflect the
        // removals and lasting changes of the first.
        buff_update(now_field);
    }
    for (int s = 0; s < kSides; ++s)
        for (int c = 0; c < kCells; ++c) {
            Cell& r = now_field.at(s, c);
            if (r.dying) {
                r.dying = false;
                r.empty = true;
            }
        }
    buff_update(now_field);
}

}  // namespace kolvex::worker
