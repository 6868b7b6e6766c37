/*
 * Reads a table text in one plain pass: drop the byte-order mark, cut lines, cut fields, report,
 * pad, convert. The helpers convert one field each, and reference_parse turns a false ok into a
 * Problem. The order of reports is part of the result: label, column count, integers, grids, then
 * lists. Callers must pass a problem list, as it is written without a null test.
 */
#include "table_reference.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/NumberText.h"
#include "platform/split.h"

namespace kolvex::test {

namespace {

std::int32_t number(std::string_view field, bool& ok) {
    const double n = NumberText::to_number(field);
    ok = !std::isnan(n);
    return NumberText::to_int32(n);
}

// A bad piece does not end the loop, so "3.x.-1" still gives three entries, with ok false.
Value number_list(std::string_view field, bool& ok) {
    Value list = Value::array();
    ok = true;
    for (const std::string_view piece : platform::split_views(field, '.')) {
        bool piece_ok = true;
        list.push_back(number(piece, piece_ok));
        ok = ok && piece_ok;
    }
    return list;
}

Value grid(std::string_view field) {
    Value g = Value::array({Value::array(), Value::array(), Value::array()});
    const auto pieces = platform::split_views(field, '.');
    // The bound of 18 keeps k / 6 within the three lists; piece 7 goes to list 1. " 1" is not "1"
    // and gives false.
    for (std::size_t k = 0; k < pieces.size() && k < 18; ++k) g[k / 6].push_back(pieces[k] == "1");
    return g;
}

}  // namespace

Value reference_parse(const TableParser::Layout& layout, std::string_view text,
                      std::vector<TableParser::Problem>* problems) {
    const std::string_view bom = "\xEF\xBB\xBF";
    if (text.substr(0, bom.size()) == bom) text.remove_prefix(bom.size());
    std::string name(layout.embedded);
    // "C_gem_data" becomes "data/gem_data.txt".
    if (name.rfind("C_", 0) == 0) name.erase(0, 2);
    const std::string table = "data/" + name + ".txt";
    auto report = [&](int line, int column, std::string message) {
        problems->push_back(TableParser::Problem{table, line, column, std::move(message)});
    };
    int highest = std::max(layout.bool_column, layout.empty_when_zero_column);
    for (const auto* cols : {&layout.int_columns, &layout.list_columns, &layout.grid_columns})
        for (int c : *cols) highest = std::max(highest, c);
    // Enough fields for each converted column: with columns 0 and highest 6, seven.
    const std::size_t needed = static_cast<std::size_t>(std::max(layout.columns, highest + 1));

    Value rows = Value::array();
    const auto lines = platform::split_views(text, '\n');
    for (std::size_t n = static_cast<std::size_t>(layout.header_lines); n < lines.size(); ++n) {
        const int line_no = static_cast<int>(n) + 1;
        auto fields = platform::split_views(lines[n], layout.separator);
        // Skips empty and filler lines; a lone "\r" is not empty and goes on.
        if (fields.front().empty()) continue;
        if (layout.label) {
            bool ok = true;
            number(fields.front(), ok);
            // The second test catches a label made only of blanks, whatever number it reads as.
            if (!ok || fields.front().find_first_not_of(" \r\t") == std::string_view::npos)
                report(line_no, -1, "label \"" + std::string(fields.front()) + "\" is not a number");
            fields.erase(fields.begin());
        }
        if (layout.columns > 0 && static_cast<int>(fields.size()) != layout.columns)
            report(line_no, -1, "has " + std::to_string(fields.size()) + " columns, the table has " +
                                    std::to_string(layout.columns));
        // Padding follows the count report, so the message gives the real count. Extra fields
        // stay.
        fields.resize(std::max(fields.size(), needed));
        Value row = Value::array();
        for (const std::string_view f : fields) row.push_back(std::string(f));
        auto field = [&](int c) { return fields[static_cast<std::size_t>(c)]; };
        for (int c : layout.int_columns) {
            bool ok = true;
            row[c] = number(field(c), ok);
            if (!ok) report(line_no, c, "\"" + std::string(field(c)) + "\" is not a number");
        }
        for (int c : layout.grid_columns) {
            // Eighteen dots mean nineteen pieces.
            if (std::count(field(c).begin(), field(c).end(), '.') >= 18) report(line_no, c, "a grid holds at most 18 pieces");
            row[c] = grid(field(c));
        }
        for (int c : layout.list_columns) {
            bool ok = true;
            row[c] = number_list(field(c), ok);
            if (!ok) report(line_no, c, "\"" + std::string(field(c)) + "\" is not a list of numbers");
            // Both "" ([0]) and "0.12" ([0, 12]) become [].
            if (c == layout.empty_when_zero_column && row[c][0] == 0) row[c] = Value::array();
        }
        if (layout.bool_column >= 0) {
            bool ok = true;
            // Read as a number, so " 1 " is true, unlike in a grid. A field that is no number is
            // not reported.
            row[layout.bool_column] = number(field(layout.bool_column), ok) == 1;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace kolvex::test
