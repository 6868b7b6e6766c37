#pragma once
// The server's side of the game's field scrambling (utls/Base645): a scrambled request field is
//   R1 R2 marker Base64(key-added(R3 R4 marker plain))
// and unscramble() gives back the plain text, or nothing when the field is not of that form under
// this installation's key and marker (wrong length, characters outside the Base64 alphabet, a
// missing marker, or a plain text that is not printable ASCII). A refused field is never partly used.
//
// The account transfer's reply is the inner layer only, with three filler characters in place of
// the random characters and the marker: Base64(key-added(F1 F2 F3 plain)); scramble_reply() makes it.
#include <optional>
#include <string>
#include <string_view>

namespace kolvex::web {

std::optional<std::string> unscramble(std::string_view field, std::string_view key, std::string_view marker);
std::string scramble_reply(std::string_view plain, std::string_view key);

}  // namespace kolvex::web
