// The board's pure decisions: Jewel cost, deck pictures, prompts, shout line, slots, CPU set-up.
#include <gtest/gtest.h>

#include "battle/Board_layout.h"
#include "battle/Board_rules.h"

namespace kolvex {
namespace {

using namespace board_rules;

TEST(JewelCost, StartCostFromTableAndAvatarSkills) {
    const int table = 2;  // every Jewel row: 2 at level 0, 3 at level 1
    struct Case {
        std::vector<int> skills;
        int expected;
    };
    // Skill 290 takes 1 off, 291 and 53 take 2 off each, and 292 and 294 leave the cost alone. A
    // skill counts by being in the list, so a second 290 takes nothing more.
    for (const Case& c : std::vector<Case>{{{}, table},
                                           {{290}, table - 1},
                                           {{290, 291}, 0},        // 2 - 1 - 2 = -1, raised to 0
                                           {{53}, table - 2},
                                           {{290, 290}, table - 1},  // held, not counted
                                           {{292, 294}, table}}) {
        EXPECT_EQ(start_gem_cost(table, c.skills), c.expected);
    }
}

TEST(JewelCost, TableCostByLevelAndBadRows) {
    // The costs are a list at entry 4 of the row, indexed by the Jewel's level.
    const Value row = Value::array({"ruby", "ruby", 0, 0, Value::array({2, 3})});
    EXPECT_EQ(table_gem_cost(row, 0), 2);
    EXPECT_EQ(table_gem_cost(row, 1), 3);
    EXPECT_EQ(table_gem_cost(row, 2), 2);                 // no such level: the safe default
    // With only two entries the row has nothing at index 4, and the cost falls back to 2.
    EXPECT_EQ(table_gem_cost(Value::array({1, 2}), 0), 2);  // row without a cost list
}

TEST(JewelCost, BadgeColourAgainstTheTable) {
    struct Case {
        int table, shown;
        const char* colour;
    };
    // Green means cheaper than the table, red dearer and white equal, so the colour depends on the
    // comparison and not on the size of the difference.
    for (const Case& c : std::vector<Case>{{3, 0, "green"}, {3, 5, "red"}, {2, 2, "white"}, {2, 1, "green"}})
        EXPECT_EQ(gem_cost_colour(c.table, c.shown), c.colour) << c.table << " " << c.shown;
}

TEST(Deck, PictureByCardsLeft) {
    struct Case {
        int left;
        const char* picture;
    };
    // The rows stand on both sides of each limit: more than 20 cards, 7 to 20, 1 to 6, and an
    // empty deck with a picture of its own.
    for (const Case& c : std::vector<Case>{{25, "card_back_3"}, {21, "card_back_3"}, {20, "card_back_2"},
                                           {7, "card_back_2"}, {6, "card_back_1"}, {1, "card_back_1"},
                                           {0, "card_back_4"}})
        EXPECT_EQ(deck_picture(c.left), c.picture) << c.left;
}

TEST(Prompt, TurnPromptBlinksOnlineAndIsNotRepeated) {
    // Prompt 0 is the turn prompt. Its picture depends on whether the mover is the local side:
    // message_2 for the opponent, message_1 for the local side.
    Prompt_context online{.now_message = 5, .cpu = false, .mover = 1, .player = 0};
    Prompt_plan p = plan_prompt(0, online);
    EXPECT_EQ(p.kind, Prompt_plan::Kind::show);
    EXPECT_EQ(p.image, "message_2");
    EXPECT_TRUE(p.blink);
    EXPECT_EQ(p.number, 0);

    // The planner keeps no state of its own. The caller has to store the plan's number as
    // now_message, or the next call cannot tell that the prompt is already shown.
    online.now_message = p.number;
    EXPECT_EQ(plan_prompt(0, online).kind, Prompt_plan::Kind::keep);  // same turn, nothing changes
    const Prompt_plan cleared = plan_prompt(-1, online);
    EXPECT_EQ(cleared.kind, Prompt_plan::Kind::clear);
    online.now_message = cleared.number;
    // Clearing changed now_message, so the same turn prompt counts as new again.
    EXPECT_EQ(plan_prompt(0, online).kind, Prompt_plan::Kind::show);

    Prompt_context cpu{.cpu = true, .mover = 1, .player = 0};
    cpu.now_message = 3;
    EXPECT_FALSE(plan_prompt(0, cpu).blink);
    EXPECT_TRUE(plan_prompt(0, cpu).fade_in);
    cpu.mover = 0;
    EXPECT_EQ(plan_prompt(0, cpu).image, "message_1");
    // The puzzle flag takes precedence over the mover, who is still the local side here.
    cpu.tumemasu = true;
    EXPECT_EQ(plan_prompt(0, cpu).image, "message_46");
}

TEST(Prompt, WhichPromptsBlink) {
    struct Case {
        int N;
        bool cpu;
        int mover;
        bool blink;
    };
    // Local side is 0.
    for (const Case& c : std::vector<Case>{{24, true, 0, true}, {24, false, 0, true},
                                           {19, false, 1, true}, {21, false, 1, true}, {45, false, 1, true},
                                           {19, true, 1, false}, {19, false, 0, false}, {14, false, 1, false}}) {
        Prompt_context ctx{.cpu = c.cpu, .mover = c.mover, .player = 0};
        const Prompt_plan p = plan_prompt(c.N, ctx);
        EXPECT_EQ(p.blink, c.blink) << c.N;
        // In these cases a prompt either blinks or fades in, never both.
        EXPECT_EQ(p.fade_in, !c.blink) << c.N;
        EXPECT_EQ(p.image, "message_" + std::to_string(c.N));
    }
}

TEST(Prompt, ReplayShowsOnlyNamedPromptsAndTheEndStays) {
    Prompt_context replay{.now_message = 0, .replay = true, .mover = 1, .player = 0, .replay_win = 1};
    // Prompt 14 is an ordinary one and a replay ignores it, keeping what is on screen.
    EXPECT_EQ(plan_prompt(14, replay).kind, Prompt_plan::Kind::keep);

    Prompt_plan turn = plan_prompt(101, replay);
    EXPECT_EQ(turn.image, "message_36");
    // Prompt 101 names the mover, so name_side follows ctx.mover and not the local side.
    EXPECT_EQ(turn.name_side, 1);
    EXPECT_TRUE(turn.fade_in);
    EXPECT_EQ(turn.x, 290);

    replay.now_message = 101;
    replay.mover = 0;
    turn = plan_prompt(101, replay);  // redrawn every time, the image not faded in again
    EXPECT_EQ(turn.kind, Prompt_plan::Kind::show);
    EXPECT_EQ(turn.name_side, 0);
    // Prompt 101 is already on screen, so only the name needs renewing; a second fade would make
    // the picture flicker at each turn.
    EXPECT_FALSE(turn.fade_in);

    const Prompt_plan win = plan_prompt(106, replay);
    EXPECT_EQ(win.image, "message_39");
    // Prompt 106 names the winner and 104 the other side: with replay_win 1 these are sides 1 and
    // 0.
    EXPECT_EQ(win.name_side, replay.replay_win);
    EXPECT_EQ(plan_prompt(104, replay).name_side, 1 - replay.replay_win);
    // Once an end message is stored as now_message, later prompts give keep, so nothing replaces
    // the result.
    replay.now_message = 106;
    EXPECT_EQ(plan_prompt(101, replay).kind, Prompt_plan::Kind::keep);
    replay.replay = false;  // an end message stays outside replays too
    EXPECT_EQ(plan_prompt(1, replay).kind, Prompt_plan::Kind::keep);

    Prompt_context draw{.replay = true, .english = true, .replay_win = 2};
    // A replay_win of 2 is no side, so no name may be drawn; -1 says so to the caller.
    EXPECT_EQ(plan_prompt(107, draw).name_side, -1);
    EXPECT_EQ(plan_prompt(104, draw).name_side, -1);  // 1 - 2 names no side
    EXPECT_EQ(plan_prompt(105, draw).x, 275);
}

TEST(Prompt, WidePromptsAreFittedTo300) {
    // At the usual scale of 0.45 a picture 1000 px wide would take 450 px, so it is scaled to 300
    // / 1000 = 0.3 instead.
    EXPECT_DOUBLE_EQ(prompt_rest_scale(1000), 300.0 / 1000);
    EXPECT_DOUBLE_EQ(prompt_rest_scale(600), board_layout::prompt_scale);  // 270 wide fits
    EXPECT_DOUBLE_EQ(replay_name_x(3), 177 + 9 * (7 - 3));
}

TEST(Shout, LettersAreCentredOn255) {
    // A spell of four characters on the local side: five letters at 187 .. 323.
    std::vector<int> xs;
    // Letters are 34 px apart and the first stands at 255 - 17 * (n - 1): 187 for five letters and
    // 204 for four. An even count therefore has no letter on 255 itself.
    for (int i = 0; i < 5; ++i) xs.push_back(board_layout::voice_letter_x(5, i));
    EXPECT_EQ(xs, (std::vector<int>{187, 221, 255, 289, 323}));
    xs.clear();
    for (int i = 0; i < 4; ++i) xs.push_back(board_layout::voice_letter_x(4, i));
    EXPECT_EQ(xs, (std::vector<int>{204, 238, 272, 306}));
    EXPECT_EQ(board_layout::voice_y(true), 490);
    EXPECT_EQ(board_layout::voice_y(false), 230);
}

TEST(Shout, LineTexts) {
    // The line uses three entries of the row: the name at 0, the kind at 2 and the English name at
    // 4.
    const Value monster = Value::array({"竜王", "", "monster", 3, "Dragon", 1});
    const Value spell = Value::array({"火球", "", "spell", 2, "Fireball", 0});
    // The negative numbers stand for fixed lines, so no card row is needed.
    EXPECT_EQ(voice_line(-1, nullptr, false, false).size(), 8u);  // フォースを発動！
    EXPECT_EQ(voice_line(-2, nullptr, false, true).front(), "A");
    // Each element is one character to be drawn, not one byte. A monster gets the summoning words
    // after its name, while a spell gets only the mark.
    EXPECT_EQ(voice_line(7, monster, false, false),
              (std::vector<std::string>{"竜", "王", "を", "召", "喚", "！"}));
    EXPECT_EQ(voice_line(7, monster, true, false).back(), "！");
    EXPECT_EQ(voice_line(7, monster, true, false)[2], "の");
    EXPECT_EQ(voice_line(8, spell, false, false), (std::vector<std::string>{"火", "球", "！"}));
    // The English text is plain ASCII, so its byte count equals its letter count: ten for this
    // line.
    EXPECT_EQ(voice_line(8, spell, false, true).size(), std::string("Fireball !").size());
    // A name with a broken UTF-8 tail is kept byte by byte, never read past the end.
    const Value broken = Value::array({"a\xE3\x81", "", "spell", 2, "a", 0});
    // The byte E3 announces three bytes but only one more follows. Both become entries of their
    // own, and the mark is still added after them.
    EXPECT_EQ(voice_line(8, broken, false, false), (std::vector<std::string>{"a", "\xE3", "\x81", "！"}));
}

TEST(Slots, ManaAndSoulPlaces) {
    using board_layout::mana_slot;
    using board_layout::soul_slot;
    EXPECT_EQ(mana_slot(true, 1).x, 330);
    EXPECT_EQ(mana_slot(true, 1).y, 500);
    // Slots fill downward in columns of five, 28 px apart, so slot 6 opens the second column and
    // slot 15 is the fifth row of the third.
    EXPECT_EQ(mana_slot(true, 6).x, 330 + 28);
    EXPECT_EQ(mana_slot(true, 6).y, 500);
    EXPECT_EQ(mana_slot(true, 15).y, 500 + 28 * 4);
    EXPECT_EQ(mana_slot(false, 1).x, 150);
    EXPECT_EQ(mana_slot(false, 1).y, 220);
    // The opponent's slots are mirrored: rows go up and columns go left, so slot 7 is one column
    // and one row away from slot 1.
    EXPECT_EQ(mana_slot(false, 7).x, 150 - 28);
    EXPECT_EQ(mana_slot(false, 7).y, 220 - 28);
    // The two sides use different steps for souls, 26.5 px downward for the local side and 30 px
    // upward for the opponent.
    EXPECT_DOUBLE_EQ(soul_slot(true, 3).y, 530 + 26.5 * 2);
    EXPECT_DOUBLE_EQ(soul_slot(false, 2).y, 195 - 30);
}

TEST(Stamps, BubbleOfEachStamp) {
    // Groups are laugh, sad, hatena, bikkuri; stamp 0 is bikkuri, 3 laugh.
    EXPECT_EQ(emotion_bubble(0, false), 3);
    EXPECT_EQ(emotion_bubble(3, false), 0);
    EXPECT_EQ(emotion_bubble(0, true), 7);
    EXPECT_EQ(emotion_bubble(2, true), 5);
}

TEST(CpuSetup, BonusCodesCountOnceInTableOrder) {
    struct Case {
        std::vector<int> codes;
        std::vector<int> skills;
        int mana;
    };
    // Codes give either a skill or extra mana: 1 gives 290, 7 gives 294, 3 raises mana by 1 and 4
    // by 2. The repeated 3 counts once, 7 before 1 still lists 290 first, and 8 and 0 give
    // nothing.
    for (const Case& c : std::vector<Case>{{{7, 3, 1, 3}, {290, 294}, 1},
                                           {{3, 4}, {}, 1 + 2},
                                           {{8, 0}, {}, 0},
                                           {{6, 5, 2, 1}, {290, 291, 292, 293}, 0}}) {
        const Cpu_bonus b = cpu_bonus(c.codes);
        EXPECT_EQ(b.add_skill, c.skills);
        EXPECT_EQ(b.mana_raise, c.mana);
    }
}

TEST(CpuSetup, DeckListBecomesCopyCounts) {
    // The input lists card numbers, one entry per copy, so three 4s become counts[4] = 3. With ten
    // rows the valid numbers are 0 to 9, and 99 and -1 are dropped instead of written outside the
    // result.
    const std::vector<int> counts = cpu_deck_counts({4, 4, 4, 0, 9, 99, -1}, 10);
    ASSERT_EQ(counts.size(), 10u);  // one entry per card-table row
    EXPECT_EQ(counts[4], 3);
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[9], 1);
    EXPECT_EQ(counts[1], 0);
}

}  // namespace
}  // namespace kolvex
