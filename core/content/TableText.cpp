/*
 * Splits a table's text into header lines and rows as a TableLayout describes, noting departures
 * from the expected form as faults instead of stopping, and turns field text into integers. The
 * constructor does all the splitting; field() then only reads the stored rows. The is_ helpers
 * judge the form of a number or list, while to_int and to_int_list convert without reporting
 * errors, so test first where bad input matters.
 */
#include "core/content/TableText.h"

#include <charconv>

#include "platform/split.h"

namespace kolvex {

namespace {

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

TableText::TableText(const TableLayout& layout, std::string_view text) : layout_(layout) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (text.substr(0, bom.size()) == bom) {
        text.remove_prefix(bom.size());
    } else {
        faults_.emplace_back(1, "no byte-order mark at the start");
    }
    // Counts headers and dropped lines too, so faults match the line numbers of an editor. For
    // empty text it stays 0, the number for a whole table.
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        ++number;
        std::size_t end = text.find('\n', start);
        const bool has_lf = end != std::string_view::npos;
        if (!has_lf) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = has_lf ? end + 1 : text.size();

        TableLine parsed;
        parsed.number = number;
        if (!line.empty() && line.back() == '\r') {
            parsed.had_cr = true;
            line.remove_suffix(1);
        }
        // One CR has already been taken off the end, so any left is a stray one, as in a line
        // ending CR CR LF.
        if (line.find('\r') != std::string_view::npos) {
            faults_.emplace_back(number, "a carriage return that ends no line (CR-only line break)");
        }
        if (!parsed.had_cr) {
            faults_.emplace_back(number, has_lf ? "line ends without its carriage return"
                                                : "last line has no CR LF end");
        }
        parsed.fields = platform::split(line, layout_.separator);
        // Comes before the blank-line test, so an empty line can still fill a header place.
        if (static_cast<int>(headers_.size()) < layout_.header_lines) {
            headers_.push_back(std::move(parsed));
            continue;
        }
        if (line.empty()) {
            // The parser keeps a CR-only line as a row; a truly empty line it skips, but neither
            // belongs between rows.
            faults_.emplace_back(number, parsed.had_cr ? "blank line (it would count as a row)"
                                                       : "empty line");
            if (parsed.had_cr) rows_.push_back(std::move(parsed));
            continue;
        }
        if (parsed.fields.front().empty()) continue;  // filler line, skipped by the parser
        rows_.push_back(std::move(parsed));
    }
    if (static_cast<int>(headers_.size()) < layout_.header_lines) {
        faults_.emplace_back(number, "fewer lines than the table's header lines");
    }
    // Runs after the line loop, so these faults follow the others and faults_ is not in line order
    // overall. columns leaves out the label: 5 columns plus a label want 6 fields.
    if (layout_.columns > 0) {
        const std::size_t want = static_cast<std::size_t>(layout_.columns) + (layout_.has_label ? 1 : 0);
        for (const TableLine& row : rows_) {
            if (row.fields.size() != want) {
                faults_.emplace_back(row.number, "has " + std::to_string(row.fields.size()) +
                                                     " fields, the table has " + std::to_string(want) +
                                                     " (a comma in a text must be written \"@\")");
            }
        }
    }
}

// column does not count the label, so column 0 of a labelled table is field 1. A missing cell
// gives the static empty string and looks the same as an empty cell.
const std::string& TableText::field(std::size_t row, std::size_t column) const {
    static const std::string empty;
    if (row >= rows_.size()) return empty;
    const std::size_t index = column + (layout_.has_label ? 1 : 0);
    const auto& fields = rows_[row].fields;
    return index < fields.size() ? fields[index] : empty;
}

// Tests form, not range: "-5" passes, a lone "-" fails, and digits too many for an int pass
// although to_int gives 0 for them.
bool is_integer_text(std::string_view text) {
    text = trim(text);
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// "3.-1" passes; "3." fails because the piece after the last dot is empty.
bool is_integer_list_text(std::string_view text) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find('.', start);
        if (!is_integer_text(text.substr(start, at == std::string_view::npos ? at : at - start))) {
            return false;
        }
        if (at == std::string_view::npos) return true;
        start = at + 1;
    }
}

// from_chars accepts no leading plus, so it is removed first. Parsing stops at the first
// non-digit: "12x" gives 12, "x" gives 0.
int to_int(std::string_view text) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0;
}

// Returns at least one element, and an empty piece becomes 0: "3..5" gives 3, 0, 5.
std::vector<int> to_int_list(std::string_view text) {
    std::vector<int> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find('.', start);
        out.push_back(to_int(text.substr(start, at == std::string_view::npos ? at : at - start)));
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}

}  // namespace kolvex
