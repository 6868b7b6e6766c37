// Skill abilities 82 to 142, one row each: the opening and the effect steps over the shared skill
// shapes.
#include <algorithm>
#include <array>

#include "battle/Ability.h"
#include "battle/Ability_skill_shapes.h"
#include "battle/Ability_rows.h"
#include "battle/Ability_skills.h"
#include "battle/B_d.h"
#include "battle/Effect.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "battle/Board_env.h"
#include "core/S_d.h"
#include "utls/Card.h"
#include "utls/card_rules.h"

namespace kolvex {

namespace {

using namespace skill_shapes;

// ---- helpers of the rows ------------------------------------------------------------------------

bool bounce_source(Ability& a, int side, int cell) {
    // The cell is looked up when the step runs, so whichever unit stands there at that moment is
    // passed on, and null goes through when the cell is empty.
    bounce_or_go_on(a, unit_at(side, cell));
    return true;
}

// Hit (A[2], A[3]) for n after an explosion there (93, 120).
bool strike_named(Ability& a, Ability_step& s, int amount) { return strike_steps(a, s, 1, s.a(2), s.a(3), amount); }

// 91's neighbourhood: from a side cell its own centre, the enemy centre and the facing cell; from
// the centre every other occupied cell of the board; only where a unit stands.
std::vector<std::array<int, 2>> neighbourhood(int side, int cell) {
    // With three cells a side and a full board, a centre source collects five places and a side
    // source at most three. Both the opening of 91 and its first step call this, so the second
    // call sees the board as it is by then.
    std::vector<std::array<int, 2>> out;
    if (cell == 1) {
        for (int sd = 0; sd < 2; ++sd)
            for (int c = 0; c <= last_cell; ++c)
                if ((sd != side || c != cell) && unit_at(sd, c)) out.push_back({sd, c});
    } else {
        for (const std::array<int, 2> p : {std::array<int, 2>{side, 1}, {1 - side, 1}, {1 - side, facing_of(cell)}})
            if (unit_at(p[0], p[1])) out.push_back(p);
    }
    return out;
}

// The random fill of 113 (hand instance ids) and 126 (deck card numbers): side 0 first; each
// empty cell of a side, ascending, takes one drawn candidate while any remain. Drawn in dry runs too.
std::vector<Triple> random_fill(Ability& a, bool from_hand) {
    // Nothing is placed on the board here. Each pick only records candidate, side and cell, so the
    // emptiness test below keeps seeing the board as it was before the fill. With one candidate
    // and two empty cells, only the lower cell gets a pick.
    std::vector<Triple> picks;
    for (int sd = 0; sd < 2; ++sd) {
        std::vector<int> pool;
        if (from_hand) {
            // The ids come in sorted order, so a given drawn index means the same card whatever
            // order the hand itself is in.
            for (const int id : Ability::sorted_hand_ids(sd)) {
                // A negative slot means the id was not found in that hand, and it has to be ruled
                // out before it is used as an index.
                const int slot = B_d::detect_hand_card(id, sd);
                if (slot >= 0 && B_d::hand_A[static_cast<std::size_t>(sd)][static_cast<std::size_t>(slot)]->type == "monster")
                    pool.push_back(id);
            }
        } else {
            // A card number that is in the deck twice enters the pool twice, so it is twice as
            // likely to be drawn and can fill two cells.
            for (const int n : B_d::deck()[static_cast<std::size_t>(sd)])
                if (is_monster_card(n)) pool.push_back(n);
        }
        for (int c = 0; c <= last_cell && !pool.empty(); ++c) {
            // An occupied cell is passed over before the draw, so it uses up no random number.
            if (unit_at(sd, c)) continue;
            const int k = a.next_int(static_cast<int>(pool.size()));
            picks.push_back({pool[static_cast<std::size_t>(k)], sd, c});
            // The drawn entry leaves the pool so that one hand card or one deck entry cannot be
            // assigned to two cells.
            pool.erase(pool.begin() + k);
        }
    }
    return picks;
}

// Side 0 first; each empty cell of a side, ascending, takes one drawn candidate while any remain.
bool fill_cells(Ability& a, Ability_step& s) {
    // The same test on 113 picks the source here and the receiving list below, and the two must
    // agree: hand picks carry instance ids while deck picks carry card numbers. The assignment
    // replaces whatever the list held before.
    const std::vector<Triple> picks = random_fill(a, s.num == 113);
    (s.num == 113 ? B_d::monster_from_hand() : B_d::monster_from_deck()) = picks;
    // This is used as an opening condition, so a fill that found no candidate or no empty cell
    // keeps the ability from opening.
    return !picks.empty();
}

// 116 turns the source into card 75, and any other number routed here turns it into card 128. Only
// 123 queues a settle besides.
bool change_self(Ability& a, Ability_step& s) {
    if (s.num == 123) push_settle(a, s);
    a.change_monster(s.a(0), s.a(1), s.num == 116 ? 75 : 128);
    return true;
}

bool bounce_self(Ability& a, Ability_step& s) { return bounce_source(a, s.a(0), s.a(1)); }

// 127 draws for the opponent of the entry's side, so with P 0 side 1 draws. 135 draws for the side
// whose move it is, whoever owns the source.
bool draw_for_side(Ability& a, Ability_step& s) {
    draw_idiom(a, s.num == 127 ? 1 - s.P : B_d::mover());
    return true;
}

// 93 strikes for 1 and 120 for 3, both at the place held in the entry's arguments.
bool strike_target(Ability& a, Ability_step& s) { return strike_named(a, s, s.num == 93 ? 1 : 3); }

// 90 and 99: a buff of the source (99 also gives it taunt).
bool buff_self(Ability& a, Ability_step& s) {
    // The settle is queued ahead of the clip because the chained clip is what lets the chain go
    // on.
    push_settle(a, s);
    // The source may have left its cell by now. The buff is then skipped, but the clip below still
    // plays, since without it the chain would stop here.
    if (Monster_sprite* self = monster_at(s.a(0), s.a(1))) {
        if (s.num == 90) {
            self->enchant_status.push_back({1, 1, lasting_turns});
        } else {
            self->enchant_status.push_back({3, -1, lasting_turns});
            // The skill entry and tauntize() belong together. Row 114 undoes the pair with
            // untauntize() before it clears the skill lists.
            self->default_skill.push_back(unit_skill::taunt);
            self->tauntize();
        }
    }
    a.chained_clip("buff", s.a(0), s.a(1));
    return true;
}

// 109 and 134 heal the avatar, 110 the source (P is the owner A[0] for these entries).
int heal_place(const Ability_step& s) { return s.num == 110 ? s.a(1) : avatar_place; }

// An empty place counts as unhurt. 134 reads its side from P here, while heal_hurt reads it from
// A[0]; the two meet at the same unit because P is the owner for these entries.
bool hurt_to_heal(Ability&, Ability_step& s) {
    const Field_sprite* u = unit_at(s.num == 134 ? s.P : s.a(0), heal_place(s));
    return u && u->damage > 0;
}

bool heal_hurt(Ability& a, Ability_step& s) {
    // 109 heals the amount carried in A[3], 110 heals 1 and 134 heals 2.
    const int amount = s.num == 109 ? s.a(3) : (s.num == 110 ? 1 : 2);
    return heal_steps(a, s, s.num == 109 ? s.P : s.a(0), heal_place(s), amount);
}

// Both sides are searched and the source is not left out, so a source with attack 1 or less is in
// the list too. Monsters whose attack has fallen to 0 or below count as well.
std::vector<std::array<int, 2>> weak_monsters() {
    std::vector<std::array<int, 2>> out;
    for (int sd = 0; sd < 2; ++sd)
        for (int c = 0; c <= last_cell; ++c)
            if (const Monster_sprite* m = monster_at(sd, c); m && m->attack <= 1) out.push_back({sd, c});
    return out;
}

// The lambdas capture nothing, so whatever a later step needs has to come from the entry's
// arguments or be read from the board again. Rows without a targeted opening start their effect at
// step 1, and targeted ones at step 2.
constexpr Ability_row rows[] = {
    // ---- statics: only the settle runs them
    {87, statics(), [](Ability&, Ability_step& s) {
         Monster_sprite* self = monster_at(s.a(0), s.a(1));
         // The bonus goes straight onto the attack value and not into an enchantment, so nothing
         // in this row gives it a duration or takes it back. The other attack statics below work
         // the same way.
         if (self && unit_at(1 - s.a(0), facing_of(s.a(1)))) self->attack += 4;
         return true;
     }},
    {100, statics(), [](Ability&, Ability_step& s) {
         Monster_sprite* self = monster_at(s.a(0), s.a(1));
         // Only a remaining life of exactly 1 counts: health 4 with damage 3 gains 3 attack,
         // health 4 with damage 2 gains nothing.
         if (self && self->health - self->damage == 1) self->attack += 3;
         return true;
     }},
    {117, statics(), [](Ability&, Ability_step& s) {
         // The entry is appended without looking for an earlier one, so two sources that both run
         // leave two entries on the opposing avatar.
         if (Player_sprite* p = B_d::avatar(1 - s.a(0))) p->skill.push_back(146);
         return true;
     }},
    {118, statics(), [](Ability&, Ability_step& s) {
         if (Field_sprite* u = unit_at(1 - s.a(0), facing_of(s.a(1)))) u->attack -= 1;
         return true;
     }},
    {121, statics(), [](Ability&, Ability_step& s) {
         // The comparison of the two tests picks neighbours. A source in cell 1 raises cells 0 and
         // 2, while a source in cell 0 or 2 raises only cell 1. The source's own cell fails the
         // test in both cases.
         for (int c = 0; c <= last_cell; ++c)
             if ((s.a(1) == 1) != (c == 1))
                 if (Monster_sprite* m = monster_at(s.a(0), c)) m->attack += 1;
         return true;
     }},
    {122, statics(), [](Ability&, Ability_step& s) {
         // Unlike 121, position plays no part here: every other monster on the source's side is
         // raised.
         for (int c = 0; c <= last_cell; ++c)
             if (c != s.a(1))
                 if (Monster_sprite* m = monster_at(s.a(0), c)) m->attack += 1;
         return true;
     }},
    {128, statics(), [](Ability&, Ability_step&) {
         // Both avatars receive skill 129, which has its own row further down in this table.
         for (int sd = 0; sd < 2; ++sd)
             if (Player_sprite* p = B_d::avatar(sd)) p->skill.push_back(129);
         return true;
     }},

    // ---- stat changes on the source
    {83, trigger(), change_source<3, 0>},
    {103, trigger(), change_source<1, 0>},
    {133, trigger(), change_source<-2, 0>},

    // ---- targeted abilities: the effect on the target (A[2], A[3]) from step 2 on
    {82, targeted(9), [](Ability& a, Ability_step& s) {
         // The side comes from P and only the cell from the target, so the summon lands on the
         // caster's side whatever side A[2] names.
         summon_on(a, 35, s.P, s.a(3));
         a.summon_monster();
         return true;
     }},
    {95, targeted(8), [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         // Only the status enchantments go. Skills, whether default or enchanted, stay on the
         // target.
         if (Monster_sprite* target = monster_at(s.a(2), s.a(3))) target->enchant_status.clear();
         a.chained_clip("buff", s.a(2), s.a(3));
         return true;
     }},
    {104, targeted(12), [](Ability& a, Ability_step& s) {
         // clip_first spends step 2 on the explosion and returns true. When the entry comes back
         // with the next step it returns false, and the kill below runs.
         if (clip_first(a, s, 2, "explosion", s.a(2), s.a(3))) return true;
         push_settle(a, s);
         // The monster is only marked here; this step does not itself take it off the board.
         if (Monster_sprite* target = monster_at(s.a(2), s.a(3))) target->dead = true;
         a.next_play();
         return true;
     }},
    {114, targeted(8), [](Ability& a, Ability_step& s) {
         const int ts = s.a(2);
         const int tc = s.a(3);
         if (Monster_sprite* target = monster_at(ts, tc)) {
             // The taunt has to be asked about before the lists are cleared. Afterwards the skill
             // would no longer be found, and untauntize() would not be called.
             if (Ability::check_skill(ts, tc, unit_skill::taunt)) target->untauntize();
             target->default_skill.clear();
             target->enchant_skill.clear();
         }
         push_settle(a, s);
         a.chained_clip("debuff", ts, tc);
         return true;
     }},
    {137, targeted(34), [](Ability& a, Ability_step& s) {
         // Step 2 rewards the source and plays both clips; step 3 deals with the target. The
         // target is looked up again in step 3, so one that has left in between is not acted on
         // through an old pointer.
         if (s.step == 2) {
             a.push_step(s, 3);
             if (Monster_sprite* m = monster_at(s.a(0), s.a(1))) m->enchant_skill.push_back({167, lasting_turns});
             // This clip is not chained: only the one on the target below carries the chain, so
             // the chain goes on once.
             clip(a, "buff", s.a(0), s.a(1), false);
             a.chained_clip("buff", s.a(2), s.a(3));
         } else {
             bounce_or_go_on(a, monster_at(s.a(2), s.a(3)));
         }
         return true;
     }},
    {139, targeted(8), [](Ability& a, Ability_step& s) {
         Monster_sprite* target = monster_at(s.a(2), s.a(3));
         push_settle(a, s);
         // The attack is judged before it is changed below. A target with attack 5 gets the debuff
         // clip and one with attack 3 the buff clip, as does a target that is no longer there.
         const bool strong = target && target->attack >= 4;
         if (target) {
             // Zeroing the attack share of each enchantment keeps old bonuses from adding to the
             // new base of 2, while the rest of each entry stays. Row 95 drops the entries whole
             // instead.
             for (Enchant_status& e : target->enchant_status) e.attack = 0;
             target->attack_default = 2;
         }
         a.chained_clip(strong ? "debuff" : "buff", s.a(2), s.a(3));
         return true;
     }},
    {141, targeted(37), [](Ability& a, Ability_step& s) {
         // Side and cell both come from the target, so unlike 82 this summon can land on the side
         // the target names.
         a.summon_array.push_back(Value::array({213, s.a(2), s.a(3), false, Value::array()}));
         a.summon_monster();
         return true;
     }},
    {142, targeted(8), [](Ability& a, Ability_step& s) {
         const int ts = s.a(2);
         const int tc = s.a(3);
         if (clip_first(a, s, 2, "explosion", ts, tc)) return true;
         // The status goes on before the 2 damage is queued and run, so it is already in place
         // when the damage is dealt.
         if (Monster_sprite* target = monster_at(ts, tc)) target->enchant_status.push_back({3, 0, lasting_turns});
         queue_damage(a, 2, ts, tc);
         a.damage();
         return true;
     }},

    // ---- the other numbers
    {84, cip([](Ability&, Ability_step&) { return !weak_monsters().empty(); }), [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         bool first = true;
         // The list is complete before the loop starts, so raising a monster's attack inside the
         // loop does not alter which monsters are visited.
         for (const auto& p : weak_monsters()) {
             add_status(p[0], p[1], 2, 0);
             clip(a, "buff", p[0], p[1], first);
             first = false;
         }
         // The weak monsters seen at the opening may be gone by now. With no clip to carry the
         // chain, it has to be moved on by hand.
         if (first) a.next_play();
         return true;
     }},
    {85, trigger([](Ability&, Ability_step& s) { return !B_d::deck()[static_cast<std::size_t>(s.P & 1)].empty(); }),
     [](Ability& a, Ability_step& s) {
         a.deck_p_break(s.P, 3);
         return true;
     }},
    {86, trigger(), [](Ability& a, Ability_step& s) {
         a.chained_clip("debuff", s.a(2), s.a(3));
         return true;
     }},
    {88, trigger(), [](Ability& a, Ability_step& s) { return strike_steps(a, s, 1, s.a(2), avatar_place, 3); }},
    {89, cip(), [](Ability& a, Ability_step& s) {
         a.draw_card(s.P, 1);
         return true;
     }},
    {90, cip(nullptr, 0.5), buff_self},
    {91, cip([](Ability&, Ability_step& s) { return !neighbourhood(s.a(0), s.a(1)).empty(); }),
     [](Ability& a, Ability_step& s) {
         // Step 1 queues 2 damage for each place and shows the explosions; the damage is dealt
         // only in step 2, so the places are settled before any unit falls.
         if (s.step == 1) {
             for (const auto& p : neighbourhood(s.a(0), s.a(1))) queue_damage(a, 2, p[0], p[1]);
             explode_queue(a, s, 2);
         } else {
             a.damage();
         }
         return true;
     }},
    {92, trigger(), [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         if (Monster_sprite* m = monster_at(s.a(2), s.a(3))) {
             // Base attack and the attack share of the enchantments are both zeroed, since either
             // one alone would leave some attack behind.
             m->attack_default = 0;
             for (Enchant_status& e : m->enchant_status) e.attack = 0;
         }
         a.chained_clip("debuff", s.a(2), s.a(3));
         return true;
     }},
    {93, trigger(), strike_target},
    {94, trigger([](Ability&, Ability_step& s) {
         const Monster_sprite* m = monster_at(s.a(2), s.a(3));
         return m && !m->doll;
     }),
     [](Ability& a, Ability_step& s) {
         // The doll test of the opening is repeated because another effect may have changed the
         // monster in the meantime. No chained clip plays here, so the timed call below moves the
         // chain on.
         if (Monster_sprite* m = monster_at(s.a(2), s.a(3)); m && !m->doll) m->dollize();
         a.next_play_after(0.5);
         return true;
     }},
    {96, cip(), [](Ability& a, Ability_step& s) {
         // Step 1 draws two cards and queues step 2. Steps 2 and 4 each open a selection, the
         // first naming step 4 as the entry to follow and the second naming none. Their return
         // steps, 3 and 5, both end in the default branch.
         switch (s.step) {
             case 1: a.push_step(s, 2); a.draw_card(s.P, 2); return true;
             case 2:
                 B_d::selecting_type(0);
                 a.selecting_ability(s, false, Ability::entry(96, s.P, s.A, 4), 3);
                 return true;
             case 4:
                 B_d::selecting_type(0);
                 a.selecting_ability(s, false, Value(), 5);
                 return true;
             default: a.selecting_ability_2(s); return true;
         }
     }},
    {97, trigger([](Ability&, Ability_step& s) {
         // A source that already has palsy does not open the ability, so the skill is not stacked
         // on it.
         const Monster_sprite* self = monster_at(s.a(0), s.a(1));
         return self && !self->has_skill(unit_skill::palsy);
     }),
     [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         if (Monster_sprite* self = monster_at(s.a(0), s.a(1))) self->enchant_skill.push_back({unit_skill::palsy, lasting_turns});
         a.chained_clip("debuff", s.a(0), s.a(1));
         return true;
     }},
    {98, trigger([](Ability&, Ability_step& s) { return monster_count(s.P) <= 1; }), [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         if (Monster_sprite* self = monster_at(s.a(0), s.a(1))) self->dead = true;
         a.next_play();
         return true;
     }},
    {99, cip(nullptr, 0.5), buff_self},
    {101, cip([](Ability&, Ability_step& s) {
         // Deaths on both sides count, as long as their entry still has age 0.
         int died = 0;
         for (const Destroyed_entry& e : B_d::destroyed_monster())
             if (e.age == 0) ++died;
         // The count is kept in A[3] for the effect step, which therefore does not depend on the
         // list staying as it is. A dry run leaves the argument alone.
         if (!B_d::wait_check()) set_arg(s, 3, died);
         return died > 0;
     }),
     [](Ability& a, Ability_step& s) {
         // One status entry of 2 is added for each death, so three deaths give three entries and 6
         // in total.
         for (int k = 0; k < s.a(3); ++k) add_status(s.a(0), s.a(1), 2, 0);
         push_settle(a, s);
         a.chained_clip("buff", s.a(0), s.a(1));
         return true;
     }},
    {102, trigger(), bounce_self},
    // The strike repeats while the count set at the opening lasts.
    {105, trigger([](Ability&, Ability_step&) {
         // Only the real opening sets the count; a dry run that did so would restart a strike
         // series already under way.
         if (!B_d::wait_check()) B_d::damage_time(3);
         return true;
     }),
     [](Ability& a, Ability_step& s) {
         if (s.step == 1) {
             // A count of 1 is the end mark: the chain goes on without another strike.
             if (B_d::damage_time() == 1) return a.next_play(), true;
             std::vector<std::array<int, 2>> pool;
             const int enemy = 1 - s.a(0);
             for (int c = 0; c <= last_cell; ++c)
                 if (const Monster_sprite* m = monster_at(enemy, c); m && m->health - m->damage > 0 && !m->dead)
                     pool.push_back({enemy, c});
             // The avatar is always added, so the pool is never empty. Monsters marked dead or
             // with no life left were passed over above, which keeps later strikes of the series
             // off them.
             pool.push_back({enemy, avatar_place});
             hit_one_of(a, s, pool, 2);
         } else {
             a.damage();
         }
         return true;
     }},
    {106, cip([](Ability&, Ability_step& s) { return Ability::deck_tyohuku_check(s.P); }), [](Ability& a, Ability_step& s) {
         if (Player_sprite* p = B_d::avatar(s.P)) p->enchant_skill.push_back({unit_skill::double_move, lasting_turns});
         a.chained_clip("buff", s.a(0), avatar_place);
         return true;
     }},
    {107, trigger([](Ability&, Ability_step& s) { return unit_at(s.a(2), s.a(3)) != nullptr; }),
     [](Ability& a, Ability_step& s) {
         if (s.step == 1) {
             a.push_step(s, 2);
             // The opening accepts any unit at the place, but only a monster receives the status
             // and the skill. The clip plays either way and leads on to step 2, where the source
             // is marked dead.
             if (Monster_sprite* m = monster_at(s.a(2), s.a(3))) {
                 m->enchant_status.push_back({3, 0, lasting_turns});
                 m->enchant_skill.push_back({157, lasting_turns});
             }
             a.chained_clip("buff", s.a(2), s.a(3));
         } else {
             if (Monster_sprite* self = monster_at(s.a(0), s.a(1))) self->dead = true;
             push_settle(a, s);
             a.next_play();
         }
         return true;
     }},
    {108, opened_by([](Ability& a, Ability_step& s) {
         if (guard(a, !empty_cells(s.a(0)).empty())) a.choice_ability(s, 2);
         return true;
     }),
     [](Ability& a, Ability_step& s) {
         // The empty cells are read afresh on each step, because the board can change while the
         // choice is open.
         const std::vector<int> cells = empty_cells(s.a(0));
         if (choice_steps(a, s)) return true;
         // Only an offered card comes back (choice_steps has made the pick one).
         if (cells.empty() || B_d::choice_A().empty()) return a.next_play(), true;
         summon_on(a, s.a(3), s.a(0), cells[static_cast<std::size_t>(a.next_int(static_cast<int>(cells.size())))]);
         a.summon_monster();
         return true;
     }},
    {109, trigger(hurt_to_heal), heal_hurt},
    {110, trigger(hurt_to_heal), heal_hurt},
    {111, trigger([](Ability&, Ability_step& s) {
         // The source must have neither attacked nor moved: one use of either is enough to keep
         // the ability shut.
         const Monster_sprite* self = monster_at(s.a(0), s.a(1));
         return self && self->attack_count == 0 && self->move_count == 0;
     }),
     [](Ability& a, Ability_step& s) {
         add_status(s.a(0), s.a(1), 3, 3);
         push_settle(a, s);
         a.chained_clip("buff", s.a(0), s.a(1));
         return true;
     }},
    // A random empty cell of the side to move is the target.
    {112, trigger([](Ability& a, Ability_step& s) {
         // The draw and both argument writes happen in dry runs too, as there is no test for one
         // here. With no empty cell the opening fails before a number is drawn.
         const std::vector<int> cells = empty_cells(B_d::mover());
         if (cells.empty()) return false;
         set_arg(s, 2, B_d::mover());
         set_arg(s, 3, cells[static_cast<std::size_t>(a.next_int(static_cast<int>(cells.size())))]);
         return true;
     }),
     [](Ability& a, Ability_step& s) {
         if (s.step == 1) {
             // The drawn card's cost is turned into damage for the avatar of the side that gets
             // the monster. A card of cost 4 costs it 4, dealt in step 3 after the summon and the
             // explosion; a card of cost 0 queues no damage, though both steps still run.
             const int card = a.choose_random(6);
             const int cost = card_rules::cell_int(Board_env::card_row(card), card_column::cost);
             if (cost != 0) queue_damage(a, cost, s.a(2), avatar_place);
             a.push_step(s, 2);
             summon_on(a, card, s.a(2), s.a(3));
             a.summon_monster();
         } else if (s.step == 2) {
             a.push_step(s, 3);
             a.chained_clip("explosion", s.a(2), avatar_place);
         } else {
             a.damage();
         }
         return true;
     }},
    // The fill is drawn in dry runs too.
    {113, cip(fill_cells), [](Ability& a, Ability_step&) {
         // The picks were already stored by fill_cells at the opening; this step only carries them
         // out.
         a.monster_from_hand();
         return true;
     }},
    {115, trigger(nullptr, hue_dash), [](Ability& a, Ability_step& s) {
         B_d::add_card_A()[static_cast<std::size_t>(s.P & 1)].push_back(Value::array({76}));
         a.add_card();
         return true;
     }},
    {116, trigger(), change_self},
    {119, death([](Ability&, Ability_step& s) {
         // The opening needs the enemy's current mana to differ from its maximum, so a full pool
         // gives no effect and no clip.
         const std::size_t enemy = static_cast<std::size_t>((1 - s.a(0)) & 1);
         return B_d::mana_now()[enemy] != B_d::mana_max()[enemy];
     }),
     [](Ability& a, Ability_step& s) {
         const std::size_t enemy = static_cast<std::size_t>((1 - s.a(0)) & 1);
         B_d::mana_now()[enemy] = B_d::mana_max()[enemy];
         B_d::change_mana();
         a.chained_clip("buff", 1 - s.a(0), avatar_place);
         return true;
     }},
    {120, trigger(), strike_target},
    {123, trigger(), change_self},
    {124, trigger([](Ability&, Ability_step& s) {
         const Monster_sprite* self = monster_at(s.a(0), s.a(1));
         return self && self->damage != 0;
     }),
     [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         a.change_monster(s.a(0), s.a(1), 127);
         return true;
     }},
    // A random hurt place of the side to move is healed.
    {125, trigger([](Ability& a, Ability_step& s) {
         // Places run up to and including the avatar's, so the avatar is a candidate beside the
         // monsters. Only the drawn place is stored for the heal.
         std::vector<int> hurt;
         for (int p = 0; p <= avatar_place; ++p)
             if (const Field_sprite* u = unit_at(B_d::mover(), p); u && u->damage != 0) hurt.push_back(p);
         if (hurt.empty()) return false;
         set_arg(s, 3, hurt[static_cast<std::size_t>(a.next_int(static_cast<int>(hurt.size())))]);
         return true;
     }),
     [](Ability& a, Ability_step& s) { return heal_steps(a, s, s.a(0), s.a(3), 2); }},
    {126, cip(fill_cells), [](Ability& a, Ability_step&) {
         a.monster_from_deck();
         return true;
     }},
    {127, death(), draw_for_side},
    {129, opened_by([](Ability& a, Ability_step& s) {
         // This opening answers dry runs itself: it reports whether a unit faces the source and
         // returns before anything is triggered.
         const bool faced = unit_at(1 - s.a(0), facing_of(s.a(1))) != nullptr;
         if (B_d::wait_check()) return B_d::need_wait(faced), true;
         if (!faced) return a.next_play(), true;
         a.trigger_ability(s, hue_dash);
         return true;
     }),
     [](Ability& a, Ability_step& s) {
         const int side = s.a(0);
         const int cell = s.a(1);
         // The source and the unit facing it go on the same list, each with its own side as the
         // last value, so a single deck_bounce() call handles both.
         B_d::deck_bounce_A().push_back({side, cell, s.P});
         B_d::deck_bounce_A().push_back({1 - side, facing_of(cell), 1 - s.P});
         a.deck_bounce();
         return true;
     }},
    {130, trigger([](Ability&, Ability_step& s) { return !empty_cells(s.a(0)).empty() && B_d::check_mana(s.P) >= 3; }),
     [](Ability& a, Ability_step& s) {
         // The opening has already asked for at least 3 mana.
         B_d::use_mana(s.P, 3);
         const std::vector<int> cells = empty_cells(s.a(0));
         if (cells.empty()) return a.next_play(), true;
         // With the source on its cell the two empty cells are the other two, so the draw picks
         // cell 0 or 2 from the centre, 1 or 2 from cell 0 and 0 or 1 from cell 2; taking it over
         // the empty cells themselves keeps a summon off a unit when the source has left its cell.
         int to = cells.front();
         // Only a choice between exactly two cells uses a random number. With one empty cell, or
         // with all three, the lowest one is taken.
         if (cells.size() == 2) to = cells[static_cast<std::size_t>(a.next_int(2))];
         summon_on(a, 95, s.P, to);
         a.summon_monster();
         return true;
     }},
    {131, trigger([](Ability&, Ability_step& s) { return any_monster(s.P); }), [](Ability& a, Ability_step& s) {
         const int P = s.P;
         push_settle(a, s);
         bool first = true;
         for (int c = 0; c <= last_cell; ++c)
             if (monster_at(P, c)) {
                 add_status(P, c, 1, 0, 0);
                 clip(a, "buff", P, c, first);
                 first = false;
             }
         if (first) a.next_play();
         return true;
     }},
    // A random monster card of the other hand is the model.
    {132, opened_by([](Ability& a, Ability_step& s) {
         const int side = s.a(0);
         std::vector<int> ids;
         for (const int id : Ability::sorted_hand_ids(1 - side)) {
             const int slot = B_d::detect_hand_card(id, 1 - side);
             if (slot >= 0 && B_d::hand_A[static_cast<std::size_t>((1 - side) & 1)][static_cast<std::size_t>(slot)]->type == "monster")
                 ids.push_back(id);
         }
         // The dry run is answered before the draw, so unlike 112 this row uses no random number
         // in one.
         if (B_d::wait_check()) return B_d::need_wait(!ids.empty()), true;
         if (ids.empty()) return a.next_play(), true;
         set_arg(s, 3, ids[static_cast<std::size_t>(a.next_int(static_cast<int>(ids.size())))]);
         a.push_step(s, 1);
         a.chained_clip("cip", side, s.a(1));
         return true;
     }),
     [](Ability& a, Ability_step& s) {
         const int side = s.a(0);
         const int cell = s.a(1);
         if (clip_first(a, s, 1, "buff", side, cell)) return true;
         if (s.step == 2) {
             // The instance id was stored, not the slot, because slots shift when the hand
             // changes. If the card has left the hand since the opening, nothing is copied.
             const int slot = B_d::detect_hand_card(s.a(3), 1 - side);
             if (slot < 0) return a.next_play(), true;
             const int card = B_d::hand_A[static_cast<std::size_t>((1 - side) & 1)][static_cast<std::size_t>(slot)]->card_number;
             a.push_step(s, 3);
             a.change_monster(side, cell, card);
         } else {
             if (Monster_sprite* self = monster_at(side, cell)) {
                 // The values are set in a step after the change, so 5 and 5 stand in place of
                 // those the model card brings.
                 self->attack_default = 5;
                 self->health_default = 5;
             }
             push_settle(a, s);
             a.next_play();
         }
         return true;
     }},
    {134, trigger(hurt_to_heal), heal_hurt},
    {135, trigger(), draw_for_side},
    {136, death([](Ability&, Ability_step& s) { return !unit_at(s.a(0), s.a(1)); }), [](Ability& a, Ability_step& s) {
         // The opening requires the source's old cell to be empty, so card 351 takes exactly the
         // place the source died in.
         summon_on(a, 351, s.a(0), s.a(1));
         a.summon_monster();
         return true;
     }},
    {138, trigger(), [](Ability& a, Ability_step& s) {
         // The card number in A[3] goes to the side opposite the one named in A[2].
         B_d::add_card_A()[static_cast<std::size_t>((1 - s.a(2)) & 1)].push_back(Value::array({s.a(3)}));
         a.add_card();
         return true;
     }},
    {140, trigger(), bounce_self},
};

}  // namespace

// Playing and listing both read the same table, so a new row needs no second registration in this
// unit.
bool skills_82_142_case(Ability& a, Ability_step& s) { return Row_group<rows>::play(a, s); }
const std::vector<int>& skills_82_142_numbers() { return Row_group<rows>::numbers(); }

}  // namespace kolvex
