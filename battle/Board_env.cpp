#include "battle/Board_env.h"

#include "battle/battle_log.h"
#include "platform/app/Application.h"
#include "platform/clock/Juggler.h"
#include "utls/card_rules.h"

namespace kolvex {

namespace {
const Value& row_of(const Value* table, int index, const char* what) {
    static const Value empty = Value::array();
    if (!table || !table->is_array() || index < 0 || static_cast<std::size_t>(index) >= table->size()) {
        battle_log(std::string("no ") + what + " row " + std::to_string(index));
        return empty;
    }
    return (*table)[static_cast<std::size_t>(index)];
}
}  // namespace

Board_env& Board_env::get() {
    thread_local Board_env env;
    return env;
}

const Value& Board_env::card_row(int card_number) { return row_of(get().card_data, card_number, "card"); }
const Value& Board_env::gem_row(int gem) { return row_of(get().gem_data, gem, "Jewel"); }
const Value& Board_env::face_row(int face) { return row_of(get().face_data, face, "face"); }

int Board_env::skill_timing(int skill_id) {
    const Value* skills = get().skill_data;
    if (!skills || !skills->is_array() || skill_id < 0 || static_cast<std::size_t>(skill_id) >= skills->size())
        return 0;
    return card_rules::cell_int((*skills)[static_cast<std::size_t>(skill_id)], 2);
}

platform::Juggler& Board_env::clock() {
    if (auto* app = platform::Application::current()) return app->juggler();
    thread_local platform::Juggler idle;
    thread_local bool reported = false;
    if (!reported) {
        battle_log("no application clock on this thread; board animations will not run");
        reported = true;
    }
    return idle;
}

}  // namespace kolvex
