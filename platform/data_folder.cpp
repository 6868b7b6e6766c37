/*
 * Picks the folder from the environment anew at each call; a variable set to an empty string
 * counts as unset.
 */
#include "platform/data_folder.h"

#include <cstdlib>

namespace kolvex::platform {

std::optional<std::filesystem::path> data_folder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "kolvex";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "kolvex";
    return std::nullopt;
}

}  // namespace kolvex::platform
