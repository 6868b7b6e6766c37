/*
 * Forwards the board's questions to S_d, G_d, Table_facts and Toolkit, and keeps no battle state
 * of its own. Row lookups share one bounds check that turns a miss into a log line and an empty
 * array, so callers can hold the returned reference either way.
 */
#include "battle/Board_env.h"
#include "battle/Table_facts.h"

#include "battle/battle_log.h"
#include "core/G_d.h"
#include "core/S_d.h"
#include "utls/Toolkit.h"
#include "platform/clock/Juggler.h"
#include "platform/display/AssetStore.h"
#include "utls/card_rules.h"

namespace kolvex {

namespace {
const Value& row_of(const Value& table, int index, const char* what) {
    // Static because the function returns a reference; a local array would be gone by the time the
    // caller read it.
    static const Value empty = Value::array();
    // The array test comes first because get_ref below requires that type. A table of 3 rows
    // accepts 0 to 2.
    if (!table.is_array() || index < 0 || static_cast<std::size_t>(index) >= table.size()) {
        battle_log(std::string("no ") + what + " row " + std::to_string(index));
        return empty;
    }
    return table.get_ref<const Value::array_t&>()[static_cast<std::size_t>(index)];
}
}  // namespace

platform::AssetStore* Board_env::cards() { return G_d::asset_manager_2().get(); }
platform::AssetStore* Board_env::effects() { return G_d::asset_manager().get(); }

const Value& Board_env::card_row(int card_number) { return row_of(S_d::card_data(), card_number, "card"); }
const Value& Board_env::gem_row(int gem) { return row_of(S_d::gem_data(), gem, "Jewel"); }
const Value& Board_env::face_row(int face) { return row_of(S_d::face_data(), face, "face"); }

int Board_env::skill_timing(int skill_id) { return Table_facts::skill_timing(skill_id); }

bool Board_env::english() { return S_d::english(); }
bool Board_env::replay() { return S_d::replay(); }
bool Board_env::tutorial() { return S_d::tutorial(); }
bool Board_env::tumemasu() { return S_d::tumemasu(); }
bool Board_env::marigan() { return S_d::marigan(); }
bool Board_env::ai() { return S_d::ai(); }

platform::Juggler& Board_env::clock() {
    // The widgets' clock, so a unit's numbers and its own tweens run on the same one.
    return Toolkit::clock();
}

}  // namespace kolvex
