/*
 * Writes rows as the JSON text of one variable and encodes a reply's variables as its body.
 */
#include "server/web/Reply.h"

#include "platform/http/UrlVariables.h"

namespace kolvex::web {

std::string row_set(const std::vector<Row>& rows) {
    if (rows.empty()) return "no_result";
    Value list = Value::array();
    for (const auto& r : rows) list.push_back(r.value());
    // Invalid UTF-8 becomes a replacement character; the default would throw.
    return list.dump(-1, ' ', false, Value::error_handler_t::replace);
}

std::string Reply::body() const { return platform::UrlVariables::encode(vars_); }

}  // namespace kolvex::web
