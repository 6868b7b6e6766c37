#pragma once
// A reply of the web server read as URL-encoded variables ("a=1&b=%5B%5D"): names to texts.
// Segments without "=" are skipped and reported; a later variable of the same name wins.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kolvex::platform {

class UrlVariables {
public:
    UrlVariables() = default;
    static UrlVariables decode(std::string_view body);

    const std::string* get(const std::string& name) const;
    bool has(const std::string& name) const { return get(name) != nullptr; }
    void set(std::string name, std::string value) { vars_[std::move(name)] = std::move(value); }
    std::size_t size() const { return vars_.size(); }
    const std::map<std::string, std::string>& all() const { return vars_; }

    // Percent-decoding with "+" as a blank; a malformed escape stays as written.
    static std::string unescape(std::string_view text);
    // Form encoding of one value (RFC 3986 unreserved characters stay, the rest are %XX).
    static std::string escape(std::string_view text);
    static std::string encode(const std::vector<std::pair<std::string, std::string>>& fields);

private:
    std::map<std::string, std::string> vars_;
};

}  // namespace kolvex::platform
