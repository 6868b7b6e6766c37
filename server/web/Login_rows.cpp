/*
 * Reads the row sets for one login from the database and turns each record into a Row of texts.
 * Presents and news are read upwards from the last id the game has, so whatever a limit or an
 * early stop leaves out has a higher id and comes with a later call. None of these functions takes
 * the database lock; that is left to the caller.
 */
#include "server/web/Login_rows.h"

#include <optional>

#include "server/web/Page_support.h"

namespace kolvex::web {

namespace {

// A null column gives no value, and Row::set then leaves the name out instead of sending 0.
std::optional<std::string> number_text(const Db::Stmt& s, int column) {
    if (s.is_null(column)) return std::nullopt;
    return std::to_string(s.integer(column));
}

}  // namespace

std::vector<Row> present_rows(Db& db, const std::string& player, std::int64_t after_id) {
    auto s = db.prepare(
        "SELECT id, text, apple, card, rate, start_date, end_date, days, english, targeted, grp FROM present"
        " WHERE id > ?1 AND (targeted = 0 OR EXISTS(SELECT 1 FROM present_player"
        "   WHERE present_player.present = present.id AND present_player.player = ?2))"
        " ORDER BY id LIMIT ?3");
    s.bind(1, after_id).bind(2, player).bind(3, std::int64_t{kMaxPresentRows});
    std::vector<Row> rows;
    std::optional<std::int64_t> card_group, rate_group;
    while (s.step()) {
        const bool targeted = s.integer(9) != 0;
        // A row without a group forms a delivery of its own, known by its id.
        const std::int64_t group = s.is_null(10) ? s.integer(0) : s.integer(10);
        if (targeted && !s.is_null(3)) {
            // Stops rather than skips: if a later row were sent, its higher id would become the
            // next after_id and the held-back one would never be read. With targeted card rows 5
            // and 6 of group 5 and row 7 of group 9, this login gets 5 and 6, and the next starts
            // after 6 with 7.
            if (card_group && *card_group != group) break;
            card_group = group;
        }
        if (targeted && !s.is_null(4)) {
            // Ratings are tracked apart from cards, so one card delivery and one rating delivery
            // can go out together.
            if (rate_group && *rate_group != group) break;
            rate_group = group;
        }
        Row r;
        r.set("id", s.integer(0)).set("text", s.text(1)).set("apple", s.integer(2));
        r.set("card", number_text(s, 3)).set("rate", number_text(s, 4));
        r.set("start_date", s.optional_text(5)).set("end_date", s.optional_text(6)).set("days", number_text(s, 7));
        r.set("english", s.integer(8));
        if (targeted) r.set("player", player);
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<Row> news_rows(Db& db, const std::string& player, std::int64_t after_id) {
    auto s = db.prepare(
        "SELECT id, month, day, title, text, english, targeted FROM news"
        " WHERE id > ?1 AND (targeted = 0 OR EXISTS(SELECT 1 FROM news_player"
        "   WHERE news_player.news = news.id AND news_player.player = ?2))"
        " ORDER BY id LIMIT ?3");
    s.bind(1, after_id).bind(2, player).bind(3, std::int64_t{kMaxNewsRows});
    std::vector<Row> rows;
    while (s.step()) {
        Row r;
        r.set("id", s.integer(0)).set("month", s.integer(1)).set("day", s.integer(2));
        r.set("title", s.text(3)).set("text", s.text(4)).set("english", s.integer(5));
        if (s.integer(6) != 0) r.set("player", player);
        rows.push_back(std::move(r));
    }
    return rows;
}

// The inner query picks the highest id for each value of english, so older rows stay in the table
// unsent.
std::vector<Row> twitter_rows(Db& db) {
    auto s = db.prepare(
        "SELECT url, start_date, end_date, tag, english FROM twitter"
        " WHERE id IN (SELECT max(id) FROM twitter GROUP BY english) ORDER BY id");
    std::vector<Row> rows;
    while (s.step()) {
        Row r;
        r.set("url", s.text(0)).set("start_date", s.optional_text(1)).set("end_date", s.optional_text(2));
        r.set("tag", s.optional_text(3)).set("english", s.integer(4));
        rows.push_back(std::move(r));
    }
    return rows;
}

// Gives one row at most; an empty table gives an empty list, which row_set() writes as
// "no_result".
std::vector<Row> tumemasu_rows(Db& db) {
    auto s = db.prepare(
        "SELECT id, hand, field, life, mana, soul, juwel, skill FROM tumemasu ORDER BY id DESC LIMIT 1");
    std::vector<Row> rows;
    while (s.step()) {
        Row r;
        r.set("id", s.integer(0)).set("hand", s.text(1)).set("field", s.text(2)).set("life", s.integer(3));
        r.set("mana", s.integer(4)).set("soul", s.integer(5)).set("juwel", s.integer(6)).set("skill", s.text(7));
        rows.push_back(std::move(r));
    }
    return rows;
}

// Always one row, since config_value() falls back to a default for a key that was never set.
std::vector<Row> version_rows(Db& db) {
    Row r;
    for (const char* key : kConfigKeys) r.set(key, config_value(db, key));
    return {r};
}

}  // namespace kolvex::web
