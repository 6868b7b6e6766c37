// The board built by init and driven by B_d's routines: layers, slots, Jewel costs, the turn-end
// button, decks, ground marks, prompts, stamps, re-stacking and the mana redraw on the clock.
#include "battle/Emotion_button.h"
#include "battle/Gem_sprite.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "board_fixture.h"
#include "battle/Board_layout.h"
#include "utls/Big_number.h"
#include "utls/New_Sprite.h"

namespace kolvex {
namespace {

// The tests share B_d's static state, so flags, the local side and added skills have to be set
// before B_d::init reads them. The helpers look the root up at each call and work only while a
// board stands.
class Board : public test::Board_fixture {
protected:
    std::shared_ptr<New_Sprite> root() { return B_d::total_sprite(); }
    std::shared_ptr<platform::Image> image(const std::string& name) { return root()->s_image(name); }
    // Lists only direct children, in drawing order from back to front. A layer that is registered
    // but not attached does not appear.
    std::vector<std::string> layer_names() {
        std::vector<std::string> names;
        for (const auto& child : root()->children()) names.push_back(child->name);
        return names;
    }
};

TEST_F(Board, EighteenLayersInOrderWithTheirTouchability) {
    B_d::init();
    const auto names = layer_names();
    // The loop indexes the layout table by the number of children found, so the sizes have to
    // agree first.
    ASSERT_EQ(names.size(), board_layout::layers.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i], board_layout::layers[i].name);
        EXPECT_EQ(root()->child_at(static_cast<int>(i))->touchable, board_layout::layers[i].touchable) << names[i];
    }
    EXPECT_EQ(B_d::now_message, 0);
    EXPECT_EQ(B_d::marigan_number, -1);
    // A parent shows that the timer is really attached; finding it by name would show only that it
    // is registered.
    EXPECT_TRUE(root()->s_sprite("time")->parent());
    // The stamp opener stands in a normal battle.
    EXPECT_EQ(root()->s_sprite("emotion")->num_children(), 1);
}

TEST_F(Board, ReplayBoardTakesTouchesOnlyOnSixLayersAndHasNoTimer) {
    S_d::replay(true);
    B_d::init();
    const auto names = layer_names();
    EXPECT_EQ(names.size(), board_layout::layers.size() - 1);
    EXPECT_EQ(std::find(names.begin(), names.end(), "time"), names.end());
    EXPECT_TRUE(root()->s_sprite("time"));  // registered, not shown
    std::vector<std::string> touchable;
    for (const auto& child : root()->children())
        if (child->touchable) touchable.push_back(child->name);
    // The expected names are in layer order, because the loop walks the children from back to
    // front.
    EXPECT_EQ(touchable, (std::vector<std::string>{"turn_end", "field", "deck", "hand", "now_using", "taizi"}));
    EXPECT_EQ(root()->s_sprite("emotion")->num_children(), 0);  // no stamp opener
    EXPECT_TRUE(image("replay_end"));
}

TEST_F(Board, TutorialAndPuzzleBoards) {
    S_d::tutorial(true);
    B_d::init();
    ASSERT_TRUE(image("yubi"));
    EXPECT_EQ(image("yubi")->alpha, 0);
    EXPECT_EQ(B_d::emotion_button_A.front()->alpha, 0);  // the opener is there but transparent
    // Being transparent does not take the opener off the board, so code that expects it still
    // finds it.
    EXPECT_TRUE(B_d::emotion_button_A.front()->parent());
    // The first board has to go before the flags change, so that the next init builds from the new
    // ones.
    B_d::dispose_board();

    S_d::tutorial(false);
    S_d::tumemasu(true);
    // The give-up label needs its picture to exist before init draws the button.
    picture("w_giveup", 60, 20);
    B_d::init();
    EXPECT_FALSE(image("yubi"));
    EXPECT_EQ(root()->s_sprite("emotion")->num_children(), 0);  // no stamps in the puzzle
    // The usual mulligan button has four entries, since its label is two words; this label is a
    // single picture.
    EXPECT_EQ(root()->s_mesh("turn_end")->num_entries(), 3);   // frame, touch area, "give up"
}

