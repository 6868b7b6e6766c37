#include "tools/atlas/Table_text.h"

#include <cstdio>

#include "core/TableParser.h"

namespace kolvex::atlas {

namespace {

std::string field_text(const Value& v) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (!s.empty() && s.back() == '\r') s.pop_back();  // the parser keeps a line's CR
        return s;
    }
    if (v.is_boolean()) return v.get<bool>() ? "1" : "0";
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    if (v.is_array()) {
        std::string s;
        for (const auto& item : v) {
            // Stops at the first item that is no integer and returns what was joined so far, which
            // is an empty string if that is the first item.
            if (!item.is_number_integer()) return s;  // a grid: not read by the generator
            if (!s.empty()) s += '.';
            s += std::to_string(item.get<long long>());
        }
        // An empty list reads as "0", so int_list turns it into {0}.
        return s.empty() ? "0" : s;
    }
    return {};
}

}  // namespace

Value parse_table(std::string_view name, std::string_view text) {
    const std::string embedded = "C_" + std::string(name);
    const TableParser::Layout* layout = TableParser::find_layout(embedded);
    if (!layout) {
        std::fprintf(stderr, "atlas: no table layout for %s\n", embedded.c_str());
        return Value::array();
    }
    if (text.empty()) return Value::array();
    return TableParser::parse(*layout, text);
}

std::vector<int> int_list(const std::string& field) {
    std::vector<int> out;
    std::string cur;
    auto push = [&]() {
        try {
            // stoi accepts leading digits, so "3x" gives 3; an empty or out-of-range piece throws
            // and becomes 0.
            out.push_back(std::stoi(cur));
        } catch (const std::exception&) {
            out.push_back(0);
        }
        cur.clear();
    };
    for (char c : field) {
        if (c == '.') push();
        else cur += c;
    }
    // The last piece has no dot after it. The result therefore has at least one element: "" gives
    // {0} and "1." gives {1, 0}.
    push();
    return out;
}

std::vector<Text_row> read_table_text(std::string_view name, std::string_view text) {
    std::vector<Text_row> rows;
    for (const auto& row : parse_table(name, text)) {
        Text_row out;
        for (const auto& f : row) out.push_back(field_text(f));
        rows.push_back(std::move(out));
    }
    return rows;
}

std::string shown_text(const std::string& field) {
    std::string out;
    for (char c : field) out += c == '_' ? '\n' : c == '@' ? ',' : c;
    return out;
}

}  // namespace kolvex::atlas
