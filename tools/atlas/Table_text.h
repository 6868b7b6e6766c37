#pragma once
// The tables as the asset generator reads them: the game's table parser (core/TableParser) turns
// a table text into rows, and this gives each row back as text fields (numbers written out, integer
// lists joined by "."), which is all the text pictures need.
#include <string>
#include <string_view>
#include <vector>

#include "platform/value.h"

namespace kolvex::atlas {

using Text_row = std::vector<std::string>;

// Parses the table `name` ("card_data", "word_data", ...) with the game's parser and its spec for
// that table (header lines, label, separator). An unknown name gives no rows.
std::vector<Text_row> read_table_text(std::string_view name, std::string_view text);

// The same table as the game holds it (rows of converted fields), for the shared card rules.
Value parse_table(std::string_view name, std::string_view text);

// "1.0.8" -> {1, 0, 8}; pieces that are no number read as 0.
std::vector<int> int_list(const std::string& field);

// A table text with "_" turned into line breaks and "@" into commas, as the screens show it.
std::string shown_text(const std::string& field);

}  // namespace kolvex::atlas
