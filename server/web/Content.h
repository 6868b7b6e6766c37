#pragma once
// What the operator (and the purchase page) adds for later logins: presents, news, share pictures,
// puzzles, pictures, player flags and the server's settings rows. Each call runs inside the
// caller's transaction and checks its values; a bad value throws std::invalid_argument and writes
// nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/web/Db.h"

namespace kolvex::web {

struct Present {
    std::string text;
    std::int64_t apple = 0;
    std::optional<std::int64_t> card, rate, days;
    std::optional<std::string> start_date, end_date;  // YYYY-MM-DD, optionally " hh:mm:ss"
    bool english = false;
    std::vector<std::string> players;  // empty: every player
    std::optional<std::int64_t> group;  // rows delivered together (one per edition)
};

struct News {
    std::int64_t month = 1, day = 1;
    std::string title;
    std::string picture;  // path below the server base, without ".jpg"
    bool english = false;
    std::vector<std::string> players;
};

struct Share {
    std::string picture;
    std::optional<std::string> start_date, end_date, tag;
    bool english = false;
};

struct Puzzle {
    std::string hand, field, skill;  // JSON lists of integers; field has six entries
    std::int64_t life = 0, mana = 0, soul = 0, juwel = 0;
};

// Present and news ids start above 100, the ids a new game sends.
std::int64_t add_present(Db& db, const Present& p);
std::int64_t add_news(Db& db, const News& n);
std::int64_t add_share(Db& db, const Share& s);
std::int64_t add_puzzle(Db& db, const Puzzle& p);
void put_picture(Db& db, const std::string& path, const std::string& jpeg);
// Sets one flag ("ban", "trans", "god", "can_not", "no_move") of an existing account.
void set_flag(Db& db, const std::string& player, const std::string& flag, bool on);

bool is_date(const std::string& text);

}  // namespace kolvex::web
