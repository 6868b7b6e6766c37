#pragma once
// Reads the table text form (byte-order mark, CRLF lines, one separator, a label column) into rows
// of text fields, for the asset generator. Stop-gap: the game's own table parser replaces this
// once it is in the tree; the generator only needs texts, never the column conversions.
#include <string>
#include <string_view>
#include <vector>

namespace kolvex::atlas {

using Text_row = std::vector<std::string>;

// Splits a table: drops the mark, splits at line feeds, removes the carriage return that ends a
// line, skips `header_lines`, skips lines whose first field is empty and (with `drop_label`)
// removes the label field.
std::vector<Text_row> read_table_text(std::string_view text, char separator, int header_lines,
                                      bool drop_label);

// A table text with "_" turned into line breaks and "@" into commas, as the screens show it.
std::string shown_text(const std::string& field);

}  // namespace kolvex::atlas
