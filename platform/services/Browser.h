#pragma once
// Opens a web address in the system browser (rules pages, the league board, the store page, a
// social profile). Only http and https addresses are opened: the addresses come from settings and
// server replies, and any other scheme could make the desktop open a local file or program.
#include <string>

namespace kolvex::platform {

class Browser {
public:
    virtual ~Browser() = default;
    // False when the address was refused or the system could not open it.
    virtual bool open(const std::string& url) = 0;

    // http:// or https:// followed by a host, no blanks or control characters.
    static bool acceptable(const std::string& url);
};

}  // namespace kolvex::platform
