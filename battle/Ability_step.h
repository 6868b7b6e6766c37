#pragma once
// One call of the ability dispatcher: the ability number, its side, the check flag, the argument
// list and the step, with the answer that check mode fills. Patterns may replace the argument list
// for the rest of the call, so they take the call by reference.
#include "platform/value.h"

namespace kolvex {

// The check-mode answer of play: check 0 usable without a target, 1 usable with the targets
// flagged in select_array, 2 not usable. The default is check 0 with two rows of four false flags.
struct Play_answer {
    // Two rows of four false flags, built once.
    static const Value& default_select_array();

    int check = 0;
    Value select_array;

    // Every dispatcher call carries an answer: the default flags' storage is kept per thread and
    // handed from one answer to the next instead of being built and torn down each time.
    Play_answer() : select_array(take_default_flags()) {}
    explicit Play_answer(int check_code) : Play_answer() { check = check_code; }
    Play_answer(const Play_answer&) = default;
    Play_answer(Play_answer&&) = default;
    Play_answer& operator=(const Play_answer&) = default;
    Play_answer& operator=(Play_answer&&) = default;
    ~Play_answer() {
        give_back_flags(select_array);
        release(select_array);
    }

    // Back to the default, keeping the flags' storage when they already hold it.
    void reset() {
        check = 0;
        if (!holds_default_flags(select_array)) {
            release(select_array);
            select_array = default_select_array();
        }
    }

    // Sets the flags of a check answer, handing the default ones back for a later answer.
    void set_select_array(Value flags) {
        give_back_flags(select_array);
        release(select_array);
        select_array = std::move(flags);
    }

    // Whether `flags` equals default_select_array(), read without the general comparison.
    static bool holds_default_flags(const Value& flags);

private:
    static Value take_default_flags();
    // Keeps `flags` for a later answer when they still are the default ones.
    static void give_back_flags(Value& flags);
};

struct Ability_step {
    int num = 0;
    int P = 0;
    bool check = false;
    Value A;
    int step = 0;
    // Set for the statics the settle runs: they change values and make no continuation.
    bool from_settle = false;
    Play_answer answer;
    // Set by Ability::run: the index in Ability::cases() of the group that took the call, -1 when
    // none did (or a probe case of the scenario tests did).
    int group = -1;

    Ability_step() = default;
    Ability_step(const Ability_step&) = default;
    Ability_step(Ability_step&&) = default;
    Ability_step& operator=(const Ability_step&) = default;
    Ability_step& operator=(Ability_step&&) = default;
    // Steps are made and dropped by the thousand in a battle: their lists are freed directly.
    ~Ability_step() { release(A); }

    // Element i of the argument list as an integer (0 when missing or not a number).
    int a(std::size_t i) const {
        if (!A.is_array() || i >= A.size() || !A[i].is_number()) return 0;
        return A[i].get<int>();
    }
};

}  // namespace kolvex
