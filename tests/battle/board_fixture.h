/*
 * Gives each board test a fresh device and a known battle state, so that no test depends on what
 * an earlier one left behind. SetUp opens the device, fills the picture store and the data tables,
 * sets the mode switches and finally resets the battle; TearDown undoes this in reverse. A derived
 * fixture builds its board on top, and one that overrides TearDown must release its own objects
 * and then call this one.
 */
#pragma once
// A headless device for the board's view tests: an application (its clock is the one the views
// use), the card and effect stores filled with plain generated pictures, and small tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/B_d.h"
#include "core/G_d.h"
#include "core/S_d.h"
#include "platform/display/AssetStore.h"
#include "platform/display/Texture.h"
#include "support/headless_device.h"

namespace kolvex::test {

class Board_fixture : public ::testing::Test, protected Headless_device {
protected:
    void SetUp() override {
        // Must come first: the pictures below go into a store that belongs to the open device.
        open_device();
        for (const char* name : {"white_rect", "mana", "mana_1", "mana_case", "soul", "card_back", "card_back_1",
                                 "card_back_2", "card_back_3", "card_back_4", "gem_back", "gem_back_white", "ruby",
                                 "ruby_awake", "sapphire", "sapphire_awake", "message_1", "message_2", "message_14",
                                 "message_36", "status_1", "status_2", "status_3", "lava", "poison", "turn_end_waku",
                                 "w_card", "w_kettei", "w_turn", "w_end"})
            picture(name, 40, 40);
        picture("message_wide", 1000, 60);
        S_d::card_data(Value::parse(R"([
            ["slime", "", "monster", 1, "Slime", 0, [], 1, 2, false, 1],
            ["knight", "", "monster", 3, "Knight", 1, [2], 3, 4, false, 2],
            ["doll", "", "monster", 2, "Doll", 0, [], 2, 2, true, 3],
            ["fire", "", "spell", 2, "Fire", 0, [], 0, 0, false, 4]
        ])"));
        S_d::gem_data(Value::parse(R"([
            ["topaz", "topaz", 0, 0, [2, 3]], ["sapphire", "sapphire", 0, 0, [2, 3]],
            ["ruby", "ruby", 0, 0, [2, 3]], ["emerald", "emerald", 0, 0, [2, 3]],
            ["amethyst", "amethyst", 0, 0, [2, 3]]
        ])"));
        S_d::face_data(Value::parse(R"([[100, 100], [120, 80]])"));
        S_d::skill_data(Value::array());
        // These switches are shared state that tests change, replay for one, so each is set again
        // for every test.
        S_d::replay(false);
        S_d::tutorial(false);
        S_d::tumemasu(false);
        S_d::english(false);
        S_d::marigan(true);
        S_d::ai(true);
        B_d::battle_reset();
        // battle_reset keeps the player, gems and characters, so they are set explicitly.
        B_d::player(0);
        B_d::gem({2, 2});
        B_d::character({0, 1});
        B_d::add_skill({});
    }

    void TearDown() override {
        // The board goes before the device whose clock and textures it uses.
        B_d::dispose_board();
        close_device();
    }

    void picture(const std::string& name, int w, int h) { cards->add_texture(name, platform::Texture::solid(w, h, 0xFFFFFF)); }

    // An effect clip of `frames` frames under the prefix `name`.
    void clip(const std::string& name, int frames) {
        for (int i = 0; i < frames; ++i) {
            const std::string index = std::to_string(i);
            // Pads the index to two digits: 7 gives "_07" and 12 gives "_12". The min keeps the
            // unsigned subtraction from wrapping at three digits, so 100 gives "_100".
            effects->add_texture(name + "_" + std::string(2 - std::min<std::size_t>(2, index.size()), '0') + index,
                                 platform::Texture::solid(20, 20, 0xFFFFFF));
        }
    }
};

}  // namespace kolvex::test
