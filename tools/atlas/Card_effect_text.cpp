#include "tools/atlas/Card_effect_text.h"

#include "tools/atlas/Text_renderer.h"

namespace kolvex::atlas {

namespace {

int to_int(const std::string& s) {
    try {
        size_t used = 0;
        const int v = std::stoi(s, &used);
        return v;
    } catch (const std::exception&) {
        return 0;
    }
}

std::vector<std::string> split_lines(const std::string& text, char at) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == at) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

}  // namespace

Card_effect compose_card_effect(const std::string& skill_ids, const std::vector<Text_row>& skills,
                                std::vector<int>* unknown, bool english) {
    std::vector<std::string> keywords, long_texts;
    for (const auto& piece : split_lines(skill_ids, '.')) {
        const int id = to_int(piece);
        if (id == 0) continue;
        if (id < 0 || static_cast<size_t>(id) >= skills.size() || skills[id].empty()) {
            if (unknown) unknown->push_back(id);
            continue;
        }
        const Text_row& row = skills[static_cast<size_t>(id)];
        const std::string text = english && row.size() > 4 && !row[4].empty() ? row[4] : row[0];
        const int text_class = row.size() > 3 ? to_int(row[3]) : 0;
        (text_class == 1 ? keywords : long_texts).push_back(text);
    }
    Card_effect out;
    // Keyword block: K's length counts separators and line breaks.
    std::string block;
    size_t block_len = 0;
    int L = 0;
    if (english && !keywords.empty()) {
        L = 2;
        int on_line = 0;
        for (size_t i = 0; i < keywords.size(); ++i) {
            if (on_line == 3) {
                block += '\n';
                ++L;
                on_line = 0;
            }
            block += shown_text(keywords[i]);
            ++on_line;
            if (i + 1 < keywords.size()) block += ", ";
        }
    } else if (!keywords.empty()) {
        L = 2;
        for (size_t i = 0; i < keywords.size(); ++i) {
            const size_t len = utf8_length(keywords[i]);
            bool starts_line = false;
            if (block_len + len >= 11) {
                block += '\n';
                ++block_len;
                ++L;
                starts_line = true;
            }
            block += keywords[i];
            block_len += len;
            if (i + 1 < keywords.size() && !starts_line) {
                block += "、";
                ++block_len;
            }
        }
    }
    if (!block.empty()) {
        // A block that began with a break (a first keyword of 11 or more) drops the empty line.
        if (block[0] == '\n') {
            block.erase(0, 1);
            --L;
        }
        out.lines = split_lines(block, '\n');
    }
    for (const auto& t : long_texts) {
        const auto parts = split_lines(shown_text(t), '\n');
        if (!out.lines.empty()) out.lines.emplace_back();
        out.lines.insert(out.lines.end(), parts.begin(), parts.end());
        L += static_cast<int>(parts.size()) + 1;
    }
    out.line_count = L;
    return out;
}

}  // namespace kolvex::atlas
