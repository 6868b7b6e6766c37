#pragma once
// The login exchange's request side, as pure functions: the new player id of a first run, the six
// fields of the login text and the device token of a new account. The root scene posts the text,
// scrambled, as the form variable `all` to "login.php".
#include <functional>
#include <string>

namespace kolvex {

struct Login_fields {
    std::string id;
    long long login = 0;  // logins so far, this one counted; 0 on a first run
    long long news_id = 100;
    long long present_id = 100;
    std::string password;  // typed at registration; the shared placeholder afterwards
    std::string token;     // the device's login secret
};

class Login_request {
public:
    static constexpr int kIdLength = 6;
    // A first run's new id: kIdLength characters, each alphabet[int(r * 49)] for a fresh r in
    // [0, 1) from `uniform`. Only the first 49 characters of the 50-character alphabet occur (the
    // last, "m", never does), so ids stay those the server has always accepted.
    static std::string new_player_id(const std::function<double()>& uniform, const std::string& alphabet);
    // The six fields joined by single blanks.
    static std::string text(const Login_fields& fields);
    // A new device token: 24 decimal digits from the system's random source (a login secret, so
    // not guessable the way a small random number is).
    static std::string new_token();
};

}  // namespace kolvex
