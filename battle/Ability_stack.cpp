// The effect stack runner: next_play with its entry checks, the pushes and the trigger flush, the
// scan order, the engine's waits and the unit wobble.
#include <iterator>
#include <numbers>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "battle/Monster_sprite.h"
#include "battle/battle_log.h"
#include "core/S_d.h"
#include "platform/clock/Juggler.h"
#include "utls/Card.h"
#include "utls/Sfmt.h"

namespace kolvex {

namespace {
constexpr double play_delay = 0.01;

// An id field of an entry's list: absent, null, 0 and anything but a number all mean none.
int id_field(const Value::array_t& e, std::size_t i) {
    if (e.size() <= i || !e[i].is_number_integer()) return 0;
    return e[i].get<int>();
}

Monster_sprite* unit_with_id(int id, int& side, int& cell) {
    for (int s = 0; s < 2; ++s)
        for (int c = 0; c < 3; ++c)
            if (Monster_sprite* m = B_d::monster(s, c); m && m->total_field_number == id) {
                side = s;
                cell = c;
                return m;
            }
    return nullptr;
}

void ensure_size(Value& A, std::size_t n) {
    if (!A.is_array()) A = Value::array();
    while (A.size() < n) A.push_back(Value());
}
}  // namespace

Value Ability::entry(int num, int side, Value A, int step) {
    // Built in place: the list form would copy every element once more.
    Value e = Value::array();
    Value::array_t& list = e.get_ref<Value::array_t&>();
    list.reserve(5);
    list.emplace_back(num);
    list.emplace_back(side);
    list.emplace_back(false);
    list.emplace_back(std::move(A));
    list.emplace_back(step);
    return e;
}

void Ability::trace(Stack_event::Kind kind, const Value& e, int bound, int result) const {
    if (tracer) tracer(Stack_event{kind, e, bound, result});
}

void Ability::push_front(Value e) {
    trace(Stack_event::Kind::push_front, e);
    Value& stock = B_d::stock();
    if (!stock.is_array()) stock = Value::array();
    // The list's own insert: the value type's insert copies even an rvalue.
    Value::array_t& list = stock.get_ref<Value::array_t&>();
    list.insert(list.begin(), std::move(e));
}

void Ability::push_back(Value e) {
    trace(Stack_event::Kind::push_back, e);
    Value& stock = B_d::stock();
    if (!stock.is_array()) stock = Value::array();
    stock.get_ref<Value::array_t&>().push_back(std::move(e));
}

void Ability::flush() {
    // Front of the stack afterwards: stock_0st, stock_1st, stock_2nd, then what waited before.
    Value& stock = B_d::stock();
    const bool arrays = stock_0st.is_array() && stock_1st.is_array() && stock_2nd.is_array();
    if (!tracer && arrays && stock.is_array()) {
        // The same stack as the pushes one by one below, moved in front in one insert.
        if (stock_0st.empty() && stock_1st.empty() && stock_2nd.empty()) return;
        Value::array_t& front = stock_0st.get_ref<Value::array_t&>();
        for (Value* buffer : {&stock_1st, &stock_2nd}) {
            Value::array_t& more = buffer->get_ref<Value::array_t&>();
            front.insert(front.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
            more.clear();
        }
        Value::array_t& list = stock.get_ref<Value::array_t&>();
        list.insert(list.begin(), std::make_move_iterator(front.begin()), std::make_move_iterator(front.end()));
        front.clear();
        return;
    }
    for (Value* buffer : {&stock_2nd, &stock_1st, &stock_0st}) {
        for (auto it = buffer->rbegin(); it != buffer->rend(); ++it) push_front(std::move(*it));
        *buffer = Value::array();
    }
}

int Ability::stocking(int i) { return B_d::now_turn() % 2 == 0 ? i : 1 - i; }

void Ability::wait(double seconds, std::function<void()> fn) {
    const std::weak_ptr<bool> alive = alive_;
    Board_env::clock().delayed_call(seconds, [alive, fn = std::move(fn)] {
        if (!alive.expired()) fn();
    });
}

std::function<void()> Ability::continuation() {
    const std::weak_ptr<bool> alive = alive_;
    return [this, alive] {
        if (!alive.expired()) next_play();
    };
}

int Ability::next_int(int n) {
    const std::shared_ptr<Sfmt>& random = S_d::random();
    int r = 0;
    if (random)
        r = random->nextInt(n);
    else
        battle_log("no battle generator; a random pick takes 0");
    trace(Stack_event::Kind::draw, Value(), n, r);
    return r;
}

bool Ability::validate(Value& entry) const {
    // next_play made sure of a list of at least four items; its items are read in place.
    Value::array_t& e = entry.get_ref<Value::array_t&>();
    const int source = id_field(e, 5);
    const int target = id_field(e, 7);
    const int hand_card = id_field(e, 8);
    Value& A = e[3];
    if (source == 0) {
        if (hand_card == 0) return true;
        const int side = e[1].get<int>();
        if (side < 0 || side > 1 || B_d::detect_hand_card(hand_card, side) < 0) return false;
        ensure_size(A, 2);
        A[1] = hand_card;
        return true;
    }
    const int skill = e.size() > 6 && e[6].is_number_integer() ? e[6].get<int>() : -1;
    int side = 0;
    int cell = 0;
    const Monster_sprite* unit = unit_with_id(source, side, cell);
    if (!unit || (skill != -1 && !unit->has_skill(skill))) return false;
    if (target == 0) {
        ensure_size(A, 2);
        e[1] = side;
        A[0] = side;
        A[1] = cell;
        return true;
    }
    int target_side = 0;
    int target_cell = 0;
    if (!unit_with_id(target, target_side, target_cell)) return false;
    ensure_size(A, 4);
    e[1] = side;
    A[0] = side;
    A[1] = cell;
    A[2] = target_side;
    A[3] = target_cell;
    return true;
}

void Ability::next_play() {
    if (B_d::end()) return;
    if (checking_ > 0) {
        if (!check_continue_reported_) battle_log("a check tried to continue the chain; ignored");
        check_continue_reported_ = true;
        return;
    }
    if (B_d::replay_end()) {
        if (bat.game_end) bat.game_end(1);
        return;
    }
    if ((B_d::surrender()[0] || B_d::surrender()[1]) && !surrendering_) {
        surrender();
        return;
    }
    Value& stock = B_d::stock();
    if (stock.is_array() && !stock.empty() && ++chain_steps_ > chain_step_limit) {
        battle_log("the chain ran " + std::to_string(chain_step_limit) + " steps without ending; " +
                   std::to_string(stock.size()) + " entries dropped and the chain ended");
        stock = Value::array();
    }
    while (stock.is_array() && !stock.empty()) {
        Value::array_t& entries = stock.get_ref<Value::array_t&>();
        Value e = std::move(entries.front());
        entries.erase(entries.begin());
        // An entry must at least name its number and side; anything else is bad data.
        const Value::array_t* list = e.is_array() ? &e.get_ref<const Value::array_t&>() : nullptr;
        const bool well_formed = list && list->size() >= 2 && (*list)[0].is_number_integer() &&
                                 (*list)[1].is_number_integer() &&
                                 ((*list)[1].get<int>() == 0 || (*list)[1].get<int>() == 1);
        if (!well_formed) {
            battle_log("dropped a malformed stack entry " + e.dump());
            trace(Stack_event::Kind::drop, e);
            continue;
        }
        while (e.size() < 4) e.push_back(Value());
        if (!validate(e)) {
            trace(Stack_event::Kind::drop, e);
            release(e);
            continue;
        }
        run_entry(e);
        release(e);
        return;
    }
    chain_steps_ = 0;
    if (bat.after_use_ability)
        bat.after_use_ability();
    else
        battle_log("the effect stack is empty and no battle screen takes over");
}

void Ability::run_entry(Value& e) {
    trace(Stack_event::Kind::run, e);
    // next_play made sure of a list of at least four items; its items are read in place.
    Value::array_t& list = e.get_ref<Value::array_t&>();
    const int num = list[0].get<int>();
    const int side = list[1].get<int>();
    const int step = list.size() > 4 && list[4].is_number_integer() ? list[4].get<int>() : 0;
    // The call fires once: it hands its argument list over instead of copying it. It is wait()
    // written out, so the step is wrapped once rather than twice.
    Board_env::clock().delayed_call(play_delay, [this, alive = std::weak_ptr<bool>(alive_), num, side,
                                                 A = std::move(list[3]), step]() mutable {
        if (alive.expired()) return;
        Ability_step s;
        s.num = num;
        s.P = side;
        s.A = std::move(A);
        s.step = step;
        run(s);
    });
}

void Ability::chara_move(double delay, int /*kind*/, int side, int place, bool next) {
    const std::shared_ptr<Field_sprite> unit =
        side >= 0 && side < 2 && place >= 0 && place < 4
            ? B_d::field_A[static_cast<std::size_t>(side)][static_cast<std::size_t>(place)]
            : nullptr;
    if (!unit) {
        if (next) next_play();
        return;
    }
    auto& clock = Board_env::clock();
    const std::weak_ptr<bool> alive = alive_;
    constexpr double quarter = std::numbers::pi / 4;
    clock.delayed_call(unit.get(), delay, [this, alive, unit, next] {
        auto& clk = Board_env::clock();
        const double back = B_d::adjest_radian(unit->rotation - quarter, *unit);
        clk.tween(unit.get(), 0.2).animate(unit->rotation, back).on_complete([this, alive, unit, next] {
            auto& c = Board_env::clock();
            const double forward = B_d::adjest_radian(unit->rotation + quarter, *unit);
            c.tween(unit.get(), 0.15, "easeInOutBack")
                .delay(0.05)
                .animate(unit->rotation, forward)
                .on_complete([this, alive, next] {
                    if (next && !alive.expired()) next_play();
                });
        });
    });
}

}  // namespace kolvex
