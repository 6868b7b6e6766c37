// The table parser against the plain second reading (table_reference.h): the embedded tables and
// many damaged copies of them give the same rows and the same problems.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "core/TableParser.h"
#include "data/embedded.h"
#include "table_reference.h"

namespace {

using kolvex::TableParser;
using kolvex::Value;

// Texts the parser must read as the reference does: the table itself, then copies with bytes
// replaced, removed or inserted (separators, line ends, signs, digits, a cut UTF-8 sequence) and
// cut short.
std::vector<std::string> damaged_copies(const std::string& text, unsigned seed, int copies) {
    std::vector<std::string> out{text};
    std::mt19937 gen(seed);
    const std::string bytes = ",;.\r\n -+x0123456789 1\xE3\t";
    for (int m = 0; m < copies; ++m) {
        std::string t = text;
        const int edits = 1 + static_cast<int>(gen() % 40);
        for (int e = 0; e < edits && !t.empty(); ++e) {
            const std::size_t at = gen() % t.size();
            switch (gen() % 4) {
            case 0: t[at] = bytes[gen() % bytes.size()]; break;
            case 1: t.erase(at, 1 + gen() % 30); break;
            case 2: t.insert(at, 1, bytes[gen() % bytes.size()]); break;
            default: t.resize(at); break;
            }
        }
        if (m % 25 == 0) t = t.substr(0, gen() % 200);
        out.push_back(std::move(t));
    }
    return out;
}

std::string problems_text(const std::vector<TableParser::Problem>& problems) {
    std::string out;
    for (const auto& p : problems) out += p.text() + "\n";
    return out;
}

TEST(TableParserReference, EmbeddedAndDamagedTablesReadAlike) {
    int compared = 0;
    for (const TableParser::Layout& layout : TableParser::layouts()) {
        if (!layout.parsed) continue;
        const std::string text(kolvex::embedded_table(layout.embedded));
        int copy = 0;
        for (const std::string& t : damaged_copies(text, static_cast<unsigned>(layout.embedded.size()) * 7919u, 120)) {
            std::vector<TableParser::Problem> got, expected;
            const Value rows = TableParser::parse(layout, t, &got);
            const Value want = kolvex::test::reference_parse(layout, t, &expected);
            ASSERT_EQ(rows, want) << layout.embedded << " copy " << copy;
            ASSERT_EQ(problems_text(got), problems_text(expected)) << layout.embedded << " copy " << copy;
            ++copy;
            ++compared;
        }
    }
    EXPECT_GT(compared, 9 * 100);
}

// A layout whose converted columns lie past a short row's end, and a grid with too many pieces:
// padding, the order of a row's problems and every conversion at once.
TEST(TableParserReference, EveryConversionOnOneRow) {
    TableParser::Layout layout;
    layout.embedded = "C_test_data";
    layout.label = true;
    layout.columns = 8;
    layout.int_columns = {5, 1};
    layout.list_columns = {2, 7};
    layout.grid_columns = {3};
    layout.bool_column = 4;
    layout.empty_when_zero_column = 7;
    const std::string text =
        "\xEF\xBB\xBF" "x,t,y,1.z,1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1, 1 ,q,extra,0.4,more\r\n"
        "2,t,3,4.5,1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.0,1\r\n"
        ",skipped\r\n"
        "3\r\n";
    std::vector<TableParser::Problem> got, expected;
    const Value rows = TableParser::parse(layout, text, &got);
    EXPECT_EQ(rows, kolvex::test::reference_parse(layout, text, &expected));
    EXPECT_EQ(problems_text(got), problems_text(expected));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][4], true);
    EXPECT_EQ(rows[0][7], Value::array());
    EXPECT_EQ(rows[2].size(), 8u);
    // Line 1: the label, the column count, then integers (5 before 1, as listed), the grid, the list.
    ASSERT_GE(got.size(), 6u);
    EXPECT_NE(got[0].message.find("label"), std::string::npos);
    EXPECT_NE(got[1].message.find("columns"), std::string::npos);
    EXPECT_EQ(got[2].column, 5);
    EXPECT_EQ(got[3].column, 1);
    EXPECT_EQ(got[4].column, 3);
    EXPECT_EQ(got[5].column, 2);
    // Line 2: eighteen grid pieces are allowed; only its column count is wrong.
    EXPECT_EQ(std::count_if(got.begin(), got.end(), [](const TableParser::Problem& p) { return p.line == 2; }), 1);
    EXPECT_EQ(rows[1][3][2], Value::array({true, true, true, true, true, false}));
}

}  // namespace
