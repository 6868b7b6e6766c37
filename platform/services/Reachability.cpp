/*
 * Takes a web address apart by hand. The scheme sets the default port and where the authority
 * starts, the authority is cut off before any path, query or fragment, and a port written in it
 * replaces the default. A missing host or an unusable port gives nothing.
 */
#include "platform/services/Reachability.h"

#include <algorithm>
#include <cctype>

namespace kolvex::platform {

std::optional<Reachability::Endpoint> Reachability::endpoint(const std::string& url) {
    std::string lower(url.size(), '\0');
    std::transform(url.begin(), url.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    Endpoint e;
    std::size_t at = 0;
    if (lower.rfind("https://", 0) == 0) {
        e.port = 443;
        at = 8;
    } else if (lower.rfind("http://", 0) == 0) {
        e.port = 80;
        at = 7;
    } else {
        return std::nullopt;
    }
    const std::size_t end = std::min(url.find_first_of("/?#", at), url.size());
    std::string authority = url.substr(at, end - at);
    if (const auto user = authority.rfind('@'); user != std::string::npos) authority.erase(0, user + 1);
    std::string port_text;
    if (!authority.empty() && authority[0] == '[') {
        const auto close = authority.find(']');
        if (close == std::string::npos) return std::nullopt;
        e.host = authority.substr(1, close - 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') return std::nullopt;
            port_text = authority.substr(close + 2);
        }
    } else {
        const auto colon = authority.find(':');
        e.host = authority.substr(0, colon);
        if (colon != std::string::npos) port_text = authority.substr(colon + 1);
    }
    if (e.host.empty()) return std::nullopt;
    if (!port_text.empty()) {
        if (port_text.size() > 5 || !std::all_of(port_text.begin(), port_text.end(), ::isdigit)) return std::nullopt;
        e.port = std::stoi(port_text);
        if (e.port < 1 || e.port > 65535) return std::nullopt;
    }
    return e;
}

}  // namespace kolvex::platform
