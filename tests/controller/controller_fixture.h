#pragma once
// A device for the controller tests: the animation clock, empty picture stores, small tables
// (cards 0-5, two Jewels with a power each) and a CPU battle state ready to be built.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/B_d.h"
#include "core/G_d.h"
#include "core/S_d.h"
#include "platform/clock/Juggler.h"
#include "platform/display/AssetStore.h"
#include "platform/log/Log.h"
#include "scenes/Battle_sim.h"
#include "support/jewel_tables.h"
#include "support/table_snapshot.h"
#include "utls/Sfmt.h"
#include "utls/Toolkit.h"

namespace kolvex::test {

class Controller_fixture : public ::testing::Test {
protected:
    void SetUp() override {
        Toolkit::set_clock(&clock);
        G_d::asset_manager_2(std::make_shared<platform::AssetStore>("asset_manager_2"));
        G_d::asset_manager(std::make_shared<platform::AssetStore>("asset_manager"));
        // name, ?, type, cost, English name, soul, skills, attack, health, doll, picture
        S_d::card_data(Value::parse(R"([
            ["slime", "", "monster", 1, "Slime", 0, [], 1, 2, false, 1],
            ["knight", "", "monster", 3, "Knight", 0, [], 3, 4, false, 2],
            ["giant", "", "monster", 5, "Giant", 0, [], 5, 5, false, 3],
            ["fire", "", "spell", 1, "Fire", 0, [], 0, 0, false, 4],
            ["sage", "", "monster", 2, "Sage", 0, [458], 1, 1, false, 5],
            ["imp", "", "monster", 2, "Imp", 0, [], 2, 1, false, 6]
        ])"));
        Value skills = Value::array();
        for (int i = 0; i < 500; ++i) skills.push_back(Value::array({"s", 0, 0, "s"}));
        S_d::skill_data(skills);
        set_jewel_and_face_tables();
        Battle_sim::reset_state(seed);
        B_d::phase(Value::array());
        B_d::now_phase(0);
        S_d::random(std::make_shared<Sfmt>(seed));
    }

    void TearDown() override {
        clock.purge();
        for (auto& side : B_d::field_A) side.fill(nullptr);
        for (auto& hand : B_d::hand_A) hand.clear();
        G_d::asset_manager_2(nullptr);
        G_d::asset_manager(nullptr);
        S_d::random(nullptr);
        Toolkit::set_clock(nullptr);
    }

    // Decks of 12 cards a side (three copies each of cards 0, 1, 3 and 5), no_draw set.
    static void twelve_card_decks() {
        const std::vector<int> deck{3, 3, 0, 3, 0, 3};
        B_d::moto_deck(B_d::Lists{deck, deck});
        B_d::no_draw(true);
    }

    // Frames until `done` holds, at most `limit`.
    template <class F>
    bool run_until(F done, int limit = 5000) {
        for (int f = 0; f < limit; ++f) {
            if (done()) return true;
            clock.advance_frame();
        }
        return done();
    }

    Table_snapshot tables;  // first member: the real tables come back after everything else
    platform::LogCapture quiet;
    platform::Juggler clock;
    int seed = 77;
};

}  // namespace kolvex::test
