/*
 * Copies the generated array into a name-sorted vector on first use; every lookup then scans that
 * one vector for an exact name.
 */
#include "data/embedded.h"

#include <algorithm>

namespace kolvex {

namespace generated {
extern const EmbeddedTable kTables[];
extern const unsigned kTableCount;
}  // namespace generated

const std::vector<EmbeddedTable>& embedded_tables() {
    static const std::vector<EmbeddedTable> tables = [] {
        // Only the views are copied; the table bytes stay in the generated data.
        std::vector<EmbeddedTable> t(generated::kTables, generated::kTables + generated::kTableCount);
        std::sort(t.begin(), t.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
        return t;
    }();
    return tables;
}

std::string_view embedded_table(std::string_view name) {
    for (const auto& t : embedded_tables())
        if (t.name == name) return t.text;
    return {};
}

}  // namespace kolvex
