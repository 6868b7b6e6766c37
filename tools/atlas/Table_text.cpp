#include "tools/atlas/Table_text.h"

namespace kolvex::atlas {

std::vector<Text_row> read_table_text(std::string_view text, char separator, int header_lines,
                                      bool drop_label) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<Text_row> rows;
    int line_no = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line_no++ < header_lines) continue;
        Text_row row;
        size_t f = 0;
        while (true) {
            const size_t sep = line.find(separator, f);
            row.emplace_back(line.substr(f, sep == std::string_view::npos ? std::string_view::npos : sep - f));
            if (sep == std::string_view::npos) break;
            f = sep + 1;
        }
        if (row.empty() || row[0].empty()) continue;
        if (drop_label) row.erase(row.begin());
        rows.push_back(std::move(row));
        if (end == text.size()) break;
    }
    return rows;
}

std::string shown_text(const std::string& field) {
    std::string out;
    for (char c : field) out += c == '_' ? '\n' : c == '@' ? ',' : c;
    return out;
}

}  // namespace kolvex::atlas
