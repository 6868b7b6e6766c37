/*
 * Makes the parts of a login: an id drawn from the caller's number source, a token drawn from the
 * system's, and the text that joins them with the rest.
 */
#include "scenes/Login_request.h"

#include <random>

namespace kolvex {

std::string Login_request::new_player_id(const std::function<double()>& uniform, const std::string& alphabet) {
    std::string id;
    // Index 48 must exist, so a shorter alphabet gives an empty id.
    if (alphabet.size() < 49) return id;
    for (int i = 0; i < kIdLength; ++i) {
        double r = uniform();
        // The negated test also catches NaN.
        if (!(r >= 0) || r >= 1) r = 0;  // a source outside [0, 1) must not reach past the 49
        id += alphabet[static_cast<std::size_t>(r * 49)];
    }
    return id;
}

std::string Login_request::text(const Login_fields& f) {
    return f.id + " " + std::to_string(f.login) + " " + std::to_string(f.news_id) + " " +
           std::to_string(f.present_id) + " " + f.password + " " + f.token;
}

std::string Login_request::new_token() {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 9);
    std::string token;
    for (int i = 0; i < 24; ++i) token += static_cast<char>('0' + digit(device));
    return token;
}

}  // namespace kolvex
