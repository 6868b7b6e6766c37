// From the home hub to the shop and back, as a player: a tap on the shop tab, a pack bought for
// gold and closed, a single card bought for crystals, all by touches; the save record then holds
// the cards with the counts the deck editor lists, and the balances that paid for them.
#include <gtest/gtest.h>

#include "home/home_fixture.h"
#include "scenes/Buy_button.h"
#include "scenes/Shop_card_each.h"
#include "scenes/Shopping.h"
#include "utls/New_button.h"

namespace kolvex::test {
namespace {

class Shop_from_home : public Home_fixture {
protected:
    Shopping* shop() const { return dynamic_cast<Shopping*>(title->mode_A[0].get()); }
    void tap_at(platform::Point p, int hold = 1) {
        app->inject_touch(7, platform::TouchPhase::began, p.x, p.y);
        frames(hold);
        app->inject_touch(7, platform::TouchPhase::ended, p.x, p.y);
        frames(1);
    }
    platform::Point centre_of(const std::string& name) const {
        platform::DisplayObject* o = shop()->s_buy_button(name).get();
        if (!o) o = shop()->s_button(name).get();
        EXPECT_NE(o, nullptr) << name;
        return o ? o->local_to_global({0, 0}) : platform::Point{-1, -1};
    }
    // Taps a button of the shop and waits until the input lock is free again.
    void press(const std::string& name) {
        tap_at(centre_of(name));
        EXPECT_TRUE(run_until([] { return !S_d::exe(); }, 300)) << name;
    }
    static std::vector<int> counts() {
        return shop_rules::counts_from(S_d::load_data("card"), S_d::card_data().size());
    }
};

TEST_F(Shop_from_home, BuysAPackAndASingleCardByTouches) {
    S_d::save_data({{"money", 130}, {"apple", 2}});
    S_d::resemara(true);  // the run that made the record: no gold card in its packs
    const std::vector<int> before = counts();
    int owned_before = 0;
    for (const int c : before) owned_before += c;
    start_home();
    tap_tab("shop");
    ASSERT_TRUE(run_until([] { return !S_d::exe(); }));
    ASSERT_EQ(scene_name(), "Shopping");
    frames(2);
    tap_tab("shop");
    EXPECT_FALSE(S_d::exe()) << "the shop tab again does nothing";

    press("pack_with_gold");
    press("confirm_ok");
    ASSERT_EQ(shop()->card_A.size(), 9u);
    press("card_ryokai");
    EXPECT_TRUE(shop()->card_A.empty());
    EXPECT_EQ(S_d::load_data("money"), 30);
    const std::vector<int> after_pack = counts();  // the pack may have brought the card bought next

    press("go_single");
    ASSERT_EQ(shop()->mode, "single");
    // The first cell a period-0 card fills: 30 gold or 2 crystals, both held.
    auto& cell = *shop()->card_each_A[0];
    ASSERT_TRUE(cell.visible);
    ASSERT_FALSE(cell.cant_buy);
    const int bought = cell.card_number;
    tap_at(cell.local_to_global({0, 0}), 2);
    ASSERT_TRUE(run_until([] { return !S_d::exe(); }, 100));
    ASSERT_NE(shop()->s_button("confirm_crystal")->stage(), nullptr);
    press("confirm_crystal");
    EXPECT_EQ(S_d::load_data("apple"), 0);
    EXPECT_EQ(S_d::load_data("money"), 30);

    const std::vector<int> after = counts();
    int owned_after = 0;
    for (const int c : after) owned_after += c;
    EXPECT_EQ(owned_after, owned_before + 9 + 1);
    EXPECT_EQ(after[static_cast<std::size_t>(bought)], after_pack[static_cast<std::size_t>(bought)] + 1);
    for (std::size_t id = 0; id < after.size(); ++id) EXPECT_LE(after[id], std::max(before[id], 2) + 9) << id;

    // Leaving for the deck tab keeps everything.
    tap_tab("deck");
    ASSERT_TRUE(run_until([] { return !S_d::exe(); }));
    EXPECT_EQ(scene_name(), "Decking");
    EXPECT_EQ(counts(), after);
    S_d::resemara(false);
}

TEST_F(Shop_from_home, LeavingWhileAnOpenedPackIsShownLosesNoCard) {
    S_d::save_data({{"money", 100}});
    int owned_before = 0;
    for (const int c : counts()) owned_before += c;
    start_home();
    tap_tab("shop");
    ASSERT_TRUE(run_until([] { return !S_d::exe(); }));
    press("pack_with_gold");
    press("confirm_ok");
    ASSERT_EQ(shop()->card_A.size(), 9u);
    const int gold = S_d::load_data("money").get<int>();
    tap_tab("option");
    ASSERT_TRUE(run_until([] { return !S_d::exe(); }));
    EXPECT_EQ(scene_name(), "Optioning");
    int owned_after = 0;
    for (const int c : counts()) owned_after += c;
    EXPECT_EQ(owned_after + (gold > 0 ? 1 : 0), owned_before + 9) << "nine cards, or eight and a gold card";
}

}  // namespace
}  // namespace kolvex::test
