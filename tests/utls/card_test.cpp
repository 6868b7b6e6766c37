/*
 * Drives the Card view as the game would, on small made-up pictures and tables, with a silent
 * sound device and clocks moved by hand. The fixture fills the shared tables, text fields and
 * battle state first, because a Card reads them when it is built and again when it changes. Each
 * test then builds cards, calls one action, lets run() or a stage frame move time on, and reads
 * the card's public parts. Large cards also write to text fields shared through G_d, so there the
 * order in which cards are built matters.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "battle/B_d.h"
#include "core/G_d.h"
#include "core/S_d.h"
#include "manual_clock.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/sound/NullSoundDevice.h"
#include "toolkit_fixture.h"
#include "utls/Card.h"
#include "utls/SoundManagerS.h"
#include "utls/card_layout.h"

using namespace kolvex;

namespace {

constexpr double pi = std::numbers::pi;

// Card rows: [name, colour, type, cost, en name, soul, skills, attack, health, doll, art, 0, 0,
// related, number, rarity].
Value row(const char* type, int cost, std::vector<int> skills, int attack, int health, int soul = 0, int rarity = 1,
          std::vector<int> related = {}) {
    // The defaults, soul 0 and rarity 1, describe an ordinary card. Cards 2 and 5 each change one
    // of them to become special when revealed.
    return Value::array({"名前", "red", type, cost, "Name", soul, skills, attack, health, false, 1, 0, 0, related, 0,
                         rarity});
}

class CardView : public kolvex::testing::ToolkitFixture {
protected:
    platform::NullSoundDevice device;
    kolvex::testing::ManualClock sound_clock;
    // Declared after the device and the clock it is built on, so it is destroyed before them.
    std::unique_ptr<SoundManagerS> sound;

    void SetUp() override {
        // The base set-up runs first and the base tear-down last, so the pictures and fields made
        // here lie within the toolkit's life.
        ToolkitFixture::SetUp();
        Value cards = Value::array();
        cards.push_back(row("monster", 3, {1}, 2, 3));              // 0
        cards.push_back(row("spell", 2, {400}, 0, 0));              // 1
        cards.push_back(row("monster", 1, {0}, 1, 1, 1));           // 2 soul card
        cards.push_back(row("skill", 0, {30}, 1, 1));               // 3 skill card
        cards.push_back(row("monster", 4, {0}, 4, 4, 0, 1, {1}));   // 4 with a related card
        cards.push_back(row("monster", 2, {0}, 2, 2, 0, -2));       // 5 special
        S_d::card_data(cards);
        Value skills = Value::array();
        // Skill ids are row numbers, so the table has to reach past 473, the highest id used here.
        for (int i = 0; i < 500; ++i) skills.push_back(Value::array({"", 0, 0, 0, ""}));
        skills[1] = Value::array({"速攻", 0, 0, 1, "Haste"});
        skills[30] = Value::array({"技の文", 0, 0, 0, "Skill text"});
        skills[400] = Value::array({"呪文の文", 0, 0, 0, "Spell text"});
        skills[471] = Value::array({"隠し", 0, 0, 0, "Hidden"});
        skills[473] = Value::array({"共通", 0, 0, 0, "Common"});
        S_d::skill_data(skills);
        G_d::text_effect(std::make_shared<platform::TextField>(305, 205, "", "logo", 24));
        G_d::text_effect_2(std::make_shared<platform::TextField>(305, 205, "", "logo", 24));
        G_d::text2_effect(std::make_shared<platform::TextField>(305, 205, "", "logo", 24));
        for (const char* k : {"card_white", "card_back", "card_main", "monster_card_1", "spell_1", "back_attack",
                              "back_health", "back_mana_cost", "samune_back", "hikari"})
            picture("asset_manager_2", k, 188, 264);
        for (const char* c : {"white", "green", "blue", "red"})
            for (int d = 0; d < 10; ++d) picture("asset_manager_2", std::string("number_big_") + c + "_" + std::to_string(d), 43, 54);

        sound = std::make_unique<SoundManagerS>(device, sound_clock, [] { return SoundSwitches{}; });
        sound->addSound("card_mekuru", platform::NullSoundDevice::make_sound("card_mekuru"));
        sound->addSound("card_kira", platform::NullSoundDevice::make_sound("card_kira"));
        Toolkit::set_sound_lookup([this] { return sound.get(); });
        // Battle state outlives a test. Setting the player, both lists and the replay flag here
        // gives each test the same start.
        B_d::player(0);
        B_d::destroyed_monster({});
        B_d::used_card({});
        S_d::replay(false);
    }
    void TearDown() override {
        // The fields are held by G_d, not by the fixture, and would otherwise stay there for the
        // next test.
        G_d::text_effect(nullptr);
        G_d::text_effect_2(nullptr);
        G_d::text2_effect(nullptr);
        ToolkitFixture::TearDown();
    }
};

TEST_F(CardView, FaceDownShowsTheBackUntilAFlipPassesAQuarterTurn) {
    Card c(0, 1, true);
    EXPECT_EQ(c.omote->alpha, 0);
    EXPECT_EQ(c.skew_y, pi);
    // The test calls spin() after each change of skew_y, since spin() is the step that sets the
    // alpha of the two faces from the angle.
    c.spin();
    EXPECT_EQ(c.ura->alpha, 1);
    c.skew_y = pi / 2;  // exactly a quarter: nothing changes
    c.spin();
    EXPECT_EQ(c.omote->alpha, 0);
    c.skew_y = pi / 2 - 0.01;
    c.spin();
    EXPECT_EQ(c.omote->alpha, 1);
    EXPECT_EQ(c.ura->alpha, 0);
}

TEST_F(CardView, HandCardStripsFollowTheType) {
    Card spell(1, 1);
    ASSERT_TRUE(spell.cost_number);
    EXPECT_TRUE(spell.cost_number->visible);
    // A spell has the attack and health strips too, only hidden. That lets change_card() turn it
    // into a monster by showing them.
    EXPECT_FALSE(spell.attack_number->visible);
    spell.buff_A.push_back(Value::array({false, 1, 1}));
    spell.cost_change_default = {50};
    spell.change_card(0);
    EXPECT_TRUE(spell.attack_number->visible);
    EXPECT_TRUE(spell.health_number->visible);
    // Changes gathered by the old card must not pass to the new one. Had the 50 been kept, the
    // cost would read 4 instead of card 0's 3.
    EXPECT_TRUE(spell.buff_A.empty());
    EXPECT_TRUE(spell.cost_change_default.empty());
    EXPECT_EQ(spell.type, "monster");
    EXPECT_EQ(spell.cost_number->before_number, 3);

    Card compact(0, 0);
    // Compact cards and skill cards leave this pointer null, so code that redraws the cost has to
    // test it first.
    EXPECT_FALSE(compact.cost_number);
    Card skill_card(3, 1);
    EXPECT_FALSE(skill_card.cost_number);  // skill cards have no live strips
}

TEST_F(CardView, ChangeStatusRedrawsWithColoursAndClamps) {
    Card c(0, 1);
    // The hand is shared between tests, so it is emptied before the status is worked out.
    B_d::hand_A[0] = {};
    c.cost_change = {51, 51, 51, 51, 51};  // 3 - 5 shows 0
    c.buff_A = Value::parse("[[false, 2, -9]]");
    c.change_status();
    EXPECT_EQ(c.cost, 0);
    EXPECT_EQ(c.cost_number->now_color, "green");
    EXPECT_EQ(c.attack, 2 + 2);
    EXPECT_EQ(c.attack_number->now_color, "green");
    // 3 - 9 is -6, which is raised to the floor of 1. That is still below the printed 3, hence
    // blue.
    EXPECT_EQ(c.health, 1);
    EXPECT_EQ(c.health_number->now_color, "blue");
    EXPECT_EQ(c.skill, (std::vector<int>{1}));
}

TEST_F(CardView, RevealOnceWithSoundsAndParticlesOnlyForSpecialCards) {
    struct Case {
        int id;
        bool special;
    };
    // Card 2 is special through its soul and card 5 through its rarity of -2. Either one is
    // enough.
    for (const Case& k : {Case{0, false}, Case{2, true}, Case{5, true}}) {
        // Each case must begin silent, or a sound left from the card before would pass for this
        // one's.
        device.pump();
        sound->stopAllSounds();
        Card c(k.id, 0, true);
        c.shop_set(0, 0, 3);
        // A card laid out in the shop takes no touches until its flip has ended, so the flip
        // cannot be started again halfway.
        EXPECT_FALSE(c.touchable);
        EXPECT_EQ(c.set_number, 3);
        c.check(0, 0);
        EXPECT_TRUE(c.revealed());
        EXPECT_TRUE(sound->soundIsPlaying("card_mekuru"));
        EXPECT_DOUBLE_EQ(sound->getSoundVolume("card_mekuru"), 0.3);
        // 0.6 seconds outlasts the flip: the skew is back at 0 and touch is on again.
        run(0.6);
        EXPECT_EQ(sound->soundIsPlaying("card_kira"), k.special) << k.id;
        EXPECT_EQ(c.ps != nullptr, k.special) << k.id;
        EXPECT_TRUE(c.touchable);
        EXPECT_NEAR(c.skew_y, 0, 1e-9);
        sound->stopAllSounds();
        c.touching();  // a second reveal does nothing
        EXPECT_FALSE(sound->soundIsPlaying("card_mekuru"));
    }
}

TEST_F(CardView, CheckNeedsAPointStrictlyInside) {
    Card c(0, 0, true);
    c.set_position(100, 100);
    // The position is the card's centre, so half the width to the right lies exactly on the edge,
    // and the edge does not count as inside.
    const double half_w = c.width() / 2;
    c.check(100 + half_w, 100);  // on the edge
    EXPECT_FALSE(c.revealed());
    c.check(100 + half_w - 1, 100);
    EXPECT_TRUE(c.revealed());
}

TEST_F(CardView, RainbowRunsFortyOneFramesAndEndsWhite) {
    platform::Stage stage;
    // The stage shares ownership of its children, so the card is made as a shared pointer and not
    // on the stack as elsewhere.
    auto c = std::make_shared<Card>(0, 1);
    stage.add_child(c);
    c->start_rainbow();
    for (int f = 1; f <= 40; ++f) {
        stage.advance_enter_frame(0.02);
        EXPECT_EQ(c->rainbow_counter(), 20 * f);
    }
    // After frame 40 the counter is 800. Frame 41 would bring 820, but it ends the run instead:
    // the counter returns to 0 and the glow to white.
    EXPECT_EQ(c->glow()->color, card_layout::rainbow_colour(800));
    stage.advance_enter_frame(0.02);
    EXPECT_EQ(c->rainbow_counter(), 0);
    EXPECT_EQ(c->glow()->color, 0xFFFFFFu);
    stage.advance_enter_frame(0.02);
    EXPECT_EQ(c->rainbow_counter(), 0);  // the handler is gone
}

TEST_F(CardView, GlowLooks) {
    Card c(0, 1);
    c.start(0xAB123456);
    EXPECT_EQ(c.glow()->color, 0x123456u);  // only the low 24 bits
    EXPECT_EQ(c.glow()->alpha, 0.5);
    c.start_use();
    EXPECT_EQ(c.glow()->color, 0x00FFFFu);
    // start() leaves a repeating pulse on the glow. Had start_use() not removed it, two tweens
    // would now pull at the same object.
    EXPECT_EQ(clock.num_tweens(), 1u);  // the pulse was stopped first
    run(0.25);
    EXPECT_GT(c.glow()->scale_x, 1);
    c.end();
    EXPECT_EQ(c.glow()->alpha, 0);
    EXPECT_EQ(clock.num_tweens(), 0u);
}

TEST_F(CardView, LargeCardTextPagesAndHiddenVariants) {
    // The third argument of the constructor is false for face up, the fourth is the card's owner,
    // and the fifth is the state shown.
    const Value state = Value::parse(R"([[3, "white"], [471, 1], false])");
    B_d::player(0);
    Card mine(0, 2, false, 0, state);
    EXPECT_EQ(G_d::text_effect()->text(), "速攻\n\n隠し");
    // There is one shared field, and it moves to the large card built last.
    EXPECT_EQ(G_d::text_effect()->parent(), &mine);
    Card theirs(0, 2, false, 1, state);
    // Skill 471 is replaced by the text of 473 only for a card of the other side and outside a
    // replay. The player's own card and a replay show it as it is.
    EXPECT_EQ(G_d::text_effect()->text(), "速攻\n\n共通");
    S_d::replay(true);
    Card replayed(0, 2, false, 1, state);
    EXPECT_EQ(G_d::text_effect()->text(), "速攻\n\n隠し");
    // A compact or hand card never substitutes and never writes the shared fields.
    Card hand(3, 1, false, 1);
    EXPECT_EQ(G_d::text_effect()->text(), "速攻\n\n隠し");
    ASSERT_TRUE(hand.own_text());
    EXPECT_EQ(hand.own_text()->text(), "技の文");
}

TEST_F(CardView, RelatedCardsOfALargeCard) {
    B_d::used_card({0, 1, 0});
    B_d::destroyed_monster({{0, 0, 1, false}, {2, 0, 0, false}, {2, 0, 0, false}});
    const Value both = Value::parse(R"([[3, "white"], [135, 213], false])");
    Card spell_shown(0, 2, false, 0, both, true);
    ASSERT_EQ(spell_shown.related().size(), 1u);
    // 213 comes before 135 and takes the newest spell from the used cards. The last 0 is a
    // monster, so that is card 1.
    EXPECT_EQ(spell_shown.related()[0]->card_number, 1);
    EXPECT_EQ(spell_shown.related()[0]->scale_x, 0.5);

    const Value cheap = Value::parse(R"([[3, "white"], [135], false])");
    Card cheap_shown(0, 2, false, 0, cheap, true);
    ASSERT_EQ(cheap_shown.related().size(), 1u);  // card 2 twice is shown once; card 0 costs 3
    EXPECT_EQ(cheap_shown.related()[0]->card_number, 2);
}

TEST_F(CardView, DetailViewDrawsTheRelatedCardAsASecondPanel) {
    Card big(4, 2);
    big.set_samune_for_not_battle();
    // The same object turns into its related card, so card_number no longer names the card it was
    // built with. Its text goes to the second field, leaving the first panel's text alone. A card
    // without a related one stays as it was.
    EXPECT_EQ(big.card_number, 1);
    EXPECT_EQ(G_d::text2_effect()->text(), "呪文の文");
    EXPECT_EQ(G_d::text2_effect()->parent(), &big);
    Card alone(0, 2);
    alone.set_samune_for_not_battle();
    EXPECT_EQ(alone.card_number, 0);
}

TEST_F(CardView, AddAnimatesIntoTheHand) {
    Card c(0, 1);
    c.add();
    // The card starts unseen behind a full flare. Half a second later they have changed places,
    // and the card rests at half size, as cards in the hand do.
    EXPECT_EQ(c.alpha, 0);
    EXPECT_EQ(c.flare()->alpha, 1);
    run(0.5);
    EXPECT_EQ(c.alpha, 1);
    EXPECT_NEAR(c.scale_x, 0.5, 1e-9);
    EXPECT_EQ(c.flare()->alpha, 0);
}

TEST_F(CardView, TransformationBehindAFlare) {
    Card c(1, 1);
    c.change_card_with_effect(0, false);
    // card_number changes at once but the type and the rest follow about 0.3 seconds later, under
    // the flare. Code that runs in between must not expect the two to agree.
    EXPECT_EQ(c.card_number, 0);
    EXPECT_EQ(c.type, "spell");  // reloaded only when the flare is up
    run(0.3);
    EXPECT_EQ(c.type, "monster");
    run(0.3);
    EXPECT_EQ(c.flare()->alpha, 0);
}

}  // namespace
