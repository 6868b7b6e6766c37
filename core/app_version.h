#pragma once
// The application's own version (the number shown to the player and compared by the login).
namespace kolvex {

inline constexpr const char* kAppVersion = "1.0.0";

}  // namespace kolvex
