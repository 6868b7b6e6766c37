// The card-flow operations on a built board: the layers their cards pass through and what each
// layer takes touches for afterwards.
#include <memory>
#include <string>

#include "battle/Ability.h"
#include "battle/Board_env.h"
#include "battle/Effect.h"
#include "board_fixture.h"
#include "platform/clock/Juggler.h"
#include "utls/Card.h"
#include "utls/New_Sprite.h"

namespace kolvex {
namespace {

class Board_flow : public test::Board_fixture {
protected:
    void build(bool replay) {
        S_d::replay(replay);
        B_d::init();
        effect = std::make_shared<Effect>();
        B_d::total_sprite()->s_sprite("effect")->add_child(effect);
        engine = std::make_unique<Ability>(Battle_link{}, effect);
        effect->add_ability(engine->continuation());
    }
    void TearDown() override {
        engine.reset();
        B_d::hand_A = {};
        B_d::choice_card_A().clear();
        Board_fixture::TearDown();
    }
    std::shared_ptr<New_Sprite> layer(const char* name) { return B_d::total_sprite()->s_sprite(name); }
    // Side 0's hand: `count` cards (ids 1..count), fanned.
    void deal_and_fan(int count) {
        for (int id = 1; id <= count; ++id) {
            auto card = std::make_shared<Card>(0, 1, false, 0);
            card->total_card_number = id;
            B_d::hand_A[0].push_back(card);
        }
        engine->make_hand(0);
    }

    std::shared_ptr<Effect> effect;
    std::unique_ptr<Ability> engine;
};

// The offer takes touches while it is up; after the pick the layer is as the board made it, so a
// replay's playback buttons there still answer.
TEST_F(Board_flow, ChoiceLeavesTheLayerOfCardsInUseAsTheBoardMadeIt) {
    for (bool replay : {false, true}) {
        SCOPED_TRACE(replay ? "replay" : "battle");
        build(replay);
        const bool made = layer("now_using")->touchable;
        B_d::choice_A({0, 1});
        engine->card_choice();
        EXPECT_TRUE(layer("now_using")->touchable);
        app->step(40);
        engine->card_choice_3(1);
        EXPECT_EQ(layer("now_using")->touchable, made);
        app->step(50);
        EXPECT_TRUE(B_d::choice_card_A().empty());
        B_d::dispose_board();
    }
}

// A hand its player sees is stacked with its first card on top; a discarded card leaves it for
// the layer of cards in use and is gone once shown.
TEST_F(Board_flow, HandStacksFirstCardOnTopAndADiscardLeavesIt) {
    build(false);
    deal_and_fan(3);
    const auto& stacked = layer("hand")->children();
    ASSERT_EQ(stacked.size(), 3u);
    EXPECT_EQ(stacked.back().get(), B_d::hand_A[0][0].get());
    EXPECT_EQ(stacked.front().get(), B_d::hand_A[0][2].get());

    std::shared_ptr<Card> discarded = B_d::hand_A[0][1];
    engine->discard(0, 2);
    app->step(10);
    EXPECT_EQ(discarded->parent(), layer("now_using").get());
    EXPECT_EQ(layer("hand")->num_children(), 2);
    app->step(50);
    EXPECT_EQ(discarded->parent(), nullptr);
}

// The hand fan again over a hand at rest: a card already in its place, turn and size gets no tween
// (the clock holds it alive for the tween's length instead); one moved off its place, or one with
// a tween of its own still running, gets its fan tween as before and ends in its place.
struct Refan_case {
    const char* name;
    void (*disturb)(Card& card);
    bool tweened;
};

class Board_refan : public Board_flow, public ::testing::WithParamInterface<Refan_case> {};

TEST_P(Board_refan, ARestingCardGetsNoTweenButIsHeldAsLong) {
    build(false);
    deal_and_fan(3);
    app->step(60);  // the fan's tweens (1 s) are over
    std::shared_ptr<Card> middle = B_d::hand_A[0][1];
    const double x = middle->x, y = middle->y, turn = middle->rotation;
    ASSERT_FALSE(Board_env::clock().has_tweens(middle.get()));

    GetParam().disturb(*middle);
    engine->make_hand(0);
    EXPECT_EQ(Board_env::clock().has_tweens(middle.get()), GetParam().tweened);
    EXPECT_FALSE(Board_env::clock().has_tweens(B_d::hand_A[0][0].get()));  // the others rest

    // Taken out of the hand at once: alive while its (held or tweened) second runs, gone after.
    std::weak_ptr<Card> watched = middle;
    B_d::hand_A[0].erase(B_d::hand_A[0].begin() + 1);
    middle->remove_from_parent();
    middle.reset();
    app->step(49);  // 50 frames a second
    {
        const std::shared_ptr<Card> seen = watched.lock();
        ASSERT_TRUE(seen);
        const double off = GetParam().tweened ? 0.5 : 0;  // a tween is all but done; a resting card never moved
        EXPECT_NEAR(seen->x, x, off);
        EXPECT_NEAR(seen->y, y, off);
        EXPECT_NEAR(seen->rotation, turn, off);
        EXPECT_NEAR(seen->scale_y, 0.5, off);
    }
    app->step(1);
    EXPECT_TRUE(watched.expired());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Board_refan,
    ::testing::Values(Refan_case{"Resting", [](Card&) {}, false},
                      Refan_case{"MovedOffItsPlace", [](Card& c) { c.x += 7; }, true},
                      Refan_case{"Grown", [](Card& c) { c.scale_y = 0.6; }, true},
                      // The fan tween, newer, holds the card in place over the older one.
                      Refan_case{"OlderTweenMovingIt",
                                 [](Card& c) { Board_env::clock().tween(&c, 0.3).animate(c.x, c.x + 20); }, true}),
    [](const ::testing::TestParamInfo<Refan_case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolvex
