#pragma once
// The merge of the web server's login reply into the save record, as a pure function: given the
// record as stored (or nothing, on a first run) and the reply, it returns the whole record to
// store. The caller writes that record in one write, so a crash in the middle of a login leaves the
// record of the previous start; nothing here touches the store, the clock or the screen.
//
// What the merge brings in: the server's flags (ban), on request its copy of the progress (god
// restore), the daily reset, presents (crystal, card, rating, dated stock), news, the share
// picture, the one-turn puzzle, the hourly matchmaking table, the season and the minimum app
// version. Values from the server are checked before they are kept: lists must be lists of
// integers, card numbers must name rows of the card table, picture paths must be plain relative
// paths; a value that fails is logged and the local value stays.
#include <string>

#include "platform/value.h"

namespace kolvex {

namespace platform {
class UrlVariables;
}

struct Login_context {
    bool first_run = false;
    Value record;              // the stored record (returning player); ignored on a first run
    std::string new_id;        // first run: the id drawn for the new account
    std::string player_name;   // first run: the name typed at registration
    std::string login_token;   // first run: the device token sent with the login (kept as the secret)
    bool english = false;
    double version = 1;
    std::string plathome = "desktop";
    int card_count = 0;
};

enum class Login_outcome {
    refused,          // can_not: this account may not use the app
    no_player,        // no player row: a first run tries again with a new id, a returning player starts offline
    malformed,        // a player row without a readable server time or version row: a failed login
    merged,           // record holds the merged record
    update_required,  // merged, and the server asks for a newer app than this one
};

struct Login_result {
    Login_outcome outcome = Login_outcome::malformed;
    Value record;       // the record to store whole (merged and update_required only)
    int add_card = -1;  // a present card to add after the start-up repair, -1 for none
};

class Login_merge {
public:
    // Save keys the merge keeps beside the record's own: the device's login secret.
    static constexpr const char* kLoginToken = "login_token";
    // The present list keeps the highest ids up to this many (the record must stay bounded; ten,
    // the number the options page shows at once, would drop presents nobody claimed).
    static constexpr int kPresentLimit = 100;
    static constexpr int kNewsLimit = 10;

    static Login_result merge(const Login_context& context, const platform::UrlVariables& reply);

    // True when a row's `player` field (a text or a list) names this whole player id; a text is
    // split at every character outside the id alphabet, so "ab12" never matches "b1".
    static bool names_player(const Value& player_field, const std::string& id);
};

}  // namespace kolvex
