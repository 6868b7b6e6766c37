// The shop screen driven by touches on a headless stage: the grey rules of the pack buttons and
// the end of pack buying, the tap distance, a pack bought and closed, the single-card
// confirmation's currencies, cell timing and pages, the filter stroke, and the rewarded video
// with the recording fake of the service.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/WebServer.h"
#include "scenes/Shop_purchase.h"
#include "support/Local_web_server.h"
#include "utls/Base645.h"
#include "shop_fixture.h"
#include "utls/Card.h"
#include "utls/New_window.h"
#include "utls/Right_number.h"
#include "utls/card_rules.h"

namespace kolvex::test {
namespace {

using Shop = Shop_fixture;

struct Grey_case {
    const char* name;
    int money, apple;
    bool gold_grey, crystal_grey;
    // GoogleTest finds this through argument-dependent lookup and prints the case name in failure
    // messages.
    friend void PrintTo(const Grey_case& c, std::ostream* os) { *os << c.name; }
};

class PackButtons : public Shop_fixture, public ::testing::WithParamInterface<Grey_case> {};

// The tap is judged by the lock: an accepted tap on a pack button takes it, a refused one leaves
// it free. With 500 gold and 3 crystals the gold button works while the crystal button is grey, so
// each price is checked against its own currency.
TEST_P(PackButtons, AreGreyAndUntouchableBelowTheirPrice) {
    const Grey_case& c = GetParam();
    record["money"] = c.money;
    record["apple"] = c.apple;
    open_shop();
    EXPECT_EQ(shop->s_buy_button("pack_with_gold")->greyed(), c.gold_grey);
    EXPECT_EQ(shop->s_buy_button("pack_with_apple")->greyed(), c.crystal_grey);
    tap("pack_with_gold");
    EXPECT_EQ(S_d::exe(), !c.gold_grey) << "a grey button takes no tap";
}

// The prices are 100 gold and 10 crystals, and having exactly the price is enough. The names
// become part of the test names, which may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Amounts, PackButtons,
                         ::testing::Values(Grey_case{"exactly_the_price", 100, 10, false, false},
                                           Grey_case{"one_short", 99, 9, true, true}, Grey_case{"none", 0, 0, true, true},
                                           Grey_case{"gold_only", 500, 3, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both currencies are far above the pack prices, so grey buttons here can come only from the owned
// counts.
TEST_F(Shop, PackBuyingEndsOnceEveryPoolCardIsOwnedTwice) {
    record["money"] = 100000;
    record["apple"] = 10000;
    const Value& table = S_d::card_data();
    // Cards outside the pack pool keep their count of 0, which shows that they do not hold the end
    // of pack buying back.
    for (std::size_t id = 0; id < table.size(); ++id)
        if (shop_rules::in_pack_pool(table[id])) record["card"][id] = 2;
    open_shop();
    EXPECT_TRUE(shop->s_buy_button("pack_with_gold")->greyed());
    EXPECT_TRUE(shop->s_buy_button("pack_with_apple")->greyed());
    EXPECT_EQ(shop->s_image("dont_have_card")->parent(), nullptr);
    // A fatal check, because the next line dereferences the image.
    ASSERT_NE(shop->s_image("have_card_1"), nullptr);
    EXPECT_NE(shop->s_image("have_card_1")->parent(), nullptr);
}

TEST_F(Shop, ATapCountsUpToASquaredDistanceOf200) {
    open_shop();
    // The squared distance is 15*15 + 15*15 = 450, above 200. The next tap moves 10*10 + 10*10 =
    // 200, which sits on the limit and still counts.
    tap("pack_with_gold", 15, 15);
    EXPECT_FALSE(S_d::exe()) << "450 is a drag";
    EXPECT_EQ(shop->s_window("confirm")->parent(), nullptr);
    tap("pack_with_gold", 10, 10);
    EXPECT_TRUE(S_d::exe());
    EXPECT_EQ(S_d::sound_stock(), "switch");
    // The lock stays held while the window opens; 25 frames are 0.5 s, just past the 0.4 s it
    // needs.
    frames(25);
    EXPECT_FALSE(S_d::exe()) << "the confirmation has opened (0.4 s)";
    EXPECT_NE(shop->s_window("confirm")->parent(), nullptr);
    // Type 0 is a pack and number 0 the one paid in gold; a single card opens with type 1 and its
    // card number.
    EXPECT_EQ(shop->confirm_type, 0);
    EXPECT_EQ(shop->confirm_number, 0);
}

// The save is checked straight after the OK tap, while the deal still holds the lock, so leaving
// the shop during the animation could not cost the player the pack.
TEST_F(Shop, APackIsPaidAndCreditedBeforeItIsDealtAndClosingLosesNothing) {
    record["money"] = 100;
    open_shop();
    press("pack_with_gold");
    tap("confirm_ok");
    EXPECT_EQ(S_d::sound_stock(), "buying");
    // The price takes the 100 gold to 0, so what is saved now is gold drawn from the pack itself:
    // a multiple of 100, at most 500.
    EXPECT_EQ(saved("money") % 100, 0);
    EXPECT_LE(saved("money"), 500);
    ASSERT_EQ(shop->card_A.size(), 9u);
    // The record starts with no cards at all, so the sum over all ids is what this pack credited.
    int credited = 0;
    for (int id = 0; id < cards; ++id) credited += owned(id);
    // Gold cards fill a place among the nine but pay into the money instead of a card count. With
    // two of them, 7 cards are credited.
    const int gold_cards = static_cast<int>(std::count_if(shop->card_A.begin(), shop->card_A.end(), [](const auto& c) {
        return c->card_number == shop_rules::kGoldSmall || c->card_number == shop_rules::kGoldBig;
    }));
    EXPECT_EQ(credited, 9 - gold_cards);
    EXPECT_TRUE(S_d::exe());
    // 88 frames are 1.76 s, just short of the 1.8 s; three more make 1.82 s.
    frames(88);
    EXPECT_TRUE(S_d::exe());
    frames(3);
    EXPECT_FALSE(S_d::exe()) << "free once the OK button has appeared (1.8 s)";
    // With a gold card in the pack the balance may again reach 100, so grey is certain only
    // without one.
    if (gold_cards == 0) {
        EXPECT_TRUE(shop->s_buy_button("pack_with_gold")->greyed()) << "0 gold left";
    }
    press("card_ryokai");
    EXPECT_TRUE(shop->card_A.empty());
    EXPECT_EQ(shop->s_quad("black_back")->parent(), nullptr);
    // The number on the screen has to agree with the save once the pack is closed, including gold
    // won from it.
    EXPECT_EQ(shop->number_money->number, saved("money"));
}

TEST_F(Shop, AFaceDownCardTurnsOnceUnderASwipeAcrossTheDimmer) {
    open_shop();
    press("pack_with_gold");
    tap("confirm_ok");
    // 95 frames are 1.9 s, past the 1.8 s at which the deal gives the lock back.
    frames(95);
    auto& first = *shop->card_A[0];
    // The compact card has no size without its pictures: give the dimmer's test a box to hit.
    for (auto& c : shop->card_A) c->add_child(std::make_shared<platform::Quad>(188, 264, platform::colors::white));
    // The card's own x and y are used directly as stage coordinates.
    const platform::Point p{first.x, first.y};
    touch(p, 0, 0, 2);
    // Leaves 0.6 s for the turn to finish before the card's state is read.
    frames(30);
    EXPECT_TRUE(first.revealed());
    EXPECT_TRUE(first.touchable) << "a turned card takes its own touches (the long press)";
    // The other eight cards must still be face down.
    EXPECT_EQ(std::count_if(shop->card_A.begin(), shop->card_A.end(), [](const auto& c) { return c->revealed(); }), 1);
}

TEST_F(Shop, TheSingleCardConfirmationOffersOnlyWhatTheSaveCanPay) {
    record["money"] = 20;
    record["apple"] = 5;
    open_shop();
    // A period-0 card costs 30 gold or 2 crystals.
    const Value& ids = S_d::card_data_number();
    // Stays -1 if no listed period-0 card is found, which the check after the loop turns into a
    // failure before it can be used as an index.
    int position = -1;
    for (std::size_t p = 0; p < shop->card_array.size(); ++p)
        if (shop->card_array[p] >= 0 &&
            card_rules::cell_int(S_d::card_data()[ids[p].get<std::size_t>()], shop_rules::kPeriodColumn) == 0) {
            position = static_cast<int>(p);
            break;
        }
    ASSERT_GE(position, 0);
    // open_confirm() is called directly here, so the test first takes the lock, as a tap would
    // have done.
    S_d::exe(true);
    shop->open_confirm(1, ids[static_cast<std::size_t>(position)].get<int>());
    frames(25);
    // 20 gold is below 30, but 5 crystals cover the price of 2, so the crystal button is left
    // beside cancel.
    EXPECT_FALSE(shown("confirm_gold"));
    EXPECT_TRUE(shown("confirm_crystal"));
    EXPECT_TRUE(shown("confirm_cancel_1"));
    EXPECT_LT(shop->s_button("confirm_crystal")->x, shop->s_button("confirm_cancel_1")->x);
    EXPECT_GT(shop->s_button("confirm_crystal")->x, shop->s_window("confirm")->pivot_x - 1) << "in the middle";
}

class Single : public Shop_fixture {
protected:
    // A failed ASSERT in this helper leaves only the helper, and the test body runs on. The limit
    // of 120 frames bounds the wait for the change of mode at 2.4 s.
    void open_single() {
        open_shop();
        press("go_single", 120);
        ASSERT_EQ(shop->mode, "single");
    }
    // Indexes the shop's cells without a bounds check; the reference is good only while the shop
    // keeps that cell.
    shop::Card_each& cell(int k) { return *shop->card_each_A[static_cast<std::size_t>(k)]; }
};

TEST_F(Single, AQuickStillReleaseOpensTheConfirmationALateOneDoesNothing) {
    open_single();
    const platform::Point at = centre(cell(0));
    // Nine frames are too long for a tap and too short for the enlarged view, so this release does
    // nothing at all.
    touch(at, 14, 0, 9);  // 0.18 s
    EXPECT_FALSE(S_d::exe());
    EXPECT_EQ(shop->s_window("confirm")->parent(), nullptr);
    // 14*14 + 14*14 = 392 would be a drag on a pack button. Cells allow it, so their distance rule
    // is a different one.
    touch(at, 14, 14, 5);  // 0.1 s
    EXPECT_TRUE(S_d::exe());
    frames(25);
    EXPECT_NE(shop->s_window("confirm")->parent(), nullptr);
    EXPECT_EQ(shop->confirm_type, 1);
    EXPECT_EQ(shop->confirm_number, cell(0).card_number);
}

TEST_F(Single, AHeldCellShowsTheEnlargedCardUntilReleasedAndOpensNothing) {
    open_single();
    const platform::Point at = centre(cell(5));
    app->inject_touch(1, platform::TouchPhase::began, at.x, at.y);
    // 13 frames are 0.26 s, long enough for the enlarged view, which takes the lock while it is
    // up.
    frames(13);
    EXPECT_TRUE(shop->samune_flag);
    EXPECT_TRUE(S_d::exe());
    app->inject_touch(1, platform::TouchPhase::ended, at.x, at.y);
    // One frame after the release both the view and the lock are gone, and the release is not
    // taken as a tap on the cell.
    frames(1);
    EXPECT_FALSE(shop->samune_flag);
    EXPECT_FALSE(S_d::exe());
    EXPECT_EQ(shop->s_window("confirm")->parent(), nullptr);
    // A move of 16 px before the view appears cancels it.
    app->inject_touch(1, platform::TouchPhase::began, at.x, at.y);
    frames(3);
    app->inject_touch(1, platform::TouchPhase::moved, at.x + 16, at.y);
    // With the 3 frames before the move the touch has lasted 18, more than the 13 that opened the
    // view above, so the move is what stops it.
    frames(15);
    EXPECT_FALSE(shop->samune_flag);
    app->inject_touch(1, platform::TouchPhase::ended, at.x + 16, at.y);
    frames(1);
}

TEST_F(Single, BuyingTheSecondCopyDarkensTheCellAtOnce) {
    open_single();
    const int id = cell(0).card_number;
    // Two copies are the limit for a card. Each round goes through the whole path: touch the cell,
    // wait for the window, pay in gold and wait for the lock.
    for (int copy = 0; copy < 2; ++copy) {
        touch(centre(cell(0)), 0, 0, 2);
        frames(25);
        ASSERT_TRUE(shown("confirm_gold"));
        press("confirm_gold");
    }
    EXPECT_EQ(owned(id), 2);
    // Both copies are charged at the same price against the fixture's 1000 gold.
    EXPECT_EQ(saved("money"), 1000 - 2 * shop_rules::gold_price(S_d::card_data()[static_cast<std::size_t>(id)]));
    EXPECT_TRUE(cell(0).cant_buy);
    EXPECT_EQ(cell(0).card_number, id) << "the card stays on its page until the list is rebuilt";
    // A third touch must not take the lock, so a darkened cell opens no confirmation.
    touch(centre(cell(0)), 0, 0, 2);
    EXPECT_FALSE(S_d::exe());
}

TEST_F(Single, ASwipeOfMoreThanThirtyPixelsTurnsThePage) {
    open_single();
    // With a single page the later turn to page 2 could not happen.
    ASSERT_GT(shop->max_page, 1);
    const platform::Point at{300, 300};
    // Exactly 30 pixels either way is not enough; 31 is. A move to the right goes back a page and
    // a move to the left goes forward.
    touch(at, 30, 0, 3);
    touch(at, -30, 0, 3);
    EXPECT_EQ(shop->now_page, 1);
    touch(at, 31, 0, 3);
    EXPECT_EQ(shop->now_page, 1) << "no page before the first";
    touch(at, -31, 0, 3);
    EXPECT_EQ(shop->now_page, 2);
    EXPECT_TRUE(S_d::exe());
    // The page turn holds the lock while it runs and has released it within 0.6 s.
    frames(30);
    EXPECT_FALSE(S_d::exe());
}

TEST_F(Single, AFilterStrokeTakesItsModeFromItsFirstCell) {
    open_single();
    press("siborikomi");
    // Exclude red first, then stroke from yellow (included) across red (excluded) to green.
    const auto colour = [](int i) { return platform::Point{82.0 + 65 * i, 277}; };
    touch(colour(2), 0, 0, 2);
    ASSERT_FALSE(shop->selecting_check[2]);
    app->inject_touch(1, platform::TouchPhase::began, colour(0).x, colour(0).y);
    frames(1);
    // Each move gets a frame of its own, so the stroke is seen on every cell it crosses.
    for (int i = 1; i <= 3; ++i) {
        app->inject_touch(1, platform::TouchPhase::moved, colour(i).x, colour(i).y);
        frames(1);
    }
    app->inject_touch(1, platform::TouchPhase::ended, colour(3).x, colour(3).y);
    frames(1);
    EXPECT_FALSE(shop->selecting_check[0]);
    EXPECT_FALSE(shop->selecting_check[1]);
    // A stroke that toggled each cell would have switched this one back on.
    EXPECT_FALSE(shop->selecting_check[2]) << "an excluding stroke leaves excluded cells";
    EXPECT_FALSE(shop->selecting_check[3]);
    EXPECT_TRUE(shop->limit_A[0]) << "nothing applies before OK";
    // A stroke that starts on an excluded cell only includes.
    app->inject_touch(1, platform::TouchPhase::began, colour(1).x, colour(1).y);
    frames(1);
    app->inject_touch(1, platform::TouchPhase::moved, colour(4).x, colour(4).y);
    frames(1);
    app->inject_touch(1, platform::TouchPhase::ended, colour(4).x, colour(4).y);
    frames(1);
    EXPECT_TRUE(shop->selecting_check[1]);
    // Cell 4 was untouched until now, and an including stroke leaves it included where a toggle
    // would have excluded it.
    EXPECT_TRUE(shop->selecting_check[4]);
    // Counts the listed entries, those of 0 or more. The strokes have not been applied yet, so
    // this is still the unfiltered number.
    const int listed_before = static_cast<int>(std::count_if(shop->card_array.begin(), shop->card_array.end(), [](int v) { return v >= 0; }));
    press("siborikomi_ok");
    const int listed_after = static_cast<int>(std::count_if(shop->card_array.begin(), shop->card_array.end(), [](int v) { return v >= 0; }));
    EXPECT_LT(listed_after, listed_before);
    press("siborikomi");
    // The default button also needs OK to take effect, and then the full list comes back.
    press("siborikomi_default");
    press("siborikomi_ok");
    EXPECT_EQ(static_cast<int>(std::count_if(shop->card_array.begin(), shop->card_array.end(), [](int v) { return v >= 0; })),
              listed_before);
}

// ---- the rewarded video --------------------------------------------------------------------------

class Video : public Shop_fixture {
protected:
    // Edits `record` and the fake, so it must run before open_shop(). The 1000000 is the base for
    // the cooldown checks: 1000000 + 3 * 3600 = 1010800.
    void offer(bool reward_check, bool ready) {
        record["reward_check"] = reward_check;
        record["reward_second"] = 1000000;
        services.fake_ads().loaded_ = ready;
    }
    // Fixes the draw to `r`, taps the button and lets 30 frames pass before the fake ends the
    // video, as play() must find one showing. The poll and one more frame then let the shop react
    // to the result.
    void watch(bool rewarded, double r = 0.5) {
        Shopping::platform_random = [r] { return r; };
        tap("get_apple");
        frames(30);
        ASSERT_TRUE(services.fake_ads().play(rewarded));
        services.poll();
        frames(1);
    }
};

TEST_F(Video, IsOfferedOnlyWithTheCheckSetAndAVideoReady) {
    // Both conditions are needed: the last two rows each lack one of them.
    for (const auto& [check, ready, offered] : {std::tuple{true, true, true}, std::tuple{true, false, false}, std::tuple{false, true, false}}) {
        offer(check, ready);
        open_shop();
        EXPECT_EQ(shop->s_buy_button("get_apple")->greyed(), !offered) << check << ready;
        // The offer is settled when the shop is built, so loading a video afterwards leaves the
        // button as it was.
        services.fake_ads().loaded_ = true;
        frames(1);
        EXPECT_EQ(shop->s_buy_button("get_apple")->greyed(), !offered) << "a video ready later changes nothing";
    }
}

// One draw and what it pays: up to and including 0.97 gives 3 crystals, above that up to and
// including 0.99 gives 5, and anything higher 7. `text` names the image that announces the amount.
struct Reward_case {
    const char* name;
    double r;
    int crystals;
    const char* text;
    friend void PrintTo(const Reward_case& c, std::ostream* os) { *os << c.name; }
};

class VideoReward : public Video, public ::testing::WithParamInterface<Reward_case> {};

TEST_P(VideoReward, PaysByTheDrawAndStartsTheCooldown) {
    const Reward_case& c = GetParam();
    offer(true, true);
    // One crystal short of a pack, so even the smallest reward, 9 + 3 = 12, makes the crystal
    // button usable again.
    record["apple"] = 9;
    open_shop();
    EXPECT_TRUE(shop->s_buy_button("pack_with_apple")->greyed());
    watch(true, c.r);
    EXPECT_EQ(saved("apple"), 9 + c.crystals);
    EXPECT_TRUE(shop->s_image(c.text)->visible);
    EXPECT_FALSE(S_d::exe()) << "free once the video has closed";
    EXPECT_EQ(S_d::load_data("reward_check"), Value(false));
    EXPECT_EQ(saved("reward_second"), 1000000 + 3 * 3600);
    EXPECT_TRUE(shop->s_buy_button("get_apple")->greyed());
    EXPECT_TRUE(shown("video_ryokai"));
    // The pack buttons are checked after the result window is closed with its own button.
    press("video_ryokai");
    EXPECT_FALSE(shop->s_buy_button("pack_with_apple")->greyed()) << "the new crystals pay a pack";
    EXPECT_EQ(shop->s_window("video")->parent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Draws, VideoReward,
                         ::testing::Values(Reward_case{"plain", 0.5, 3, "video_5_0"}, Reward_case{"at_0_97", 0.97, 3, "video_5_0"},
                                           Reward_case{"above_0_97", 0.98, 5, "video_5_1"},
                                           Reward_case{"at_0_99", 0.99, 5, "video_5_1"},
                                           Reward_case{"above_0_99", 0.995, 7, "video_5_2"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ending the video early still clears the check and starts the same three-hour cooldown, so it
// cannot be retried at once for a better result.
TEST_F(Video, ClosedEarlyPaysNothingButCountsLikeAWatchedOneAndANewVisitStaysGrey) {
    offer(true, true);
    open_shop();
    watch(false);
    EXPECT_EQ(saved("apple"), 50);
    EXPECT_TRUE(shop->s_image("video_5_3")->visible);
    EXPECT_FALSE(shop->s_image("video_7")->visible);
    EXPECT_EQ(S_d::load_data("reward_check"), Value(false));
    EXPECT_EQ(saved("reward_second"), 1000000 + 3 * 3600);
    EXPECT_FALSE(S_d::exe());
    // With a video ready again, the saved check is what keeps the button grey in the new shop,
    // which is built but not put on the stage.
    services.fake_ads().loaded_ = true;
    auto again = std::make_shared<Shopping>();
    EXPECT_TRUE(again->s_buy_button("get_apple")->greyed());
}

TEST_F(Video, AVideoThatNeverClosesTimesOutAndReleasesTheLock) {
    offer(true, true);
    open_shop();
    tap("get_apple");
    frames(30);
    EXPECT_TRUE(S_d::exe());
    // The fake is never told to end the video; one frame beyond the limit makes the service give
    // up. The shop then shows the same image as for a video closed early.
    services.frames(platform::Ads::kShowTimeoutFrames + 1);
    frames(1);
    EXPECT_FALSE(S_d::exe());
    EXPECT_TRUE(shop->s_image("video_5_3")->visible);
}

// ---- card 297 from the screen, against the local web server ----------------------------------------

class Special_card : public Shop_fixture {
protected:
    // The base setup comes first because it creates the store and the record. The login then runs
    // to its end so that the purchase has a session on the server; its id matches the one put into
    // `record`.
    void SetUp() override {
        Shop_fixture::SetUp();
        ASSERT_TRUE(server.running()) << server.log_text();
        S_d::domain(server.base_url());
        record["id"] = "QWERTY";
        const std::string key = S_d::crypt_data()[7][1].get<std::string>();
        const std::string marker = S_d::crypt_data()[13][1].get<std::string>();
        WebServer::post("login.php", {{"all", Base645::encrypts("QWERTY 0 100 100 pass1234 7654321", key, marker)}});
        pump();
    }
    // Polls until no request is pending or 10 s have passed. It reports nothing on a timeout, so a
    // lost reply shows up in the checks that follow. The short sleep gives the server time to
    // answer.
    static void pump() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (WebServer::http().pending() > 0 && std::chrono::steady_clock::now() < end) {
            WebServer::poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Built with the fixture, so it exists before SetUp(), and destroyed after TearDown().
    Local_web_server server;
};

TEST_F(Special_card, ClosesTheConfirmationAtOnceAndTakesThePriceWhenTheServerConfirms) {
    const Value& row = S_d::card_data()[shop_rules::kServerCard];
    const int price = shop_rules::crystal_price(row);
    // Exactly one copy's price, so a successful purchase must end at 0.
    record["apple"] = price;
    open_shop();
    S_d::exe(true);
    shop->open_confirm(1, shop_rules::kServerCard);
    frames(25);
    ASSERT_TRUE(shown("confirm_crystal"));
    // press() returns once the lock is free, so the window closes without waiting for the server.
    press("confirm_crystal");
    EXPECT_EQ(saved("apple"), price) << "nothing is taken before the reply";
    // The confirmation for a second copy offers nothing the pending purchase holds.
    S_d::exe(true);
    shop->open_confirm(1, shop_rules::kServerCard);
    frames(25);
    // The save still shows the full price, yet the crystals count as spent while the first
    // purchase is pending.
    EXPECT_FALSE(shown("confirm_crystal"));
    press("confirm_cancel_1");
    pump();
    frames(1);
    EXPECT_EQ(saved("apple"), 0);
    // The reply takes the price but leaves the card's count in the save at 0.
    EXPECT_EQ(owned(shop_rules::kServerCard), 0);
    EXPECT_EQ(shop->number_apple->number, 0);
    EXPECT_TRUE(app->juggler().has_tweens(shop->s_image("bought_card").get())) << "\"bought\" blinks";
    EXPECT_FALSE(app->juggler().has_tweens(shop->s_image("error_card").get()));
}

}  // namespace
}  // namespace kolvex::test
