#pragma once
// The account transfer's exchange with the web server ("data_move.php"), as pure functions: the
// request's fields and the reply's effect on the save record. The title screen sends the request
// and stores the record this returns in one write.
//
// A successful reply carries `zenbu`, the save summary of the moved account scrambled with the
// installation's key behind three filler characters. The summary's progress replaces this device's
// (cards, CPU progress, battle counts, present id, flags, gold, crystals, rating); presents, stock
// presents and decks start again (deck 0 the empty first deck, the other fifteen empty), and the
// backend account is registered anew. The player id, name, avatar, sound switches and every other
// key stay this device's.
#include <string>

#include "platform/http/HttpClient.h"
#include "platform/value.h"

namespace kolvex {

namespace platform {
class UrlVariables;
}

enum class Data_move_outcome {
    not_match,  // no account with that id and password
    not_move,   // the server refuses to move that account
    moved,      // record holds the new record
    malformed,  // a success reply whose summary does not read: handled as a failed request
};

struct Data_move_result {
    Data_move_outcome outcome = Data_move_outcome::malformed;
    Value record;
};

class Data_move {
public:
    // The form field `id`: the scrambled "<id> <password> <token>", the token being this device's
    // login secret, to which the server binds the moved account (left out when there is none).
    static platform::HttpClient::Fields request(const std::string& id, const std::string& password,
                                                const std::string& token, const std::string& key,
                                                const std::string& marker);
    // The `zenbu` form of a save summary: three filler characters and the summary, key-shifted and
    // Base64-encoded (what decrypt of Base645 undoes). For the local server and the tests.
    static std::string zenbu_of(const std::string& summary, const std::string& key, const std::string& filler = "zzz");
    // The reply applied to the stored record.
    static Data_move_result apply(const Value& record, const platform::UrlVariables& reply, const std::string& key);
};

}  // namespace kolvex
