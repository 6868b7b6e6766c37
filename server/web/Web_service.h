#pragma once
// The pages of the game's web server, apart from HTTP: each takes the request's form fields and
// gives the reply body (URL-encoded variables). Every page runs as one transaction under the
// database's lock, so a request writes all or nothing and requests never interleave.
//
// What each page takes and gives (fields marked * are scrambled with the installation's key and
// marker; see Scrambled_field.h):
//   login.php         all* = "id count news_id present_id password token"
//                     count 0 registers id (only when unused) with the transfer password and the
//                     device token; count >= 1 logs in when token matches the one kept for id.
//                     -> can_not=yes | player, times, present, news, twitter, tumemasu, version;
//                        empty when refused (id taken, unknown id, token mismatch, bad field).
//   data_move.php     id* = "id password [token]" -> not_match=1 | not_move=1 | zenbu (the
//                     account's save summary, inner layer only); a token rebinds the account to it.
//   upload.php        all* = save summary, id* = player id, name -> result=ok
//   battle.php        the replay record's fields (type, name, phase, win, seed, p0_..., p1_...)
//                     -> result=ok
//   set_ranking.php   all* = "id0 rate0 id1 rate1 season", name_1, name_2 -> result=ok
//   replay.php        id, type (rate_battle | free_battle | friend_battle) -> replay (row set)
//   ranking.php       -> ranking (row set of rate and name, best first, current season)
//   purchase_card.php all* = "id 297 confirm_crystal|confirm_gold" -> result=ok; the card arrives
//                     as a present (one row per edition) at a later login.
// A page that refuses a request logs why (never a secret or a scrambled field) and replies with
// no variables, or "no_result" for the row-set pages.
#include <optional>
#include <string>

#include "server/web/Db.h"
#include "server/web/Reply.h"

namespace kolvex::web {

struct Web_keys {
    std::string crypt_key;
    std::string crypt_marker;
};

class Web_service {
public:
    Web_service(Db& db, Web_keys keys) : db_(db), keys_(std::move(keys)) {}

    // Dispatches a page by its name ("login.php"); an unknown page gives nothing.
    std::optional<std::string> page(const std::string& name, const Form& form);

    std::string login(const Form& form);
    std::string data_move(const Form& form);
    std::string upload(const Form& form);
    std::string battle(const Form& form);
    std::string set_ranking(const Form& form);
    std::string replay(const Form& form);
    std::string ranking(const Form& form);
    std::string purchase_card(const Form& form);

    // A picture stored below the server base (path without ".jpg").
    std::optional<std::string> picture(const std::string& path);

    Db& db() { return db_; }
    const Web_keys& keys() const { return keys_; }

private:
    std::optional<std::string> unscrambled(const Form& form, const char* field) const;

    Db& db_;
    Web_keys keys_;
};

// The last value of a form field, when present.
const std::string* field_of(const Form& form, const std::string& name);
// The server's local date and time as the login reply writes it: YYYY-MM-DDThh:mm:ss.
std::string server_time_text();

}  // namespace kolvex::web
