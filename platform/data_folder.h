#pragma once
// The user's data folder of this game: $XDG_DATA_HOME/kolvex, else ~/.local/share/kolvex; none
// when neither variable names a folder. The game's store and the local servers' databases default
// to it; each caller picks its own place when there is none.
#include <filesystem>
#include <optional>

namespace kolvex::platform {

std::optional<std::filesystem::path> data_folder();

}  // namespace kolvex::platform
