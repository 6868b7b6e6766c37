// battle.php, set_ranking.php, replay.php, ranking.php and purchase_card.php: the battle records,
// the ranking and the purchases, and the page dispatch.
#include "server/web/Checks.h"
#include "server/web/Content.h"
#include "server/web/Page_support.h"
#include "server/web/Web_service.h"

namespace kolvex::web {

namespace {

// The newest records kept in one replay reply; older ones stay stored.
constexpr int kMaxReplayRows = 10;
constexpr int kMaxRankingRows = 100;
constexpr std::int64_t kMaxRate = 100'000;

// The stored kind of a replay from the kind the fetch names.
std::optional<std::string> replay_kind(std::string_view fetch_type) {
    // The results are the same words battle() stores in the type column, so a fetch for
    // "rate_battle" finds rows of type "rate".
    if (fetch_type == "rate_battle") return "rate";
    if (fetch_type == "free_battle") return "free";
    if (fetch_type == "friend_battle") return "friend";
    return std::nullopt;
}

// Anything but "rate" and "free" gives 'k', so battle() checks the type before it relies on this
// letter.
char kind_letter(std::string_view type) { return type == "rate" ? 'r' : type == "free" ? 'f' : 'k'; }

// A replay id as the game writes it: the kind letter and four id characters (or the 17-character form
// the replay input also accepts), letters, digits and "_" only.
bool is_replay_id(std::string_view id) {
    if (id.size() != 5 && id.size() != 17) return false;
    for (const char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

// Selects the check field_ok() applies to a field's text. It does not change how the value is
// stored: battle() keeps the text as sent.
enum class Kind { integer, int_list, list, json, plain, id };
// One row of the table below. lo and hi are inclusive bounds and are read for Kind::integer only;
// a field that is not required may be absent but must still pass its check when present.
struct Replay_field {
    const char* name;
    Kind kind;
    bool required;
    std::int64_t lo = 0, hi = 0;
};

// The replay record's fields beyond type and name; a field of another name is not stored.
const Replay_field kReplayFields[] = {
    {"phase", Kind::list, true},
    {"win", Kind::integer, true, 0, 2},
    {"seed", Kind::integer, true, 0, 9999},
    {"finish_type", Kind::plain, false},
    {"room", Kind::plain, false},
    {"network_catch", Kind::json, false},
    {"p0_id", Kind::id, true},
    {"p0_chara", Kind::integer, true, 0, 10'000},
    {"p0_deck", Kind::int_list, true},
    {"p0_jewel", Kind::integer, true, 0, 4},
    {"p0_name", Kind::plain, true},
    {"p0_rate", Kind::integer, true, 0, kMaxRate},
    {"p0_time", Kind::integer, false, 0, INT32_MAX},
    {"p0_device", Kind::plain, false},
    {"p1_id", Kind::id, true},
    {"p1_chara", Kind::integer, true, 0, 10'000},
    {"p1_deck", Kind::int_list, true},
    {"p1_jewel", Kind::integer, true, 0, 4},
    {"p1_name", Kind::plain, true},
    {"p1_rate", Kind::integer, true, 0, kMaxRate},
    {"p1_time", Kind::integer, false, 0, INT32_MAX},
    {"p1_device", Kind::plain, false},
};

bool field_ok(const Replay_field& f, const std::string& v) {
    // The size cap comes first, so the parsers below never work on an oversized text.
    if (v.size() > kMaxField) return false;
    switch (f.kind) {
        case Kind::integer: return to_int(v, f.lo, f.hi).has_value();
        case Kind::int_list: return is_int_list(v);
        case Kind::list: return is_json_list(v);
        // With these arguments parse() reports bad JSON as a discarded value instead of throwing,
        // which matters because this runs outside guarded().
        case Kind::json: return !Value::parse(v, nullptr, false).is_discarded();
        case Kind::plain: return is_plain_text(v, 200);
        case Kind::id: return is_player_id(v);
    }
    return false;
}

// Takes no lock itself; its callers are inside guarded() already, and the mutex there cannot be
// locked twice by one thread.
bool account_exists(Db& db, const std::string& id) {
    auto s = db.prepare("SELECT 1 FROM account WHERE id = ?1");
    s.bind(1, id);
    return s.step();
}

}  // namespace

// Checks the whole form before it touches the database, so a refused record leaves nothing behind
// and does not hold the lock.
std::string Web_service::battle(const Form& form) {
    constexpr std::string_view page = "battle.php";
    const std::string* type = field_of(form, "type");
    const std::string* name = field_of(form, "name");
    if (!type || (*type != "rate" && *type != "free" && *type != "friend")) return refused(page, "unknown type");
    // is_replay_id() must come before the letter test, as it rules out an empty name. For type
    // "rate", "rAb3x" passes and "fAb3x" is refused.
    if (!name || !is_replay_id(*name) || (*name)[0] != kind_letter(*type))
        return refused(page, "replay id malformed or not of its kind");
    // Only type, name and the fields of the table are copied, as texts: a win of 1 is stored as
    // "1".
    Value record = Value::object();
    record["type"] = *type;
    record["name"] = *name;
    for (const auto& f : kReplayFields) {
        const std::string* v = field_of(form, f.name);
        if (!v) {
            if (f.required) return refused(page, std::string("field ") + f.name + " missing");
            continue;
        }
        if (!field_ok(f, *v)) return refused(page, std::string("field ") + f.name + " malformed");
        record[f.name] = *v;
    }
    // A plain insert, since several records may share a name and replay() reads them back as a
    // list. dump() runs inside guarded() so that an exception from it becomes a logged failure.
    return guarded(db_, page, [&]() -> std::string {
        db_.prepare("INSERT INTO replay(name, type, record) VALUES(?1, ?2, ?3)")
            .bind(1, *name)
            .bind(2, *type)
            .bind(3, record.dump())
            .run();
        return stored_reply();
    });
}

// The unscrambled text holds both players and the season: "id0 rate0 id1 rate1 season". The names
// come as separate form fields, name_1 for the first id and name_2 for the second.
std::string Web_service::set_ranking(const Form& form) {
    constexpr std::string_view page = "set_ranking.php";
    const auto all = unscrambled(form, "all");
    const std::string* name_1 = field_of(form, "name_1");
    const std::string* name_2 = field_of(form, "name_2");
    if (!all) return refused(page, "field all missing or not scrambled with this installation's key");
    const auto f = split_blanks(*all);
    // The count is checked before f[0] to f[4] are read below.
    if (f.size() != 5) return refused(page, "expected five fields");
    const auto rate0 = to_int(f[1], 0, kMaxRate);
    const auto rate1 = to_int(f[3], 0, kMaxRate);
    const auto season = to_int(f[4], 1, INT32_MAX);
    if (!is_player_id(f[0]) || !is_player_id(f[2]) || !rate0 || !rate1 || !season)
        return refused(page, "malformed ranking fields");
    if (!name_1 || !name_2 || !is_plain_text(*name_1) || !is_plain_text(*name_2))
        return refused(page, "names missing or not plain short texts");
    return guarded(db_, page, [&]() -> std::string {
        // Both accounts are checked before the first write, so this return, which ends the
        // transaction normally, has nothing to undo.
        if (!account_exists(db_, f[0]) || !account_exists(db_, f[2])) return refused(page, "unknown player id");
        // One row per player and season: a repeated report overwrites name and rate, while another
        // season gets its own row.
        auto put = [&](const std::string& id, const std::string& name, std::int64_t rate) {
            db_.prepare("INSERT INTO ranking(player, season, name, rate) VALUES(?1, ?2, ?3, ?4)"
                        " ON CONFLICT(player, season) DO UPDATE SET name = ?3, rate = ?4")
                .bind(1, id)
                .bind(2, *season)
                .bind(3, name)
                .bind(4, rate)
                .run();
        };
        put(f[0], *name_1, *rate0);
        put(f[2], *name_2, *rate1);
        return stored_reply();
    });
}

// Gives the newest records of one replay id, oldest of them first. With twelve records of seq 1 to
// 12, the inner query takes 12 down to 3 and the outer one turns them round to 3 up to 12.
std::string Web_service::replay(const Form& form) {
    constexpr std::string_view page = "replay.php";
    // Built up front because a refusal and a database failure both answer with it, so the game
    // still gets a replay variable.
    const std::string empty = Reply().add("replay", "no_result").body();
    const std::string* id = field_of(form, "id");
    const std::string* type = field_of(form, "type");
    const auto kind = type ? replay_kind(*type) : std::nullopt;
    if (!id || !is_replay_id(*id) || !kind) return refused(page, "malformed replay id or type", empty);
    return guarded(
        db_, page,
        [&]() -> std::string {
            auto s = db_.prepare(
                "SELECT record FROM (SELECT seq, record FROM replay WHERE name = ?1 AND type = ?2"
                " ORDER BY seq DESC LIMIT ?3) ORDER BY seq");
            s.bind(1, *id).bind(2, *kind).bind(3, std::int64_t{kMaxReplayRows});
            // The stored texts are parsed again so that the reply is an array of objects, not an
            // array of quoted strings.
            Value rows = Value::array();
            while (s.step()) rows.push_back(Value::parse(s.text(0)));
            return Reply().add("replay", rows.empty() ? "no_result" : rows.dump()).body();
        },
        empty);
}

std::string Web_service::ranking(const Form&) {
    constexpr std::string_view page = "ranking.php";
    const std::string empty = Reply().add("ranking", "no_result").body();
    return guarded(
        db_, page,
        [&]() -> std::string {
            // A stored season that is not a number in range counts as 1, the same as the default
            // for a missing setting.
            const auto season = to_int(config_value(db_, "season"), 0, INT32_MAX).value_or(1);
            // Equal rates are ordered by player, which keeps the order, and the cut at the row
            // limit, the same from call to call.
            auto s = db_.prepare("SELECT rate, name FROM ranking WHERE season = ?1 ORDER BY rate DESC, player LIMIT ?2");
            s.bind(1, season).bind(2, std::int64_t{kMaxRankingRows});
            std::vector<Row> rows;
            while (s.step()) {
                Row r;
                r.set("rate", s.integer(0)).set("name", s.text(1));
                rows.push_back(std::move(r));
            }
            return Reply().add_rows("ranking", rows).body();
        },
        empty);
}

// Records the purchase and delivers the card as presents in one transaction, so neither is stored
// without the other. The game collects the card from its presents at a login.
std::string Web_service::purchase_card(const Form& form) {
    constexpr std::string_view page = "purchase_card.php";
    constexpr std::int64_t kServerCard = 297;  // the one card sold through the server
    const auto all = unscrambled(form, "all");
    if (!all) return refused(page, "field all missing or not scrambled with this installation's key");
    const auto f = split_blanks(*all);
    // to_int() gets the card number as both bounds, and an empty optional differs from any number,
    // so other cards and non-numbers are refused alike. The count is tested first, which makes the
    // indexing valid.
    if (f.size() != 3 || !is_player_id(f[0]) || to_int(f[1], kServerCard, kServerCard) != kServerCard ||
        (f[2] != "confirm_crystal" && f[2] != "confirm_gold"))
        return refused(page, "malformed purchase fields");
    return guarded(db_, page, [&]() -> std::string {
        if (!account_exists(db_, f[0])) return refused(page, "purchase for an unknown id");
        db_.prepare("INSERT INTO purchase(player, card, currency, at) VALUES(?1, ?2, ?3, ?4)")
            .bind(1, f[0])
            .bind(2, kServerCard)
            .bind(3, f[2])
            .bind(4, server_time_text())
            .run();
        // Must be read before add_present() inserts rows of its own. The shared group makes
        // present_rows() count both editions as one delivery; by their own ids the second would be
        // held back as another card.
        const std::int64_t group = db_.last_insert_id();
        // One row per edition: the game takes the row of its own language.
        for (const bool english : {false, true}) {
            Present p;
            p.text = english ? "Your purchased card" : "ご購入のカードです";
            p.card = kServerCard;
            p.english = english;
            p.players = {f[0]};
            p.group = group;
            add_present(db_, p);
        }
        return stored_reply();
    });
}

// Path refused, picture absent and database failure all give no value, which the HTTP side answers
// with 404. The lock is taken here directly because guarded() returns a string and could not tell
// an absent picture from an empty one.
std::optional<std::string> Web_service::picture(const std::string& path) {
    if (!is_picture_path(path)) return std::nullopt;
    std::lock_guard<std::mutex> hold(db_.lock());
    try {
        auto s = db_.prepare("SELECT data FROM picture WHERE path = ?1");
        s.bind(1, path);
        if (s.step()) return s.text(0);
    } catch (const std::exception& e) {
        platform::Log::error("picture", e.what());
    }
    return std::nullopt;
}

// Names are compared exactly. No value means an unknown page and leads to 404, whereas a page that
// refuses its request still gives a reply text.
std::optional<std::string> Web_service::page(const std::string& name, const Form& form) {
    if (name == "login.php") return login(form);
    if (name == "data_move.php") return data_move(form);
    if (name == "upload.php") return upload(form);
    if (name == "battle.php") return battle(form);
    if (name == "set_ranking.php") return set_ranking(form);
    if (name == "replay.php") return replay(form);
    if (name == "ranking.php") return ranking(form);
    if (name == "purchase_card.php") return purchase_card(form);
    return std::nullopt;
}

}  // namespace kolvex::web
