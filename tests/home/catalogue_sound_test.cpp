// The catalogue order (card_sort) and the one-slot effect-sound queue (sound_making) of the home hub.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "battle/B_d.h"
#include "core/S_d.h"
#include "platform/sound/NullSoundDevice.h"
#include "scenes/Battle_sim.h"
#include "scenes/Title.h"
#include "utls/SoundManagerS.h"
#include "utls/Toolkit.h"
#include "utls/manual_clock.h"

namespace kolvex {
namespace {

// ---- catalogue order ----------------------------------------------------------------------------

// A card row with the columns the order reads: 1 colour, 2 kind, 3 cost, 5 soul, 14 number.
Value card_row(const std::string& colour, const std::string& kind, int cost, int soul, int number = 0) {
    // Fifteen cells are built so that index 14 exists for the number; the columns the order does
    // not read hold fixed filler.
    return Value::array({"card", colour, kind, cost, "Card", soul, Value::array({0}), 1, 1, 0, 0, 0, 0, 0, number});
}

struct Key_case {
    const char* name;
    Value row;
    int key;
};
void PrintTo(const Key_case& c, std::ostream* os) { *os << c.name; }

class CardSortKey : public ::testing::TestWithParam<Key_case> {};

TEST_P(CardSortKey, ColourKindCostAndSoul) { EXPECT_EQ(Title::card_sort_key(GetParam().row), GetParam().key); }

// Each expected key is a sum: thousands for the colour (yellow 0, blue 1, red 2, green 3, purple
// 4, grey 5), 500 for a spell, ten times the cost, and 1 for a soul other than zero. A blue spell
// of cost 2 with soul gives 1000 + 500 + 20 + 1 = 1521. A soul of 3 or -2 still adds just 1, an
// unknown colour adds nothing, and a row too short to hold the columns gives 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, CardSortKey,
    ::testing::Values(Key_case{"yellow_monster_free", card_row("yellow", "monster", 0, 0), 0},
                      Key_case{"blue_spell_cost_2_with_soul", card_row("blue", "spell", 2, 1), 1000 + 500 + 10 * 2 + 1},
                      Key_case{"grey_monster_free", card_row("grey", "monster", 0, 0), 5000},
                      Key_case{"red_monster_cost_5", card_row("red", "monster", 5, 0), 2000 + 10 * 5},
                      Key_case{"green_spell_cost_1", card_row("green", "spell", 1, 0), 3000 + 500 + 10},
                      Key_case{"purple_soul_any_nonzero_adds_one", card_row("purple", "monster", 3, 3), 4000 + 30 + 1},
                      Key_case{"negative_soul_adds_one", card_row("red", "monster", 1, -2), 2000 + 10 + 1},
                      Key_case{"unknown_colour_sorts_with_yellow", card_row("white", "monster", 3, 0), 30},
                      Key_case{"short_row_is_key_zero", Value::array({"card"}), 0}),
    [](const ::testing::TestParamInfo<Key_case>& info) { return std::string(info.param.name); });

// The card table and both sort results are static state of S_d that outlives a test, so the
// fixture puts the table back afterwards.
class CardSort : public ::testing::Test {
protected:
    void SetUp() override {
        Battle_sim::ensure_tables();
        // Read after ensure_tables, so that the filled table is what gets kept, and before a test
        // swaps in its own rows.
        saved = S_d::card_data();
    }
    void TearDown() override {
        S_d::card_data(saved);
        // Both result lists go back to empty, so a later test cannot pass on an order left over
        // from this one.
        S_d::card_data_sort(Value::array());
        S_d::card_data_number(Value::array());
    }
    Value saved;
};

TEST_F(CardSort, RunsColourByColourMonstersFirstEqualKeysInIdOrder) {
    // Row ids 0..5 with their own numbers in column 14 (100 + id).
    S_d::card_data(Value::array({card_row("grey", "monster", 0, 0, 100), card_row("blue", "spell", 2, 1, 101),
                                 card_row("blue", "monster", 2, 0, 102), card_row("yellow", "monster", 4, 0, 103),
                                 card_row("blue", "monster", 2, 0, 104), card_row("white", "spell", 0, 0, 105)}));
    Title title;
    title.card_sort();
    // yellow cost 4 (40), white spell (500), blue monsters cost 2 (1020, ids 2 then 4), blue spell
    // with soul (1521), grey (5000).
    EXPECT_EQ(S_d::card_data_number(), Value::parse("[103, 105, 102, 104, 101, 100]"));
    // Six entries must exist before positions 0 and 5 are read. The sorted list holds whole rows,
    // while the number list holds just their column 14: its first entry, 103, belongs to row 3 and
    // its last, 100, to row 0.
    ASSERT_EQ(S_d::card_data_sort().size(), 6u);
    EXPECT_EQ(S_d::card_data_sort()[0], S_d::card_data()[3]);
    EXPECT_EQ(S_d::card_data_sort()[5], S_d::card_data()[0]);
}

// Size, range and no repeats together prove that no card is missing: n numbers, each from 0 to n -
// 1 and none listed twice, must cover the whole table.
TEST_F(CardSort, TheShippedTableHasOneEntryPerCardInKeyOrder) {
    Title title;
    title.card_sort();
    const Value& cards = S_d::card_data();
    ASSERT_EQ(S_d::card_data_sort().size(), cards.size());
    ASSERT_EQ(S_d::card_data_number().size(), cards.size());
    std::vector<bool> seen(cards.size(), false);
    for (std::size_t k = 0; k < cards.size(); ++k) {
        if (k > 0) {
            // Equal neighbours are allowed, because cards with the same colour, kind and cost can
            // share a key.
            EXPECT_LE(Title::card_sort_key(S_d::card_data_sort()[k - 1]), Title::card_sort_key(S_d::card_data_sort()[k]));
        }
        const int number = S_d::card_data_number()[k].get<int>();
        // These two checks end the test before a bad number is used as an index into seen.
        ASSERT_GE(number, 0);
        ASSERT_LT(static_cast<std::size_t>(number), cards.size());
        EXPECT_FALSE(seen[static_cast<std::size_t>(number)]) << "card " << number << " listed twice";
        seen[static_cast<std::size_t>(number)] = true;
    }
}

// ---- effect-sound queue -------------------------------------------------------------------------

struct Sound_case {
    const char* name;
    bool doll_bakuha = false;
    bool kyomei = false;
    bool awake = false;
    bool yakudo = false;
    std::vector<std::vector<std::string>> requests;  // per frame, in the order written
    // Needs one entry for each frame in requests, since the test compares the whole lists.
    std::vector<std::string> played;                 // per frame, "" for none
};
void PrintTo(const Sound_case& c, std::ostream* os) { *os << c.name; }

class SoundQueue : public ::testing::TestWithParam<Sound_case> {
protected:
    void SetUp() override {
        // Each effect is registered under its own name, so the key that started() reads back is
        // the effect's name.
        for (const std::string& name : SoundManagerS::se_array())
            sound.addSound(name, platform::NullSoundDevice::make_sound(name));
        // The lookup captures this fixture, so TearDown has to clear it before the fixture is
        // destroyed.
        Toolkit::set_sound_lookup([this] { return &sound; });
        S_d::sound_stock("");
    }
    void TearDown() override {
        Toolkit::set_sound_lookup(nullptr);
        B_d::doll_bakuha(false);
        B_d::kyomei(false);
        B_d::awake(false);
        B_d::yakudo(false);
    }
    // The one effect that started in the last frame, "" for none.
    std::string started() {
        std::string name;
        // Names are joined, so two effects started in one frame would give a text such as
        // "attackcard" and fail the comparison.
        for (const auto& [key, record] : sound.currPlayingSounds()) name += key;
        // Stopping everything here keeps an effect of this frame from being counted again in the
        // next one.
        sound.stopAllSounds();
        return name;
    }

