// login.php, data_move.php and upload.php: the pages that create, check and update accounts.
#include <algorithm>

#include "server/web/Checks.h"
#include "server/web/Login_rows.h"
#include "server/web/Page_support.h"
#include "server/web/Scrambled_field.h"
#include "server/web/Secret.h"
#include "server/web/Web_service.h"

namespace kolvex::web {

namespace {

// The summary a new account has until its first upload (rate card money apple win_cpu battle_rate
// battle_free battle_friend present_id archive).
std::string first_summary() {
    // Both strings start with their first zero, so the loops begin at 1 and end with 12 and 35
    // values. The lists contain no blanks because player_row splits the summary at blanks and
    // pairs the ten parts with names by position.
    std::string zeros12 = "[0", zeros35 = "[0";
    for (int i = 1; i < 12; ++i) zeros12 += ",0";
    for (int i = 1; i < 35; ++i) zeros35 += ",0";
    return "1500 [] 0 0 " + zeros12 + "] [0,0] [0,0] [0,0] 100 " + zeros35 + "]";
}

// Applied at registration only; data_move accepts any plain text and leaves the decision to the
// stored hash.
bool is_password(std::string_view text) {
    return text.size() >= 4 && text.size() <= 12 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
           });
}

bool is_token(std::string_view text) { return !text.empty() && is_plain_text(text, kMaxShort); }

// The part of the account row that login needs. The password columns are left out because a login
// is checked by its device token. summary has no value until one is stored.
struct Account {
    std::string id;
    std::string token_salt, token_hash;
    bool ban = false, trans = false, god = false, can_not = false;
    std::optional<std::string> summary;
};

std::optional<Account> find_account(Db& db, const std::string& id) {
    auto s = db.prepare("SELECT token_salt, token_hash, ban, trans, god, can_not, summary FROM account WHERE id = ?1");
    s.bind(1, id);
    if (!s.step()) return std::nullopt;
    Account a;
    a.id = id;
    a.token_salt = s.text(0);
    a.token_hash = s.text(1);
    a.ban = s.integer(2) != 0;
    a.trans = s.integer(3) != 0;
    a.god = s.integer(4) != 0;
    a.can_not = s.integer(5) != 0;
    a.summary = s.optional_text(6);
    return a;
}

// The player row: the flags and the server's copy of the save summary.
Row player_row(const Account& a, bool god) {
    // god comes as an argument because the stored flag alone does not decide what is sent; login
    // also requires a stored summary.
    const auto f = split_blanks(a.summary.value_or(first_summary()));
    static const char* const kNames[] = {"rate",        "card",        "money",          "apple",      "win_cpu",
                                         "battle_rate", "battle_free", "battle_friend", "present_id", "archive"};
    Row r;
    r.set("ban", std::int64_t{a.ban}).set("trans", std::int64_t{a.trans}).set("god", std::int64_t{god});
    // Pairs fields and names by position: fields after the tenth are dropped, and a shorter
    // summary leaves the later names unset.
    for (std::size_t i = 0; i < f.size() && i < 10; ++i) r.set(kNames[i], f[i]);
    return r;
}

std::string login_reply(Db& db, const Account& a, bool god, std::int64_t news_id, std::int64_t present_id) {
    Reply reply;
    reply.add_rows("player", {player_row(a, god)});
    reply.add("times", server_time_text());
    reply.add_rows("present", present_rows(db, a.id, present_id));
    reply.add_rows("news", news_rows(db, a.id, news_id));
    reply.add_rows("twitter", twitter_rows(db));
    reply.add_rows("tumemasu", tumemasu_rows(db));
    reply.add_rows("version", version_rows(db));
    return reply.body();
}

}  // namespace

// The size is tested before any decoding. A missing field, an oversized one and one that does not
// unscramble all give nothing, so the pages refuse them alike.
std::optional<std::string> Web_service::unscrambled(const Form& form, const char* field) const {
    const std::string* text = field_of(form, field);
    if (!text || text->size() > kMaxField) return std::nullopt;
    return unscramble(*text, keys_.crypt_key, keys_.crypt_marker);
}

