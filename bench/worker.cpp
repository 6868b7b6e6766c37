// The planner's hot operations, on one core: a board copy is made for every candidate line and
// field_value scores every line, so their rates bound how much the search can weigh per request.
#include <benchmark/benchmark.h>

#include <memory>

#include "worker/Main.h"

namespace {

using namespace kolvex::worker;

Cell unit(int attack, int health, std::initializer_list<int> skills, int damage = 0) {
    static int id = 1;
    Cell c;
    c.base_attack = attack;
    c.base_health = health;
    c.damage = damage;
    for (int k : skills) c.skills.push(k);
    c.turns = 1;
    c.unit_id = id++;
    c.card_number = 1;
    c.empty = false;
    return c;
}

// A full mid-game board: six monsters with a few skills each, worth rows on most skills.
std::unique_ptr<Main> busy_planner() {
    auto m = std::make_unique<Main>();
    m->_player = 1;
    m->_enemy = 0;
    m->tables.skills.assign(500, SkillRow{});
    for (int id = 0; id < 500; ++id) {
        SkillRow& r = m->tables.skills[static_cast<std::size_t>(id)];
        if (id % 3 == 0) r.flat_worth = id % 17;
        else r.percent_worth = id % 40 - 10;
    }
    m->deck_length = {12, 11};
    m->hand[0].assign(4, 1);
    m->hand[1].assign(5, 1);
    Board& b = m->now_field;
    b.at(0, 0) = unit(3, 4, {2, 10, 147}, 1);
    b.at(0, 1) = unit(5, 5, {11, 69, 170});
    b.at(0, 2) = unit(1, 2, {24});
    b.at(1, 0) = unit(2, 3, {99, 8, 150}, 2);
    b.at(1, 1) = unit(4, 6, {4, 239, 12, 10});
    b.at(1, 2) = unit(2, 2, {1});
    for (int s = 0; s < 2; ++s) {
        Cell& a = b.at(s, kAvatar);
        a.health = 30;
        a.damage = 7 + s;
        a.attack = s;
        a.empty = false;
        a.skills.push(53);
    }
    m->buff_update(b);
    m->default_field = b;
    return m;
}

void BM_copy_field(benchmark::State& state) {
    auto m = busy_planner();
    for (auto _ : state) {
        Board copy = m->copy_field(m->default_field);
        benchmark::DoNotOptimize(copy);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_copy_field);

void BM_field_value(benchmark::State& state) {
    auto m = busy_planner();
    m->buff_update(m->now_field, true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(m->field_value(m->now_field));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_field_value);

// One scored leaf of the search: copy, recompute for the end of the turn, end-of-turn rules with
// their death check, and the evaluation.
void BM_scored_leaf(benchmark::State& state) {
    auto m = busy_planner();
    for (auto _ : state) {
        m->now_field = m->copy_field(m->default_field);
        m->damage(3, 0, 1, kCombatMonster, m->now_field.at(1, 1).unit_id);
        m->death_check();
        m->turn_end_effect();
        m->buff_update(m->now_field, true);
        benchmark::DoNotOptimize(m->field_value(m->now_field));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_scored_leaf);

}  // namespace
