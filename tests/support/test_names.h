#pragma once
// Names of the rows of a parameterised table, as the test list shows them.
#include <cctype>
#include <string>
#include <string_view>

namespace kolvex::test {

// A test name from free text: letters and digits stay, every other run of characters becomes one
// underscore ("local player, on its turn" -> "local_player_on_its_turn").
inline std::string test_name(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        if (std::isalnum(static_cast<unsigned char>(ch)))
            out += ch;
        else if (!out.empty() && out.back() != '_')
            out += '_';
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    return out;
}

}  // namespace kolvex::test
