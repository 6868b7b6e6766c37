// Views made while a battle runs without a board: units and hand cards are their values and build no
// pictures, yet everything the rules wait for or compare still happens on time (the avatar's drawn
// life for the settle, a hand card turned by a flare, a clip's part in the chain).
#include "battle/Effect.h"
#include "battle/Flow_motion.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "board_fixture.h"
#include "platform/log/Log.h"
#include "utls/Card.h"

namespace kolvex {
namespace {

class StillViews : public test::Board_fixture {
protected:
    std::size_t scheduled() const { return app->juggler().num_tweens() + app->juggler().num_delayed_calls(); }
};

TEST_F(StillViews, AUnitIsItsValuesAndSchedulesNoPicture) {
    const Flow_motion::Still still;
    B_d::now_turn(0);
    Monster_sprite knight(1, 0);  // taunt knight 3/4, soul cost 1
    EXPECT_EQ(knight.attack, 3);
    EXPECT_EQ(knight.health, 4);
    EXPECT_FALSE(knight.shown());
    EXPECT_EQ(knight.num_children(), 0);
    EXPECT_FALSE(knight.attack_text || knight.health_text || knight.damage_text);
    EXPECT_TRUE(knight.status_icons().empty());

    const std::size_t before = scheduled();
    knight.change_status(0.35);
    knight.tauntize();
    knight.untauntize();
    knight.add_shield();
    knight.death();
    knight.dollize();
    EXPECT_TRUE(knight.doll);  // the record changes, the picture does not
    EXPECT_FALSE(knight.spawn);
    EXPECT_EQ(scheduled(), before);
    EXPECT_TRUE(knight.shown_icons().empty());
}

// The settle pauses when an avatar's life differs from the life last drawn: without a board the
// delayed redraw still brings that value up to date, at the same moment as on a board.
TEST_F(StillViews, TheAvatarsDrawnLifeFollowsItsDelayedRedraw) {
    const Flow_motion::Still still;
    B_d::player_life({30, 30});
    Player_sprite avatar(0, 30, 0);
    EXPECT_FALSE(avatar.shown());
    EXPECT_EQ(avatar.hurt_face(), nullptr);
    EXPECT_FALSE(avatar.attack_shown());
    avatar.damage = 4;
    avatar.change_status(0.2);
    frames(9);
    EXPECT_EQ(avatar.before_health, 30);
    frames(1);
    EXPECT_EQ(avatar.before_health, 26);
    avatar.end_face(true);  // the bounce is a picture only
    EXPECT_EQ(avatar.scale_x, 1);
}

TEST_F(StillViews, AHandCardKeepsItsValuesAndTurnsWhenItsFlareWouldPeak) {
    const Flow_motion::Still still;
    Card card(3, 1, false, 0);  // "fire", a spell of cost 2
    EXPECT_EQ(card.num_children(), 0);
    EXPECT_FALSE(card.face() || card.cost_number || card.glow() || card.flare());
    card.change_status();
    EXPECT_EQ(card.cost, 2);

    card.change_card_with_effect(1, false);  // becomes the knight once the flare would peak
    frames(14);
    EXPECT_EQ(card.c_name, "fire");
    frames(1);
    EXPECT_EQ(card.c_name, "knight");
    EXPECT_EQ(card.cost, 3);

    card.add();  // the fade-in ends where it settles, at once
    EXPECT_EQ(card.alpha, 1);
    EXPECT_EQ(card.scale_x, 0.5);
}

TEST_F(StillViews, AFacedDownCardStillShowsTheFaceItsSkewGives) {
    const Flow_motion::Still still;
    auto card = std::make_shared<Card>(0, 1, true, 1);
    EXPECT_EQ(card->omote->alpha, 0);
    EXPECT_EQ(card->ura->alpha, 1);
    Flow_motion::face(*card, true);
    EXPECT_EQ(card->omote->alpha, 1);
    EXPECT_EQ(card->ura->alpha, 0);
}

// A clip with no frames shows nothing: it is not made, and a chained one resumes the stack at once.
TEST_F(StillViews, AClipWithoutFramesTakesItsPartInTheChainAtOnce) {
    auto effect = std::make_shared<Effect>();
    int resumed = 0;
    effect->add_ability([&resumed] { ++resumed; });
    B_d::stock(Value::parse(R"([[30, 0, false, [0, 0, 0, 0], 0]])"));
    B_d::same_time_effect(false);
    EXPECT_EQ(effect->make("cip", 0, 0, 2, true), nullptr);
    EXPECT_EQ(resumed, 1);
    EXPECT_TRUE(B_d::same_time_effect());
    EXPECT_EQ(effect->make("cip", 0, 0, 2, true), nullptr);  // the step's carrier is taken
    EXPECT_EQ(effect->make("attack", 0, 0), nullptr);
    frames(5);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(effect->num_children(), 0);
}

// A missing clip is asked for at every use: it is logged once per store, and again by a new store.
TEST_F(StillViews, AMissingClipIsLoggedOncePerStore) {
    const auto count = [](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = text.find("has no frames"); at != std::string::npos; at = text.find("has no frames", at + 1))
            ++n;
        return n;
    };
    auto effect = std::make_shared<Effect>();
    platform::LogCapture log;
    for (int i = 0; i < 3; ++i) effect->make("attack", 0, 0);
    effect->make("cip", 0, 0);
    EXPECT_EQ(count(log.all()), 2u) << log.all();
    EXPECT_TRUE(log.contains("effect clip \"attack\" has no frames", platform::LogLevel::warning));
    clip("attack", 2);
    EXPECT_NE(effect->make("attack", 0, 0), nullptr);
    effects = std::make_shared<platform::AssetStore>("asset_manager");
    G_d::asset_manager(effects);
    log.clear();
    effect->make("attack", 0, 0);
    EXPECT_EQ(count(log.all()), 1u) << log.all();
}

}  // namespace
}  // namespace kolvex
