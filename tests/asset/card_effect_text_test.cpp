// The composition of a card's effect text for its picture (the card view's rule, whole text).
#include <gtest/gtest.h>

#include "tools/atlas/Card_effect_text.h"

namespace kolvex::atlas {
namespace {

// A skill table: row id -> [text, routine, timing, text class, English]; class 1 marks a keyword.
Value skill_table() {
    Value t = Value::array();
    for (int i = 0; i < 20; ++i) t.push_back(Value::array({"", 0, 0, 0, ""}));
    t[1] = Value::array({"速攻", 1, 0, 1, "Haste"});
    t[2] = Value::array({"挑発", 2, 0, 1, "Taunt"});
    t[3] = Value::array({"貫通", 8, 0, 1, "Pierce"});
    t[4] = Value::array({"大装甲", 12, 0, 1, "Armor"});
    t[5] = Value::array({"迷彩", 6, 0, 1, "Camouflage"});
    t[6] = Value::array({"登場時：_カードを1枚引く_（山札から）", 30, 10, 0, "On play: draw@_a card"});
    t[7] = Value::array({"死亡時：_相手に2ダメージ", 31, 20, 0, "Last words:_2 damage"});
    t[8] = Value::array({"この名前は十一文字以上のキーワード", 9, 0, 1, "Long"});
    t[9] = Value::array({"一_二_三_四_五_六_七", 9, 0, 0, "7 lines"});
    return t;
}

TEST(Card_effect_text, KeywordsShareALineUntilTheBlockReaches11Characters) {
    const auto e = compose_card_effect({1, 2, 3, 4, 5}, skill_table());
    // "速攻、挑発、貫通、" is 9 characters; "大装甲" would make 12, so it starts a line, and every
    // keyword after it too, since the count covers the whole block.
    ASSERT_EQ(3u, e.lines.size());
    EXPECT_EQ("速攻、挑発、貫通、", e.lines[0]);
    EXPECT_EQ("大装甲", e.lines[1]);
    EXPECT_EQ("迷彩", e.lines[2]);
    EXPECT_EQ(2 + 2, e.line_count);
}

TEST(Card_effect_text, LongTextsFollowAfterABlankLineAndCountTheirLinesPlusOne) {
    const auto e = compose_card_effect({1, 2, 6, 7}, skill_table());
    const std::vector<std::string> want = {"速攻、挑発", "", "登場時：", "カードを1枚引く", "（山札から）", "", "死亡時：",
                                           "相手に2ダメージ"};
    EXPECT_EQ(want, e.lines);
    EXPECT_EQ(2 + (3 + 1) + (2 + 1), e.line_count);
}

TEST(Card_effect_text, ThePictureHoldsTheTextThatALargeCardPutsOnItsSecondPage) {
    // 2 + (7 + 1) passes 8: the long text would be page 2 of a large card; the picture has it all.
    const auto e = compose_card_effect({1, 9}, skill_table());
    ASSERT_EQ(1u + 1u + 7u, e.lines.size());
    EXPECT_EQ("七", e.lines.back());
}

TEST(Card_effect_text, WithoutKeywordsTheFirstLongTextHasNoBlankLineBefore) {
    const auto e = compose_card_effect({7}, skill_table());
    EXPECT_EQ((std::vector<std::string>{"死亡時：", "相手に2ダメージ"}), e.lines);
    EXPECT_EQ(2 + 1, e.line_count);
}

TEST(Card_effect_text, EmptyOrZeroSkillListsComposeNothing) {
    for (const auto& ids : std::vector<std::vector<int>>{{}, {0}, {0, 0}}) {
        const auto e = compose_card_effect(ids, skill_table());
        EXPECT_EQ(0, e.line_count) << ids.size();
        EXPECT_TRUE(e.lines.empty()) << ids.size();
    }
}

TEST(Card_effect_text, ALongFirstKeywordStartsTheBlockWithoutAnEmptyLine) {
    const auto e = compose_card_effect({8, 1}, skill_table());
    ASSERT_EQ(2u, e.lines.size());
    EXPECT_EQ("この名前は十一文字以上のキーワード", e.lines[0]);
    EXPECT_EQ("速攻", e.lines[1]);
    EXPECT_EQ(static_cast<int>(e.lines.size()) + 1, e.line_count);
}

TEST(Card_effect_text, EnglishPutsThreeKeywordsToALineAndUsesTheEnglishColumn) {
    const auto e = compose_card_effect({1, 2, 3, 4, 6}, skill_table(), nullptr, true);
    const std::vector<std::string> want = {"Haste, Taunt, Pierce, ", "Armor", "", "On play: draw,", "a card"};
    EXPECT_EQ(want, e.lines);
    EXPECT_EQ(static_cast<int>(want.size()) + 1, e.line_count);
}

TEST(Card_effect_text, UnknownSkillIdsAreReportedAndSkipped) {
    std::vector<int> unknown;
    const auto e = compose_card_effect({1, 99, -3}, skill_table(), &unknown);
    EXPECT_EQ((std::vector<int>{99, -3}), unknown);
    EXPECT_EQ((std::vector<std::string>{"速攻"}), e.lines);
}

}  // namespace
}  // namespace kolvex::atlas