TEST_F(Board, SlotsAndPlacesFollowTheLocalSide) {
    // With side 1 local, the places go by local or opponent and not by side number, so side 1
    // takes the lower slots at 330, 500.
    B_d::player(1);
    B_d::init();
    EXPECT_EQ(image("mana_1_1")->x, 330);
    EXPECT_EQ(image("mana_1_1")->y, 500);
    EXPECT_EQ(image("mana_1_6")->x, 358);
    EXPECT_EQ(image("mana_0_1")->x, 150);
    EXPECT_EQ(image("mana_0_1")->y, 220);
    EXPECT_EQ(B_d::avatar(1)->y, 550);
    EXPECT_EQ(B_d::avatar(0)->y, 170);
    EXPECT_EQ(B_d::gem_A[0]->x, 415);
    EXPECT_EQ(image("deck_0")->scale_x, -0.5);  // the opponent's deck is mirrored
    // Static mana from the reset: side 1 starts with one gem, drawn with the static texture.
    frames(40);
    EXPECT_TRUE(image("mana_1_1")->visible);
    EXPECT_EQ(image("mana_1_1")->texture(), cards->texture("mana_1"));
    EXPECT_FALSE(image("mana_0_1")->visible);
}

TEST_F(Board, StartingJewelCostWithTheCpuBonus) {
    struct Case {
        std::vector<int> add_skill;
        int cpu_cost;
        const char* colour;
    };
    const int table = 2;
    // With a table cost of 2, skill 290 leaves 1, and 290 with 291 would give -1, which is raised
    // to 0. Both are below the table and so shown in green.
    for (const Case& c : std::vector<Case>{{{}, table, "white"}, {{290}, table - 1, "green"}, {{290, 291}, 0, "green"}}) {
        B_d::add_skill(c.add_skill);
        B_d::init();
        EXPECT_EQ(B_d::gem_cost()[1], c.cpu_cost);
        // The added skills belong to the CPU's side 1 and must not lower the local side's cost.
        EXPECT_EQ(B_d::gem_cost()[0], table);  // the local side
        EXPECT_EQ(B_d::gem_A[1]->mana_cost->now_color, c.colour);
        EXPECT_EQ(B_d::avatar(1)->default_skill, c.add_skill);
        // Each round needs a new board, since the cost and the avatar's skills are set while init
        // builds it.
        B_d::dispose_board();
    }
}

TEST_F(Board, TurnEndLabelIsClearedBeforeEachRedraw) {
    B_d::init();
    auto button = root()->s_mesh("turn_end");
    ASSERT_TRUE(button);
    const int mulligan_entries = button->num_entries();  // frame, touch area, two words
    EXPECT_EQ(mulligan_entries, 4);
    // The first switch replaces the two mulligan words. The second draws the same label again, so
    // its entry count would grow if the old words were left in the batch.
    B_d::make_switch(false);
    const int turn_entries = button->num_entries();
    B_d::make_switch(false);
    EXPECT_EQ(button->num_entries(), turn_entries);
    // The button is redrawn inside the same mesh, so the layer still has one child.
    EXPECT_EQ(root()->s_sprite("turn_end")->num_children(), 1);
}

TEST_F(Board, DeckPicturesAndTheBurst) {
    B_d::init();
    // Only the list lengths matter, and 20 and 21 lie on either side of a picture limit.
    B_d::deck({std::vector<int>(20, 0), std::vector<int>(21, 0)});
    B_d::deck_rest_change(1);
    EXPECT_EQ(image("deck_0")->texture(), cards->texture("card_back_2"));
    EXPECT_EQ(image("deck_1")->texture(), cards->texture("card_back_3"));
    // Counted while the burst is still a child; ten frames, or 0.2 s, later it has to be gone.
    const int with_burst = root()->s_sprite("deck")->num_children();
    frames(10);
    EXPECT_EQ(root()->s_sprite("deck")->num_children(), with_burst - 1);  // the burst removed itself
    B_d::deck({std::vector<int>(6, 0), {}});
    B_d::deck_rest_change();
    EXPECT_EQ(image("deck_0")->texture(), cards->texture("card_back_1"));
    EXPECT_EQ(image("deck_1")->texture(), cards->texture("card_back_4"));
}

