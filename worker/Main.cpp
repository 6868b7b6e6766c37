// The message loop of the planner: set-up, plan and effect-target requests, and the answer.
#include "worker/Main.h"

#include <string>

#include "platform/log/Log.h"

namespace kolvex::worker {

namespace {
// Turns each incoming message into planner state and at most one reply. A set-up fills the sides
// and the tables that later requests are parsed against; a plan request then loads its board and
// hand and runs the planner, which leaves its result in stock for change_data to send. Records are
// parsed into locals and moved into members only once they pass, so a malformed message leaves the
// loaded board and tables as they were.
constexpr const char* kWhere = "WorkerTest";

void warn(const std::string& text) { platform::Log::warning(std::string(kWhere) + ": " + text); }
}  // namespace

Main::Main(std::shared_ptr<platform::MessageChannel> to_child, std::shared_ptr<platform::MessageChannel> to_main)
    : toChild(std::move(to_child)), toMain(std::move(to_main)) {}

void Main::toChild_channelMessageHandler() {
    if (!toChild) return;
    // Takes one message per event, so a backlog needs one event for each. The return value can be
    // dropped because handle has already sent any answer.
    if (std::optional<Value> message = toChild->try_receive()) handle(*message);
}

Value Main::to_value(const PhaseEntry& entry) {
    return Value::array({entry[0], entry[1], entry[2], entry[3], entry[4]});
}

void Main::change_data() {
    if (toMain) toMain->send(to_value(stock));
}

std::optional<Value> Main::handle(const Value& message) {
    const std::optional<std::int64_t> kind = requests::kind_of(message);
    if (!kind) {
        std::string text = message.dump();
        if (text.size() > 80) text = text.substr(0, 77) + "...";
        warn("dropped a message without a kind: " + text);
        return std::nullopt;
    }
    std::string why;
    switch (*kind) {
        case 0: {
            SetUpRecord record;
            if (!requests::parse_set_up(message, &record, &why)) {
                warn("dropped " + why);
                return std::nullopt;
            }
            set_up(std::move(record));
            return std::nullopt;
        }
        case 1:
        case 2: {
            if (!ready_) {
                warn("dropped a request of kind " + std::to_string(*kind) + " that came before any set-up (kind 0)");
                return std::nullopt;
            }
            PlanRecord plan;
            EffectRecord effect;
            // Kind 2 needs the plan fields as well as its effect part; the short circuit leaves
            // the effect part unread for kind 1.
            const bool ok = requests::parse_plan(message, tables, &plan, &why) &&
                            (*kind == 1 || requests::parse_effect(message, &effect, &why));
            // Restarts the count that field_value raises, so it covers this request alone.
            ai_count = 0;
            if (!ok) {
                // The battle waits for exactly one answer: the safe one stands in for a plan.
                warn("answered a malformed request of kind " + std::to_string(*kind) + " with the safe default: " + why);
                stock = *kind == 1 ? PhaseEntry{2, 0, 0, 0, 0} : PhaseEntry{6, _player, 0, -1, -1};
            } else {
                // The plan must be in place first: execute and effect_execute take no arguments
                // and work from the members.
                take_plan(std::move(plan));
                if (*kind == 1) {
                    execute();
                } else {
                    now_effect = effect;
                    effect_execute();
                }
            }
            change_data();
            return to_value(stock);
        }
        default:
            warn("dropped a message of unknown kind " + std::to_string(*kind));
            return std::nullopt;
    }
}

void Main::set_up(SetUpRecord&& record) {
    _player = record.side;
    _enemy = 1 - _player;
    _gem = record.gem;
    tables = std::move(record.tables);
    // This object outlives a set-up, so without clearing, a second one would append its ids to the
    // old lists.
    move_sklll_array_1.clear();
    move_sklll_array_2.clear();
    move_sklll_array_3.clear();
    for (std::size_t id = 0; id < tables.skills.size(); ++id) {
        const int c = tables.skills[id].move_class;
        const auto skill = static_cast<std::int32_t>(id);
        // Ids land in ascending order; a class other than 1 to 3 goes into no list.
        if (c == 1) move_sklll_array_1.push_back(skill);
        else if (c == 2) move_sklll_array_2.push_back(skill);
        else if (c == 3) move_sklll_array_3.push_back(skill);
    }
    ready_ = true;
}

void Main::take_plan(PlanRecord&& r) {
    mana = r.mana;
    soul = r.soul;
    gem_level = r.gem_level;
    deck_length = r.deck_length;
    gem_cost = r.gem_cost;
    now_turn = r.now_turn;
    sapphire_monster = r.sapphire_monster;
    gem_available = r.gem_available;
    static_mana = r.static_mana;
    awake_enable = r.awake_enable;
    gem_enable = std::move(r.gem_enable);
    hand_enable = std::move(r.hand_enable);
    hand = std::move(r.hand);
    monster_cost = std::move(r.monster_cost);
    default_field = r.field;
    // simulation starts from default_field when given no board, so its attack and health are
    // recomputed before a search reads them.
    buff_update(default_field);
}

}  // namespace kolvex::worker