// The six fields are player id, login count, news id, present id, password and device token. A
// count of 0 registers a new account and any other count logs in to an existing one. The password
// is examined only when registering.
std::string Web_service::login(const Form& form) {
    constexpr std::string_view page = "login.php";
    const auto all = unscrambled(form, "all");
    if (!all) return refused(page, "field all missing or not scrambled with this installation's key");
    const auto f = split_blanks(*all);
    if (f.size() != 6) return refused(page, "expected six fields");
    const std::string& id = f[0];
    const auto count = to_int(f[1], 0, 1'000'000'000);
    const auto news_id = to_int(f[2], 0, INT64_MAX / 2);
    const auto present_id = to_int(f[3], 0, INT64_MAX / 2);
    // !count asks whether parsing failed, not whether the number is 0: a count of 0 passes here
    // and leads to registration below.
    if (!is_player_id(id) || !count || !news_id || !present_id || !is_token(f[5]))
        return refused(page, "malformed login fields");

    // Hashing is slow on purpose: it runs outside the database lock.
    if (*count == 0) {
        if (!is_password(f[4])) return refused(page, "registration with a malformed password");
        const Hashed_secret pass = hash_secret(f[4]);
        const Hashed_secret token = hash_secret(f[5]);
        return guarded(db_, page, [&]() -> std::string {
            // Registration: the id is taken only when no account has it.
            if (find_account(db_, id)) return refused(page, "registration with an id in use");
            // Runs in the same guarded section as the lookup above. ?6 is used twice, so created
            // and last_login start out with the same text.
            db_.prepare("INSERT INTO account(id, pass_salt, pass_hash, token_salt, token_hash, logins, created,"
                        " last_login) VALUES(?1, ?2, ?3, ?4, ?5, 0, ?6, ?6)")
                .bind(1, id)
                .bind_blob(2, pass.salt)
                .bind_blob(3, pass.hash)
                .bind_blob(4, token.salt)
                .bind_blob(5, token.hash)
                .bind(6, server_time_text())
                .run();
            // Reads the row back so that the reply also reflects the columns the insert did not
            // name.
            return login_reply(db_, *find_account(db_, id), false, *news_id, *present_id);
        });
    }
    // An ordinary login takes the lock twice: once to read the salt and hash, then, after the slow
    // comparison without it, again to update the account.
    std::optional<Account> checked;
    if (!read_locked(db_, page, [&] { checked = find_account(db_, id); })) return {};
    if (!checked) return refused(page, "login of an unknown id");
    if (!secret_matches(f[5], checked->token_salt, checked->token_hash)) return refused(page, "device token does not match");
    return guarded(db_, page, [&]() -> std::string {
        // A data_move between the two sections can replace the token. Reading the row again and
        // comparing salt and hash keeps the old device from logging in with a token that has just
        // lost its validity.
        const auto a = find_account(db_, id);
        if (!a || a->token_salt != checked->token_salt || a->token_hash != checked->token_hash)
            return refused(page, "device token changed during the login");
        // Returns before the update, so the login count, the time and a pending god flag stay as
        // they were.
        if (a->can_not) return Reply().add("can_not", "yes").body();
        // A restore is delivered once, and only from an uploaded copy.
        const bool god = a->god && a->summary.has_value();
        // The flag is cleared only when this reply delivers it. With god set but no summary, ?4 is
        // 0 and the column keeps its value, so a login after the first upload can still deliver
        // the restore.
        db_.prepare("UPDATE account SET logins = ?2, last_login = ?3, god = CASE WHEN ?4 THEN 0 ELSE god END"
                    " WHERE id = ?1")
            .bind(1, id)
            .bind(2, *count)
            .bind(3, server_time_text())
            .bind(4, std::int64_t{god})
            .run();
        // The account was read before the update, so the reply takes god from the local value and
        // not from the row just changed.
        return login_reply(db_, *a, god, *news_id, *present_id);
    });
}

std::string Web_service::data_move(const Form& form) {
    constexpr std::string_view page = "data_move.php";
    // Answers malformed input, an unknown id and a wrong password alike, and is also the reply
    // handed to guarded.
    const std::string not_match = Reply().add("not_match", "1").body();
    const auto text = unscrambled(form, "id");
    if (!text) return refused(page, "field id missing or not scrambled with this installation's key", not_match);
    const auto f = split_blanks(*text);
    // Two fields, id and password, only fetch the progress; a third is the device token the
    // account is to have from now on.
    if ((f.size() != 2 && f.size() != 3) || !is_player_id(f[0]) || !is_plain_text(f[1]) ||
        (f.size() == 3 && !is_token(f[2])))
        return refused(page, "malformed transfer fields", not_match);

    return guarded(
        db_, page,
        [&]() -> std::string {
            auto s = db_.prepare("SELECT pass_salt, pass_hash, no_move, summary FROM account WHERE id = ?1");
            s.bind(1, f[0]);
            // step() has to come first: without a row there is no salt or hash to read, and the ||
            // stops there.
            if (!s.step() || !secret_matches(f[1], s.text(0), s.text(1)))
                return refused(page, "no account with that id and password", not_match);
            const bool no_move = s.integer(2) != 0;
            const auto summary = s.optional_text(3);
            // The password has matched by this point, so the client is told apart from a mismatch
            // that the account cannot be moved. The tests come before the token change, so a
            // refused move leaves the old device working.
            if (no_move || !summary || !is_summary(*summary))
                return refused(page, no_move ? "account may not be moved" : "account has no uploaded progress",
                               Reply().add("not_move", "1").body());
            // Replacing the salt and hash ties the account to the new device: the old one fails
            // the token check at its next login. With two fields the token stays as it is.
            if (f.size() == 3) {
                const Hashed_secret token = hash_secret(f[2]);
                db_.prepare("UPDATE account SET token_salt = ?2, token_hash = ?3 WHERE id = ?1")
                    .bind(1, f[0])
                    .bind_blob(2, token.salt)
                    .bind_blob(3, token.hash)
                    .run();
            }
            return Reply().add("zenbu", scramble_reply(*summary, keys_.crypt_key)).body();
        },
        not_match);
}

std::string Web_service::upload(const Form& form) {
    constexpr std::string_view page = "upload.php";
    const auto summary = unscrambled(form, "all");
    const auto id = unscrambled(form, "id");
    // Unlike the other two fields, the name arrives unscrambled, so it is read directly.
    const std::string* name = field_of(form, "name");
    if (!summary || !id) return refused(page, "fields all and id missing or not scrambled with this installation's key");
    if (!is_summary(*summary) || !is_player_id(*id)) return refused(page, "malformed summary or id");
    if (!name || !is_plain_text(*name)) return refused(page, "name missing or not a plain short text");

    return guarded(db_, page, [&]() -> std::string {
        // A stored summary is what data_move hands over and what login needs before it delivers a
        // restore.
        db_.prepare("UPDATE account SET summary = ?2, name = ?3 WHERE id = ?1")
            .bind(1, *id)
            .bind(2, *summary)
            .bind(3, *name)
            .run();
        // An unknown id matches no row and gives 0. Uploading the same summary again still counts
        // as 1, because SQLite counts matched rows, not altered values.
        if (db_.changes() != 1) return refused(page, "upload for an unknown id");
        return stored_reply();
    });
}

}  // namespace kolvex::web
