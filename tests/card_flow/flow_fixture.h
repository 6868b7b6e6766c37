#pragma once
// A headless device with a bare board for the card-flow rules: an application (the clock the
// units use), empty asset stores (missing pictures are logged and drawn blank), a small card table
// and a skill table whose rows the test sets (id -> ability number and timing). Units are put on
// cells directly; nothing of the board display is built.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/B_d.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "core/G_d.h"
#include "core/S_d.h"
#include "platform/display/AssetStore.h"
#include "support/headless_device.h"

namespace kolvex::test {

// Card numbers of the fixture's card table.
namespace card {
inline constexpr int spawn = 0;   // 1/3, soul cost 0: gives soul when it dies
inline constexpr int knight = 1;  // 3/4, soul cost 1
inline constexpr int doll = 2;    // 2/2 doll
inline constexpr int spell = 3;   // a spell of cost 2
inline constexpr int brute = 4;   // 5/5, soul cost 1
inline constexpr int cheap = 5;   // 1/1, cost 1, soul 0
}  // namespace card

class Flow_fixture : public ::testing::Test, protected Headless_device {
protected:
    static constexpr int skill_rows = 600;

    void SetUp() override {
        open_device();
        Value table = Value::array();
        //            name    colour   type       cost eng  soul skills atk hp doll pic  11 12 13 num rarity
        table.push_back(Value::parse(R"(["spawn", "red", "monster", 1, "S", 0, [], 1, 3, false, 1, 0, 0, 0, 0, 0])"));
        table.push_back(Value::parse(R"(["knight", "red", "monster", 3, "K", 1, [], 3, 4, false, 2, 0, 0, 0, 0, 0])"));
        table.push_back(Value::parse(R"(["doll", "red", "monster", 2, "D", 0, [], 2, 2, true, 3, 0, 0, 0, 0, 0])"));
        table.push_back(Value::parse(R"(["spell", "green", "spell", 2, "F", 0, [], 0, 0, false, 4, 0, 0, 0, 0, 0])"));
        table.push_back(Value::parse(R"(["brute", "green", "monster", 4, "B", 1, [], 5, 5, false, 5, 0, 0, 0, 0, 0])"));
        table.push_back(Value::parse(R"(["cheap", "blue", "monster", 1, "C", 0, [], 1, 1, false, 6, 0, 0, 0, 0, 0])"));
        S_d::card_data(table);
        Value skills = Value::array();
        for (int i = 0; i < skill_rows; ++i) skills.push_back(Value::array({"", -1, 0}));
        S_d::skill_data(skills);
        S_d::face_data(Value::parse(R"([[100, 100], [120, 80]])"));
        S_d::replay(false);
        S_d::tumemasu(false);
        B_d::battle_reset();
        B_d::player(0);
        B_d::now_turn(0);
        B_d::field_A = {};
        B_d::hand_A = {};
        B_d::field_A[0][3] = std::make_shared<Player_sprite>(0, 30, 0);
        B_d::field_A[1][3] = std::make_shared<Player_sprite>(1, 30, 1);
        B_d::total_field_number(1);
        B_d::now_destroying({});
        B_d::destroyed_monster({});
        B_d::stock(Value::array());
    }

    void TearDown() override {
        B_d::field_A = {};
        B_d::hand_A = {};
        close_device();
    }

    // Skill `id` runs ability `ability` at timing `timing`.
    static void skill(int id, int ability, int timing) {
        Value table = S_d::skill_data();
        table[static_cast<std::size_t>(id)] = Value::array({"", ability, timing});
        S_d::skill_data(table);
    }

    // A monster of `card_number` on [side][cell] with the given effective skills; returns it.
    Monster_sprite& put(int side, int cell, int card_number, std::vector<int> skills = {}) {
        auto m = std::make_shared<Monster_sprite>(card_number, side);
        m->skill = skills;
        m->default_skill = skills;
        m->position_number = cell;
        m->total_field_number = B_d::next_unit_id();
        B_d::field_A[side][cell] = m;
        return *m;
    }

    static Player_sprite& avatar(int side) { return *B_d::avatar(side); }
    static Monster_sprite* at(int side, int cell) { return B_d::monster(side, cell); }
};

}  // namespace kolvex::test
