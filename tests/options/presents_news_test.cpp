// Presents received for their crystals with the row shift, news unread marks, the detail picture
// with its time-out and refused paths, and the share window.
#include "core/S_d.h"
#include "options_fixture.h"
#include "scenes/Scroll_list.h"
#include "utls/Menu_button.h"
#include "utls/Right_number.h"

namespace kolvex::test {
namespace {

// Drives the presents, news and share windows by taps and checks that the saved record, the rows
// on screen and the marks on the menu button agree. Each test puts its rows into the store, opens
// the tab and taps. Picture requests do not reach a network: the fixture collects them in fetched
// and answers, and the test decides if and when one is answered. Opening a detail picture holds
// the S_d::exe() lock until an answer or the time-out, so those tests use a plain tap and call
// settle afterwards.
class Presents : public Options_fixture {
protected:
    // Sets the crystals to 10 along with the list, so the totals expected below are 10 plus the
    // amounts received.
    void give(std::vector<Value> list) {
        Value v = Value::array();
        for (auto& p : list) v.push_back(p);
        S_d::save_data({{"present", v}, {"apple", 10}});
    }
    // The fourth menu button carries both marks, present_on and news_on. A mark is showing while
    // it has a parent.
    Menu_button& option_tab() { return *title->menu_button_A[3]; }
};

TEST_F(Presents, FirstOfThreeShiftsTheRowsAndRenamesTheirButtons) {
    give({present(3, "a", 5), present(2, "b", 7), present(1, "c", 11)});
    Optioning& o = open_options();
    tap_named("present");
    // Read before the tap, because afterwards index 1 refers to a different row.
    const double second_y = o.scroll_A[1]->y;
    tap_named("uketoru_0");
    EXPECT_EQ(apple(), 15);
    EXPECT_EQ(o.number_apple->number, 15);
    ASSERT_EQ(o.scroll_A.size(), 2u);
    EXPECT_EQ(o.scroll_button_A[0]->name, "uketoru_0");
    // A button's number must stay equal to its record's index. Ids 3, 2, 1 become 2, 1 after the
    // first is received, so uketoru_1 now has to mean id 1.
    EXPECT_EQ(o.scroll_button_A[1]->name, "uketoru_1");
    EXPECT_DOUBLE_EQ(o.scroll_A[0]->y, second_y - 120);
    EXPECT_TRUE(o.scroll_container->touchable);
    tap_named("uketoru_1");  // the record that was third
    // 15 + 11 = 26. Without the renaming this tap would have paid the 7 of id 2.
    EXPECT_EQ(apple(), 26);
    const Value left = S_d::load_data("present");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0][0], 2);
}

TEST_F(Presents, LastRowFadesWithoutAMove) {
    give({present(2, "a", 5), present(1, "b", 7)});
    Optioning& o = open_options();
    tap_named("present");
    const double first_y = o.scroll_A[0]->y;
    tap(*o.scroll_button_A[1]);
    // At 0.02 s a frame the fade takes 10 frames. No row lies below to move up, so the lock must
    // be free right after it; tap_named would wait and hide a longer hold.
    frames(11);  // the 0.2 s fade is over
    EXPECT_FALSE(S_d::exe());
    EXPECT_EQ(o.scroll_A.size(), 1u);
    EXPECT_DOUBLE_EQ(o.scroll_A[0]->y, first_y);
}

TEST_F(Presents, TheOnlyPresentClearsTheMarkAndDimsTheButtonOnClose) {
    give({present(1, "a", 30)});
    Optioning& o = open_options();
    ASSERT_NE(option_tab().present_on->parent(), nullptr);
    tap_named("present");
    tap_named("uketoru_0");
    EXPECT_EQ(option_tab().present_on->parent(), nullptr);
    EXPECT_EQ(apple(), 40);
    // The mark goes with the last present, but the button stays active until the window is closed.
    EXPECT_TRUE(o.s_o_button("present")->touchable);
    tap_named("close_present");
    EXPECT_FALSE(o.s_o_button("present")->touchable);
    EXPECT_EQ(o.scroll_container, nullptr);
}

TEST_F(Presents, BadRecordsAreDroppedWithALogLine) {
    // Each bad record fails differently: a negative amount, a card number that does not exist in
    // the fourth field, and too few fields. The good one comes first and must survive alone.
    Value list = Value::array({present(4, "ok", 5), present(3, "negative", -5), Value::array({2, "unknown card", 5, 999999}),
                               Value::array({1, "text only"})});
    const Value kept = Optioning::checked_presents(list);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0][1], "ok");
    EXPECT_TRUE(quiet.contains("dropped a present"));
}

class News : public Options_fixture {
protected:
    // The base runs first to prepare the store. The last field of a row is its unread flag, so
    // only the first item starts unread.
    void SetUp() override {
        Options_fixture::SetUp();
        S_d::save_data({{"news", Value::array({news(2, 12, 24, "winter", "news/winter", true),
                                               news(1, 11, 3, "cards", "news/cards", false)})}});
    }
    Menu_button& option_tab() { return *title->menu_button_A[3]; }
    // The mark is the row's second child. The count is tested first so that child_at is not asked
    // for a child the row lacks.
    bool has_new_mark(Optioning& o, std::size_t row) {
        return o.scroll_A[row]->num_children() > 1 && o.scroll_A[row]->child_at(1)->name == "new";
    }
};

