// Card art is painted at least at the size the board shows it: the hand, the units on their cells
// and the large preview a still hold opens all draw their creature pictures at most one picture
// pixel per stage pixel.
#include "../support/art_scale_probe.h"
#include "own_turn_fixture.h"

namespace kolvex {
namespace {

class Card_art_scale : public test::Own_turn_fixture {
protected:
    // The largest stretch of any card-art picture on the stage now; fails when none is drawn.
    double stretch_now() {
        test::Art_scale_probe probe;
        const auto* store = G_d::store("asset_manager_2");
        EXPECT_NE(store, nullptr);
        if (!store) return 0;
        probe.watch_all(*store, "monster_");
        probe.watch_all(*store, "spell_");
        probe.measure(app->stage());
        EXPECT_GT(probe.drawn, 0) << "no card art on the stage";
        worst = probe.worst;
        return probe.largest;
    }
    // A still hold: the preview opens (and grows to its size) while the finger stays down.
    void hold(platform::Point at) {
        down(at.x, at.y);
        frames(45);
    }

    static constexpr double one_to_one = 1.0 + 1e-6;
    std::string worst;
};

TEST_F(Card_art_scale, HandAndUnitsShowTheirArtUnenlarged) {
    rich();
    summon_by_touch(0);
    next_own_turn();
    ASSERT_NE(B_d::monster(B_d::player(), 0), nullptr);
    EXPECT_LE(stretch_now(), one_to_one) << worst;
}

TEST_F(Card_art_scale, ThePreviewOfAHandCardShowsItsArtUnenlarged) {
    const auto card = first_card_of_type("monster");
    ASSERT_NE(card, nullptr);
    hold(touch_point_of(*card));
    ASSERT_FALSE(battle->samune.empty());
    const double s = stretch_now();
    EXPECT_LE(s, one_to_one) << worst;
    EXPECT_GT(s, 0.5) << "the preview is the largest view of a card: its art is shown near its own size";
}

TEST_F(Card_art_scale, ThePreviewOfAUnitShowsItsArtUnenlarged) {
    next_own_turn();  // the CPU summons meanwhile
    const int foe = 1 - B_d::player();
    const Monster_sprite* unit = nullptr;
    for (int c = 0; c < 3 && !unit; ++c) unit = B_d::monster(foe, c);
    ASSERT_NE(unit, nullptr) << "the CPU summoned no unit";
    hold(touch_point_of(*unit));
    ASSERT_FALSE(battle->samune.empty());
    EXPECT_LE(stretch_now(), one_to_one) << worst;
}

}  // namespace
}  // namespace kolvex
