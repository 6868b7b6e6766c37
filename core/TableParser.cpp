#include "core/TableParser.h"

#include <algorithm>
#include <cmath>

#include "core/NumberText.h"
#include "platform/split.h"
#include "utls/Base645.h"

namespace kolvex {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string file_of(std::string_view embedded) {
    std::string name(embedded);
    if (name.rfind("C_", 0) == 0) name.erase(0, 2);
    return "data/" + name + ".txt";
}

int highest_converted_column(const TableParser::Layout& layout) {
    int high = std::max(layout.bool_column, layout.empty_when_zero_column);
    for (const auto* cols : {&layout.int_columns, &layout.list_columns, &layout.grid_columns})
        for (int c : *cols) high = std::max(high, c);
    return high;
}

}  // namespace

std::string TableParser::Problem::text() const {
    std::string out = table + ":" + std::to_string(line) + ": ";
    if (column >= 0) out += "column " + std::to_string(column) + ": ";
    return out + message;
}

const std::vector<TableParser::Layout>& TableParser::layouts() {
    static const std::vector<Layout> all = [] {
        std::vector<Layout> v;
        auto make = [](std::string_view embedded, std::string_view field, int header_lines, bool label,
                       char separator, int columns) {
            Layout layout;
            layout.embedded = embedded;
            layout.field = field;
            layout.header_lines = header_lines;
            layout.label = label;
            layout.separator = separator;
            layout.columns = columns;
            return layout;
        };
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
        card.empty_when_zero_column = 13;
        v.push_back(card);

        Layout skill = make("C_skill_data", "skill_data", 10, true, ',', 10);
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
            text.parsed = false;
            v.push_back(text);
        }
        return v;
    }();
    return all;
}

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
    std::string_view d = field;
    if (!d.empty() && d.back() == '\r') d.remove_suffix(1);
    const bool negative = !d.empty() && d.front() == '-';
    if (negative) d.remove_prefix(1);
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
            out = negative ? -v : v;
            return true;
        }
    }
    const double number = NumberText::to_number(field);
    out = NumberText::to_int32(number);
    return !std::isnan(number);
}

// A "."-separated integer list; false when a piece is not a number (it still reads as to_int does).
bool read_int_list(std::string_view field, Value& list) {
    list = Value::array();
    list.get_ref<Value::array_t&>().reserve(static_cast<std::size_t>(std::count(field.begin(), field.end(), '.')) + 1);
    bool all = true;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = field.find('.', start);
        std::int32_t v = 0;
        all &= read_int(field.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start), v);
        list.push_back(v);
        if (at == std::string_view::npos) return all;
        start = at + 1;
    }
}

}  // namespace

Value TableParser::to_int_list(std::string_view field) {
    Value list;
    read_int_list(field, list);
    return list;
}

Value TableParser::to_grid(std::string_view field) {
    Value grid = Value::array({Value::array(), Value::array(), Value::array()});
    const auto pieces = platform::split_views(field, '.');
    for (std::size_t k = 0; k < pieces.size() && k < 18; ++k) grid[k / 6].push_back(pieces[k] == "1");
    return grid;
}

