#pragma once
// The game's own reversible scrambling of identifying fields sent to the web server (player ids,
// the save summary, login and transfer data, ratings, purchases). A field is
//   R1 R2 marker Base64(key-added(R3 R4 marker plain))
// with four random alphabet characters, the installation's marker (configuration row 13) and key
// (configuration row 7); the web server reverses it with the same key. The game itself reverses only
// the inner layer (decrypt), for the account-transfer reply. Static members only.
//
// Texts are UTF-8; the key addition works on 16-bit code units. The scrambled texts hold printable
// ASCII only, so every sum stays below 256 and survives the byte-wise Base64; a code of 256 or more
// cannot be reversed and is reported.
#include <functional>
#include <string>
#include <string_view>

namespace kolvex {

class Base645 {
public:
    // The Base64 alphabet of RFC 4648 followed by the padding character as a 65th character.
    static constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";

    // Draws an index 0 to 64 for the random characters; the default uses the platform's random
    // numbers (never the battle generator).
    using Pick = std::function<int()>;

    static std::string encrypts(std::string_view plain, std::string_view key, std::string_view marker);
    static std::string encrypts(std::string_view plain, std::string_view key, std::string_view marker,
                                const Pick& pick);
    // Decodes and subtracts the key: the inner layer only (no prefix is removed).
    static std::string decrypt(std::string_view encoded, std::string_view key);

    // Base64 over the character codes taken as bytes (codes must be below 256).
    static std::string encode(std::u16string_view codes);
    // The reverse; characters outside the alphabet count as 0 and a short last group is ignored.
    static std::u16string decode(std::string_view text);

    // The key addition (sign +1) or subtraction (sign -1): position i uses key character
    // (i - 1) mod L, so position 0 uses the key's last character.
    static std::u16string add_key(std::u16string_view text, std::u16string_view key, int sign);

    // UTF-8 text as UTF-16 code units and back; bytes that are not UTF-8 read as U+FFFD.
    static std::u16string to_utf16(std::string_view utf8);
    static std::string to_utf8(std::u16string_view utf16);
};

}  // namespace kolvex
