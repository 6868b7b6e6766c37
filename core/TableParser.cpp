/*
 * Turns the text of an embedded table into rows of typed values under a column layout, checks the
 * form of such a text, and orders glossary rows. A caller picks a layout, and parse() drops the
 * byte-order mark, cuts lines and fields, and converts each cell by a per-column kind worked out
 * once per call. A malformed cell still gets a value, and the complaint goes to the optional
 * problem list. check() tests the raw lines first, then runs parse() with that list and sorts both
 * sets of problems by line. Apart from the layout list, built on first use, nothing is kept
 * between calls.
 */
#include "core/TableParser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/NumberText.h"
#include "platform/split.h"
#include "utls/Base645.h"

namespace kolvex {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Drops a leading "C_" only, so "C_gem_data" gives "data/gem_data.txt". Searching backwards from
// position 0 tests the prefix alone.
std::string file_of(std::string_view embedded) {
    std::string name(embedded);
    if (name.rfind("C_", 0) == 0) name.erase(0, 2);
    return "data/" + name + ".txt";
}

// Gives -1 when the layout converts nothing, since both single-column members default to -1.
// Columns adds 1 to the result to get an array size, so -1 becomes 0.
int highest_converted_column(const TableParser::Layout& layout) {
    int high = std::max(layout.bool_column, layout.empty_when_zero_column);
    for (const auto* cols : {&layout.int_columns, &layout.list_columns, &layout.grid_columns})
        for (int c : *cols) high = std::max(high, c);
    return high;
}

}  // namespace

std::string TableParser::Problem::text() const {
    std::string out = table + ":" + std::to_string(line) + ": ";
    // Column 0 is a real column, so the test includes it and only a whole-line problem loses this
    // part.
    if (column >= 0) out += "column " + std::to_string(column) + ": ";
    return out + message;
}

const std::vector<TableParser::Layout>& TableParser::layouts() {
    // The lambda runs once, on the first call, and the vector is constant from then on. Pointers
    // handed out by find_layout() therefore stay valid.
    static const std::vector<Layout> all = [] {
        std::vector<Layout> v;
        auto make = [](std::string_view embedded, std::string_view field, int header_lines, bool label,
                       char separator, int columns) {
            Layout layout;
            // The layout keeps views and copies no characters, so the names passed in must outlive
            // the list. String literals do.
            layout.embedded = embedded;
            layout.field = field;
            layout.header_lines = header_lines;
            layout.label = label;
            layout.separator = separator;
            layout.columns = columns;
            return layout;
        };
        // Both ends are included: range(14, 21) gives eight columns.
        auto range = [](int from, int to) {
            std::vector<int> r;
            for (int c = from; c <= to; ++c) r.push_back(c);
            return r;
        };
        Layout card = make("C_card_data", "card_data", 3, true, ',', 23);
        card.int_columns = {3, 5, 7, 8, 10, 11, 12};
        for (int c : range(14, 21)) card.int_columns.push_back(c);
        card.list_columns = {6, 13};
        card.bool_column = 9;
        // Emptying happens in the list branch of parse() alone, so this column has to appear in
        // list_columns as well.
        card.empty_when_zero_column = 13;
        v.push_back(card);

        Layout skill = make("C_skill_data", "skill_data", 10, true, ',', 10);
        // Columns 0 and 4 are in no conversion list and therefore stay text.
        skill.int_columns = {1, 2, 3, 5, 6, 7, 8, 9};
        v.push_back(skill);

        Layout tutorial = make("C_tutorial_data", "tutorial_data", 1, true, ',', 14);
        tutorial.int_columns = {1, 2, 4, 5, 7, 9};
        tutorial.grid_columns = {6, 10, 11};
        tutorial.list_columns = {3, 8, 12};
        v.push_back(tutorial);

        Layout gem = make("C_gem_data", "gem_data", 2, true, ',', 7);
        gem.int_columns = {5, 6};
        gem.list_columns = {3, 4};
        v.push_back(gem);

        Layout face = make("C_face_data", "face_data", 0, false, ',', 3);
        face.int_columns = {0, 1};
        v.push_back(face);

        Layout crypt = make("C_crypt_data", "crypt_data", 0, false, ',', 3);
        crypt.int_columns = {2};
        v.push_back(crypt);

        // A column count of 0 switches off the width check, and with no conversions every field
        // stays text and a row is as long as its line.
        v.push_back(make("C_battle_data", "battle_data", 0, false, ';', 0));

        Layout cpu = make("C_cpu_data", "cpu_data", 2, true, ',', 24);
        cpu.int_columns = {1, 3};
        for (int c : range(9, 18)) cpu.int_columns.push_back(c);
        cpu.list_columns = range(4, 8);
        for (int c : range(19, 23)) cpu.list_columns.push_back(c);
        v.push_back(cpu);

        v.push_back(make("C_yougosyu_data", "yougosyu_data", 0, false, ',', 3));

        for (std::string_view name : {"C_word_data", "C_big_word_data", "C_text_data", "C_battle_message_data"}) {
            Layout text = make(name, "", 0, false, ',', 0);
            // check() does not run parse() over a table with this flag off; it applies its own
            // rule for text rows instead.
            text.parsed = false;
            v.push_back(text);
        }
        return v;
    }();
    return all;
}

