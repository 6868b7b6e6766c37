// The board's kept picture lookups answer as the lookup by the composed name does, through every
// change of the board's picture list and across boards; the highlight end hides exactly what was lit.
#include "battle/Board_pictures.h"
#include "board_fixture.h"
#include "platform/clock/Juggler.h"
#include "utls/New_Sprite.h"

namespace kolvex {
namespace {

using board_pictures::Family;
using board_pictures::find;

struct Lookup {
    const char* label;
    Family family;
    int a, b;
    const char* name;  // as the board registers it; nothing registered under a name past its slots
};

class BoardPictures : public test::Board_fixture {
protected:
    platform::Image* by_name(const std::string& name) { return B_d::total_sprite()->s_image(name).get(); }
    platform::Juggler& clock() { return app->juggler(); }
};

class BoardPictureNames : public BoardPictures, public ::testing::WithParamInterface<Lookup> {};

TEST_P(BoardPictureNames, AnswerAsTheComposedName) {
    const Lookup& row = GetParam();
    EXPECT_EQ(find(row.family, row.a, row.b), nullptr);  // no board
    B_d::init();
    EXPECT_EQ(board_pictures::name(row.family, row.a, row.b), row.name);
    EXPECT_EQ(find(row.family, row.a, row.b), by_name(row.name));
    EXPECT_EQ(find(row.family, row.a, row.b), by_name(row.name));  // kept
}

INSTANTIATE_TEST_SUITE_P(
    Families, BoardPictureNames,
    ::testing::Values(Lookup{"pick", Family::selectable, 1, 3, "selectable_1_3"},
                      Lookup{"awakening_mark", Family::selectable, 0, 5, "selectable_0_5"},
                      Lookup{"ripple_on_jewel", Family::effecting, 1, 4, "effecting_1_4"},
                      Lookup{"line", Family::line_selectable, 2, 0, "line_selectable_2"},
                      Lookup{"last_english_letter", Family::voice, 24, 0, "voice_24"},
                      Lookup{"mana_gem", Family::mana, 1, 15, "mana_1_15"},
                      Lookup{"mana_case", Family::mana_case, 0, 1, "mana_case_0_1"},
                      Lookup{"unregistered_slot", Family::mana, 0, 0, "mana_0_0"},
                      Lookup{"soul", Family::soul, 1, 3, "soul_1_3"},
                      Lookup{"deck", Family::deck, 1, 0, "deck_1"},
                      Lookup{"arrow", Family::arrow, 0, 0, "arrow"},
                      Lookup{"turn_end", Family::turnend_selectable, 0, 0, "turnend_selectable"},
                      Lookup{"past_the_kept_letters", Family::voice, 30, 0, "voice_30"},
                      Lookup{"no_such_side", Family::selectable, 2, 0, "selectable_2_0"},
                      Lookup{"negative_place", Family::effecting, 0, -1, "effecting_0_-1"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(BoardPictures, KeptAnswersFollowTheListAndTheBoard) {
    B_d::init();
    EXPECT_EQ(find(Family::mana, 0, 0), nullptr);
    auto late = std::make_shared<platform::Image>();
    late->name = "mana_0_0";
    B_d::total_sprite()->image_A.push_back(late);
    EXPECT_EQ(find(Family::mana, 0, 0), late.get());  // registered after the first ask

    platform::Image* first_board = find(Family::voice, 3);
    ASSERT_NE(first_board, nullptr);
    B_d::dispose_board();
    EXPECT_EQ(find(Family::voice, 3), nullptr);
    B_d::init();
    EXPECT_EQ(find(Family::voice, 3), by_name("voice_3"));
    EXPECT_EQ(find(Family::mana, 0, 0), nullptr);  // the new board has no such picture

    B_d::total_sprite(std::make_shared<New_Sprite>());  // a root with an empty list
    EXPECT_EQ(find(Family::voice, 3), nullptr);
    EXPECT_EQ(find(Family::arrow), nullptr);
}

TEST_F(BoardPictures, TheHighlightEndHidesEveryLitPlace) {
    B_d::init();
    B_d::field_selectable_start(0, 1, 0x00FF00);
    B_d::field_selectable_start(1, 4, 0x00FF00, 0.5, 1);  // the ripple on side 1's Jewel
    B_d::field_selectable_start(1, 2, 0x00FF00, 0.5, 2);  // the awakening mark
    B_d::field_selectable_start(0, 1, 0xFF0000);          // lit twice
    frames(7);
    for (const char* name : {"selectable_0_1", "effecting_1_4", "selectable_1_5"}) {
        EXPECT_GT(by_name(name)->alpha, 0) << name;
        EXPECT_TRUE(clock().has_tweens(by_name(name))) << name;
    }
    B_d::field_selectable_end();
    for (const char* name : {"selectable_0_1", "effecting_1_4", "selectable_1_5"}) {
        EXPECT_EQ(by_name(name)->alpha, 0) << name;
        EXPECT_FALSE(clock().has_tweens(by_name(name))) << name;
    }
    frames(7);
    EXPECT_EQ(by_name("selectable_0_1")->alpha, 0);

    // Lit on a board that is gone: the end on the next board touches only its own pictures.
    B_d::field_selectable_start(1, 0, 0x00FF00);
    B_d::dispose_board();
    B_d::init();
    B_d::field_selectable_end();
    EXPECT_EQ(by_name("selectable_1_0")->alpha, 0);
    B_d::field_selectable_start(1, 0, 0x00FF00);
    B_d::field_selectable_end();
    EXPECT_EQ(by_name("selectable_1_0")->alpha, 0);
    EXPECT_FALSE(clock().has_tweens(by_name("selectable_1_0")));
}

}  // namespace
}  // namespace kolvex
