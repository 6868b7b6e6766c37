#pragma once
// One log line from the battle code (bad table cells, bad values handed to the board); the board
// then goes on with a safe default.
#include <string>

#include "platform/Log.h"

namespace kolvex {

inline void battle_log(const std::string& line) { platform::Log::warning("battle", line); }

}  // namespace kolvex
