#pragma once
// One log line from the battle code (bad table cells, bad values handed to the board); the board
// then goes on with a safe default.
#include <cstdio>
#include <string>

namespace kolvex {

inline void battle_log(const std::string& line) { std::fprintf(stderr, "[battle] %s\n", line.c_str()); }

}  // namespace kolvex
