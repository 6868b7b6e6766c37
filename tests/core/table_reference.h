#pragma once
// A second, plain reading of the table text form for the tests: every line cut at once, every
// number through the general number reader, each conversion written over a row of texts. The
// table parser must give the same rows and report the same problems in the same order.
#include <string_view>
#include <vector>

#include "core/TableParser.h"

namespace kolvex::test {

Value reference_parse(const TableParser::Layout& layout, std::string_view text,
                      std::vector<TableParser::Problem>* problems);

}  // namespace kolvex::test
