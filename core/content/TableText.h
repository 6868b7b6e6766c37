#pragma once
// A strict reader of the table text form, for the content checks only. The game's own parser
// reports nothing by design (the tables are compiled in); this reader keeps every line's number and
// its raw fields so a check can name the table and line of a fault.
#include <string>
#include <string_view>
#include <vector>

namespace kolvex {

struct TableLine {
    int number = 0;                   // 1-based line number in the file
    std::vector<std::string> fields;  // split at the separator; the line's CR removed
    bool had_cr = false;              // the line ended in CR LF (false for a bare LF end)
};

struct TableLayout {
    std::string name;        // "card_data"
    int header_lines = 0;    // lines the parser skips first
    bool has_label = false;  // first field is an author's label, removed by the parser
    char separator = ',';
    int columns = 0;         // data columns after the label (0: not checked)
};

class TableText {
public:
    // Splits text as the parser does (at LF) and records the form faults found on the way: a missing
    // byte-order mark, a CR that ends no line (CR-only line breaks), a line without its CR, a blank
    // line that would count as a row.
    TableText(const TableLayout& layout, std::string_view text);

    const TableLayout& layout() const { return layout_; }
    // Header lines in file order, then the kept data rows (first field not empty), label included.
    const std::vector<TableLine>& headers() const { return headers_; }
    const std::vector<TableLine>& rows() const { return rows_; }
    // Form faults as "line N: what" texts, in file order.
    const std::vector<std::pair<int, std::string>>& faults() const { return faults_; }

    // The data field of row r at column c (label not counted); empty when absent.
    const std::string& field(std::size_t row, std::size_t column) const;

private:
    TableLayout layout_;
    std::vector<TableLine> headers_;
    std::vector<TableLine> rows_;
    std::vector<std::pair<int, std::string>> faults_;
};

// Strict number tests: optional blanks, an optional sign, digits. The parser would read anything as
// 0; the checks want to see what an author meant.
bool is_integer_text(std::string_view text);
bool is_integer_list_text(std::string_view text);  // numbers joined by "."
int to_int(std::string_view text);                 // 0 when not an integer
std::vector<int> to_int_list(std::string_view text);

}  // namespace kolvex
