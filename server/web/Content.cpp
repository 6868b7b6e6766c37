/*
 * Checks and stores the content that operators add. Each function tests its values with require
 * before its own first write, then inserts through bound statements; set_flag alone also tests
 * afterwards, to learn whether an account was found. Rows for chosen players go through
 * add_players, which depends on running directly after the main insert. The functions open no
 * transaction themselves, so a caller must provide one to keep rows written by several statements
 * together.
 */
#include "server/web/Content.h"

#include <stdexcept>

#include "platform/value.h"
#include "server/web/Checks.h"

namespace kolvex::web {

namespace {

void require(bool ok, const std::string& what) {
    if (!ok) throw std::invalid_argument(what);
}

void check_players(const std::vector<std::string>& players) {
    for (const auto& p : players) require(is_player_id(p), "not a player id: " + p);
}

// The chosen players of the row just inserted (none: it is for everyone), through `insert`, which
// binds the row id as ?1 and a player as ?2; gives the row id.
std::int64_t add_players(Db& db, const char* insert, const std::vector<std::string>& players) {
    // Read before the loop, because inserting a player row changes the connection's last insert
    // id.
    const std::int64_t id = db.last_insert_id();
    // Both callers pass INSERT OR IGNORE, so a player named twice gets one row.
    for (const auto& player : players) db.prepare(insert).bind(1, id).bind(2, player).run();
    return id;
}

bool digits(const std::string& t, std::size_t at, std::size_t n) {
    // The size test comes first, so a range that runs past the end gives false instead of reading
    // outside the text.
    for (std::size_t i = at; i < at + n; ++i)
        if (i >= t.size() || t[i] < '0' || t[i] > '9') return false;
    return true;
}

}  // namespace

// Checks the form only, not the calendar. Two lengths are possible: 10 for "2024-05-01" and 19 for
// "2024-05-01 08:30:00"; a text of 16, without seconds, is refused.
bool is_date(const std::string& t) {
    const bool day = t.size() >= 10 && digits(t, 0, 4) && t[4] == '-' && digits(t, 5, 2) && t[7] == '-' &&
                     digits(t, 8, 2);
    if (!day) return false;
    if (t.size() == 10) return true;
    return t.size() == 19 && t[10] == ' ' && digits(t, 11, 2) && t[13] == ':' && digits(t, 14, 2) && t[16] == ':' &&
           digits(t, 17, 2);
}

// Only values that are present are checked, and rate has no lower bound here, since a rating
// change may be negative.
std::int64_t add_present(Db& db, const Present& p) {
    require(is_plain_text(p.text, 400), "present text must be a short plain text");
    require(p.apple >= 0, "crystals must not be negative");
    require(!p.card || *p.card >= 0, "card must be a card number");
    require(!p.days || *p.days >= 1, "days must be at least 1");
    require(!p.start_date || is_date(*p.start_date), "start date must be YYYY-MM-DD");
    require(!p.end_date || is_date(*p.end_date), "end date must be YYYY-MM-DD");
    check_players(p.players);
    // The id is one above the highest so far, but at least 101: an empty table gives max(100, 0) +
    // 1 = 101, and a highest id of 150 gives 151. As the id is the table's integer primary key,
    // last_insert_id returns it.
    db.prepare("INSERT INTO present(id, text, apple, card, rate, start_date, end_date, days, english, targeted, grp)"
               " VALUES((SELECT max(100, coalesce(max(id), 0)) + 1 FROM present), ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)")
        .bind(1, p.text)
        .bind(2, p.apple)
        .bind_opt(3, p.card)
        .bind_opt(4, p.rate)
        .bind_opt(5, p.start_date)
        .bind_opt(6, p.end_date)
        .bind_opt(7, p.days)
        .bind(8, std::int64_t{p.english})
        .bind(9, std::int64_t{!p.players.empty()})
        .bind_opt(10, p.group)
        .run();
    return add_players(db, "INSERT OR IGNORE INTO present_player(present, player) VALUES(?1, ?2)", p.players);
}

// Day is tested against 31 whatever the month. The picture only needs a valid path; whether a
// picture is stored under it is not looked up.
std::int64_t add_news(Db& db, const News& n) {
    require(n.month >= 1 && n.month <= 12 && n.day >= 1 && n.day <= 31, "month and day must be a date");
    require(is_plain_text(n.title, 400), "title must be a short plain text");
    require(is_picture_path(n.picture), "picture must be a path of letters, digits, _ - . and /");
    check_players(n.players);
    // The picture path goes into the column called text. Ids are chosen as for presents, so they
    // too start at 101.
    db.prepare("INSERT INTO news(id, month, day, title, text, english, targeted)"
               " VALUES((SELECT max(100, coalesce(max(id), 0)) + 1 FROM news), ?1, ?2, ?3, ?4, ?5, ?6)")
        .bind(1, n.month)
        .bind(2, n.day)
        .bind(3, n.title)
        .bind(4, n.picture)
        .bind(5, std::int64_t{n.english})
        .bind(6, std::int64_t{!n.players.empty()})
        .run();
    return add_players(db, "INSERT OR IGNORE INTO news_player(news, player) VALUES(?1, ?2)", n.players);
}

std::int64_t add_share(Db& db, const Share& s) {
    require(is_picture_path(s.picture), "picture must be a path of letters, digits, _ - . and /");
    require(!s.start_date || is_date(*s.start_date), "start date must be YYYY-MM-DD");
    require(!s.end_date || is_date(*s.end_date), "end date must be YYYY-MM-DD");
    require(!s.tag || is_plain_text(*s.tag, 200), "tag must be a short plain text");
    // The picture path is stored as url, and SQLite assigns the id. Absent dates and tag become
    // NULL.
    db.prepare("INSERT INTO twitter(url, start_date, end_date, tag, english) VALUES(?1, ?2, ?3, ?4, ?5)")
        .bind(1, s.picture)
        .bind_opt(2, s.start_date)
        .bind_opt(3, s.end_date)
        .bind_opt(4, s.tag)
        .bind(5, std::int64_t{s.english})
        .run();
    return db.last_insert_id();
}

// The three lists are stored as the JSON text given, after their form is checked.
std::int64_t add_puzzle(Db& db, const Puzzle& p) {
    require(is_int_list(p.hand) && is_int_list(p.skill), "hand and skill must be JSON lists of integers");
    // is_int_list must come first, so that Value::parse only gets text already known to be a list.
    require(is_int_list(p.field) && Value::parse(p.field).size() == 6, "field must be a JSON list of six integers");
    require(p.life >= 1 && p.mana >= 0 && p.soul >= 0 && p.juwel >= 0 && p.juwel <= 4, "life, mana, soul or juwel out of range");
    db.prepare("INSERT INTO tumemasu(hand, field, life, mana, soul, juwel, skill) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)")
        .bind(1, p.hand)
        .bind(2, p.field)
        .bind(3, p.life)
        .bind(4, p.mana)
        .bind(5, p.soul)
        .bind(6, p.juwel)
        .bind(7, p.skill)
        .run();
    return db.last_insert_id();
}

void put_picture(Db& db, const std::string& path, const std::string& jpeg) {
    require(is_picture_path(path), "picture must be a path of letters, digits, _ - . and /");
    require(!jpeg.empty(), "picture file is empty");
    // A path that already exists gets the new bytes, so a picture can be replaced by storing it
    // again. ?2 appears twice but is bound once.
    db.prepare("INSERT INTO picture(path, data) VALUES(?1, ?2) ON CONFLICT(path) DO UPDATE SET data = ?2")
        .bind(1, path)
        .bind_blob(2, jpeg)
        .run();
}

// A column name cannot be bound as a parameter, so it is joined into the SQL. The joined text is
// the entry from kFlags that matched, not the caller's string, and a new flag needs both an entry
// here and a column in account.
void set_flag(Db& db, const std::string& player, const std::string& flag, bool on) {
    static const char* const kFlags[] = {"ban", "trans", "god", "can_not", "no_move"};
    const char* column = nullptr;
    for (const char* f : kFlags)
        if (flag == f) column = f;
    require(column != nullptr, "unknown flag: " + flag);
    db.prepare(std::string("UPDATE account SET ") + column + " = ?2 WHERE id = ?1").bind(1, player).bind(2, std::int64_t{on}).run();
    // An unknown player matches no row and throws. Setting a flag to the value it already has
    // still passes, because SQLite counts the rows an UPDATE matched, not those whose value
    // differs.
    require(db.changes() == 1, "no account " + player);
}

}  // namespace kolvex::web
