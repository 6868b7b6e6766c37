#include "battle/Ability.h"

#include <set>

#include "battle/Ability_skills.h"
#include "battle/B_d.h"
#include "battle/Effect.h"
#include "battle/battle_log.h"
#include "core/S_d.h"
#include "utls/card_rules.h"

namespace kolvex {

Ability::Ability(Battle_link battle, std::shared_ptr<Effect> effect_layer)
    : effect(std::move(effect_layer)),
      bat(std::move(battle)),
      p_A(B_d::field_card_place_A),
      deck_place_A(B_d::deck_place_A),
      radian_A(B_d::radian_A) {}

Ability::~Ability() { *alive_ = false; }

const std::vector<Ability_case>& Ability::cases() {
    // Engine steps first; each later family adds its group here.
    static const std::vector<Ability_case> groups{&Ability::engine_case, &Ability::spell_case,
                                                  &Ability::jewel_case, &skills_20_81_case,
                                                  &skills_82_142_case, &skills_313_363_case};
    return groups;
}

Play_answer Ability::play(int num, int P, bool check, const Value& A, int step) {
    Ability_step s;
    s.num = num;
    s.P = P;
    s.check = check;
    s.A = A;
    s.step = step;
    run(s);
    return s.answer;
}

void Ability::run(Ability_step& s) {
    B_d::same_time_effect(false);
    s.answer = Play_answer{};
    for (const auto& probe : probe_cases)
        if (probe(*this, s)) return;
    for (const Ability_case group : cases())
        if (group(*this, s)) return;
    // No case for this number and step: it acts on nothing. A real run still continues the chain,
    // so a table naming an unknown number can never stall a battle; check mode gets the default
    // answer, a dry run learns there is nothing to wait for, and a static makes no continuation.
    if (s.check || s.from_settle) return;
    if (B_d::wait_check()) {
        B_d::need_wait(false);
        return;
    }
    if (reported_.insert(s.num).second && (s.num < -5 || s.num > 13))
        battle_log("ability " + std::to_string(s.num) + " step " + std::to_string(s.step) +
                   " has no case; the chain goes on");
    next_play();
}

bool Ability::dry_run(const Value& e) {
    if (!e.is_array() || e.size() < 2 || !e[0].is_number_integer() || !e[1].is_number_integer()) return false;
    const bool was = B_d::wait_check();
    B_d::wait_check(true);
    B_d::need_wait(false);
    play(e[0].get<int>(), e[1].get<int>(), false, e.size() > 3 ? e[3] : Value(),
         e.size() > 4 && e[4].is_number_integer() ? e[4].get<int>() : 0);
    B_d::wait_check(was);
    return B_d::need_wait();
}

int Ability::skill_timing(int skill_id) {
    const Value& skills = S_d::skill_data();
    if (!skills.is_array() || skill_id < 0 || static_cast<std::size_t>(skill_id) >= skills.size()) return 0;
    return card_rules::cell_int(skills[static_cast<std::size_t>(skill_id)], 2);
}

int Ability::skill_ability(int skill_id) {
    const Value& skills = S_d::skill_data();
    if (!skills.is_array() || skill_id < 0 || static_cast<std::size_t>(skill_id) >= skills.size()) return -1;
    const Value& row = skills[static_cast<std::size_t>(skill_id)];
    if (!row.is_array() || row.size() < 2 || !row[1].is_number()) return -1;
    return card_rules::cell_int(row, 1);
}

}  // namespace kolvex
