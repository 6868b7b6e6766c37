// The one way a monster enters the board: the summon queue is created in order (unit ids in queue
// order), each newcomer's own triggers and avatar bonuses, then the board's reactions, and the
// pace into the settle. A summon into an occupied cell is refused: no unit is overwritten.
#include <algorithm>

#include "battle/Ability.h"
#include "battle/Rules_names.h"
#include "battle/B_d.h"
#include "battle/Effect.h"
#include "battle/Flow_motion.h"
#include "battle/Flow_rows.h"
#include "battle/Flow_triggers.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "battle/battle_log.h"

namespace kolvex {

namespace {
constexpr int doubling_skill = 478;
constexpr int replacing_skill = 144;
constexpr int replacing_ability = 86;
constexpr int unit_entry_skill = 495;
constexpr int resonance_timing = 15;
constexpr int lone_pause_ability = 335;
constexpr double settle_pause = 0.7;
constexpr double appear_delay = 0.1;

// A missing or non-boolean element reads as false, so a short entry such as [card, side, cell] is
// valid and means neither from hand nor turned into a doll.
bool flag_at(const Value& e, std::size_t i) { return i < e.size() && e[i].is_boolean() && e[i].get<bool>(); }

// The avatar's summon bonuses as lasting enchantments of the newcomer.
void avatar_bonuses(Monster_sprite& m, const Player_sprite* avatar) {
    if (!avatar) return;
    // Skill 384 counts once however often the avatar lists it, while 396 adds an enchantment per
    // listing: {384, 384, 396, 396} gives {2, 2}, {2, 0} and {2, 0}.
    bool first_384 = true;
    for (int id : avatar->skill) {
        if (id == 384 && first_384) {
            m.enchant_status.push_back({2, 2, lasting_turns});
            first_384 = false;
        }
        if (id == 396) m.enchant_status.push_back({2, 0, lasting_turns});
    }
    // has_skill only tells whether the skill is there, so these three add at most one enchantment
    // each, even when listed twice.
    if (avatar->has_skill(292)) m.enchant_status.push_back({1, 0, lasting_turns});
    if (avatar->has_skill(293)) m.enchant_status.push_back({0, 1, lasting_turns});
    if (avatar->has_skill(294)) m.enchant_status.push_back({1, 1, lasting_turns});
}
}  // namespace

// Works in three stages: place the queued units and collect their own triggers in stock_1st, put
// the board's reactions to the whole group in stock_2nd, then flush and choose how long to hold
// before status_check. Each path out of the method leads to status_check, directly or after a
// pause, so a queue whose entries were all skipped still settles.
void Ability::summon_monster() {
    Value queue = Value::array();
    // The queue is swapped out, leaving summon_array an empty list before the first unit is made.
    // A request added to summon_array during the loop therefore waits for another call instead of
    // growing the list being walked.
    if (summon_array.is_array())
        std::swap(queue, summon_array);
    else
        summon_array = Value::array();
    // Asked once before the loop, so one answer holds for the whole queue: a newcomer carrying the
    // doubling skill does not change it for itself or for those after it.
    const bool doubled = detect_skill(doubling_skill);
    bool shouted = false;
    std::vector<Summon_request> made;

    for (const Value& e : queue) {
        // The types are tested before get is called. An unreadable entry becomes side -1, cell -1
        // and so falls into the same range check as a bad position.
        const bool readable = e.is_array() && e.size() >= 3 && e[0].is_number_integer() && e[1].is_number_integer() &&
                              e[2].is_number_integer();
        const int side = readable ? e[1].get<int>() : -1;
        const int cell = readable ? e[2].get<int>() : -1;
        if (side < 0 || side > 1 || cell < 0 || cell > 2) {
            battle_log("summon entry skipped, not [card, side 0-1, cell 0-2, ...]: " + e.dump());
            continue;
        }
        if (B_d::field_A[side][cell]) {
            battle_log("summon into an occupied cell refused: side " + std::to_string(side) + " cell " +
                       std::to_string(cell));
            continue;
        }
        // Elements after the cell are optional: 3 from hand, 4 extra skill ids, 5 a pair for
        // copy_monster, 6 doll, 7 the wanted attack and health.
        const int card_number = e[0].get<int>();
        const bool from_hand = flag_at(e, 3);
        auto m = platform::make_recycled<Monster_sprite>(card_number, side);
        if (e.size() > 5 && e[5].is_array() && e[5].size() >= 2) m->copy_monster(e[5][0].get<int>(), e[5][1].get<int>());
        if (e.size() > 4 && e[4].is_array())
            for (const Value& id : e[4])
                if (id.is_number_integer()) m->default_skill.push_back(id.get<int>());
        if (flag_at(e, 6) && !m->doll) m->dollize();
        // Element 7 holds totals, but enchantments are differences, so the defaults are
        // subtracted: a 2/3 unit asked to be 5/5 gets {3, 2}. This stays after the copy and doll
        // steps so that the difference is taken from the defaults they leave.
        if (e.size() > 7 && e[7].is_array() && e[7].size() >= 2)
            m->enchant_status.push_back(
                {e[7][0].get<int>() - m->attack_default, e[7][1].get<int>() - m->health_default, lasting_turns});

        const Place at = B_d::field_card_place_A[side][cell];
        m->x = at.x;
        m->y = at.y;
        m->rotation = at.rotation;  // the cell's own angle: units on the far side stand turned
        m->position_number = cell;
        // From here the cell counts as occupied, so a later entry of the same queue that names it
        // is refused.
        B_d::field_A[side][cell] = m;
        if (B_d::total_sprite())
            if (auto layer = B_d::total_sprite()->s_sprite("field")) layer->add_child(m);
        // Only the local side's units take the action touch; the screen attaches it.
        if (bat.action_touch && side == B_d::player()) bat.action_touch(*m, true);
        Flow_motion::appear(m, appear_delay);
        if (effect) effect->make("summon", at.x, at.y);
        // The id is taken only for an accepted entry, so skipped and refused ones use up no
        // number. The triggers below carry it, which is why it must be set before the skill loop.
        m->total_field_number = B_d::next_unit_id();
        const int uid = m->total_field_number;

        for (int id : m->skill) {
            const int timing = Flow_rows::timing(id);
            const int ability = Flow_rows::ability(id);
            // The trigger's argument list, made only for a skill that triggers here.
            const auto A = [&] { return Value::array({side, cell, nullptr, nullptr, id}); };
            if (timing == shout_timing && from_hand && ability >= 0) {
                // A unit with the replacing skill takes over the shout: one replacing_ability
                // entry on the holder's side, under the holder's unit id, and never doubled. With
                // the holder at side 1 cell 2 and the newcomer at side 0 cell 1, the arguments are
                // [1, 2, 0, 1, 144].
                const std::vector<int> holder = detect_skill_position(replacing_skill);
                if (holder.empty()) {
                    for (int k = 0; k < (doubled ? 2 : 1); ++k) stock_1st.push_back(Flow_rows::trigger(ability, side, A(), uid, id));
                    B_d::kyomei(false);
                } else {
                    const Monster_sprite* h = B_d::monster(holder[0], holder[1]);
                    stock_1st.push_back(Flow_rows::trigger(
                        replacing_ability, holder[0],
                        Value::array({holder[0], holder[1], side, cell, replacing_skill}), h->total_field_number,
                        replacing_skill));
                }
                shouted = true;
            }
            if (id == unit_entry_skill && !from_hand && ability >= 0)
                stock_1st.push_back(Flow_rows::trigger(ability, side, A(), uid, id));
            if (timing == resonance_timing && from_hand && B_d::gem_level()[side] == 1 && ability >= 0) {
                stock_1st.push_back(Flow_rows::trigger(ability, side, A(), uid, id));
                B_d::kyomei(true);
                shouted = true;
            }
        }
        avatar_bonuses(*m, B_d::avatar(side));
        made.push_back({card_number, side, cell, from_hand, uid});
    }
    release(queue);

    // Made after the loop so that the reactions are worked out from all the units placed, not one
    // by one as they land.
    stock_2nd = Flow_triggers::summon_reactions(made);
    flush();

    const Value& stock = B_d::stock();
    // Besides skipping the pause, this return guarantees that stock[0] exists for the checks
    // below.
    if (stock.empty()) {
        status_check();
        return;
    }
    const auto number = [&](std::size_t i) { return stock[i][0].is_number_integer() ? stock[i][0].get<int>() : 0; };
    const bool lone = stock.size() == 1 && (shouted || number(0) == lone_pause_ability);
    // A doubled shout leaves two entries with the same ability number, and is treated like a
    // single one: only the first is tried in the dry run.
    const bool doubled_shout = shouted && stock.size() == 2 && number(0) == number(1);
    if (lone || doubled_shout) {
        // A dry run of the first entry: a shout that will do nothing does not hold the chain.
        if (dry_run(stock[0])) {
            B_d::need_wait(false);
            wait(settle_pause, [this] { status_check(); });
        } else {
            status_check();
        }
        return;
    }
    // With a longer chain there is no dry run: the pause is made whatever the entries would do.
    wait(settle_pause, [this] { status_check(); });
}

}  // namespace kolvex
