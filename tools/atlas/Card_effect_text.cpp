/*
 * Drops skill ids the table lacks, has card_rules compose the text of the rest as two pages, then
 * joins the pages with a blank line and cuts the result into lines.
 */
#include "tools/atlas/Card_effect_text.h"

#include "utls/card_rules.h"

namespace kolvex::atlas {

Card_effect compose_card_effect(const std::vector<int>& skill_ids, const Value& skill_data,
                                std::vector<int>* unknown, bool english) {
    std::vector<int> known;
    const std::size_t rows = skill_data.is_array() ? skill_data.size() : 0;
    for (int id : skill_ids) {
        // Id 0 is kept even when the table is empty or not an array, so it never lands in
        // `unknown`. The sign is tested before the cast, which would turn a negative id into a
        // huge index.
        if (id != 0 && (id < 0 || static_cast<std::size_t>(id) >= rows)) {
            if (unknown) unknown->push_back(id);
            continue;
        }
        known.push_back(id);
    }
    const auto pages = card_rules::compose_effect_text(known, skill_data, english);
    std::string text = pages.page1;
    if (!pages.page2.empty()) text += (text.empty() ? "" : "\n\n") + pages.page2;
    // A first keyword of 11 characters or more opens the block with a break: no empty top line.
    while (!text.empty() && text.front() == '\n') text.erase(0, 1);
    Card_effect out;
    if (text.empty()) return out;
    std::string cur;
    for (char c : text) {
        if (c == '\n') {
            out.lines.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.lines.push_back(cur);
    out.line_count = static_cast<int>(out.lines.size()) + 1;
    return out;
}

}  // namespace kolvex::atlas
