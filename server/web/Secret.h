#pragma once
// Login secrets (the transfer password, the device token) are kept only as salted PBKDF2-SHA256
// hashes; a stored value never gives back the secret, and comparison takes constant time.
#include <string>
#include <string_view>

namespace kolvex::web {

struct Hashed_secret {
    std::string salt;  // 16 random bytes
    std::string hash;  // 32 bytes
};

Hashed_secret hash_secret(std::string_view secret);
bool secret_matches(std::string_view secret, std::string_view salt, std::string_view hash);

}  // namespace kolvex::web
