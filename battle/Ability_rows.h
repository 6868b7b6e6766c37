#pragma once
// An ability as one row of its group's table: its number, how it opens and its effect steps. The
// row dispatcher runs the openings and answers every dry run of an effect step, so effect steps
// only ever see real runs; a group's number list is read off its rows.
#include <span>
#include <vector>

#include "battle/Ability_step.h"

namespace kolvex {

class Ability;

// An opening's condition, or an ability's effect steps (true when the step was taken).
using Row_test = bool (*)(Ability&, Ability_step&);
using Row_steps = bool (*)(Ability&, Ability_step&);

// An ability's opening. Step 0 of an opening answers its own dry run; the row dispatcher answers
// the dry runs of every later step, the second step of a two-step opening included.
enum class Open {
    none,       // no opening: every step is an effect step
    cip,        // step 0: the cip clip when the condition holds (a dry run answers the condition)
    trigger,    // step 0: the trigger pattern when the condition holds, else it answers false
    death,      // step 0: the death pattern when the condition holds, else it answers false
    targeted,   // steps 0 and 1: the target pattern of `type`
    hand_pick,  // step 0 asks for one of the own hand cards; step 1 takes the answer
    own,        // the first `steps` steps (1 or 2): the row's own opening
    settle,     // a static: the settle runs the effect; from the stack it acts on nothing
};

struct Row_open {
    Open kind = Open::none;
    Row_test condition = nullptr;  // null: always
    double hue = 0;                // tints the opening clip
    int type = 0;                  // targeted: the target type
    bool self = true;              // targeted: the source is passed as the pattern's own unit
    Row_steps opening = nullptr;   // own: the opening steps
    int steps = 1;                 // own: how many steps the opening takes
};

constexpr Row_open no_opening() { return {}; }
constexpr Row_open cip(Row_test condition = nullptr, double hue = 0) { return {Open::cip, condition, hue}; }
constexpr Row_open trigger(Row_test condition = nullptr, double hue = 0) { return {Open::trigger, condition, hue}; }
constexpr Row_open death(Row_test condition = nullptr) { return {Open::death, condition}; }
constexpr Row_open targeted(int type, double hue = 0, bool self = true) {
    return {Open::targeted, nullptr, hue, type, self};
}
constexpr Row_open hand_pick() { return {Open::hand_pick}; }
// An opening of the row's own over the first `steps` steps (1 or 2); every_step: a one-step
// ability that answers every dry run itself, by its own condition.
constexpr Row_open opened_by(Row_steps opening, int steps = 1) {
    return {Open::own, nullptr, 0, 0, true, opening, steps};
}
constexpr Row_open statics() { return {Open::settle}; }
constexpr int every_step = 1 << 30;

struct Ability_row {
    int num;
    Row_open open;
    Row_steps steps = nullptr;  // null: the ability has nothing after its opening
};

// Runs the row of `rows` for s.num; false when no row names it (or its steps have nothing for
// the step).
bool run_rows(std::span<const Ability_row> rows, Ability& a, Ability_step& s);

// The ascending numbers of the rows.
std::vector<int> row_numbers(std::span<const Ability_row> rows);

// A table of rows as the dispatcher's case group: its case function and its number list.
template <const auto& rows>
struct Row_group {
    static bool play(Ability& a, Ability_step& s) { return run_rows(rows, a, s); }
    static const std::vector<int>& numbers() {
        static const std::vector<int> list = row_numbers(rows);
        return list;
    }
};

}  // namespace kolvex
