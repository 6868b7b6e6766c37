#pragma once
// The tables compiled into the program. Each data/NAME.txt is embedded verbatim (byte-order mark and
// CRLF line ends included) under the name "C_NAME".
#include <string_view>
#include <vector>

namespace kolvex {

struct EmbeddedTable {
    std::string_view name;  // "C_card_data"
    std::string_view text;  // the file's bytes
};

// Every embedded table, sorted by name.
const std::vector<EmbeddedTable>& embedded_tables();

// The text of one table; empty when no table has that name.
std::string_view embedded_table(std::string_view name);

}  // namespace kolvex