// Compares the whole name, "C_" included, and gives null for an unknown one, so callers have to
// test the result.
const TableParser::Layout* TableParser::find_layout(std::string_view embedded) {
    for (const auto& s : layouts())
        if (s.embedded == embedded) return &s;
    return nullptr;
}

namespace {

// Reads a field as NumberText::to_int does and says whether it is a number. Most fields are short
// plain decimal integers (the last field of a line still carries its carriage return): those are
// read directly, everything else by the general reader.
bool read_int(std::string_view field, std::int32_t& out) {
    // The trimming is done on a copy of the view, because the general reader below must get the
    // field as it was.
    std::string_view d = field;
    if (!d.empty() && d.back() == '\r') d.remove_suffix(1);
    const bool negative = !d.empty() && d.front() == '-';
    if (negative) d.remove_prefix(1);
    // Nine digits keep the sum within 32 bits, as 999999999 is below 2147483647. Longer numbers,
    // an empty field and a lone "-" go to the general reader.
    if (!d.empty() && d.size() <= 9) {
        std::int32_t v = 0;
        bool digits = true;
        for (char c : d) {
            if (c < '0' || c > '9') {
                digits = false;
                break;
            }
            v = v * 10 + (c - '0');
        }
        if (digits) {
            // For "-12\r" the return and the sign are cut off, v goes 1, 12, and the result is
            // -12.
            out = negative ? -v : v;
            return true;
        }
    }
    const double number = NumberText::to_number(field);
    // out is set even when the field is no number, so callers can store it and treat the returned
    // flag as a report only.
    out = NumberText::to_int32(number);
    return !std::isnan(number);
}

// A "."-separated integer list; false when a piece is not a number (it still reads as to_int does).
bool read_int_list(std::string_view field, Value::array_t& list) {
    // One more piece than there are dots: "3.14" is the two numbers 3 and 14, not a fraction.
    list.reserve(static_cast<std::size_t>(std::count(field.begin(), field.end(), '.')) + 1);
    bool all = true;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = field.find('.', start);
        std::int32_t v = 0;
        // The compound assignment calls read_int for each piece even after a bad one, so the list
        // keeps its full length and positions.
        all &= read_int(field.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start), v);
        list.emplace_back(v);
        // The test comes after the append, so even an empty field yields one entry. parse() relies
        // on that when it looks at the front of a list.
        if (at == std::string_view::npos) return all;
        start = at + 1;
    }
}

// Three lists of at most six Booleans from the first 18 "."-separated pieces ("1" exactly is true).
Value read_grid(std::string_view field) {
    constexpr std::size_t kPieces = 18, kPerList = 6;
    const std::size_t pieces = std::min<std::size_t>(static_cast<std::size_t>(std::count(field.begin(), field.end(), '.')) + 1, kPieces);
    Value::array_t lists[3];
    // With 8 pieces the lists reserve 6, 2 and none. The test before the subtraction keeps the
    // unsigned difference from wrapping.
    for (std::size_t l = 0; l < 3; ++l)
        if (pieces > l * kPerList) lists[l].reserve(std::min(kPerList, pieces - l * kPerList));
    std::size_t start = 0;
    for (std::size_t k = 0; k < pieces; ++k) {
        const std::size_t at = field.find('.', start);
        // Piece k goes to list k / 6, so piece 7 is the second entry of the second list. The
        // comparison is on text: "01" is false.
        lists[k / kPerList].emplace_back(field.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start) == "1");
        // When no dot is left this wraps to 0, which does no harm because the piece count ends the
        // loop there.
        start = at + 1;
    }
    Value::array_t grid;
    grid.reserve(3);
    for (Value::array_t& list : lists) grid.emplace_back(std::move(list));
    return Value(std::move(grid));
}

