// The glossary's formats and search, the name filter and the name window, the avatar faces and the
// page buttons.
#include "core/S_d.h"
#include "core/Settings.h"
#include "options_fixture.h"
#include "scenes/Scroll_text.h"
#include "utls/Text_input.h"

namespace kolvex::test {
namespace {

// Checks the glossary text, the name filter, the rule for opening avatar faces and the windows
// that use them. The format and rule tests call Optioning's functions directly with the shipped
// tables or small made-up ones. The window tests open the options tab, tap controls by name and
// compare the screen with the saved record. S_d::exe() is the lock they share: tap_named waits
// until it is free, while a plain tap returns with it possibly still held. count_of steps over
// each match, so matches do not overlap and the searched part must not be empty.
int count_of(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

class Glossary : public Options_fixture {};

TEST_F(Glossary, JapaneseEntriesInKeyOrderBetweenBracketsWithEmptyLines) {
    const Value& table = S_d::yougosyu_data();
    const std::string all = Optioning::glossary_text(table, "", false);
    int japanese = 0;
    std::string expected;
    for (const Value& row : table) {
        const std::string t = row[0].get<std::string>();
        // A leading 'e' marks an English row. Japanese titles start with a UTF-8 byte above 0x7F,
        // so testing one byte cannot mistake them for English.
        if (t[0] == 'e') continue;
        ++japanese;
        expected += "【" + t + "】\n" + row[2].get<std::string>() + "\n\n";
    }
    EXPECT_EQ(japanese, 27);
    EXPECT_EQ(all, expected);
    // The reading column must not decrease from row to row, though equal readings may follow each
    // other. The formatter is expected to keep table order, so this is what puts the listing in
    // reading order.
    for (std::size_t i = 1; i < table.size(); ++i) EXPECT_LE(table[i - 1][1], table[i][1]);
}

TEST_F(Glossary, SearchesOnlyTheKeyExactly) {
    const Value& table = S_d::yougosyu_data();
    const std::string by_reading = Optioning::glossary_text(table, "そっこう", false);
    EXPECT_EQ(count_of(by_reading, "【"), 1);
    EXPECT_NE(by_reading.find("【速攻（キーワード）】"), std::string::npos);
    // The reading and the written form find the same single entry, so either spelling serves as a
    // search word.
    EXPECT_EQ(Optioning::glossary_text(table, "速攻", false), by_reading);
    EXPECT_EQ(Optioning::glossary_text(table, "キーワード", false), "");  // a category word is in titles only
    EXPECT_EQ(Optioning::glossary_text(table, "ソッコウ", false), "");      // no kana folding
    EXPECT_EQ(Optioning::glossary_text(table, "zzz", false), "");
}

TEST_F(Glossary, EnglishRowsDropTheirMarkAndShowCommasAndBreaks) {
    const Value& table = S_d::yougosyu_data();
    // Matching is case-sensitive: the title shows "Haste", but only the lower-case word finds the
    // row.
    EXPECT_EQ(Optioning::glossary_text(table, "Haste", true), "");
    const std::string haste = Optioning::glossary_text(table, "haste", true);
    // rfind with position 0 can only match at the start, so this also proves that nothing, the 'e'
    // mark included, stands before the bracket.
    EXPECT_EQ(haste.rfind("[Haste]\n", 0), 0u);
    const std::string taunt = Optioning::glossary_text(table, "taunt", true);
    EXPECT_NE(taunt.find("in reach, the opponent"), std::string::npos);
    EXPECT_EQ(taunt.find('@'), std::string::npos);
    const std::string all = Optioning::glossary_text(table, "", true);
    // The first bracket opens the text with no line break before it, so 16 entries give 15
    // matches.
    EXPECT_EQ(count_of(all, "\n["), 15);  // 16 entries
    EXPECT_EQ(all.find("【"), std::string::npos);
}

TEST_F(Glossary, WindowSearchesAsTypedAndStartsOverAfterAClose) {
    Optioning& o = open_options();
    tap_named("yougosyu");
    EXPECT_EQ(o.scroll_text->text(), Optioning::glossary_text(S_d::yougosyu_data(), "", false));
    o.text_input->focus();
    // These are exactly 10 characters (4 + 2 + 2 + 2) but 30 bytes in UTF-8, so the limit has to
    // count characters. The "!" would be the eleventh and is dropped.
    app->send_text("そっこう速攻かなカナ");
    app->send_text("!");
    EXPECT_EQ(o.text_input->text(), "そっこう速攻かなカナ");  // at most 10 characters
    EXPECT_EQ(o.scroll_text->text(), "");
    // Each backspace removes a whole character, not a byte: four of them take away かなカナ and leave
    // そっこう速攻. The list must follow deletions as well as typing.
    for (int i = 0; i < 4; ++i) app->send_backspace();
    EXPECT_EQ(o.scroll_text->text(), Optioning::glossary_text(S_d::yougosyu_data(), "そっこう速攻", false));
    tap_named("close_yougosyu");
    EXPECT_EQ(o.text_input->text(), "");
    // Closing detaches the text object but the pointer stays set, so its parent can still be read
    // here.
    EXPECT_EQ(o.scroll_text->parent(), nullptr);
    tap_named("yougosyu");
    EXPECT_EQ(o.scroll_text->text(), Optioning::glossary_text(S_d::yougosyu_data(), "", false));
}

// One name and the verdict expected for it. The label becomes part of the test's name, so it may
// hold only ASCII letters, digits and underscores.
struct Name_case {
    const char* label;
    const char* name;
    bool refused;
};
// GoogleTest prefers this overload to the stream operator, so its messages show the name under
// test and not the label.
void PrintTo(const Name_case& c, std::ostream* os) { *os << c.name; }
[[maybe_unused]] std::ostream& operator<<(std::ostream& os, const Name_case& c) { return os << c.label; }
// Options_fixture already brings in testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Name_filter : public Options_fixture, public ::testing::WithParamInterface<Name_case> {};

TEST_P(Name_filter, RefusesAForbiddenWordAnywhere) {
    EXPECT_EQ(Optioning::name_refused(GetParam().name, S_d::face_data()), GetParam().refused);
}

// "ば" is ばか without its last character. It must pass, which shows that cutting a line end does not
// also shorten a whole word. The two Latin rows show that words match only in the case in which
// they are listed.
INSTANTIATE_TEST_SUITE_P(Names, Name_filter,
                         ::testing::Values(Name_case{"plain", "ミカ", false}, Name_case{"whole_word", "ばか", true},
                                           Name_case{"inside_longer", "すごいばかだ", true},
                                           Name_case{"last_character_of_word_counts", "ば", false},
                                           Name_case{"latin_listed_case", "xFUCKx", true},
                                           Name_case{"latin_other_case", "fUcK", false},
                                           Name_case{"empty", "", false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(Face_table, RowsEndWithTheirWordNotALineEnd) {
    // The filter cuts a line end off a word; the words themselves are whole.
    EXPECT_TRUE(Optioning::name_refused("x", Value::array({Value::array({1, 0, "x\r"})})));
    // Without its line end this word is empty, and an empty string is found inside any name. Such
    // a row must be passed over, or every name would be refused.
    EXPECT_FALSE(Optioning::name_refused("anything", Value::array({Value::array({1, 0, "\r"})})));
}

struct Face_case {
    const char* label;
    int face;
    std::vector<int> wins;
    bool open;
};
[[maybe_unused]] std::ostream& operator<<(std::ostream& os, const Face_case& c) { return os << c.label; }
class Face_unlock : public ::testing::TestWithParam<Face_case> {};

// Face n looks at entry n - 1 of the win list: face 5 reads wins[4], so wins over all the other
// opponents do not open it. Face 0 has no opponent and is open even with an empty list.
TEST_P(Face_unlock, FaceNOpensWithAWinOverOpponentNMinus1) {
    Value wins = Value::array();
    for (int w : GetParam().wins) wins.push_back(w);
    EXPECT_EQ(Optioning::face_open(GetParam().face, wins), GetParam().open);
}

// Any count above zero opens a face, as the 5 for face 12 shows. The short list has no entry 11,
// which must read as closed. For face 13 entry 12 does hold a win, so the refusal has to come from
// the limit on faces.
INSTANTIATE_TEST_SUITE_P(
    Faces, Face_unlock,
    ::testing::Values(Face_case{"own_face_always", 0, {}, true},
                      Face_case{"face5_before_opponent4", 5, {1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1}, false},
                      Face_case{"face5_after_opponent4", 5, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, true},
                      Face_case{"face12_last_opponent", 12, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}, true},
                      Face_case{"short_list", 12, {1, 1}, false}, Face_case{"beyond_faces", 13, std::vector<int>(13, 1), false}),
    [](const auto& info) { return std::string(info.param.label); });

class Profile : public Options_fixture {};

TEST_F(Profile, ChoosingAnOpenFaceSavesItAndLockedFacesTakeNoTaps) {
    Value wins = Value::array();
    // A single win at index 2 opens face 3 and leaves face 5 locked, since that one needs index 4.
    for (int i = 0; i < 12; ++i) wins.push_back(i == 2 ? 1 : 0);
    S_d::save_data({{"win_cpu", wins}, {"chara", 0}});
    Optioning& o = open_options();
    tap_named("chara");
    EXPECT_FALSE(o.s_chara_button("change_chara_5")->touchable);
    // A plain tap is used because tap_named would wait for the lock and hide whether this touch
    // had taken it.
    tap(*o.s_chara_button("change_chara_5"));
    EXPECT_FALSE(S_d::exe());
    EXPECT_EQ(S_d::load_data("chara"), 0);
    tap(*o.s_chara_button("change_chara_0"));  // the face in use: nothing changes, the lock goes at once
    EXPECT_FALSE(S_d::exe());
    EXPECT_EQ(S_d::load_data("chara"), 0);
    tap(*o.s_chara_button("change_chara_3"));
    // The choice is in the record while the lock is still held, so saving does not wait for the
    // animation.
    EXPECT_EQ(S_d::load_data("chara"), 3);
    EXPECT_TRUE(S_d::exe());
    // The tap has already run one frame after the lift. The lock must therefore last through frame
    // 18 and be free by frame 21.
    frames(17);
    EXPECT_TRUE(S_d::exe());
    frames(3);
    EXPECT_FALSE(S_d::exe());
    tap_named("close_chara");
    EXPECT_EQ(S_d::load_data("chara"), 3);
}

TEST_F(Profile, NameWindowFiltersCutsAndKeepsEmptyOrCancelledNames) {
    Optioning& o = open_options();
    tap_named("name");
    EXPECT_EQ(o.text_input_name->text(), "Mika");
    // The forbidden word stands at the end of a longer name. Refusal keeps the window open and the
    // record unchanged.
    o.text_input_name->set_text("あなたはばか");
    tap_named("name_kettei");
    EXPECT_EQ(o.mode, "name");
    EXPECT_EQ(S_d::load_data("player_name"), "Mika");
    // tap_named has waited for the lock, so these frames count from its release: the notice is
    // near full strength after 19 and nearly gone 20 later.
    frames(19);
    EXPECT_GT(o.s_image("name_out")->alpha, 0.9);  // first blink
    frames(20);
    EXPECT_LT(o.s_image("name_out")->alpha, 0.1);
    // Eight characters are cut to seven on confirming, and the shortened name is accepted without
    // a notice.
    o.text_input_name->set_text("12345678");
    tap_named("name_kettei");
    EXPECT_EQ(S_d::load_data("player_name"), "1234567");
    EXPECT_EQ(o.mode, "top");
    tap_named("name");
    // An empty name closes the window like an accepted one, but the former name stays.
    o.text_input_name->set_text("");
    tap_named("name_kettei");
    EXPECT_EQ(o.mode, "top");
    EXPECT_EQ(S_d::load_data("player_name"), "1234567");
    tap_named("name");
    o.text_input_name->set_text("ちがう");
    tap_named("close_name");
    EXPECT_EQ(S_d::load_data("player_name"), "1234567");
    tap_named("name");
    // The field is filled from the record on opening, so the text abandoned by the close does not
    // come back.
    EXPECT_EQ(o.text_input_name->text(), "1234567");
    EXPECT_DOUBLE_EQ(o.s_image("name_out")->alpha, 0);
}

TEST_F(Profile, PageButtonsOpenTheBrowserAndKeepTheWindow) {
    Optioning& o = open_options();
    tap_named("rule_etc");
    tap_named("other_rule");
    tap_named("tokusyo");
    EXPECT_EQ(o.mode, "other");
    const auto opened = services.calls_to("browser");
    // The indexes below need both entries, so the test stops here if one is absent. Element 2 of a
    // recorded call is the page address.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0][2], S_d::domain() + "rule_all.html");
    EXPECT_EQ(opened[1][2], Settings::current().seller_page);
}

}  // namespace
}  // namespace kolvex::test
