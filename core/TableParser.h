#pragma once
// The parser of the embedded tables (data/*.txt in the table text form: a byte-order mark, CRLF line
// ends split at the line feed only, "," or ";" between fields, a fixed number of author header
// lines, an author label in front of the rows of id tables). Each parsed table is a list of rows; a
// row is a list of fields by column number, converted to integers, integer lists, Booleans or
// Boolean grids by the table's Layout. A row's id is its position among the kept rows.
// S_d parses each of the nine parsed tables with it when the table is first read; kolvex-tool's `tables
// --check` runs check() over every embedded table and fails the build on a problem.
#include <string>
#include <string_view>
#include <vector>

#include "platform/value.h"

namespace kolvex {

class TableParser {
public:
    struct Layout {
        std::string_view embedded;  // "C_card_data"
        std::string_view field;     // the S_d field it fills: "card_data"
        int header_lines = 0;
        bool label = false;         // the first field is an author label, removed
        char separator = ',';
        int columns = 0;            // columns of a row after the label; 0: not fixed
        std::vector<int> int_columns;
        std::vector<int> list_columns;
        std::vector<int> grid_columns;
        int bool_column = -1;            // true when the field reads as the integer 1
        int empty_when_zero_column = -1; // a list emptied when its first number is 0
        bool parsed = true;              // false for the text tables the atlases are rendered from
    };

    // One problem of a table text, named by file line (from 1) and column (after the label; -1 for
    // the whole line).
    struct Problem {
        std::string table;
        int line = 0;
        int column = -1;
        std::string message;
        std::string text() const;  // "data/card_data.txt:12: column 6: ..."
    };

    // The nine parsed tables in parse order, then the four text tables.
    static const std::vector<Layout>& layouts();
    static const Layout* find_layout(std::string_view embedded);

    // Parses a table text by its layout. Malformed rows are repaired (missing fields read as empty)
    // and, when problems is given, reported there; nothing is ever rejected.
    static Value parse(const Layout& layout, std::string_view text, std::vector<Problem>* problems = nullptr);

    // Everything parse reports, plus the form: the byte-order mark, CRLF on every line, no line
    // holding only its carriage return, numeric labels and numeric integer fields.
    static std::vector<Problem> check(const Layout& layout, std::string_view text);

    // Sorts glossary rows ascending by column 1, comparing UTF-16 code units, with the Shell sort
    // whose gaps are n/2, then gap/2.2 (1 after 2). The gaps used are appended to gaps when given.
    static void glossary_sort(Value& rows, std::vector<int>* gaps = nullptr);

    // Field conversions, exposed for the tests.
    static Value to_int_list(std::string_view field);
    static Value to_grid(std::string_view field);
};

}  // namespace kolvex
