/*
 * Turns the server's login reply and the stored record into the record to keep, plus an outcome
 * for the caller. Replies that are refused, name no player or cannot be read return early without
 * a record. Otherwise merge works on a copy: restore and daily resets come first, then presents,
 * news, share picture, puzzle and rating, each reading what earlier steps left. The helpers at the
 * top read loosely typed values, so that one bad field costs only its own part of the update.
 */
#include "scenes/Login_merge.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <regex>

#include "core/NumberText.h"
#include "core/S_d.h"
#include "core/Save_record.h"
#include "platform/http/UrlVariables.h"
#include "platform/log/Log.h"
#include "platform/picture_path.h"

namespace kolvex {

namespace {

using Int = std::int64_t;

void warn(const std::string& text) { platform::Log::warning("login: " + text); }

// A whole number from a number or a numeric text; nothing for anything else.
std::optional<Int> int_of(const Value& v) {
    // The value starts as not-a-number, so booleans, null, lists and objects fail the finite test
    // below.
    double d = std::nan("");
    if (v.is_number()) d = v.get<double>();
    else if (v.is_string()) d = NumberText::to_number(v.get<std::string>());
    // Fractions are refused: "12" reads as 12, but 12.5 gives nothing. Up to 9e15 a double still
    // holds each whole number exactly.
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9e15) return std::nullopt;
    return static_cast<Int>(d);
}

Int int_or(const Value& v, Int fallback) { return int_of(v).value_or(fallback); }

// A key holding null counts as absent, just like a missing key.
bool present_in(const Value& row, const char* key) {
    const auto it = row.find(key);
    return it != row.end() && !it->is_null();
}

// A missing key yields a shared null value, so lookups can be chained without a check. The result
// refers into the row and is valid only as long as the row is.
const Value& field(const Value& row, const char* key) {
    static const Value none;
    const auto it = row.find(key);
    return it == row.end() ? none : *it;
}

// Accepts 1 and "1"; a JSON true is not a number and does not count.
bool is_one(const Value& v) { return int_of(v) == Int{1}; }

std::string text_of(const Value& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return {};
    return v.dump();
}

// A list of whole numbers, or nothing.
std::optional<Value> int_list(const Value& v) {
    // One unreadable entry rejects the whole list, so a half-read list never replaces a saved one.
    // An empty list is accepted.
    if (!v.is_array()) return std::nullopt;
    Value out = Value::array();
    for (const auto& e : v) {
        const auto n = int_of(e);
        if (!n) return std::nullopt;
        out.push_back(*n);
    }
    return out;
}

std::string checked_path(const Value& v, const char* what) {
    const std::string p = text_of(v);
    if (p.empty() || platform::is_picture_path(p)) return p;
    warn(std::string(what) + " path is not a plain relative path; dropped");
    return {};
}

// A row without the english mark belongs to the other language.
bool language_matches(const Value& row, bool english) { return is_one(field(row, "english")) == english; }

// Rows of a row-set variable (absent: no rows, logged by network_data).
Value rows_of(const platform::UrlVariables& reply, const char* name) { return S_d::network_data(reply, name); }

// The server's time "YYYY-MM-DDThh:mm..." or nothing.
bool readable_time(const std::string* times) {
    static const std::regex form("\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}.*");
    return times && std::regex_match(*times, form);
}

// Sorts by id ascending (stable), reverses (highest id first) and keeps the first `limit`.
void newest_first(Value& list, int limit) {
    // Entries must be arrays with the id first. Reversing also turns ties around: of two entries
    // with the same id, the one added later comes first, and the cut drops the lowest ids.
    std::vector<Value> v(list.begin(), list.end());
    std::stable_sort(v.begin(), v.end(),
                     [](const Value& a, const Value& b) { return int_or(a[0], 0) < int_or(b[0], 0); });
    std::reverse(v.begin(), v.end());
    if (static_cast<int>(v.size()) > limit) v.resize(static_cast<std::size_t>(limit));
    list = Value::array();
    for (auto& e : v) list.push_back(std::move(e));
}

Value list_or_empty(const Value& v) { return v.is_array() ? v : Value::array(); }

// The restore from the server's copy of the progress: lists and numbers that do not read are left
// as they are on this device.
void god_restore(Value& record, const Value& row) {
    // Each key is judged alone, so one bad field does not stop the others from being restored.
    for (const char* key : {"card", "win_cpu", "battle_rate", "battle_free", "battle_friend", "archive"}) {
        if (auto list = int_list(field(row, key))) record[key] = *list;
        else warn(std::string("restore: \"") + key + "\" is not a list of numbers; kept");
    }
    for (const char* key : {"present_id", "apple", "money", "rate"}) {
        if (auto n = int_of(field(row, key))) record[key] = *n;
        else warn(std::string("restore: \"") + key + "\" is not a number; kept");
    }
}

struct Stock {
    std::string text;
    Int crystals = 0;
    Int start = 0, end = 0;  // day numbers, 0 when the date is absent
    std::optional<Int> left;  // deliveries left, when counted
    Int last = 0;             // the day of the last delivery, 0 before the first
};

Stock read_stock(const Value& v) {
    Stock s;
    // Older or shorter arrays are read as far as they go and the rest keeps its defaults. A null
    // in place five leaves the deliveries uncounted.
    if (!v.is_array()) return s;
    if (v.size() > 0) s.text = text_of(v[0]);
    if (v.size() > 1) s.crystals = int_or(v[1], 0);
    if (v.size() > 2) s.start = int_or(v[2], 0);
    if (v.size() > 3) s.end = int_or(v[3], 0);
    if (v.size() > 4) s.left = int_of(v[4]);
    if (v.size() > 5) s.last = int_or(v[5], 0);
    return s;
}

Value write_stock(const Stock& s) {
    // The order must match read_stock, which goes by position.
    return Value::array({s.text, s.crystals, s.start, s.end, s.left ? Value(*s.left) : Value(), s.last});
}

Int day_of(const Value& date) {
    // A missing or empty date becomes 0, which the stock code takes as no date.
    if (!date.is_string() || date.get<std::string>().empty()) return 0;
    return static_cast<Int>(S_d::time_make(date.get<std::string>()));
}

// Stock delivery: a record is handed out at most once a day, inside its window when dated, while
// its count lasts when counted; spent and expired records are dropped.
void deliver_stock(std::vector<Stock>& stock, Value& presents, Int present_id, Int today) {
    // Walking from the back means an erase shifts only records already handled.
    for (std::size_t i = stock.size(); i-- > 0;) {
        Stock& s = stock[i];
        const bool counted_out = s.left && *s.left <= 0;
        const bool in_window = s.start == 0 || (s.start <= today && today <= s.end);
        // The day check stops a second login on the same day from delivering again. With two
        // deliveries left, the first day brings the count to 1 and the next to 0, and the record
        // is dropped in that same pass.
        if (in_window && !counted_out && s.last != today) {
            presents.push_back(Value::array({present_id, s.text, s.crystals}));
            s.last = today;
            if (s.left) *s.left -= 1;
        }
        const bool expired = s.end != 0 && s.end < today;
        if (expired || (s.left && *s.left <= 0)) stock.erase(stock.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace

bool Login_merge::names_player(const Value& player_field, const std::string& id) {
    // Two separators in a row make an empty token, which would match an empty id.
    if (id.empty()) return false;
    if (player_field.is_array()) {
        for (const auto& e : player_field)
            if (names_player(e, id)) return true;
        return false;
    }
    // The text is cut at each character outside the id alphabet and whole pieces are compared, so
    // an id that is merely part of a longer one does not match.
    const std::string text = text_of(player_field);
    const std::string& alphabet = S_d::random_str();
    std::string token;
    // The loop goes one step past the end so that the last piece is compared too.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && alphabet.find(text[i]) != std::string::npos) {
            token += text[i];
            continue;
        }
        if (token == id) return true;
        token.clear();
    }
    return false;
}

Login_result Login_merge::merge(const Login_context& c, const platform::UrlVariables& reply) {
    Login_result result;
    const std::string* can_not = reply.get("can_not");
    if (can_not && *can_not == "yes") {
        result.outcome = Login_outcome::refused;
        return result;
    }
    if (!reply.has("player")) {
        result.outcome = Login_outcome::no_player;
        return result;
    }
    const Value players = rows_of(reply, "player");
    // For an existing account, no rows mean the player is unknown. A first run goes on to the next
    // check, where the missing row makes the reply malformed.
    if (players.empty() && !c.first_run) {
        result.outcome = Login_outcome::no_player;
        return result;
    }
    const Value versions = rows_of(reply, "version");
    const std::string* times = reply.get("times");
    if (players.empty() || versions.empty() || !readable_time(times)) {
        warn("the reply has a player but no readable time, version row or player row; treated as a failed login");
        result.outcome = Login_outcome::malformed;
        return result;
    }
    const Value& player = players[0];
    const Value& version_row = versions[0];

    // The working record: the first-start record of a new account, or the stored one.
    Value r = c.first_run ? Save_record::first_record(c.new_id, c.player_name, c.version, c.card_count) : c.record;
    if (!r.is_object()) r = Value::object();
    if (c.first_run) r[kLoginToken] = c.login_token;
    const std::string id = c.first_run ? c.new_id : text_of(field(r, "id"));
    // Read before a restore replaces them.
    Value presents = c.first_run ? Value::array() : list_or_empty(field(r, "present"));
    Int present_id = c.first_run ? 100 : int_or(field(r, "present_id"), 100);
    const Value saved_stock = c.first_run ? Value::array() : list_or_empty(field(r, "present_stock"));
    Value news = c.first_run ? Value::array() : list_or_empty(field(r, "news"));
    Int news_id = c.first_run ? 100 : int_or(field(r, "news_id"), 100);

    if (!c.first_run) {
        // Either mark sets the saved ban, and a reply without both clears it again.
        r["ban"] = is_one(field(player, "ban")) || is_one(field(player, "trans"));
        if (is_one(field(player, "god"))) god_restore(r, player);
    }
    const Value version_now = NumberText::number_value(c.version);
    // The league list belongs to one program version, so a change of version empties it.
    if (field(r, "now_ver") != version_now) {
        r["league"] = Value::array();
        r["now_ver"] = version_now;
    }

    const Int today = static_cast<Int>(S_d::time_make_t(*times));
    const Int second = static_cast<Int>(S_d::time_make_for_reward(*times));
    // The reward opens only when the server's period is later than the saved one, so logging in
    // twice in one period changes nothing.
    if (second - int_or(field(r, "reward_second"), 0) > 0) {
        r["reward_check"] = true;
        r["reward_second"] = second;
    }
    // The first login of a later day empties friend_id and renews the first win; a saved day of
    // 100 and a server day of 101 is enough.
    if (today - int_or(field(r, "time"), 0) >= 1) {
        r["friend_id"] = Value::array();
        r["first_win"] = true;
    }
    r["time"] = today;

    // Presents.
    std::vector<Stock> stock;
    for (const auto& s : saved_stock) stock.push_back(read_stock(s));
    Int rate_change = 0;
    for (const auto& row : rows_of(reply, "present")) {
        // A single one of the three fields makes the row a stock record, which is then delivered
        // by day instead of at once.
        const bool dated = present_in(row, "start_date") || present_in(row, "end_date") || present_in(row, "days");
        const bool for_all = !present_in(row, "player");
        const bool for_me = for_all || names_player(field(row, "player"), id);
        const Int row_id = int_or(field(row, "id"), 0);
        const Int crystals = int_or(field(row, "apple"), 0);
        if (language_matches(row, c.english)) {
            if (!present_in(row, "card") && !present_in(row, "rate")) {
                if (!dated && for_me) presents.push_back(Value::array({row_id, text_of(field(row, "text")), crystals}));
            } else if (!for_all && for_me) {
                if (present_in(row, "card")) {
                    const auto card = int_of(field(row, "card"));
                    // A single card is kept, so if several rows give one, the last valid row wins.
                    if (card && *card >= 0 && *card < c.card_count) result.add_card = static_cast<int>(*card);
                    else warn("a card present names no card of the table; ignored");
                }
                if (present_in(row, "rate")) rate_change += int_or(field(row, "rate"), 0);
            }
        }
        // The highest id counts rows in the other language and rows for other players as well.
        present_id = std::max(present_id, row_id);
        if (dated) {
            Stock s;
            s.text = text_of(field(row, "text"));
            s.crystals = crystals;
            s.start = day_of(field(row, "start_date"));
            s.end = day_of(field(row, "end_date"));
            if (present_in(row, "days")) s.left = int_of(field(row, "days"));
            stock.push_back(std::move(s));
        }
    }
    r["present_id"] = present_id;
    // This runs after the loop because each delivery is entered under the highest present id,
    // which places it among the newest when the list is sorted and cut.
    deliver_stock(stock, presents, present_id, today);
    Value stock_list = Value::array();
    for (const auto& s : stock) stock_list.push_back(write_stock(s));
    r["present_stock"] = stock_list;

    // News.
    for (const auto& row : rows_of(reply, "news")) {
        const Int row_id = int_or(field(row, "id"), 0);
        if (language_matches(row, c.english) &&
            (!present_in(row, "player") || names_player(field(row, "player"), id)))
            news.push_back(Value::array({row_id, int_or(field(row, "month"), 0), int_or(field(row, "day"), 0),
                                         text_of(field(row, "title")), checked_path(field(row, "text"), "news"),
                                         true}));
        // As with presents, rows that are not shown still raise the saved id.
        news_id = std::max(news_id, row_id);
    }
    r["news_id"] = news_id;
    newest_first(news, kNewsLimit);
    r["news"] = news;
    newest_first(presents, kPresentLimit);
    // With no presents at all, the record's own entry is left untouched.
    if (!presents.empty()) r["present"] = presents;

    // The share picture: the last row in this language.
    for (const auto& row : rows_of(reply, "twitter")) {
        if (!language_matches(row, c.english)) continue;
        const std::string url = checked_path(field(row, "url"), "share picture");
        // A row whose path was dropped is passed over, so an earlier usable row or the saved
        // picture stays.
        if (url.empty()) continue;
        r["twitter"] = Value::array({url, field(row, "start_date"), field(row, "end_date"), field(row, "tag")});
    }

    // The one-turn puzzle: exactly one row, newer than the saved one.
    const Value puzzles = rows_of(reply, "tumemasu");
    if (puzzles.size() == 1) {
        const Value& p = puzzles[0];
        const Int pid = int_or(field(p, "id"), 0);
        const auto hand = int_list(field(p, "hand"));
        const auto board = int_list(field(p, "field"));
        const auto skill = int_list(field(p, "skill"));
        const auto life = int_of(field(p, "life")), mana = int_of(field(p, "mana")), soul = int_of(field(p, "soul")),
                   juwel = int_of(field(p, "juwel"));
        if (pid > int_or(field(r, "tumemasu_id"), 0)) {
            // The row must be complete, with exactly six board numbers, before anything is saved;
            // id, puzzle and archive then change together.
            if (hand && board && board->size() == 6 && skill && life && mana && soul && juwel) {
                r["tumemasu_id"] = pid;
                r["tumemasu"] = Value::array({*hand, *board, *life, *mana, *soul, *juwel, *skill});
                Value archive = list_or_empty(field(r, "archive"));
                while (archive.size() <= 10) archive.push_back(0);
                // Place 10 of the archive starts again at 0 for the new puzzle. A list of four is
                // first filled up with seven zeros so that the place exists.
                archive[10] = 0;
                r["archive"] = archive;
            } else {
                warn("the puzzle row is incomplete; the saved puzzle stays");
            }
        }
    }

    // Matchmaking table, season, rating.
    if (auto match = int_list(field(version_row, "battle_match")); match && match->size() == 24)
        r["battle_match"] = *match;
    else if (present_in(version_row, "battle_match"))
        warn("the matchmaking table is not 24 numbers; the saved one stays");
    const auto season = int_of(field(version_row, "season"));
    // Read after the restore, so a rating just taken from the server is the one that counts.
    Int rate = int_or(field(r, "rate"), 1500);
    // A later season puts the rating back to 1500: a saved 1720 with a rating present of 20 ends
    // at 1520.
    if (season && *season > int_or(field(r, "season"), 1)) {
        rate = 1500;
        r["season"] = *season;
    }
    // Rating presents count after a season's reset, and every one of them counts.
    r["rate"] = rate + rate_change;

    result.record = std::move(r);
    // Each platform has its own minimum, and every value other than "ios" uses the android one.
    const Value& minimum = field(version_row, c.plathome == "ios" ? "ios" : "android");
    const double needed = minimum.is_number() ? minimum.get<double>()
                          : minimum.is_string() ? NumberText::to_number(minimum.get<std::string>())
                                                : std::nan("");
    // A needed 2.1 against version 2.0 asks for an update, while equal versions pass. A minimum
    // that cannot be read does not block the player, and the merged record is returned in both
    // cases.
    result.outcome = std::isfinite(needed) && needed > c.version ? Login_outcome::update_required : Login_outcome::merged;
    return result;
}

}  // namespace kolvex
