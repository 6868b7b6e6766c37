#pragma once
// Parsing JSON that comes from outside the device (a downloaded replay, a server reply, the online
// peer, a file the user names). The text is refused before it is parsed when it is larger than the
// caller's cap or nests deeper than the caller's limit, so no input can exhaust the memory or
// overflow the stack of the recursive value copies that follow (a million '[' are 1 MB of text and
// a million levels of recursion). Nothing here throws.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/value.h"

namespace kolvex::platform {

struct Json_limits {
    std::size_t max_bytes = 8u << 20;  // 8 MiB
    int max_depth = 64;                // nested lists and objects
};

// The deepest nesting of lists and objects in a JSON text, outside strings (escapes honoured);
// stops counting once `stop_at` is passed and returns that.
int json_depth(std::string_view text, int stop_at);

// The parsed value, or nothing with the reason in `why` (when given).
std::optional<Value> parse_outside_json(std::string_view text, const Json_limits& limits = {},
                                        std::string* why = nullptr);

}  // namespace kolvex::platform
