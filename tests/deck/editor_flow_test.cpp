// The deck editor driven from home by touches: a deck built from an empty slot, named, given its
// Jewel and saved, then played by the battle tab.
#include <gtest/gtest.h>

#include "battle/B_d.h"
#include "core/Asset_list.h"
#include "editor_fixture.h"
#include "scenes/Battle.h"
#include "scenes/Battling.h"
#include "scenes/Cpu_button.h"
#include "utls/New_window.h"

namespace kolvex::test {
namespace {

using EditorFlow = Editor_fixture;

TEST_F(EditorFlow, BuildsNamesJewelsAndSavesADeckThatTheBattleTabPlays) {
    open_editor();
    Decking& ed = editor();

    // The empty slot 1 from the deck list.
    tap_control("button_deck");
    ASSERT_TRUE(settle());
    ASSERT_EQ(ed.gamen_state, 2);
    tap_control("deck_button_1");
    ASSERT_TRUE(settle());
    EXPECT_EQ(ed.gamen_state, -1);
    ASSERT_EQ(ed.model.now_deck, 1);
    ASSERT_EQ(ed.model.deck_maisu, 0);

    // Owned cards only: the filter's show-all check off.
    tap_control("button_siborikomi");
    ASSERT_TRUE(settle());
    ASSERT_EQ(ed.gamen_state, 4);
    // The battle tab home opened on left the switch off; a tap turns it on, a second off again.
    ASSERT_EQ(S_d::load_data("show_all"), false);
    tap_control("show_all");
    ASSERT_TRUE(settle());
    EXPECT_EQ(S_d::load_data("show_all"), true) << "stored at once";
    tap_control("show_all");
    ASSERT_TRUE(settle());
    EXPECT_EQ(S_d::load_data("show_all"), false) << "stored at once";
    tap_control("button_siborikomi_ok");
    ASSERT_TRUE(settle());

    // One copy per tap on a white cell; a swipe to the left for the next page.
    for (int guard = 0; ed.model.deck_maisu < 25 && guard < 80; ++guard) {
        if (deck_editor::Card_each* cell = white_cell()) {
            const int before = ed.model.deck_maisu;
            tap(*cell);
            ASSERT_TRUE(settle());
            ASSERT_EQ(ed.model.deck_maisu, before + 1);
        } else {
            touch(0, {400, 500}, {200, 500});
            ASSERT_TRUE(settle());
        }
    }
    ASSERT_EQ(ed.model.deck_maisu, 25);
    EXPECT_EQ(S_d::load_data("deck_number"), 0) << "no Jewel yet: nothing stored";

    // The name: a long press on the tile, and its start text accepted.
    tap_control("button_deck");
    ASSERT_TRUE(settle());
    hold(*control("deck_button_1"), 20);
    ASSERT_TRUE(settle());
    ASSERT_EQ(ed.gamen_state, 3);
    EXPECT_EQ(ed.text_input->text(), "デッキ\u3000ナンバー2");
    tap_control("button_name_ok");
    ASSERT_TRUE(settle());
    EXPECT_EQ(ed.gamen_state, 2);
    EXPECT_EQ(S_d::load_data("deck")[1][2], "デッキ\u3000ナンバー2");

    // The Jewel: ruby, from the Jewel list (the deck list shrinks away); a 25-card deck is stored.
    tap_control("button_gem");
    ASSERT_TRUE(settle());
    ASSERT_EQ(ed.gamen_state, 0);
    tap_control("gem_detail_ruby");
    ASSERT_TRUE(settle());
    EXPECT_EQ(ed.gamen_state, -1);
    EXPECT_EQ(ed.model.now_gem, 2);
    EXPECT_EQ(S_d::load_data("deck_number"), 1);

    tap_control("button_save");
    ASSERT_TRUE(settle());
    EXPECT_EQ(ed.gamen_state, -1) << "a quick tap saves and opens nothing";

    const Value deck = S_d::load_data("deck")[1];
    const Value owned = S_d::load_data("card");
    EXPECT_EQ(deck[0], 2);
    int total = 0;
    for (std::size_t id = 0; id < deck[1].size(); ++id) {
        const int n = deck[1][id].get<int>();
        EXPECT_LE(n, 2);
        EXPECT_LE(n, owned[id].get<int>());
        total += n;
    }
    EXPECT_EQ(total, 25);
    EXPECT_EQ(S_d::load_data("deck_number"), 1);

    // The battle tab plays it against the CPU. Its pictures are the built menu atlases (the
    // stand-ins above have no such pictures), so its buttons are where a player sees them.
    auto menu = std::make_shared<platform::AssetStore>("asset_manager_1", KOLVEX_ASSET_DIR);
    Asset_list::enqueue(*menu, Asset_list::menu_stage());
    menu->load_now();
    ASSERT_TRUE(menu->has_texture("menu_button")) << "the built atlases are missing: build the assets first";
    G_d::asset_manager_1(menu);
    tap_tab("battle");
    ASSERT_TRUE(run_until([&] { return !title->switching() && !S_d::exe(); }, 300));
    // The CPU page, the first opponent, its level page's start button.
    auto& tab = static_cast<Battling&>(*title->mode_A[0]);
    ASSERT_EQ(tab.name, "Battling");
    tap(*tab.s_sprite("to_cpu"));
    frames(60);
    ASSERT_TRUE(tab.s_window("cpu")->parent()) << "the CPU page is open";
    tap(*tab.cpu_A.at(0));
    frames(40);
    ASSERT_TRUE(tab.s_window("cpu_battle")->parent()) << "the level page is open";
    tap(*tab.s_button("cpu_kettei"));
    ASSERT_TRUE(run_until([&] { return title->battle != nullptr; }, 300)) << "no CPU battle started";
    const int own = B_d::player();
    EXPECT_EQ(B_d::gem()[static_cast<std::size_t>(own)], 2);
    const std::vector<int>& played = B_d::moto_deck()[static_cast<std::size_t>(own)];
    for (std::size_t id = 0; id < deck[1].size() && id < played.size(); ++id)
        EXPECT_EQ(played[id], deck[1][id].get<int>()) << id;
}

}  // namespace
}  // namespace kolvex::test
