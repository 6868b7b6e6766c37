// What the local player's input shows: the target mask, the lit places and their colours, the
// pulsing hand cards, the prompts of a held card, and the card preview of a hold or a pile tap.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>

#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "controller_fixture.h"
#include "platform/display/TouchEvent.h"
#include "scenes/Battle.h"
#include "utls/Card.h"

namespace kolvex {
namespace {

// A unit's colour tells what it may still do this turn: attack and move, attack only, or move
// only.
constexpr int both = 0x00FF00, attack_only = 0x88FF00, move_only = 0x00FF88;
// Card numbers in the card table. The tests rely on slime being affordable with 2 mana, on giant
// costing 5, and on fire being a spell that has no use here.
constexpr int slime = 0, giant = 2, fire = 3, sage = 4;  // sage carries a blessing skill

// Puts units and hand cards straight into place on side 0's turn, then calls the selection methods
// directly and reads the mask, the highlights, the pulses and the prompt. Places 0 to 2 are the
// cells, 3 is the avatar, 4 the Jewel and 5 awakening.
class Highlights : public test::Controller_fixture {
protected:
    void SetUp() override {
        Controller_fixture::SetUp();
        Value skills = S_d::skill_data();
        skills[458] = Value::array({"blessing", 0, 2, "s"});
        S_d::skill_data(skills);
        B_d::moto_deck(B_d::Lists{std::vector<int>{}, std::vector<int>{}});
        battle = std::make_unique<Battle>(false);
        B_d::now_turn(0);
        B_d::phase(Value::parse("[[], []]"));
        B_d::now_phase(2);
        B_d::mana_now({2, 0});
        B_d::static_mana({0, 0});
        B_d::soul_now({0, 0});
        // A cost of 3 against 2 mana, together with 0 soul, keeps the Jewel and awakening dark
        // unless a test raises the values.
        B_d::gem_cost({3, 3});
        S_d::exe(false);
    }
    void TearDown() override {
        battle.reset();
        // The held card and the pile outlive the battle object. Clearing them keeps one test's
        // held card out of the next test.
        B_d::pick(0);
        B_d::pick_player(-1);
        for (auto& c : B_d::used_A) c.reset();
        B_d::used_A.clear();
        Controller_fixture::TearDown();
    }
    // Puts a unit on the board without a summon, with values that let it both attack and move. The
    // returned reference holds only as long as field_A keeps the unit.
    Monster_sprite& unit(int side, int cell, std::vector<int> skills = {}, int card = slime) {
        auto m = std::make_shared<Monster_sprite>(card, side);
        m->position_number = cell;
        m->skill = std::move(skills);
        m->attack = 1;
        m->turn_count = 1;
        B_d::field_A[static_cast<std::size_t>(side)][static_cast<std::size_t>(cell)] = m;
        return *m;
    }
    std::shared_ptr<Card> in_hand(int side, int number) {
        auto c = std::make_shared<Card>(number, 1, false, side);
        // Ids run from 20 upwards, so none equals 0, the value pick takes when no card is held.
        c->total_card_number = 20 + static_cast<int>(B_d::hand_A[static_cast<std::size_t>(side)].size());
        B_d::hand_A[static_cast<std::size_t>(side)].push_back(c);
        return c;
    }
    // Returns null for a place that is not lit. The pointer leads into battle->highlights, so look
    // it up again after each call that rebuilds the list.
    const Battle::Highlight* lit(int side, int place) const {
        for (const auto& h : battle->highlights)
            if (h.side == side && h.place == place) return &h;
        return nullptr;
    }
    std::vector<int> pulsing() const {
        std::vector<int> ids;
        for (const auto& [id, colour] : battle->hand_pulses) ids.push_back(id);
        return ids;
    }
    std::unique_ptr<Battle> battle;
};

TEST_F(Highlights, EachActorIsLitByWhatItMayStillDo) {
    B_d::avatar(0)->skill = {107};  // the side's units may move twice
    unit(0, 0);                      // fresh: attack and move
    unit(0, 1, {388}).attack_count = 1;  // attacked once of twice
    // Moving and attacking exclude each other. This unit has made no attack yet and still loses
    // the right to one, just as the unit before it may not move although its side allows two
    // moves.
    unit(0, 2).move_count = 1;       // moved once: a second move only
    // A number no prompt here uses, so the 0 below must have been written by field_selectable().
    B_d::now_message = 77;
    battle->field_selectable();
    ASSERT_NE(lit(0, 0), nullptr);
    EXPECT_EQ(lit(0, 0)->colour, both);
    ASSERT_NE(lit(0, 1), nullptr);
    EXPECT_EQ(lit(0, 1)->colour, attack_only);
    ASSERT_NE(lit(0, 2), nullptr);
    EXPECT_EQ(lit(0, 2)->colour, move_only);
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(battle->e_A.at(0, c));
    // Mana 2 against a Jewel cost of 3, no soul, an avatar with 0 attack: none of them.
    for (int p = 3; p < 6; ++p) EXPECT_FALSE(battle->e_A.at(0, p)) << "place " << p;
    EXPECT_EQ(B_d::now_message, 0) << "your turn";
}

TEST_F(Highlights, JewelAwakeningAndAvatarWhenTheirTermsHold) {
    // Mana 3 just meets the Jewel's cost and soul 2 just meets awakening's, so this tests both
    // limits at their exact value.
    B_d::mana_now({3, 0});
    B_d::soul_now({2, 0});
    B_d::avatar(0)->attack = 2;
    battle->field_selectable();
    EXPECT_TRUE(battle->e_A.at(0, 4)) << "the Jewel";
    EXPECT_TRUE(battle->e_A.at(0, 5)) << "awakening";
    ASSERT_NE(lit(0, 5), nullptr);
    EXPECT_EQ(lit(0, 5)->mode, 2) << "the awakening marker";
    EXPECT_TRUE(battle->e_A.at(0, 3)) << "the avatar attacks";

    // Each of these three settings removes one term: the Jewel is used, the level is already
    // raised, and the avatar has skill 5. Mana, soul and attack still suffice, so only these can
    // darken the places.
    B_d::gem_available({false, true});
    B_d::gem_level({1, 0});
    B_d::avatar(0)->skill = {5};
    battle->field_selectable();
    for (int p = 3; p < 6; ++p) EXPECT_FALSE(battle->e_A.at(0, p)) << "place " << p;
}

TEST_F(Highlights, PlayableHandCardsPulse) {
    // With every cell taken a monster has nowhere to go, but a blessing targets the avatar and
    // needs no cell.
    for (int c = 0; c < 3; ++c) unit(0, c);
    const int cheap_no_cell = in_hand(0, slime)->total_card_number;
    const int blessing = in_hand(0, sage)->total_card_number;
    in_hand(0, giant);  // costs 5
    in_hand(0, fire);   // a spell without an ability
    battle->field_selectable();
    EXPECT_EQ(pulsing(), (std::vector<int>{blessing})) << "all cells full: only the blessing";

    B_d::field_A[0][1] = nullptr;
    battle->field_selectable();
    EXPECT_EQ(pulsing(), (std::vector<int>{cheap_no_cell, blessing}));
    // Cell 1 is still empty at this point; the field type alone stops the slime from being
    // playable.
    B_d::field_type()[0] = {1, 1, 1};
    battle->field_selectable();
    EXPECT_EQ(pulsing(), (std::vector<int>{blessing})) << "lava is no free cell";
}

// One card held by side 0 and what must be shown for it. Write places in ascending order, because
// the test collects the flagged places from 0 to 5.
struct Held_case {
    const char* name;
    int card;
    bool cells_free;
    int prompt;  // -2: unchanged
    std::vector<int> places;
};
void PrintTo(const Held_case& c, std::ostream* os) { *os << c.name; }

class Held_card : public Highlights, public ::testing::WithParamInterface<Held_case> {};

TEST_P(Held_card, TargetsAndPrompt) {
    const Held_case& c = GetParam();
    // Either all cells are filled or only the middle one, which is why the expected free cells are
    // 0 and 2.
    if (!c.cells_free)
        for (int cell = 0; cell < 3; ++cell) unit(0, cell);
    else
        unit(0, 1);
    const auto card = in_hand(0, c.card);
    B_d::now_message = 77;
    // The held card is given by its id together with its side, so both values are set before the
    // call.
    B_d::pick(card->total_card_number);
    B_d::pick_player(0);
    battle->field_selectable();
    EXPECT_EQ(B_d::now_message, c.prompt == -2 ? 77 : c.prompt);
    std::vector<int> flagged;
    for (int p = 0; p < 6; ++p)
        if (battle->e_A.at(0, p)) flagged.push_back(p);
    EXPECT_EQ(flagged, c.places);
    for (int p = 0; p < 6; ++p) EXPECT_FALSE(battle->e_A.at(1, p));
}

// Sage adds the avatar's place 3 to the free cells and keeps it when the cells are full. The spell
// without a use changes the prompt to 17 with nothing flagged, while the card that costs too much
// leaves the old message standing.
INSTANTIATE_TEST_SUITE_P(
    Cards, Held_card,
    ::testing::Values(Held_case{"monster", slime, true, 12, {0, 2}},
                      Held_case{"monster_or_blessing", sage, true, 49, {0, 2, 3}},
                      Held_case{"blessing_only", sage, false, 48, {3}},
                      Held_case{"monster_without_cell", slime, false, -2, {}},
                      Held_case{"spell_without_use", fire, true, 17, {}},
                      Held_case{"unaffordable", giant, true, -2, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Highlights, NothingIsFlaggedOnTheOpponentsTurn) {
    B_d::now_turn(1);
    unit(0, 0);
    unit(1, 0);
    // An affordable card with free cells, so only the turn can be the reason that nothing is
    // flagged.
    const auto card = in_hand(0, slime);
    B_d::pick(card->total_card_number);
    B_d::pick_player(0);
    battle->field_selectable();
    for (int s = 0; s < 2; ++s)
        for (int p = 0; p < 6; ++p) EXPECT_FALSE(battle->e_A.at(s, p));
    EXPECT_TRUE(battle->highlights.empty());
    EXPECT_FALSE(battle->status_tween) << "no pulse on the CPU's turn";
}

TEST_F(Highlights, AnActorsTargetsAndTheSourceRipple) {
    unit(0, 1);
    unit(1, 0);
    unit(1, 2, {2});  // taunt: the only target in reach
    battle->action_selectable(1);
    ASSERT_NE(lit(0, 1), nullptr);
    EXPECT_EQ(lit(0, 1)->mode, 1);
    EXPECT_TRUE(battle->e_A.at(1, 2));
    EXPECT_FALSE(battle->e_A.at(1, 0));
    EXPECT_FALSE(battle->e_A.at(1, 3));
    EXPECT_TRUE(battle->e_A.at(0, 0)) << "moves to the free edge cells";
    EXPECT_TRUE(battle->e_A.at(0, 2));
    ASSERT_NE(lit(1, 2), nullptr);
    EXPECT_DOUBLE_EQ(lit(1, 2)->period, 0.3);

    // The first call flagged (0, 0), and the last check wants it off, so the old flags are cleared
    // before the second call.
    battle->e_A.clear();
    // For the Jewel the caller supplies the targets as one row per side, with the three cells
    // followed by the avatar: (0, 3) and (1, 0) here.
    battle->action_selectable(4, Value::parse("[[false, false, false, true], [true, false, false, false]]"));
    EXPECT_TRUE(battle->e_A.at(0, 3));
    EXPECT_TRUE(battle->e_A.at(1, 0));
    EXPECT_FALSE(battle->e_A.at(0, 0));
}

TEST_F(Highlights, InputOpensWithTheStatusPulseAndTheNextEntryEndsIt) {
    battle->local_policy = [](int) { return Value(); };
    unit(0, 0);
    S_d::exe(true);
    battle->turn_start(true);
    ASSERT_TRUE(run_until([] { return !S_d::exe(); }));
    EXPECT_TRUE(battle->status_tween);
    EXPECT_NE(lit(0, 0), nullptr);
    // Moves the unit from cell 0 to cell 1. The two checks that follow run before the clock
    // advances, so write() itself must end the pulse and the highlights.
    battle->write(Value::array({3, 0, 0, 0, 1}));
    EXPECT_FALSE(battle->status_tween);
    EXPECT_TRUE(battle->highlights.empty()) << "logging an entry ends every highlight";
    ASSERT_TRUE(run_until([] { return !S_d::exe(); }));
    EXPECT_TRUE(battle->status_tween);
    EXPECT_EQ(lit(0, 1), nullptr) << "the unit has moved: nothing left to do";
}

TEST_F(Highlights, AnEffectsTargetsAndLanesAreLitAndFlagged) {
    battle->effect_select(0, Value::parse("[[false, true, false, true], [true, false, false, false]]"), Value());
    EXPECT_TRUE(B_d::effect_exe());
    EXPECT_EQ(B_d::now_message, 14);
    std::vector<std::pair<int, int>> flagged;
    for (int s = 0; s < 2; ++s)
        for (int p = 0; p < 6; ++p)
            if (battle->e_A.at(s, p)) flagged.emplace_back(s, p);
    EXPECT_EQ(flagged, (std::vector<std::pair<int, int>>{{0, 1}, {0, 3}, {1, 0}}));
    EXPECT_EQ(battle->highlights.size(), 3u);
    for (const auto& h : battle->highlights) EXPECT_DOUBLE_EQ(h.period, 0.3);
    EXPECT_FALSE(battle->e_A.free);

    // A lane choice: every lane without a mask; side 1's device shows them mirrored.
    battle->effect_select(2, Value(), Value());
    EXPECT_EQ(battle->lane_highlights, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(battle->e_A.free);
    battle->lane_highlights.clear();
    B_d::player(1);
    // Both rows name lane 0. It is lit once, and on side 1's device it appears mirrored at 2 - 0 =
    // 2.
    battle->effect_select(2, Value::parse("[[true, false, false], [true, false, false]]"), Value());
    EXPECT_EQ(battle->lane_highlights, (std::vector<int>{2}));
}

TEST_F(Highlights, AHandCardChoiceLightsTheMoversWholeHandInYellow) {
    const int a = in_hand(0, slime)->total_card_number;
    const int b = in_hand(0, giant)->total_card_number;
    in_hand(1, slime);
    battle->card_select(0);
    // Cost plays no part in this choice: the giant pulses although 2 mana could not pay its 5. The
    // opponent's card is not in the list.
    EXPECT_EQ(battle->hand_pulses, (std::vector<std::pair<int, int>>{{a, 0xFFFF00}, {b, 0xFFFF00}}));
    EXPECT_EQ(B_d::now_message, 4) << "a discard";
}

// ---- card preview -------------------------------------------------------------------------------

class Preview : public Highlights {
protected:
    void touch(platform::DisplayObject* view, platform::TouchPhase phase, double x, double y) {
        platform::Touch t;
        t.phase = phase;
        t.global_x = x;
        t.global_y = y;
        t.target = view;
        platform::TouchEvent e({t}, view);
        // The event goes straight to the handler without being dispatched, so the current target
        // has to be set by hand.
        e.set_current_target(view);
        battle->samune_touch(e);
    }
};

TEST_F(Preview, AStillHoldOfFourTenthsOpensAUnitWithItsValues) {
    Monster_sprite& m = unit(1, 2, {24}, giant);
    // Differs from attack_default, so the 7 expected below shows that the preview takes the unit's
    // present attack.
    m.attack = 7;
    m.attack_default = 5;
    touch(&m, platform::TouchPhase::began, 100, 100);
    clock.advance_frames(19);
    EXPECT_EQ(battle->samune_number, -1) << "0.38 s: nothing yet";
    // The twentieth frame completes 20 x 0.02 = 0.40 s, the length of a hold.
    clock.advance_frame();
    EXPECT_EQ(battle->samune_number, giant);
    const Value& state = battle->samune_state;
    EXPECT_EQ(state[0], Value::array({5, "white"})) << "the table's cost";
    EXPECT_EQ(state[1], Value::array({24}));
    EXPECT_EQ(state[3][0], 7);
}

TEST_F(Preview, MovingTenPixelsOrLiftingCancelsTheHold) {
    const auto card = in_hand(0, sage);
    touch(card.get(), platform::TouchPhase::began, 100, 100);
    touch(card.get(), platform::TouchPhase::moved, 106, 107);  // 85 squared: still a hold
    clock.advance_frames(20);
    EXPECT_EQ(battle->samune_number, sage);
    battle->erace_samune();

    touch(card.get(), platform::TouchPhase::began, 100, 100);
    // 36 + 64 = 100 is exactly ten pixels and already cancels, so the limit itself counts as a
    // drag.
    touch(card.get(), platform::TouchPhase::moved, 106, 108);  // 100 squared: a drag
    clock.advance_frames(30);
    EXPECT_EQ(battle->samune_number, -1);

    touch(card.get(), platform::TouchPhase::began, 100, 100);
    // Only 0.2 s have passed when the finger lifts. The 30 frames afterwards would complete the
    // hold if the lift had not ended it.
    clock.advance_frames(10);
    touch(card.get(), platform::TouchPhase::ended, 100, 100);
    clock.advance_frames(30);
    EXPECT_EQ(battle->samune_number, -1);
}

TEST_F(Preview, ATapOnThePileOpensItsNewestCardAtOnceAndTakesItOff) {
    // The last card pushed is the top of the pile, so the giant lies above the slime.
    for (const int n : {slime, giant}) B_d::used_A.push_back(std::make_shared<Card>(n, 1, false, 0));
    touch(B_d::used_A.back().get(), platform::TouchPhase::began, 43, 359);
    EXPECT_EQ(battle->samune_number, giant);
    ASSERT_EQ(B_d::used_A.size(), 1u);
    EXPECT_EQ(B_d::used_A.back()->card_number, slime) << "the card under it is the top now";
    touch(B_d::used_A.back().get(), platform::TouchPhase::began, 43, 359);
    EXPECT_EQ(battle->samune_number, slime) << "a second preview replaces the first";
    EXPECT_TRUE(B_d::used_A.empty());
}

TEST_F(Preview, AUnitThatLeftTheBoardDuringTheHoldOpensNothing) {
    Monster_sprite& m = unit(0, 0);
    touch(&m, platform::TouchPhase::began, 100, 100);
    // This may release the unit's last owner, so m must not be used from here on. The hold that is
    // still running has to notice the empty cell when its time is up.
    B_d::field_A[0][0] = nullptr;
    clock.advance_frames(30);
    EXPECT_EQ(battle->samune_number, -1);
}

}  // namespace
}  // namespace kolvex