    platform::NullSoundDevice device;
    testing::ManualClock clock;
    SoundSwitches on;
    // Declared last because it is built from device and clock and its callback reads on; members
    // are constructed in declaration order and destroyed in reverse.
    SoundManagerS sound{device, clock, [this] { return on; }};
};

TEST_P(SoundQueue, PlaysAtMostOneEverySecondFrameWithItsSubstitutions) {
    const Sound_case& c = GetParam();
    B_d::doll_bakuha(c.doll_bakuha);
    B_d::kyomei(c.kyomei);
    B_d::awake(c.awake);
    B_d::yakudo(c.yakudo);
    // One Title serves all frames of a row, because the silence expected after a start spans
    // frames.
    Title title;
    std::vector<std::string> played;
    for (const auto& frame : c.requests) {
        // The slot holds one name, so a later write in the same frame replaces the earlier one.
        for (const std::string& r : frame) S_d::sound_stock(r);
        title.sound_making();
        played.push_back(started());
        EXPECT_EQ(S_d::sound_stock(), "") << "the slot is emptied every frame";
    }
    EXPECT_EQ(played, c.played);
    // The doll and resonance flags are read, never consumed.
    EXPECT_EQ(B_d::doll_bakuha(), c.doll_bakuha);
    EXPECT_EQ(B_d::kyomei(), c.kyomei);
}

// In the last row coin starts in frame 0, so the buff of frame 1 is dropped without using up the
// awakening, and the buff of frame 2 plays as awake. Once awake or kira2 has played, its flag is
// spent and the next request keeps its plain name, whereas the resonance flag turns both cip
// requests into cip_2. A frame without a start does not block the one after it.
INSTANTIATE_TEST_SUITE_P(
    Frames, SoundQueue,
    ::testing::Values(
        Sound_case{"two_requests_in_a_frame_the_later_plays", false, false, false, false, {{"attack", "card"}}, {"card"}},
        Sound_case{"a_request_the_frame_after_a_start_is_dropped",
                   false, false, false, false, {{"attack"}, {"card"}, {"coin"}}, {"attack", "", "coin"}},
        Sound_case{"an_empty_frame_then_a_request", false, false, false, false, {{}, {"coin"}}, {"", "coin"}},
        Sound_case{"garasu_without_a_doll_death_is_sibou", false, false, false, false, {{"garasu"}}, {"sibou"}},
        Sound_case{"garasu_after_a_doll_death", true, false, false, false, {{"garasu"}}, {"garasu"}},
        Sound_case{"cip_of_a_resonance", false, true, false, false, {{"cip"}, {}, {"cip"}}, {"cip_2", "", "cip_2"}},
        Sound_case{"buff_twice_after_one_awakening", false, false, true, false, {{"buff"}, {}, {"buff"}}, {"awake", "", "buff"}},
        Sound_case{"kira_twice_after_one_dash", false, false, false, true, {{"kira"}, {}, {"kira"}}, {"kira2", "", "kira"}},
        Sound_case{"a_blocked_buff_keeps_the_awakening", false, false, true, false, {{"coin"}, {"buff"}, {"buff"}},
                   {"coin", "", "awake"}}),
    [](const ::testing::TestParamInfo<Sound_case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolvex
