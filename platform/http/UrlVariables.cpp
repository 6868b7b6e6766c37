/*
 * Converts between name=value&name=value text and pairs of strings, with percent-escapes. encode()
 * builds a request body from ordered fields, while decode() fills a map, so a repeated name keeps
 * its last value. Both work on bytes and do not check the character encoding.
 */
#include "platform/http/UrlVariables.h"

#include "platform/log/Log.h"

namespace kolvex::platform {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string UrlVariables::unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A plus sign means a space in form encoding; a literal plus has to arrive as %2B.
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hex_digit(text[i + 1]) >= 0 && hex_digit(text[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, the letter A. A percent sign without two hex digits
            // after it is kept as it stands.
            out += static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::string UrlVariables::escape(std::string_view text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        // With a signed char, bytes from 0x80 up would be negative and index outside kHex. Byte
        // 0xC3 gives indices 12 and 3, so "%C3".
        const unsigned char c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string UrlVariables::encode(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        out += escape(name) + '=' + escape(value);
    }
    return out;
}

UrlVariables UrlVariables::decode(std::string_view body) {
    UrlVariables vars;
    // A trailing line break after the last variable is common in hand-written replies.
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.remove_suffix(1);
    std::size_t start = 0;
    int skipped = 0;
    while (start <= body.size() && !body.empty()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view part = body.substr(start, end - start);
        // Splits at the first equals sign: "a=b=c" gives a the value "b=c", and "a=" gives an
        // empty value. Unescaping follows the split, so an escaped & or = stays data.
        const std::size_t eq = part.find('=');
        if (eq == std::string_view::npos || eq == 0) {
            if (!part.empty()) ++skipped;
        } else {
            vars.vars_[unescape(part.substr(0, eq))] = unescape(part.substr(eq + 1));
        }
        // After "a=1&" start equals the size, and the last pass sees an empty part, which is not
        // counted as skipped.
        start = end + 1;
        if (end == body.size()) break;
    }
    if (skipped > 0)
        Log::warning("http: reply has " + std::to_string(skipped) + " part(s) that are not name=value; skipped");
    return vars;
}

// Null means the name was absent, as distinct from an empty value. The pointer belongs to this
// object's map.
const std::string* UrlVariables::get(const std::string& name) const {
    const auto it = vars_.find(name);
    return it == vars_.end() ? nullptr : &it->second;
}

}  // namespace kolvex::platform
