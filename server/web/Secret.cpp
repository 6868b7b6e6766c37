/*
 * Hashes a secret with a fresh random salt and later checks a candidate by deriving again with the
 * stored salt. Salt and hash are raw bytes that may include zeros, so they must be kept with their
 * full length.
 */
#include "server/web/Secret.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace kolvex::web {

namespace {

// Used for making and checking alike: changing either constant stops earlier hashes from matching.
constexpr int kIterations = 2000;
constexpr int kHashBytes = 32;

std::string derive(std::string_view secret, std::string_view salt) {
    std::string out(kHashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          kIterations, EVP_sha256(), kHashBytes, reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw std::runtime_error("secret hashing failed");
    return out;
}

}  // namespace

Hashed_secret hash_secret(std::string_view secret) {
    Hashed_secret out;
    out.salt.assign(16, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.salt.data()), static_cast<int>(out.salt.size())) != 1)
        throw std::runtime_error("no random bytes for a salt");
    out.hash = derive(secret, out.salt);
    return out;
}

bool secret_matches(std::string_view secret, std::string_view salt, std::string_view hash) {
    // The comparison below reads 32 bytes from both sides, so another length must be turned away
    // first.
    if (hash.size() != static_cast<std::size_t>(kHashBytes)) return false;
    const std::string derived = derive(secret, salt);
    // Takes the same time wherever the bytes differ.
    return CRYPTO_memcmp(derived.data(), hash.data(), derived.size()) == 0;
}

}  // namespace kolvex::web
