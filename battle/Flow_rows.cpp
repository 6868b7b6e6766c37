/*
 * Reads single table cells through Table_facts and Board_env, and packs an ability with its side
 * and arguments into the array form of a trigger entry.
 */
#include "battle/Flow_rows.h"

#include "battle/Board_env.h"
#include "battle/Table_facts.h"
#include "core/S_d.h"
#include "utls/card_rules.h"

namespace kolvex {

int Flow_rows::timing(int skill_id) { return Table_facts::skill_timing(skill_id); }

int Flow_rows::ability(int skill_id) { return Table_facts::skill_ability(skill_id); }

int Flow_rows::card_int(int card_number, std::size_t column) {
    return card_rules::cell_int(Board_env::card_row(card_number), column);
}

std::string Flow_rows::card_text(int card_number, std::size_t column) {
    return card_rules::cell_text(Board_env::card_row(card_number), column);
}

Value Flow_rows::trigger(int ability, int side, Value A, int unit_id, int skill, int target_id) {
    // Built in place: the list form would copy every element once more.
    Value e = Value::array();
    Value::array_t& list = e.get_ref<Value::array_t&>();
    // The length tells what an entry carries: five elements without a unit, seven with unit id and
    // skill, eight when a target id follows. A target passed with unit_id 0 is therefore dropped.
    list.reserve(unit_id == 0 ? 5 : 8);
    list.emplace_back(ability);
    list.emplace_back(side);
    list.emplace_back(false);
    list.emplace_back(std::move(A));
    list.emplace_back(0);
    if (unit_id != 0) {
        list.emplace_back(unit_id);
        list.emplace_back(skill);
        if (target_id != 0) list.emplace_back(target_id);
    }
    return e;
}

}  // namespace kolvex
