#pragma once
// Key lists the asset tests check against the built atlases.
#include <string>
#include <vector>

namespace kolvex::test {

extern const std::vector<std::string> named_word_keys;  // "w_deck", ... (word table order)
extern const std::vector<std::string> named_text_keys;  // "t_option", ...

}  // namespace kolvex::test
