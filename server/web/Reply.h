#pragma once
// Replies in the form the game reads: URL-encoded variables, some of which hold a row set ("no_result"
// or a JSON array of row objects). Row values are always texts (numbers in decimal, lists as JSON
// text); a value the row does not have is left out, never sent as 0.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/value.h"

namespace kolvex::web {

using Form = std::vector<std::pair<std::string, std::string>>;

class Row {
public:
    Row& set(const std::string& name, std::string text) {
        value_[name] = std::move(text);
        return *this;
    }
    Row& set(const std::string& name, std::int64_t number) { return set(name, std::to_string(number)); }
    Row& set(const std::string& name, const std::optional<std::string>& text) {
        if (text) value_[name] = *text;
        return *this;
    }
    const Value& value() const { return value_; }

private:
    Value value_ = Value::object();
};

std::string row_set(const std::vector<Row>& rows);

class Reply {
public:
    Reply& add(std::string name, std::string value) {
        vars_.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    Reply& add_rows(std::string name, const std::vector<Row>& rows) { return add(std::move(name), row_set(rows)); }
    std::string body() const;

private:
    Form vars_;
};

// The reply of a page that stored what it was sent.
inline std::string stored_reply() { return Reply().add("result", "ok").body(); }

}  // namespace kolvex::web
