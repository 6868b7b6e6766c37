/*
 * Reads the manifest text line by line into entries ready to draw. Each line is stripped of its
 * comment, split into words and checked for word count, atlases and size; expand_name then
 * multiplies its name pattern into one entry per name. The values chosen for the name are also put
 * into the arguments, so one line can describe a whole numbered series.
 */
#include "tools/art/Manifest.h"

#include <sstream>

#include "platform/split.h"

namespace kolvex::art {

namespace {

// The values of one brace group's body: "0..12" or "a,b,c".
std::vector<std::string> group_values(const std::string& body) {
    const auto dots = body.find("..");
    if (dots != std::string::npos) {
        std::vector<std::string> out;
        try {
            // Both ends are included, so "3..5" gives 3, 4 and 5. A reversed range gives no
            // values, and so no names at all.
            const int a = std::stoi(body.substr(0, dots)), b = std::stoi(body.substr(dots + 2));
            for (int i = a; i <= b; ++i) out.push_back(std::to_string(i));
        } catch (const std::exception&) {
            return {};
        }
        return out;
    }
    return platform::split(body, ',');
}

}  // namespace

std::vector<Expanded_name> expand_name(const std::string& pattern) {
    const auto open = pattern.find('{');
    if (open == std::string::npos) return {{pattern, {}}};
    const auto close = pattern.find('}', open);
    // A brace that is never closed is kept as ordinary text.
    if (close == std::string::npos) return {{pattern, {}}};
    std::vector<Expanded_name> out;
    for (const auto& v : group_values(pattern.substr(open + 1, close - open - 1))) {
        // Expands the rest of the pattern by recursion, so the first group varies slowest:
        // "a{0..1}_{x,y}" gives a0_x, a0_y, a1_x, a1_y. The recursion ends when no group is left,
        // which still yields one name.
        for (auto rest : expand_name(pattern.substr(close + 1))) {
            Expanded_name e{pattern.substr(0, open) + v + rest.name, {v}};
            e.values.insert(e.values.end(), rest.values.begin(), rest.values.end());
            out.push_back(std::move(e));
        }
    }
    return out;
}

Manifest parse_manifest(const std::string& text) {
    Manifest m;
    std::istringstream in(text);
    std::string raw;
    int line_no = 0;
    while (std::getline(in, raw)) {
        ++line_no;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // A '#' starts a comment anywhere in the line, so colours must be written without one.
        const auto hash = raw.find('#');
        const std::string line = hash == std::string::npos ? raw : raw.substr(0, hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string t; words >> t;) w.push_back(t);
        if (w.empty()) continue;
        // Size counts as two words, width and height, which makes five required words with the
        // kind.
        if (w.size() < 5) {
            m.errors.push_back("line " + std::to_string(line_no) + ": needs atlas, name, size, kind");
            continue;
        }
        std::vector<std::string> atlases;
        bool atlases_ok = true;
        for (const auto& a : platform::split(w[0], '+')) {
            if (a == "ui") {
                // Short forms are written out here, so "ui+effect" becomes tex_1, tex_2 and
                // effect.
                atlases.insert(atlases.end(), {"tex_1", "tex_2"});
            } else if (a == "all") {
                atlases.insert(atlases.end(), {"top", "tex_1", "tex_2"});
            } else if (a == "top" || a == "tex_1" || a == "tex_2" || a == "effect") {
                atlases.push_back(a);
            } else {
                m.errors.push_back("line " + std::to_string(line_no) + ": unknown atlas " + a);
                atlases_ok = false;
            }
        }
        // Checked after the loop so that every unknown atlas on the line is reported.
        if (!atlases_ok) continue;
        int width = 0, height = 0;
        try {
            width = std::stoi(w[2]);
            height = std::stoi(w[3]);
        } catch (const std::exception&) {
        }
        // Text that is not a number leaves a size at 0 and is caught here as well.
        if (width <= 0 || height <= 0 || width > 2048 || height > 2048) {
            m.errors.push_back("line " + std::to_string(line_no) + ": bad size " + w[2] + "x" + w[3]);
            continue;
        }
        for (const auto& e : expand_name(w[1])) {
            Manifest_entry entry{atlases, e.name, width, height, w[4], {}, line_no};
            for (size_t i = 5; i < w.size(); ++i) {
                std::string arg = w[i];
                for (size_t k = 0; k < e.values.size(); ++k) {
                    // Marks count from 1 while values count from 0. With the name "icon_{0..2}",
                    // the argument "$1" becomes 0, 1 and 2 in the three entries.
                    const std::string mark = "$" + std::to_string(k + 1);
                    for (auto p = arg.find(mark); p != std::string::npos; p = arg.find(mark))
                        arg.replace(p, mark.size(), e.values[k]);
                }
                entry.args.push_back(arg);
            }
            m.entries.push_back(std::move(entry));
        }
    }
    return m;
}

}  // namespace kolvex::art