// Pieces a line feed cuts the text into (an empty text is one empty line).
std::size_t lines_in(std::string_view text) {
    std::size_t lines = 1;
    const char* p = text.data();
    const char* const end = p + text.size();
    // A null from memchr ends the loop when no line feed remains. "a\nb\n" counts as three lines,
    // the last one empty.
    while (p != end && (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p))))) {
        ++lines;
        ++p;
    }
    return lines;
}

// The separator's next place in [p, end), or end. Eight bytes at a time: a byte equal to the
// separator becomes zero in word ^ pattern, and the lowest byte flagged by the zero-byte test is the
// first such byte (higher flags may be false, never lower ones).
const char* next_separator(const char* p, const char* end, char separator) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
    const std::uint64_t pattern = kOnes * static_cast<unsigned char>(separator);
    for (; end - p >= 8; p += 8) {
        std::uint64_t word = 0;
        // Copying the bytes avoids an unaligned read, as p can stand at any address.
        std::memcpy(&word, p, 8);
        const std::uint64_t x = word ^ pattern;
        // Subtracting 1 from a zero byte sets its high bit, and ~x rules out bytes whose high bit
        // was set already.
        const std::uint64_t found = (x - kOnes) & ~x & kHighs;
        // Dividing the lowest set bit by 8 gives the byte's index: bit 23 means byte 2. This
        // counts from the lowest address, so it needs a little-endian machine.
        if (found) return p + __builtin_ctzll(found) / 8;
    }
    while (p != end && *p != separator) ++p;
    return p;
}

// platform::split_views for a table line, whose fields are mostly a few bytes long.
void split_fields(std::string_view line, char separator, std::vector<std::string_view>& out) {
    // The caller passes the same vector for each line, so clearing it reuses its storage.
    out.clear();
    const char* start = line.data();
    const char* const end = start + line.size();
    for (;;) {
        const char* const at = next_separator(start, end, separator);
        // The fields are views into the table text. "a,,b" gives three, the middle one empty, and
        // an empty line gives one empty field, so parse() can read the front one untested.
        out.emplace_back(start, static_cast<std::size_t>(at - start));
        if (at == end) return;
        start = at + 1;
    }
}

enum class Cell : char { text, integer, list, grid, boolean };

// What each column of a layout becomes, and the rank of its conversion among a row's problems:
// integers first, then grids, then lists, each in the layout's order. Columns past the end of kind
// are texts.
struct Columns {
    std::vector<Cell> kind;
    std::vector<int> rank;

    explicit Columns(const TableParser::Layout& layout) {
        // Takes the larger of the declared width and the highest converted column plus 1, which
        // keeps the indexed writes below inside both arrays.
        const std::size_t needed = static_cast<std::size_t>(std::max(layout.columns, highest_converted_column(layout) + 1));
        kind.assign(needed, Cell::text);
        rank.assign(needed, 0);
        // For gem_data the integer columns 5 and 6 get ranks 0 and 1, and the list columns 3 and 4
        // get 2 and 3.
        int next = 0;
        // A later conversion of the same column replaces an earlier one, as the layout's lists read.
        const std::pair<const std::vector<int>*, Cell> lists[] = {
            {&layout.int_columns, Cell::integer}, {&layout.grid_columns, Cell::grid}, {&layout.list_columns, Cell::list}};
        for (const auto& [cols, cell] : lists)
            for (int c : *cols) {
                kind[static_cast<std::size_t>(c)] = cell;
                rank[static_cast<std::size_t>(c)] = next++;
            }
        // Set last, so it wins over the lists. Its rank does not matter, because the Boolean
        // branch of parse() reports nothing.
        if (layout.bool_column >= 0) kind[static_cast<std::size_t>(layout.bool_column)] = Cell::boolean;
    }
};

}  // namespace

// Drops the verdict on bad pieces; they show only through the numbers the reader gave them.
Value TableParser::to_int_list(std::string_view field) {
    Value::array_t list;
    read_int_list(field, list);
    return Value(std::move(list));
}

Value TableParser::to_grid(std::string_view field) { return read_grid(field); }

