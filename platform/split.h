#pragma once
// Cutting a text at a separator character: n separators give n + 1 pieces, empty pieces included
// (an empty text is one empty piece). The views point into the text the caller keeps alive.
#include <string>
#include <string_view>
#include <vector>

namespace kolvex::platform {

std::vector<std::string_view> split_views(std::string_view text, char separator);
// The same into out (cleared first), so a caller cutting many lines reuses one vector's storage.
void split_views(std::string_view text, char separator, std::vector<std::string_view>& out);
std::vector<std::string> split(std::string_view text, char separator);

}  // namespace kolvex::platform