Value TableParser::parse(const Layout& layout, std::string_view text, std::vector<Problem>* problems) {
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
    const std::string table = file_of(layout.embedded);
    auto report = [&](int line, int column, std::string message) {
        if (problems) problems->push_back(Problem{table, line, column, std::move(message)});
    };
    const int needed = std::max(layout.columns, highest_converted_column(layout) + 1);
    // Columns a conversion replaces are never kept as texts.
    std::vector<char> converted(static_cast<std::size_t>(needed), 0);
    for (const auto* cols : {&layout.int_columns, &layout.list_columns, &layout.grid_columns})
        for (int c : *cols) converted[static_cast<std::size_t>(c)] = 1;
    if (layout.bool_column >= 0) converted[static_cast<std::size_t>(layout.bool_column)] = 1;

    Value rows = Value::array();
    const std::vector<std::string_view> lines = platform::split_views(text, '\n');
    rows.get_ref<Value::array_t&>().reserve(lines.size());
    std::vector<std::string_view> fields;
    for (std::size_t n = static_cast<std::size_t>(layout.header_lines); n < lines.size(); ++n) {
        const int line_no = static_cast<int>(n) + 1;
        platform::split_views(lines[n], layout.separator, fields);
        if (fields.front().empty()) continue;
        if (layout.label) {
            std::int32_t label = 0;
            if (!read_int(fields.front(), label) || fields.front().find_first_not_of(" \r\t") == std::string_view::npos)
                report(line_no, -1, "label \"" + std::string(fields.front()) + "\" is not a number");
            fields.erase(fields.begin());
        }
        if (layout.columns > 0 && static_cast<int>(fields.size()) != layout.columns)
            report(line_no, -1,
                   "has " + std::to_string(fields.size()) + " columns, the table has " +
                       std::to_string(layout.columns));
        while (static_cast<int>(fields.size()) < needed) fields.emplace_back();

        Value row = Value::array();
        Value::array_t& cells = row.get_ref<Value::array_t&>();
        cells.reserve(fields.size());
        for (std::size_t c = 0; c < fields.size(); ++c) {
            if (c < converted.size() && converted[c]) cells.emplace_back();
            else cells.emplace_back(std::string(fields[c]));
        }
        for (int c : layout.int_columns) {
            const std::string_view f = fields[static_cast<std::size_t>(c)];
            std::int32_t v = 0;
            if (!read_int(f, v)) report(line_no, c, "\"" + std::string(f) + "\" is not a number");
            row[c] = v;
        }
        for (int c : layout.grid_columns) {
            const std::string_view f = fields[static_cast<std::size_t>(c)];
            if (std::count(f.begin(), f.end(), '.') >= 18) report(line_no, c, "a grid holds at most 18 pieces");
            row[c] = to_grid(f);
        }
        for (int c : layout.list_columns) {
            const std::string_view f = fields[static_cast<std::size_t>(c)];
            if (!read_int_list(f, row[c])) report(line_no, c, "\"" + std::string(f) + "\" is not a list of numbers");
            if (c == layout.empty_when_zero_column && row[c][0] == 0) row[c] = Value::array();
        }
        if (layout.bool_column >= 0) {
            const std::string_view f = fields[static_cast<std::size_t>(layout.bool_column)];
            std::int32_t v = 0;
            read_int(f, v);
            row[layout.bool_column] = v == 1;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<TableParser::Problem> TableParser::check(const Layout& layout, std::string_view text) {
    std::vector<Problem> problems;
    const std::string table = file_of(layout.embedded);
    if (text.empty()) {
        problems.push_back(Problem{table, 1, -1, "the table is empty"});
        return problems;
    }
    if (text.substr(0, kBom.size()) != kBom)
        problems.push_back(Problem{table, 1, -1, "the table does not begin with a byte-order mark"});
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
        const auto cr = line.find('\r');
        if (cr != std::string_view::npos && cr + 1 != line.size())
            problems.push_back(Problem{table, line_no, -1, "a carriage return inside the line (CR-only line ends?)"});
        if (!layout.parsed && static_cast<int>(n) >= layout.header_lines && !line.empty() && line.front() != layout.separator &&
            platform::split_views(line, layout.separator).size() < 2)
            problems.push_back(Problem{table, line_no, -1, "a text row needs its Japanese text and its image name"});
    }
    if (layout.parsed) parse(layout, text, &problems);
    std::stable_sort(problems.begin(), problems.end(),
                     [](const Problem& a, const Problem& b) { return a.line < b.line; });
    return problems;
}

void TableParser::glossary_sort(Value& rows, std::vector<int>* gaps) {
    if (!rows.is_array()) return;
    const int n = static_cast<int>(rows.size());
    std::vector<std::u16string> keys(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const Value& row = rows[i];
        if (row.is_array() && row.size() > 1 && row[1].is_string())
            keys[static_cast<std::size_t>(i)] = Base645::to_utf16(row[1].get_ref<const std::string&>());
    }
    int gap = n / 2;
    while (gap > 0) {
        if (gaps) gaps->push_back(gap);
        for (int i = gap; i < n; ++i) {
            Value row = std::move(rows[i]);
            std::u16string key = std::move(keys[static_cast<std::size_t>(i)]);
            int j = i;
            while (j >= gap && keys[static_cast<std::size_t>(j - gap)] > key) {
                rows[j] = std::move(rows[j - gap]);
                keys[static_cast<std::size_t>(j)] = std::move(keys[static_cast<std::size_t>(j - gap)]);
                j -= gap;
            }
            rows[j] = std::move(row);
            keys[static_cast<std::size_t>(j)] = std::move(key);
        }
        gap = gap == 2 ? 1 : static_cast<int>(gap / 2.2);
    }
}

}  // namespace kolvex