TEST_F(Board, GroundMarksAccumulate) {
    B_d::init();
    const int before = B_d::ground_batch()->num_entries();
    B_d::change_poison(0, 1, 1);
    // Poison is stored as 2 in the cell and the ground change below as 1.
    EXPECT_EQ(B_d::field_type()[0][1], 2);
    EXPECT_EQ(B_d::ground_batch()->num_entries(), before + board_layout::ground_mark_layers);
    B_d::change_poison(0, 1, 1);
    // A second poison on the same cell draws its marks over the first ones instead of replacing
    // them.
    EXPECT_EQ(B_d::ground_batch()->num_entries(), before + 2 * board_layout::ground_mark_layers);
    B_d::change_ground(1, 2);
    EXPECT_EQ(B_d::field_type()[1][2], 1);
    B_d::change_ground(1, 3);  // no such cell: nothing
    // Two poisons and one ground change drew marks, three sets in all; the call for cell 3 added
    // none.
    EXPECT_EQ(B_d::ground_batch()->num_entries(), before + 3 * board_layout::ground_mark_layers);
}

TEST_F(Board, PromptsOnTheBoard) {
    S_d::ai(false);
    B_d::init();
    B_d::now_turn(1);  // the opponent moves
    B_d::message_change(0);  // after init the board already counts as showing the turn prompt
    EXPECT_EQ(root()->s_sprite("battle_message")->num_children(), 0);
    // Another prompt has to come first, or the request for prompt 0 would again count as already
    // shown.
    B_d::message_change(24);
    B_d::message_change(0);
    auto stage = root()->s_sprite("battle_message");
    ASSERT_EQ(stage->num_children(), 1);
    const auto first = stage->child_at(0);
    B_d::message_change(0);
    // The same child object shows that the stage was not cleared and rebuilt, which would restart
    // the prompt's animation.
    EXPECT_EQ(stage->child_at(0), first);  // the same turn: nothing changes
    B_d::message_change(-1);
    EXPECT_EQ(stage->num_children(), 0);
    EXPECT_EQ(B_d::now_message, -1);

    // The picture is registered before the prompt is asked for, since its width decides the scale.
    picture("message_5", 1000, 40);
    B_d::message_change(5);
    EXPECT_DOUBLE_EQ(stage->child_at(0)->scale_x, 300.0 / 1000);  // fitted to 300 px
    B_d::message_change(14, true);
    // The second argument makes the prompt grow from nothing. The final scale is reached within
    // the 30 frames, or 0.6 s, that follow.
    EXPECT_EQ(stage->child_at(0)->scale_x, 0);  // pops in
    frames(30);
    EXPECT_NEAR(stage->child_at(0)->scale_x, board_layout::prompt_scale, 1e-9);
}

TEST_F(Board, MuteStampTogglesOnlyLocally) {
    B_d::init();
    EXPECT_TRUE(B_d::emotion());
    // Stamp 4 is the mute switch: the first call turns stamps off and the second turns them on
    // again.
    B_d::use_emotion(4);
    B_d::use_emotion(4);
    EXPECT_TRUE(B_d::emotion());
    B_d::use_emotion(2, true);  // an opponent bubble
    auto used = root()->s_sprite("used");
    // Counted with the opponent's bubble on screen, so the mute stamp is seen to add none and the
    // later fade to remove exactly one.
    const int shown = used->num_children();
    B_d::use_emotion(4, true);  // shows nothing, leaves the switch
    EXPECT_TRUE(B_d::emotion());
    EXPECT_EQ(used->num_children(), shown);
    frames(80);
    EXPECT_EQ(used->num_children(), shown - 1);  // the bubble faded and left
}

TEST_F(Board, FightRestacksAttackerAboveTarget) {
    B_d::init();
    auto field = root()->s_sprite("field");
    std::vector<std::shared_ptr<Monster_sprite>> units;
    for (int s = 0; s < 2; ++s)
        for (int c = 0; c < 2; ++c) {
            auto m = std::make_shared<Monster_sprite>(0, s);
            // The marks are read from the units in field_A and the stacking changes in the field
            // layer, so each unit has to be in both.
            B_d::field_A[static_cast<std::size_t>(s)][static_cast<std::size_t>(c)] = m;
            field->add_child(m);
            units.push_back(m);
        }
    const auto before = field->children();
    B_d::change_chara_depth();  // no marks: nothing moves
    EXPECT_EQ(field->children(), before);

    B_d::field_A[1][0]->addchild_number = 2;  // attacker
    B_d::field_A[0][1]->addchild_number = 1;  // its target
    B_d::change_chara_depth();
    const int n = field->num_children();
    EXPECT_EQ(field->child_at(n - 1), B_d::field_A[1][0]);
    EXPECT_EQ(field->child_at(n - 2), B_d::field_A[0][1]);
    // The marks are used up by the call; left standing, they would restack the same pair at the
    // next one.
    EXPECT_EQ(B_d::field_A[1][0]->addchild_number, 0);
}

