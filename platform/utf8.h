#pragma once
// UTF-8 reading and writing, shared by the text layout, the request scrambler, the board's glyph
// lines and the asset tools. A byte that does not start a whole, well-formed sequence (a stray
// continuation byte, a lead byte whose continuation is missing or cut off by the end, a value past
// U+10FFFF) reads as U+FFFD and takes one byte, so a read never passes the end of the text.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kolvex::platform::utf8 {

struct Decoded {
    char32_t code = 0;
    std::size_t length = 0;  // bytes taken: 1 to 4; 0 only at the end of the text
};

// The character that starts at byte `at`.
Decoded decode_one(std::string_view text, std::size_t at);
// Every character's code point.
std::vector<char32_t> decode(std::string_view text);
// The text cut into characters, each a whole sequence (a byte that reads as U+FFFD stands alone);
// joined again they give the text back byte for byte.
std::vector<std::string> characters(std::string_view text);
// The number of characters.
std::size_t length(std::string_view text);

void append(std::string& out, char32_t code);
std::string encode(char32_t code);

}  // namespace kolvex::platform::utf8
