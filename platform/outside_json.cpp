/*
 * Screens a JSON text by size, then by nesting, and only then parses it. The depth scan is a plain
 * loop, so hostile nesting costs it no stack.
 */
#include "platform/outside_json.h"

namespace kolvex::platform {

int json_depth(std::string_view text, int stop_at) {
    int depth = 0, deepest = 0;
    bool in_string = false, escaped = false;
    for (const char c : text) {
        if (in_string) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
            continue;
        }
        switch (c) {
            case '"': in_string = true; break;
            case '[':
            case '{':
                // With stop_at 2, "[[[" returns 3 at the third bracket: a result above stop_at
                // means "too deep", not the full depth.
                if (++depth > deepest && (deepest = depth) > stop_at) return deepest;
                break;
            case ']':
            case '}':
                // Surplus closers must not push the depth below zero, or "]][[" would count as 0
                // instead of 2.
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return deepest;
}

std::optional<Value> parse_outside_json(std::string_view text, const Json_limits& limits, std::string* why) {
    auto refuse = [why](std::string reason) -> std::optional<Value> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (text.size() > limits.max_bytes)
        return refuse("the text is " + std::to_string(text.size()) + " bytes, more than the " +
                      std::to_string(limits.max_bytes) + " allowed");
    if (json_depth(text, limits.max_depth) > limits.max_depth)
        return refuse("the text nests deeper than " + std::to_string(limits.max_depth) + " levels");
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    Value parsed = Value::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) return refuse("the text is not JSON");
    return parsed;
}

}  // namespace kolvex::platform