Value TableParser::parse(const Layout& layout, std::string_view text, std::vector<Problem>* problems) {
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
    const Columns columns(layout);
    const std::size_t needed = columns.kind.size();
    std::string table;  // named with the first problem
    // Uses problems without a test, so callers must know that it is set. They test it themselves
    // or drain row_problems, which is filled only when it is set.
    auto report = [&](int line, int column, std::string message) {
        if (table.empty()) table = file_of(layout.embedded);
        problems->push_back(Problem{table, line, column, std::move(message)});
    };
    // A row's conversion problems, reported in rank order once the row is read.
    std::vector<std::pair<int, Problem>> row_problems;
    auto report_cell = [&](int line, int column, std::string message) {
        // The table name is left empty here, because report() builds a new Problem with the name
        // filled in.
        if (problems)
            row_problems.emplace_back(columns.rank[static_cast<std::size_t>(column)], Problem{{}, line, column, std::move(message)});
    };

    const std::size_t line_count = lines_in(text);
    Value::array_t rows;
    rows.reserve(line_count);
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t n = 0; n < line_count; ++n) {
        // The last line has no line feed after it and ends with the text. For the others the
        // search finds one, since lines_in() counted them.
        const std::size_t end = n + 1 == line_count ? text.size() : text.find('\n', start);
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (n < static_cast<std::size_t>(layout.header_lines)) continue;
        const int line_no = static_cast<int>(n) + 1;
        split_fields(line, layout.separator, fields);
        // A line with an empty first field is dropped and takes no row position. This also removes
        // the empty piece after the final line feed.
        if (fields.front().empty()) continue;
        std::size_t first = 0;
        if (layout.label) {
            std::int32_t label = 0;
            // Labels are read only when problems are wanted, as the value itself is not used. A
            // label made only of blanks is reported whatever read_int makes of it.
            if (problems && (!read_int(fields.front(), label) ||
                             fields.front().find_first_not_of(" \r\t") == std::string_view::npos))
                report(line_no, -1, "label \"" + std::string(fields.front()) + "\" is not a number");
            first = 1;
        }
        // The label is not a data column: a skill_data line of 11 fields has a count of 10.
        const std::size_t count = fields.size() - first;
        if (problems && layout.columns > 0 && static_cast<int>(count) != layout.columns)
            report(line_no, -1,
                   "has " + std::to_string(count) + " columns, the table has " + std::to_string(layout.columns));

        Value::array_t cells;
        // A short row is padded with empty fields up to the needed width, and a long one keeps its
        // extra fields as text. A gem_data row with 5 cells still gets 7.
        const std::size_t width = std::max(count, needed);
        cells.reserve(width);
        for (std::size_t c = 0; c < width; ++c) {
            const std::string_view f = c < count ? fields[first + c] : std::string_view();
            const int column = static_cast<int>(c);
            switch (c < needed ? columns.kind[c] : Cell::text) {
            case Cell::text:
                // Lines are cut at the line feed only, so a text in the last column still carries
                // the carriage return.
                cells.emplace_back(f);
                break;
            case Cell::integer: {
                std::int32_t v = 0;
                if (!read_int(f, v)) report_cell(line_no, column, "\"" + std::string(f) + "\" is not a number");
                cells.emplace_back(v);
                break;
            }
            case Cell::grid:
                // Eighteen dots mean nineteen pieces; read_grid() uses the first 18 and leaves out
                // the rest.
                if (std::count(f.begin(), f.end(), '.') >= 18) report_cell(line_no, column, "a grid holds at most 18 pieces");
                cells.emplace_back(read_grid(f));
                break;
            case Cell::list: {
                Value::array_t list;
                if (!read_int_list(f, list)) report_cell(line_no, column, "\"" + std::string(f) + "\" is not a list of numbers");
                // Only the first number counts: "0" and "0.5" become an empty list, while "5.0"
                // keeps both entries.
                if (column == layout.empty_when_zero_column && list.front() == 0) list = Value::array_t();
                cells.emplace_back(std::move(list));
                break;
            }
            case Cell::boolean: {
                std::int32_t v = 0;
                // The returned flag is ignored, so a field that is no number brings no problem
                // here. "1\r" is true and "2" is false.
                read_int(f, v);
                cells.emplace_back(v == 1);
                break;
            }
            }
        }
        rows.emplace_back(std::move(cells));
        if (!row_problems.empty()) {
            // Cells were visited from left to right, but the rank decides: in card_data a bad
            // integer in column 7 comes before a bad list in column 6.
            std::stable_sort(row_problems.begin(), row_problems.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (auto& [rank, p] : row_problems) report(p.line, p.column, std::move(p.message));
            row_problems.clear();
        }
    }
    return Value(std::move(rows));
}

