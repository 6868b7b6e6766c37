#pragma once
#include <ostream>
// Small boards for the planner's tests: a planner with neutral tables (every skill row zero, so a
// skill does only what the model's rules give it), monsters built from attack, health and skills,
// and the avatars at 30 health.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "worker/Main.h"

namespace kolvex::worker::testing {

inline constexpr int kSkillRows = 500;
inline constexpr int kCardRows = 200;

inline Cell monster(int attack, int health, std::initializer_list<int> skills = {}, int damage = 0) {
    static int next_id = 1000;
    Cell c;
    c.base_attack = attack;
    c.base_health = health;
    c.attack = attack;
    c.health = health;
    c.damage = damage;
    for (int k : skills) c.skills.push(k);
    c.turns = 1;
    c.unit_id = next_id++;
    c.card_number = 1;
    c.empty = false;
    return c;
}

inline Cell doll(int attack, int health, std::initializer_list<int> skills = {}) {
    Cell c = monster(attack, health, skills);
    c.doll = true;
    return c;
}

inline Cell avatar(int attack = 0, int health = 30, int damage = 0, std::initializer_list<int> skills = {}) {
    Cell c;
    c.attack = attack;
    c.health = health;
    c.damage = damage;
    for (int k : skills) c.skills.push(k);
    c.unit_id = -100;
    c.card_number = -100;
    c.empty = false;
    return c;
}

// A planner for the CPU on `cpu_side`, with an empty board, both avatars at 30 health, decks of
// 10 and empty hands; the table rows are all zeros.
inline std::unique_ptr<Main> planner(int cpu_side = 0) {
    auto m = std::make_unique<Main>();
    m->_player = cpu_side;
    m->_enemy = 1 - cpu_side;
    m->tables.skills.assign(kSkillRows, SkillRow{});
    m->tables.cards.assign(kCardRows, CardRow{});
    m->deck_length = {10, 10};
    m->now_turn = cpu_side;
    for (int s = 0; s < kSides; ++s) m->now_field.at(s, kAvatar) = avatar();
    return m;
}

// Puts a record on the working board and recomputes attack and health.
inline Cell& put(Main& m, int side, int cell, const Cell& record) {
    m.now_field.at(side, cell) = record;
    m.buff_update(m.now_field);
    return m.now_field.at(side, cell);
}

// A named case on a board: build it, act on it, check the outcome.
struct BoardCase {
    const char* name;
    std::function<void(Main&)> build;
    std::function<void(Main&)> act;
    std::function<void(const Main&)> check;
    int cpu_side = 0;
};
inline void PrintTo(const BoardCase& c, std::ostream* os) { *os << c.name; }

// Runs one case on a fresh planner; `prepare` adjusts the tables first.
inline void run(const BoardCase& r, const std::function<void(Main&)>& prepare = {}) {
    auto m = planner(r.cpu_side);
    if (prepare) prepare(*m);
    r.build(*m);
    r.act(*m);
    r.check(*m);
}

inline const Cell& at(const Main& m, int s, int c) { return m.now_field.at(s, c); }
inline int id_at(const Main& m, int s, int c) { return m.now_field.at(s, c).unit_id; }

// Printable row names for parameterised tables.
template <class Row>
std::string row_name(const ::testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

}  // namespace kolvex::worker::testing
