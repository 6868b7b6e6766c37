#pragma once
// The support-mail composer: opens a new mail with address, subject and body filled in.
#include <string>

namespace kolvex::platform {

class Mail {
public:
    virtual ~Mail() = default;
    virtual bool available() const = 0;
    // False when no composer could be opened.
    virtual bool compose(const std::string& to, const std::string& subject, const std::string& body) = 0;

    // The mailto: address for these fields, every field percent-encoded (UTF-8 kept as bytes), so a
    // name or text typed by the player can add no header of its own.
    static std::string mailto(const std::string& to, const std::string& subject, const std::string& body);
};

}  // namespace kolvex::platform
