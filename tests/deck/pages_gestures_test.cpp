// Page arithmetic of the editor's panes and the touch classifier.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "scenes/Decking_gestures.h"
#include "scenes/Decking_pages.h"

namespace kolvex::test {
namespace {

using namespace deck_pages;

// Every position of 0..positions-1 is in the list.
const In_list everything = [](int) { return true; };

// Entries before the first shown one fill pages of their own, rounded up. Here 3 of them make one
// part page, so the current page is 2, and the other 17 take three more, so the count is 4 where
// 20 entries in pages of 8 would give 3.
TEST(DeckPages, TheCounterFollowsTheFirstPosition) {
    // P = 8, 20 entries, 3 before the first: 2 over 4.
    const Pair pair = counter(20, 3, 8, everything);
    EXPECT_EQ(pair.current, 2);
    EXPECT_EQ(pair.count, 4);
    EXPECT_EQ(counter(0, 0, 8, everything).count, 0);
    // A page size of 0 must not lead to a division; current then carries the number of entries.
    const Pair closed = counter(7, 0, 0, everything);
    EXPECT_EQ(closed.current, 7) << "a pane without rows shows its entries over 0";
    EXPECT_EQ(closed.count, 0);
    EXPECT_EQ(counter(5, empty, 4, everything).current, 1) << "an emptied page counts nothing before it";
}

// The results are positions, not entry numbers. With the even positions listed, entry n lies at
// 2n, so a page of 8 entries spans 16 positions.
TEST(DeckPages, TurningForwardAndBack) {
    const In_list even = [](int p) { return p % 2 == 0; };  // 20 entries over 40 positions
    EXPECT_EQ(turn(40, 0, 1, 8, even, 0), 16) << "the 9th entry";
    EXPECT_EQ(turn(40, 16, -1, 8, even, 0), 0);
    // Three entries before the first and 8 a page: back to the start of the list.
    EXPECT_EQ(turn(40, 6, -1, 8, even, 0), 0);
    EXPECT_EQ(turn(40, 0, 2, 8, even, 0), 32);
    // Just the entries at 36 and 38 are left, fewer than a page, so the first position stays where
    // it is.
    EXPECT_EQ(turn(40, 36, 1, 8, even, 0), 36) << "no page beyond the last";
    EXPECT_EQ(fill(40, 30, even), (std::vector<int>{30, 32, 34, 36, 38}));
    EXPECT_TRUE(fill(40, empty, even).empty());
    // Twenty entries match, but the result stops at 16.
    EXPECT_EQ(fill(40, 0, even).size(), 16u);
}

// up_count includes the card being placed, so three held cards that are the whole list give 4. A
// slot of -1 means that the card gets no place.
struct Slot_case {
    const char* name;
    int card;
    std::vector<int> held;
    int up_count;
    int page_size;
    int slot;
};
void PrintTo(const Slot_case& c, std::ostream* os) { *os << c.name; }

class InsertSlot : public ::testing::TestWithParam<Slot_case> {};

TEST_P(InsertSlot, PlacesANewCard) {
    const Slot_case& c = GetParam();
    std::vector<int> held = c.held;
    // Pads the short lists of the cases with empty slots, so that slot_for sees a pane of full
    // length.
    held.resize(cells, empty);
    EXPECT_EQ(slot_for(c.card, held, c.up_count, c.page_size), c.slot);
}

// A card below the first held one gets slot 0 if the whole list fits the page (4 against 8), but
// -1 if it does not (12 against 8). In covered_slot, index 10 is given out although it lies past
// the page size.
INSTANTIATE_TEST_SUITE_P(
    Cases, InsertSlot,
    ::testing::Values(Slot_case{"empty_pane", 5, {}, 1, 8, 0},
                      Slot_case{"before_all_of_one_page", 1, {3, 5, 7}, 4, 8, 0},
                      Slot_case{"before_a_page_that_does_not_hold_all", 1, {3, 5, 7, 9, 11, 13, 15, 17}, 12, 8, -1},
                      Slot_case{"middle", 6, {3, 5, 7}, 4, 8, 2},
                      Slot_case{"after_the_last", 9, {3, 5, 7}, 4, 8, 3},
                      Slot_case{"covered_slot", 20, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 11, 8, 10},
                      Slot_case{"after_sixteen_held", 99, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 17, 8, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the touch classifier -----------------------------------------------------------------------

using namespace deck_gestures;

// The distance limit holds per axis and ignores the sign: (-14, 14) passes although it is almost
// 20 px long. A travel of exactly 15 is neither a tap nor a cancel.
TEST(CellTouch, TapAndPreviewThresholds) {
    EXPECT_TRUE(cell_tap(0.1, 14, 0));
    EXPECT_TRUE(cell_tap(0.1, -14, 14));
    EXPECT_FALSE(cell_tap(0.1, 15, 0));
    EXPECT_FALSE(cancels_preview(15, 0)) << "15 px keeps the long press";
    EXPECT_TRUE(cancels_preview(15.5, 0));
    EXPECT_FALSE(cell_tap(0.15, 0, 0));
    EXPECT_TRUE(cell_tap(0.14, 0, 0));
}

TEST(CommandTouch, SquaredDistanceAndTime) {
    EXPECT_TRUE(command_tap(0.1, 10, 10));  // 200
    // 100 + 102.01 is 202.01, just over the 200 that still passes.
    EXPECT_FALSE(command_tap(0.1, 10, 10.1));
    EXPECT_FALSE(command_tap(0.15, 0, 0));
    EXPECT_TRUE(cancels_command(15, 0));
}

// page_step has the opposite sign to dx, since dragging left turns forward, while rows has the
// sign of dy.
struct Swipe_case {
    const char* name;
    int dx;
    int dy;
    int page_step;
    int rows;
};
void PrintTo(const Swipe_case& c, std::ostream* os) { *os << c.name; }

class PaneSwipe : public ::testing::TestWithParam<Swipe_case> {};

TEST_P(PaneSwipe, Classifies) {
    const Swipe_case& c = GetParam();
    const Swipe s = classify(c.dx, c.dy);
    EXPECT_EQ(s.page_step, c.page_step);
    EXPECT_EQ(s.rows, c.rows);
}

// A travel of 50 does nothing and 51 counts. From 300 sideways the step is 100, a raw value that
// page_step() later cuts to the pages there are.
INSTANTIATE_TEST_SUITE_P(Travels, PaneSwipe,
                         ::testing::Values(Swipe_case{"short", 50, 0, 0, 0}, Swipe_case{"left_51", -51, 0, 1, 0},
                                           Swipe_case{"right_299", 299, 0, -1, 0},
                                           Swipe_case{"right_300", 300, 0, -100, 0},
                                           Swipe_case{"left_300", -300, 10, 100, 0},
                                           Swipe_case{"diagonal_counts_horizontal", -120, 120, 1, 0},
                                           Swipe_case{"down_51", 0, 51, 0, 1}, Swipe_case{"down_189", 10, 189, 0, 1},
                                           Swipe_case{"down_190", 0, 190, 0, 2}, Swipe_case{"up_330", 0, -330, 0, -3},
                                           Swipe_case{"vertical_50", 0, 50, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PaneSwipe, StepsAndRowsStayInRange) {
    EXPECT_EQ(page_step(-1, 1, 3, true), 0) << "first page, to the right";
    EXPECT_EQ(page_step(1, 3, 3, true), 0) << "last page, to the left";
    // From page 1 of 3 a step of 100 can go no further than page 3, which leaves 2.
    EXPECT_EQ(page_step(100, 1, 3, true), 2);
    EXPECT_EQ(page_step(-100, 3, 3, true), -2);
    EXPECT_EQ(page_step(1, 0, 0, true), 0) << "a pane that lists nothing";
    EXPECT_EQ(page_step(1, 1, 3, false), 0) << "a pane without rows";
    EXPECT_EQ(page_step(1, 1, 3, true), 1);
    EXPECT_EQ(border_rows(3, 2), 2);
    EXPECT_EQ(border_rows(-3, 2), -2);
    EXPECT_EQ(border_rows(1, 4), 0);
}

// checking must be -1 when a drag begins. The first chip sets it, and later chips are brought to
// the same state, so chip 2, dark from the start, stays dark. The result of paint tells whether
// the chip changed.
TEST(FilterPainting, TheFirstChipDecidesTheDrag) {
    std::vector<bool> flags(14, true);
    flags[2] = false;
    int checking = -1;
    for (int chip = 0; chip < 6; ++chip) paint(checking, flags, chip);
    EXPECT_EQ(checking, 1);
    for (int chip = 0; chip < 6; ++chip) EXPECT_FALSE(flags[static_cast<std::size_t>(chip)]) << chip;
    checking = -1;
    flags[4] = true;
    EXPECT_TRUE(paint(checking, flags, 3)) << "starting dark turns chips on";
    EXPECT_FALSE(paint(checking, flags, 4)) << "a lit chip stays lit";
    EXPECT_TRUE(flags[3]);
    EXPECT_TRUE(flags[4]);
    EXPECT_EQ(chip_at(60, 330), 0);
    EXPECT_EQ(chip_at(57, 330), -1) << "bounds excluded";
    EXPECT_EQ(chip_at(64 + 46 * 7, 420), 13);
    EXPECT_EQ(chip_at(200, 380), -1);
}

}  // namespace
}  // namespace kolvex::test
