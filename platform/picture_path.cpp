/*
 * Walks the text segment by segment between slashes and rejects it at the first bad segment or
 * character.
 */
#include "platform/picture_path.h"

namespace kolvex::platform {

bool is_picture_path(std::string_view text) {
    if (text.empty() || text.size() > 200) return false;
    std::size_t from = 0;
    // The "<=" gives a trailing slash its empty last segment: "a/" reaches from = 2 = size and is
    // refused.
    while (from <= text.size()) {
        auto slash = text.find('/', from);
        if (slash == std::string_view::npos) slash = text.size();
        const std::string_view seg = text.substr(from, slash - from);
        if (seg.empty() || seg == "." || seg == "..") return false;
        for (const char c : seg) {
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                            c == '-' || c == '.';
            if (!ok) return false;
        }
        from = slash + 1;
    }
    return true;
}

}  // namespace kolvex::platform
