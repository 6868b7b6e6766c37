// The shipped tutorial script walked the way the battle's tutorial driver takes its rows: the
// mulligan rows, then guide rows on the player's turns and scripted entries on the opponent's.
// A row out of place would leave the player without a legal action or the opponent without a move.
#include <gtest/gtest.h>

#include <set>

#include "core/TableParser.h"
#include "data/embedded.h"

namespace kolvex {
namespace {

enum Col { kNext = 2, kTurnEnd = 5, kTargets = 6, kPick = 9, kDrop = 10, kActions = 11, kEntry = 12 };

bool any(const Value& grid) {
    for (const Value& list : grid)
        for (const Value& flag : list)
            if (flag.get<bool>()) return true;
    return false;
}

class TutorialScript : public ::testing::Test {
protected:
    void SetUp() override {
        const TableParser::Layout* layout = TableParser::find_layout("C_tutorial_data");
        ASSERT_NE(layout, nullptr);
        rows_ = TableParser::parse(*layout, embedded_table("C_tutorial_data"));
        ASSERT_GT(rows_.size(), 8u);
    }
    bool has_entry(std::size_t r) const { return rows_[r][kEntry].size() == 5; }
    Value rows_;
};

TEST_F(TutorialScript, MulliganRowsOfferTheNextButtonWhereTheDriverExpectsIt) {
    // Taps on rows 0-3 lead to the deal, row 4 is shown while dealing, rows 5 and 6 are read with
    // the next button, row 7 waits for the hand to be confirmed.
    const int want[8] = {1, 1, 1, 1, 0, 1, 1, 0};
    for (int r = 0; r < 8; ++r) EXPECT_EQ(rows_[r][kNext].get<int>(), want[r]) << "row " << r;
}

TEST_F(TutorialScript, TurnsAlternateAndEveryWaitingRowOffersOneKindOfAction) {
    std::size_t r = 8;
    int player_turns = 0;
    int opponent_turns = 0;
    std::set<std::string> taught;
    while (r < rows_.size()) {
        // A player's turn: guide rows until the row whose turn-end button is live.
        bool ended = false;
        for (; r < rows_.size() && !ended; ++r) {
            const Value& row = rows_[r];
            EXPECT_FALSE(has_entry(r)) << "row " << r << " holds an opponent entry on the player's turn";
            if (row[kNext].get<int>() == 1) continue;
            const bool hand = row[kPick].get<int>() != 99 && any(row[kDrop]);
            const bool field = any(row[kActions]) && any(row[kTargets]);
            const bool turn_end = row[kTurnEnd].get<int>() == 1;
            // The last two rows are the closing words: the battle has ended by then.
            if (r + 2 >= rows_.size() && !hand && !field && !turn_end) continue;
            EXPECT_EQ(int(hand) + int(field) + int(turn_end), 1) << "row " << r << " must open exactly one action";
            if (hand) taught.insert(row[kPick].get<int>() == 14 ? "spell" : "summon");
            if (field) {
                const bool jewel = row[kActions][0][4].get<bool>();
                const bool own_target = any(Value::array({row[kTargets][0]}));
                taught.insert(jewel ? "force" : own_target ? "move" : "attack");
            }
            if (turn_end) {
                taught.insert("turn end");
                ended = true;
            }
        }
        if (!ended) break;
        ++player_turns;
        // The opponent's turn: one entry per row, the last one its turn end.
        ASSERT_LT(r, rows_.size()) << "the script stops after a turn end";
        bool opponent_done = false;
        for (; r < rows_.size() && !opponent_done; ++r) {
            ASSERT_TRUE(has_entry(r)) << "row " << r << " is read on the opponent's turn but holds no entry";
            const Value& entry = rows_[r][kEntry];
            const int code = entry[0].get<int>();
            EXPECT_TRUE(code == 1 || code == 2 || code == 3 || code == 4 || code == 5) << "row " << r;
            if (code != 2) {
                EXPECT_EQ(entry[1].get<int>(), 1) << "row " << r << " acts for the scripted side";
            }
            opponent_done = code == 2;
        }
        EXPECT_TRUE(opponent_done) << "the opponent's last turn never ends";
        ++opponent_turns;
    }
    EXPECT_GE(player_turns, 3);
    EXPECT_EQ(player_turns, opponent_turns);
    for (const char* lesson : {"summon", "attack", "move", "spell", "force", "turn end"})
        EXPECT_TRUE(taught.count(lesson)) << lesson;
}

}  // namespace
}  // namespace kolvex