TEST_F(News, ReadingTheOnlyUnreadItemClearsItsMarks) {
    Optioning& o = open_options();
    ASSERT_NE(option_tab().news_on->parent(), nullptr);
    tap_named("news");
    EXPECT_TRUE(has_new_mark(o, 0));
    EXPECT_FALSE(has_new_mark(o, 1));
    tap(*o.scroll_button_A[0]);
    // The flag is cleared and saved on opening, before the picture has answered, so a failed
    // picture does not leave the item unread.
    EXPECT_EQ(S_d::load_data("news")[0][5], false);
    EXPECT_FALSE(has_new_mark(o, 0));
    EXPECT_EQ(option_tab().news_on->parent(), nullptr);
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_EQ(fetched[0], S_d::domain() + "news/winter.jpg");
    // A failed answer still frees the lock and leaves the detail window open.
    answers[0](false, "");
    settle();
    EXPECT_TRUE(only_window("syosai"));
    tap_named("close_syosai");
    EXPECT_TRUE(only_window("news"));
    EXPECT_FALSE(has_new_mark(o, 0));
    tap_named("close_news");
    // Opening the list again must take the flag from the record, not bring back the earlier mark.
    tap_named("news");
    EXPECT_FALSE(has_new_mark(o, 0));
}

TEST_F(News, APictureThatNeverComesTimesOutIntoTheNotice) {
    Optioning& o = open_options();
    tap_named("news");
    tap(*o.scroll_button_A[1]);
    const int timeout_frames = static_cast<int>(Picture_loader::timeout_seconds / 0.02);
    // Stops 30 frames short of the limit, where the lock must still be held. No answer is given,
    // so only the time-out can let settle succeed.
    frames(timeout_frames - 30);
    EXPECT_TRUE(S_d::exe());
    settle();
    EXPECT_FALSE(o.load_ok);
    EXPECT_NE(o.s_window("syosai")->get_child_by_name("t_cannot_connect"), nullptr);
    answers[0](true, "late");  // an answer after the time-out changes nothing
    EXPECT_FALSE(o.load_ok);
}

TEST_F(News, APathOutsideTheSafeSetIsNeverFetched) {
    S_d::save_data({{"news", Value::array({news(3, 1, 2, "bad", "../../etc/passwd", true)})}});
    Optioning& o = open_options();
    tap_named("news");
    tap(*o.scroll_button_A[0]);
    settle();
    // The path is refused before any request, yet the window opens with the notice and the lock is
    // freed.
    EXPECT_TRUE(fetched.empty());
    EXPECT_NE(o.s_window("syosai")->get_child_by_name("t_cannot_connect"), nullptr);
    // Covers an empty path, a parent step, a double slash, a space, a query, a full address and a
    // backslash. Single dots, hyphens and underscores stay allowed, as the last check shows.
    for (const char* bad : {"", "a/../b", "a//b", "a b", "a?x", "http://x/y", "a\\b"})
        EXPECT_FALSE(Picture_loader::safe_path(bad)) << bad;
    EXPECT_TRUE(Picture_loader::safe_path("news/2026-12_a.v2"));
}

TEST_F(News, ShareWindowFetchesEachTimeAndFollowSetsTheSlot) {
    S_d::save_data({{"twitter", Value::array({"share/main", "", "", ""})}});
    // The slot starts at 0, so the 1 found later can only come from the follow button.
    set_archive(5, 0);
    Optioning& o = open_options();
    tap_named("twitter");  // the lock holds until the picture answers
    ASSERT_EQ(fetched.size(), 1u);
    answers[0](false, "");
    settle();
    EXPECT_TRUE(only_window("twitter"));
    EXPECT_NE(o.s_window("twitter")->get_child_by_name("t_cannot_connect"), nullptr);
    tap_named("follow");
    EXPECT_EQ(S_d::load_data("archive")[5], 1);
    EXPECT_EQ(o.mode, "twitter");
    EXPECT_EQ(services.calls_to("browser").size(), 1u);
    tap_named("close_twitter");
    tap_named("twitter");
    // A second opening asks for the picture again; the earlier result is not reused.
    EXPECT_EQ(fetched.size(), 2u);
}

TEST_F(News, EmptyShareRecordOpensWithTheNotice) {
    S_d::save_data({{"twitter", Value::array()}});
    Optioning& o = open_options();
    tap_named("twitter");
    // An empty record holds no path, so nothing is requested and the notice stands in for the
    // picture.
    EXPECT_TRUE(fetched.empty());
    EXPECT_TRUE(only_window("twitter"));
    EXPECT_NE(o.s_window("twitter")->get_child_by_name("t_cannot_connect"), nullptr);
}

}  // namespace
}  // namespace kolvex::test