// Collects form problems line by line, then adds those of parse(). A line can bring several, and
// only an empty text ends the check early.
std::vector<TableParser::Problem> TableParser::check(const Layout& layout, std::string_view text) {
    std::vector<Problem> problems;
    const std::string table = file_of(layout.embedded);
    if (text.empty()) {
        problems.push_back(Problem{table, 1, -1, "the table is empty"});
        return problems;
    }
    if (text.substr(0, kBom.size()) != kBom)
        problems.push_back(Problem{table, 1, -1, "the table does not begin with a byte-order mark"});
    // A missing mark does not stop the check; the lines are then taken from the whole text. Line
    // numbers match those of parse(), which drops the mark in the same way.
    std::string_view body = text.substr(0, kBom.size()) == kBom ? text.substr(kBom.size()) : text;
    const auto lines = platform::split_views(body, '\n');
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        const int line_no = static_cast<int>(n) + 1;
        const bool last = n + 1 == lines.size();
        if (last && line.empty()) break;  // the empty text after the final line break
        if (line == "\r") {
            problems.push_back(Problem{table, line_no, -1, "a blank line (only its carriage return) would count as a row"});
            continue;
        }
        if (line.empty() || line.back() != '\r')
            problems.push_back(Problem{table, line_no, -1, last ? "the last line has no CRLF line end"
                                                                : "the line does not end with CRLF"});
        // Looks at the first carriage return, which may only be the last character. "ab\r" passes,
        // while in "a\rb\r" it stands at 1 of 4 and is reported.
        const auto cr = line.find('\r');
        if (cr != std::string_view::npos && cr + 1 != line.size())
            problems.push_back(Problem{table, line_no, -1, "a carriage return inside the line (CR-only line ends?)"});
        // Applies to the tables parse() is not run on. A row that starts with the separator is
        // exempt; others need at least two fields.
        if (!layout.parsed && static_cast<int>(n) >= layout.header_lines && !line.empty() && line.front() != layout.separator &&
            platform::split_views(line, layout.separator).size() < 2)
            problems.push_back(Problem{table, line_no, -1, "a text row needs its Japanese text and its image name"});
    }
    if (layout.parsed) parse(layout, text, &problems);
    // A stable sort keeps the form problems of a line ahead of the ones parse() found on it.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const Problem& a, const Problem& b) { return a.line < b.line; });
    return problems;
}

void TableParser::glossary_sort(Value& rows, std::vector<int>* gaps) {
    if (!rows.is_array()) return;
    const int n = static_cast<int>(rows.size());
    // Keys are converted once, before sorting, instead of at each comparison. A row without a
    // string in column 1 keeps an empty key and moves to the front.
    std::vector<std::u16string> keys(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const Value& row = rows[i];
        if (row.is_array() && row.size() > 1 && row[1].is_string())
            keys[static_cast<std::size_t>(i)] = Base645::to_utf16(row[1].get_ref<const std::string&>());
    }
    // With fewer than two rows the gap starts at 0 and the loop does not run.
    int gap = n / 2;
    while (gap > 0) {
        if (gaps) gaps->push_back(gap);
        for (int i = gap; i < n; ++i) {
            // Row and key are lifted out together and must move in step, or later comparisons
            // would use another row's key.
            Value row = std::move(rows[i]);
            std::u16string key = std::move(keys[static_cast<std::size_t>(i)]);
            int j = i;
            // Testing j first keeps the index from going below 0. Equal keys do not pass each
            // other within a step, yet wider gaps can still reorder them.
            while (j >= gap && keys[static_cast<std::size_t>(j - gap)] > key) {
                rows[j] = std::move(rows[j - gap]);
                keys[static_cast<std::size_t>(j)] = std::move(keys[static_cast<std::size_t>(j - gap)]);
                j -= gap;
            }
            rows[j] = std::move(row);
            keys[static_cast<std::size_t>(j)] = std::move(key);
        }
        // 2 / 2.2 truncates to 0, which would skip the final pass with gap 1, hence the special
        // case. For 43 rows the gaps are 21, 9, 4 and 1.
        gap = gap == 2 ? 1 : static_cast<int>(gap / 2.2);
    }
}

}  // namespace kolvex
