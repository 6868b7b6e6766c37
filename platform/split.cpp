/*
 * Cuts text in a single forward search. The split_views() that fills a given vector does the work;
 * the other two wrap it, and split() copies the pieces so they no longer depend on the text.
 */
#include "platform/split.h"

namespace kolvex::platform {

std::vector<std::string_view> split_views(std::string_view text, char separator) {
    std::vector<std::string_view> out;
    split_views(text, separator, out);
    return out;
}

void split_views(std::string_view text, char separator, std::vector<std::string_view>& out) {
    out.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            // The remainder is added even when empty, so "a," gives "a" and an empty piece.
            out.push_back(text.substr(start));
            return;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> out;
    for (const std::string_view piece : split_views(text, separator)) out.emplace_back(piece);
    return out;
}

}  // namespace kolvex::platform