TEST_F(Board, ManaRedrawAnimatesOnlyTheDifference) {
    B_d::init();
    B_d::mana_max({6, 0});
    // Capacity and filled gems are set directly, and nothing is drawn until change_mana compares
    // them with what was last shown.
    B_d::mana_now({6, 0});
    B_d::static_mana({0, 1});
    B_d::change_mana();
    // One second is enough for the growth to end, so the loss below starts from gems at their full
    // scale of 0.6.
    frames(50);
    for (int k = 1; k <= 6; ++k) EXPECT_NEAR(image("mana_0_" + std::to_string(k))->scale_x, 0.6, 1e-9) << k;

    // Spending 4 of 6 leaves 2, so gems 3 to 6 have to go while 1 and 2 stay untouched.
    B_d::use_mana(0, 4);
    B_d::change_mana();
    // Gems 6, 5, 4, 3 shrink, starting 0, 0.125, 0.25 and 0.375 s later, each in 0.2 s.
    frames(10);  // 0.2 s: gem 6 is gone, gem 3 has not started
    EXPECT_NEAR(image("mana_0_6")->scale_x, 0, 1e-9);
    EXPECT_NEAR(image("mana_0_3")->scale_x, 0.6, 1e-9);
    // This makes 0.6 s in all, just past the end of gem 3 at 0.375 + 0.2 = 0.575 s.
    frames(20);
    EXPECT_NEAR(image("mana_0_3")->scale_x, 0, 1e-9);
    EXPECT_NEAR(image("mana_0_2")->scale_x, 0.6, 1e-9);
    // change_mana stores the new amount as the state before, which is what the next redraw is
    // measured against.
    EXPECT_EQ(B_d::mana_now_before[0], 2);
}

TEST_F(Board, TurnStartGrowthSkipsForSkill303) {
    B_d::init();
    B_d::mana_max({4, 4});
    // Skill 303 on the avatar stops the growth of its own side only: side 0 keeps 4 while side 1
    // goes to 5.
    B_d::avatar(0)->skill = {303};
    B_d::turn_start_mana_change(0);
    B_d::turn_start_mana_change(1);
    EXPECT_EQ(B_d::mana_max()[0], 4);
    EXPECT_EQ(B_d::mana_now()[0], 4);
    EXPECT_EQ(B_d::mana_max()[1], 5);
}

TEST_F(Board, JewelDarkensOnceAndChangesKeepTheLook) {
    B_d::init();
    Gem_sprite& gem = *B_d::gem_A[0];
    B_d::gem_to_dark(0);
    // The second call must not darken further: the black cover ends at 0.4, as after one call.
    B_d::gem_to_dark(0);
    frames(20);
    EXPECT_TRUE(gem.dark);
    EXPECT_NEAR(gem.image("black")->alpha, 0.4, 1e-9);
    B_d::gem_to_light(0);
    frames(20);
    EXPECT_NEAR(gem.image("black")->alpha, 0, 1e-9);

    gem.awake();
    frames(20);
    EXPECT_TRUE(gem.awakened());
    gem.change(1);
    // The new kind is written at once, before the cross-fade has run a frame.
    EXPECT_EQ(B_d::gem()[0], 1);
    frames(20);
    EXPECT_TRUE(gem.awakened());
    // Kind 1 is the sapphire. An awakened Jewel takes the awakened texture of the new kind and
    // does not fall back to its plain look.
    EXPECT_EQ(gem.image("gem_awake")->texture(), cards->texture("sapphire_awake"));
    EXPECT_NEAR(gem.image("gem_awake")->alpha, 1, 1e-9);
    gem.change(1);  // the same Jewel still cross-fades and writes gem
    EXPECT_EQ(B_d::gem()[0], 1);
}

// The board lives in B_d's statics, which outlast any single board, so disposing has to empty
// them: the root, the field places and the stamp list.
TEST_F(Board, TeardownLeavesNoBoard) {
    B_d::init();
    B_d::dispose_board();
    EXPECT_FALSE(B_d::total_sprite());
    EXPECT_FALSE(B_d::field_A[0][3]);
    EXPECT_TRUE(B_d::emotion_A.empty());
    // Routines called with no board do nothing.
    B_d::message_change(1);
    B_d::change_mana();
    B_d::deck_rest_change(0);
    B_d::make_switch(true);
}

}  // namespace
}  // namespace kolvex
