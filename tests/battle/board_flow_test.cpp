// The card-flow operations on a built board: the layers their cards pass through and what each
// layer takes touches for afterwards.
#include <memory>

#include "battle/Ability.h"
#include "battle/Effect.h"
#include "board_fixture.h"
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
    for (int id = 1; id <= 3; ++id) {
        auto card = std::make_shared<Card>(0, 1, false, 0);
        card->total_card_number = id;
        B_d::hand_A[0].push_back(card);
    }
    engine->make_hand(0);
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

}  // namespace
}  // namespace kolvex
