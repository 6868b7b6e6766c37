// The shipped tables as the game's own parser reads them: no form problems, and the shapes the
// screens rely on.
#include <gtest/gtest.h>

#include "core/TableParser.h"
#include "data/embedded.h"

namespace kolvex {
namespace {

Value parse(std::string_view embedded) {
    const TableParser::Layout* layout = TableParser::find_layout(embedded);
    EXPECT_NE(layout, nullptr) << embedded;
    return layout ? TableParser::parse(*layout, embedded_table(embedded)) : Value::array();
}

TEST(ShippedTables, ParserFindsNoProblem) {
    for (const TableParser::Layout& layout : TableParser::layouts()) {
        const std::string_view text = embedded_table(layout.embedded);
        if (text.empty()) continue;  // a table another branch authors
        for (const TableParser::Problem& p : TableParser::check(layout, text)) ADD_FAILURE() << p.text();
    }
}

TEST(ShippedTables, JewelRowsGiveForceNumbersAndCosts) {
    const Value gems = parse("C_gem_data");
    ASSERT_EQ(gems.size(), 5u);
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(gems[j][3], Value::array({500 + 10 * j, 500 + 10 * j + 1})) << j;
        EXPECT_EQ(gems[j][4], Value::array({2, 3})) << j;
    }
    EXPECT_EQ(gems[2][1], "ruby");
    EXPECT_EQ(gems[2][2], "red");
}

TEST(ShippedTables, NameFilterWordsAreNeverEmpty) {
    const Value faces = parse("C_face_data");
    ASSERT_EQ(faces.size(), 66u);
    for (const Value& row : faces) {
        // The filter cuts the last character (the line's CR) before it uses the word.
        const std::string word = row[2].get<std::string>();
        ASSERT_GE(word.size(), 2u);
        EXPECT_EQ(word.back(), '\r');
    }
}

TEST(ShippedTables, GlossarySortsWithTheDocumentedGaps) {
    Value rows = parse("C_yougosyu_data");
    ASSERT_EQ(rows.size(), 43u);
    std::vector<int> gaps;
    TableParser::glossary_sort(rows, &gaps);
    EXPECT_EQ(gaps, (std::vector<int>{21, 9, 4, 1}));
}

TEST(ShippedTables, ConfigurationHoldsEveryAddressedRow) {
    const Value config = parse("C_crypt_data");
    ASSERT_GE(config.size(), 23u);
    EXPECT_EQ(config[7][0], "scramble_key");
    EXPECT_EQ(config[13][0], "scramble_marker");
}

}  // namespace
}  // namespace kolvex
