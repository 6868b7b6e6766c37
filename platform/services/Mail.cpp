/*
 * Builds a mailto: address by encoding each field byte by byte, so the only separators with
 * meaning are the ones the joining code writes itself.
 */
#include "platform/services/Mail.h"

#include <cstdio>

namespace kolvex::platform {

namespace {
std::string encode(const std::string& text, bool address) {
    std::string out;
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || (address && c == '@');
        if (plain) {
            out += static_cast<char>(c);
        } else {
            // Room for a percent sign, two hex digits and the closing zero; a space becomes %20.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}
}  // namespace

std::string Mail::mailto(const std::string& to, const std::string& subject, const std::string& body) {
    return "mailto:" + encode(to, true) + "?subject=" + encode(subject, false) + "&body=" + encode(body, false);
}

}  // namespace kolvex::platform
