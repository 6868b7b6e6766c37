#pragma once
// The picture paths the web server names (news and share pictures): a path below the server's
// base of letters, digits, "_", "-", "." and "/", at most 200 characters, with no empty, "." or
// ".." segment, so it can never reach outside the picture folder. The game checks a path before
// it asks for it, the server before it stores or serves one.
#include <string_view>

namespace kolvex::platform {

bool is_picture_path(std::string_view text);

}  // namespace kolvex::platform
