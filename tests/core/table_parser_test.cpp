/*
 * Pins the table parser to fixed expected values, working upward from one number to single fields,
 * whole tables, the format check, the glossary sort and finally the start-up parse. Texts come
 * from fixture files or are written inline, and go through parse() or TableParser::check. Two
 * parameterized suites run one test body over a list of cases. The start-up tests work on state
 * shared by the whole process, the installed Settings and the tables held by S_d, so settings must
 * be installed before parse_tables runs.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "core/NumberText.h"
#include "core/S_d.h"
#include "core/Settings.h"
#include "core/TableParser.h"
#include "platform/log/Log.h"

namespace {

using kolvex::NumberText;
using kolvex::S_d;
using kolvex::TableParser;
using kolvex::Value;

// Binary mode keeps every \r\n as it stands, which the checks on carriage returns rely on. A file
// that cannot be opened reads as an empty text, so a missing fixture shows up as a wrong row
// count.
std::string fixture(const std::string& name) {
    const auto path = std::filesystem::path(__FILE__).parent_path() / "fixtures" / name;
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The name must be one that find_layout knows, because its result is dereferenced at once.
Value parse(const char* embedded, const std::string& text, std::vector<TableParser::Problem>* problems = nullptr) {
    return TableParser::parse(*TableParser::find_layout(embedded), text, problems);
}

const std::string kBom = "\xEF\xBB\xBF";

// ---- number reading ----

struct NumberCase {
    const char* text;
    double number;  // NaN for "not a number"
    // Expected from to_int: the fraction is cut toward zero (-2.9 gives -2), and a text that is
    // not a number gives 0.
    int integer;
};
// GoogleTest finds this by argument-dependent lookup and shows the quoted text as the parameter,
// not the raw bytes of the struct.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << "\"" << c.text << "\""; }

class NumberReading : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberReading, ReadsLikeTheTablesExpect) {
    const auto& c = GetParam();
    const double got = NumberText::to_number(c.text);
    // NaN is unequal even to itself, so EXPECT_EQ would fail on a correct reading.
    if (std::isnan(c.number))
        EXPECT_TRUE(std::isnan(got)) << c.text;
    else
        EXPECT_EQ(got, c.number) << c.text;
    EXPECT_EQ(NumberText::to_int(c.text), c.integer) << c.text;
}

const double kNaN = std::nan("");

// Empty text is the number 0, not NaN. 4294967297 is 2^32 + 1, so its integer reading is 1. The
// last case starts with U+3000, the ideographic space, which counts as a blank; its literal is
// split so that the digit 8 is not taken into the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Conversions, NumberReading,
    ::testing::Values(NumberCase{"12", 12, 12}, NumberCase{"", 0, 0}, NumberCase{"  7 ", 7, 7},
                      NumberCase{"5\r", 5, 5}, NumberCase{"-3", -3, -3}, NumberCase{"+4", 4, 4},
                      NumberCase{"2.9", 2.9, 2}, NumberCase{"-2.9", -2.9, -2}, NumberCase{".5", 0.5, 0},
                      NumberCase{"5.", 5, 5}, NumberCase{"1e3", 1000, 1000}, NumberCase{"0x1A", 26, 26},
                      NumberCase{"abc", kNaN, 0}, NumberCase{"12abc", kNaN, 0}, NumberCase{"1 2", kNaN, 0},
                      NumberCase{"-", kNaN, 0}, NumberCase{"0x", kNaN, 0}, NumberCase{"e5", kNaN, 0},
                      // beyond 32 bits the integer reading wraps modulo 2^32
                      NumberCase{"4294967297", 4294967297.0, 1}, NumberCase{"\xE3\x80\x80" "8", 8, 8}));

// ---- field conversions ----

TEST(TableParser, IntegerListsAndGrids) {
    // An empty field still holds one piece, and that piece reads as 0.
    EXPECT_EQ(TableParser::to_int_list(""), Value::array({0}));
    EXPECT_EQ(TableParser::to_int_list("500.501"), Value::array({500, 501}));
    // The unreadable piece becomes 0 and keeps its place, so the numbers after it do not shift.
    EXPECT_EQ(TableParser::to_int_list("3.x.-1"), Value::array({3, 0, -1}));
    const Value t = true, f = false;
    // Seven pieces: the first six fill list 0, the seventh opens list 1, and list 2 stays empty.
    EXPECT_EQ(TableParser::to_grid("1.2.2.2.2.2.2"),
              Value::array({Value::array({t, f, f, f, f, f}), Value::array({f}), Value::array()}));
    EXPECT_EQ(TableParser::to_grid(""), Value::array({Value::array({f}), Value::array(), Value::array()}));
    // Only "1" exactly is true; 18 pieces fill three lists of six.
    std::string full = "1";
    // Pieces 5, 10 and 15 are "1" like piece 0; the others carry a leading blank and must read
    // false. Piece 5, for example, lands in grid[0][5] and is true.
    for (int k = 1; k < 18; ++k) full += k % 5 == 0 ? ".1" : ". 1";
    const Value grid = TableParser::to_grid(full);
    ASSERT_EQ(grid.size(), 3u);
    for (int k = 0; k < 18; ++k) EXPECT_EQ(grid[k / 6][k % 6], k % 5 == 0) << k;
}

TEST(TableParser, CardColumns) {
    std::vector<TableParser::Problem> problems;
    const Value cards = parse("C_card_data", fixture("card_data.txt"), &problems);
    ASSERT_EQ(cards.size(), 5u);  // the filler line takes no id
    // Skill ids (column 6): an empty field is [0]; blanks around numbers are ignored.
    EXPECT_EQ(cards[0][6], Value::array({1, 2}));
    EXPECT_EQ(cards[1][6], Value::array({0}));
    EXPECT_EQ(cards[4][6], Value::array({8}));
    // Related cards (column 13): emptied when empty or starting with 0.
    EXPECT_EQ(cards[0][13], Value::array({12, 13}));
    EXPECT_EQ(cards[1][13], Value::array());
    EXPECT_EQ(cards[2][13], Value::array());
    EXPECT_EQ(cards[3][13], Value::array());
    // Doll (column 9): "1" and " 1 " are true; "", "0" and "2" false.
    const bool dolls[] = {true, false, false, false, true};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(cards[i][9], dolls[i]) << i;
    // Integers, the label removed ("4 " too), texts kept with the line's carriage return at the end.
    EXPECT_EQ(cards[4][0], "騎士");
    EXPECT_EQ(cards[4][14], 4);
    EXPECT_EQ(cards[0][3], 3);
    EXPECT_EQ(cards[0][12], -2);
    // Lines are cut at \n alone, so the \r stays with the last column.
    EXPECT_EQ(cards[0][22], "note\r");
    EXPECT_EQ(cards[0][1], "red");
    // The streamed message is evaluated only when the expectation fails, so front() is not reached
    // on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front().text();
}

TEST(TableParser, TutorialLabelsAreNotIds) {
    const Value steps = parse("C_tutorial_data", fixture("tutorial_data.txt"));
    ASSERT_EQ(steps.size(), 18u);
    // The row labelled 131 is the fifteenth kept row: id 14. Its text says so.
    EXPECT_EQ(steps[14][0], "セリフ131_次@です");  // "@" and "_" are kept as written
    const Value t = true, f = false;
    EXPECT_EQ(steps[14][6], Value::array({Value::array({t, f, f, f, f, f}), Value::array({f}), Value::array()}));
    EXPECT_EQ(steps[15][6], Value::array({Value::array({f}), Value::array(), Value::array()}));
    // Columns count from 0 after the label has been removed.
    EXPECT_EQ(steps[14][3], Value::array({240, 400}));
    EXPECT_EQ(steps[14][8], Value::array({1, 2, 3}));
    EXPECT_EQ(steps[14][9], 0);
    EXPECT_EQ(steps[14][10], Value::array({Value::array({t, f, t}), Value::array(), Value::array()}));
    EXPECT_EQ(steps[14][11], Value::array({Value::array({f}), Value::array(), Value::array()}));  // empty
    EXPECT_EQ(steps[14][12], Value::array({4, 2}));
    EXPECT_EQ(steps[14][13], "line 131\r");
}

TEST(TableParser, JewelFillerLinesAreSkipped) {
    const Value gems = parse("C_gem_data", fixture("gem_data.txt"));
    ASSERT_EQ(gems.size(), 5u);
    // A row's id is its position among the kept rows, so one filler line taken as a row would
    // shift the names after it.
    const char* order[] = {"topaz", "sapphire", "ruby", "emerald", "amethyst"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(gems[i][1], order[i]);
    EXPECT_EQ(gems[4][3], Value::array({508, 509}));
    EXPECT_EQ(gems[4][6], 24);
}

TEST(TableParser, SeparatorsHeadersAndEmptyTexts) {
    // The battle table splits at ";" and converts nothing; no label, no header.
    const Value battle = parse("C_battle_data", kBom + "a;1;x,y\r\n;skipped\r\nb;2\r\n");
    // The second line starts with the separator; its first field is empty, so it gives no row. Nor
    // does the empty piece after the final line end.
    ASSERT_EQ(battle.size(), 2u);
    // The "1" stays text because this layout converts no column, and the comma is ordinary text
    // here.
    EXPECT_EQ(battle[0], Value::array({"a", "1", "x,y\r"}));
    // Without any text the table has no rows.
    EXPECT_TRUE(parse("C_skill_data", "").empty());
    // A line holding only its carriage return is not empty: it counts as a row.
    EXPECT_EQ(parse("C_face_data", kBom + "1,2,a\r\n\r\n3,4,b\r\n").size(), 3u);
}

TEST(TableParser, ShortLinesAreReportedAndPadded) {
    std::vector<TableParser::Problem> problems;
    // The two "h" lines are the header. Once the label 0 is taken off the third line, two fields
    // are left, so columns 2 and up are padded.
    const Value gems = parse("C_gem_data", kBom + "h\r\nh\r\n0,トパーズ,topaz\r\n", &problems);
    ASSERT_EQ(gems.size(), 1u);
    // A padded column is converted like an empty field: [0] in a list column, 0 in an integer
    // column.
    EXPECT_EQ(gems[0][3], Value::array({0}));
    EXPECT_EQ(gems[0][6], 0);
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].line, 3);
    EXPECT_NE(problems[0].text().find("data/gem_data.txt:3"), std::string::npos);
}

// ---- the check ----

struct CheckCase {
    const char* what;
    const char* embedded;
    std::string text;
    int line;            // line named by the first problem
    const char* phrase;  // part of its message
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.what; }

// Each case is a text with a defect, run against the layout named in it.
class TableCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(TableCheck, NamesTheLine) {
    const auto& c = GetParam();
    // Only the first problem is compared, so a defect may lead to further ones without failing the
    // test.
    const auto problems = TableParser::check(*TableParser::find_layout(c.embedded), c.text);
    ASSERT_FALSE(problems.empty()) << c.what;
    EXPECT_EQ(problems[0].line, c.line) << c.what << ": " << problems[0].text();
    EXPECT_NE(problems[0].text().find(c.phrase), std::string::npos) << c.what << ": " << problems[0].text();
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, TableCheck,
    ::testing::Values(
        CheckCase{"no byte-order mark", "C_face_data", "1,2,a\r\n", 1, "byte-order mark"},
        CheckCase{"LF only", "C_face_data", kBom + "1,2,a\r\n3,4,b\n", 2, "CRLF"},
        CheckCase{"CR-only line ends", "C_face_data", kBom + "1,2,a\r3,4,b\r\n", 1, "carriage return inside"},
        CheckCase{"blank line", "C_face_data", kBom + "1,2,a\r\n\r\n3,4,b\r\n", 2, "blank line"},
        CheckCase{"missing column", "C_gem_data", kBom + "h\r\nh\r\n0,a,b,c,1.2,3\r\n", 3, "columns"},
        CheckCase{"extra column (a comma in a text)", "C_face_data", kBom + "1,2,a,b\r\n", 1, "columns"},
        CheckCase{"one header line too many", "C_gem_data", kBom + "h\r\nh\r\nh\r\n0,a,b,c,1.2,3.4,5,6\r\n", 3, "label"},
        CheckCase{"text in an integer column", "C_face_data", kBom + "1,x,a\r\n", 1, "column 1"},
        CheckCase{"text in a list column", "C_gem_data", kBom + "h\r\nh\r\n0,a,b,c,1.z,3.4,5,6\r\n", 3, "column 3"},
        CheckCase{"text table row without image name", "C_word_data", kBom + "ことば\r\n", 1, "image name"},
        CheckCase{"empty table", "C_card_data", "", 1, "empty"}));

TEST(TableParser, FixturesPassTheCheck) {
    for (const char* name : {"card_data", "tutorial_data", "gem_data", "yougosyu_data", "crypt_data"}) {
        // One name serves twice: with "C_" in front it picks the layout, with ".txt" behind it the
        // fixture.
        const auto problems = TableParser::check(*TableParser::find_layout(std::string("C_") + name), fixture(std::string(name) + ".txt"));
        EXPECT_TRUE(problems.empty()) << name << ": " << problems.front().text();
    }
}

// ---- glossary sort ----

Value glossary(const std::vector<std::string>& keys) {
    Value rows = Value::array();
    // The sort key sits in column 1; column 0 records the row's position before sorting.
    for (std::size_t i = 0; i < keys.size(); ++i) rows.push_back(Value::array({"t" + std::to_string(i), keys[i], "d"}));
    return rows;
}

TEST(TableParser, GlossaryGapsAndOrder) {
    // The expected gaps begin at half the row count; each next one is the last divided by 2.2 and
    // cut, except that 2 is followed by 1. So 43 gives 21, 9, 4, 1 and 10 gives 5, 2, 1. Fewer
    // than two rows need no pass.
    const std::pair<int, std::vector<int>> cases[] = {{43, {21, 9, 4, 1}}, {10, {5, 2, 1}}, {1, {}}, {0, {}}, {2, {1}}};
    for (const auto& [n, gaps] : cases) {
        std::vector<std::string> keys;
        // Stepping by 7 through the alphabet puts the keys out of order. Letters repeat from i =
        // 26 on, but the falling number keeps the keys distinct, so only one sorted order is
        // right. With n = 43 they start "a43", "h42".
        for (int i = 0; i < n; ++i) keys.push_back(std::string(1, static_cast<char>('a' + (i * 7) % 26)) + std::to_string(n - i));
        Value rows = glossary(keys);
        std::vector<int> used;
        TableParser::glossary_sort(rows, &used);
        EXPECT_EQ(used, gaps) << n;
        std::sort(keys.begin(), keys.end());
        for (int i = 0; i < n; ++i) EXPECT_EQ(rows[i][1], keys[i]) << n;
    }
}

TEST(TableParser, GlossaryComparesUtf16CodeUnits) {
    // U+FF21 (fullwidth A) sorts after U+1F600 in UTF-16 code units (0xD83D), before it in code points.
    Value rows = glossary({"\xEF\xBC\xA1", "\xF0\x9F\x98\x80", "a"});
    TableParser::glossary_sort(rows);
    EXPECT_EQ(rows[0][1], "a");
    // Comparing the UTF-8 bytes would put this row last, since it starts with 0xF0 and the
    // fullwidth letter with 0xEF.
    EXPECT_EQ(rows[1][1], "\xF0\x9F\x98\x80");
    EXPECT_EQ(rows[2][1], "\xEF\xBC\xA1");
}

// ---- the whole start-up parse ----

TEST(ParseTables, FillsS_dInOrderWithSettingsAndSortedGlossary) {
    kolvex::Settings settings;
    settings.crypt_key = "KEY-from-settings";
    settings.crypt_marker = "MARK";
    // Has to come before parse_tables, which takes rows 7 and 13 of the crypt table from the
    // installed settings.
    kolvex::Settings::install(settings);
    // std::less<> lets find() take a string_view without building a string.
    std::map<std::string, std::string, std::less<>> texts = {
        {"C_card_data", fixture("card_data.txt")},     {"C_tutorial_data", fixture("tutorial_data.txt")},
        {"C_gem_data", fixture("gem_data.txt")},       {"C_yougosyu_data", fixture("yougosyu_data.txt")},
        {"C_crypt_data", fixture("crypt_data.txt")}};
    kolvex::platform::LogCapture log;
    // The returned views point into texts, which outlives the call. A name without an entry gives
    // an empty view, which is how a table that is not embedded looks to the parser.
    S_d::parse_tables([&](std::string_view name) -> std::string_view {
        const auto it = texts.find(name);
        return it == texts.end() ? std::string_view() : std::string_view(it->second);
    });
    EXPECT_EQ(S_d::card_data().size(), 5u);
    EXPECT_EQ(S_d::tutorial_data().size(), 18u);
    EXPECT_EQ(S_d::gem_data().size(), 5u);
    EXPECT_TRUE(S_d::skill_data().empty());
    EXPECT_TRUE(log.contains("C_skill_data is not embedded", kolvex::platform::LogLevel::warning));
    EXPECT_EQ(S_d::crypt_data()[7][1], "KEY-from-settings");
    EXPECT_EQ(S_d::crypt_data()[13][1], "MARK");
    // A row next to the replaced one keeps its own values.
    EXPECT_EQ(S_d::crypt_data()[8][1], "v8");
    EXPECT_EQ(S_d::crypt_data()[8][2], 8);
    const Value& g = S_d::yougosyu_data();
    ASSERT_EQ(g.size(), 10u);
    // This compares bytes while the sort compares UTF-16 units. The two agree unless a key with a
    // surrogate pair meets one with a character from U+E000 to U+FFFF, so keep that mix out of
    // this fixture.
    for (std::size_t i = 1; i < g.size(); ++i)
        EXPECT_LE(g[i - 1][1].get<std::string>(), g[i][1].get<std::string>());
    EXPECT_FALSE(log.contains("", kolvex::platform::LogLevel::error)) << log.all();
    // Settings are global, so the defaults go back for the tests that follow.
    kolvex::Settings::install(kolvex::Settings());
}

TEST(ParseTables, WithoutTablesTheSettingsRowsStillExist) {
    kolvex::platform::LogCapture log;
    S_d::parse_tables([](std::string_view) { return std::string_view(); });
    // No text was supplied, yet the table has all 23 rows, so that the settings have rows 7 and 13
    // to go into.
    ASSERT_EQ(S_d::crypt_data().size(), 23u);
    // Compared with the current settings, not a literal, so the test does not depend on what was
    // installed before it.
    EXPECT_EQ(S_d::crypt_data()[7][1], kolvex::Settings::current().crypt_key);
    EXPECT_TRUE(S_d::card_data().empty());
}

}  // namespace
