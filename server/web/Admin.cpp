/*
 * Turns an argument list into one database change and an exit code. run_admin lets parse sort the
 * arguments into an Options, opens the database and calls run inside a transaction. run picks the
 * branch for the command, reads the options it needs and passes the values to functions that check
 * and store them. Errors travel as exceptions through the transaction, which rolls back, to
 * run_admin, where they become a message and a code.
 */
#include "server/web/Admin.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>

#include "server/web/Checks.h"
#include "server/web/Content.h"
#include "server/web/Db.h"
#include "server/web/Page_support.h"
#include "platform/value.h"

namespace kolvex::web {

namespace {

// The sorted command line. Values stay text until a command asks for them, so a missing or
// malformed option is reported only by the command that reads it. The multimap lets an option such
// as --player be repeated.
struct Options {
    std::string command;
    std::vector<std::string> positional;
    std::multimap<std::string, std::string> values;
    bool english = false, off = false;

    std::optional<std::string> get(const std::string& key) const {
        const auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    std::string need(const std::string& key) const {
        const auto v = get(key);
        if (!v) throw std::invalid_argument("missing --" + key);
        return *v;
    }
    // Absent and malformed are kept apart: a missing option gives nullopt, so the caller can
    // choose a default or store null, while text that is no integer, or lies outside 32 bits,
    // throws.
    std::optional<std::int64_t> number(const std::string& key) const {
        const auto v = get(key);
        if (!v) return std::nullopt;
        const auto n = to_int(*v, INT32_MIN, INT32_MAX);
        if (!n) throw std::invalid_argument("--" + key + " must be an integer");
        return n;
    }
    std::int64_t need_number(const std::string& key) const {
        const auto n = number(key);
        if (!n) throw std::invalid_argument("missing --" + key);
        return *n;
    }
    // Gives the values in command-line order, since equal keys in a multimap keep their insertion
    // order; an option that was not given yields an empty list.
    std::vector<std::string> all(const std::string& key) const {
        std::vector<std::string> out;
        for (auto [a, b] = values.equal_range(key); a != b; ++a) out.push_back(a->second);
        return out;
    }
};

// Sorts the arguments in one pass. The first bare word becomes the command and later ones
// positional, so options may stand before or after it. db_file is changed only when --db is
// present.
Options parse(const std::vector<std::string>& args, std::string& db_file) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--english") {
            o.english = true;
        } else if (a == "--off") {
            o.off = true;
        } else if (a.rfind("--", 0) == 0) {
            // The next argument is taken as the value even when it starts with a dash, so "--rate
            // -5" stores "-5" under "rate". The two switches must be matched before this branch,
            // or they would swallow the argument after them.
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            if (a == "--db")
                db_file = args[++i];
            else
                o.values.emplace(a.substr(2), args[++i]);
        } else if (o.command.empty()) {
            o.command = a;
        } else {
            o.positional.push_back(a);
        }
    }
    if (o.command.empty()) throw std::invalid_argument("no command");
    return o;
}

// Binary mode keeps the bytes of a JPEG unchanged on platforms that translate line ends.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::invalid_argument("cannot read " + path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// strtod stops at the first character it cannot use, so the text counts as a number only when the
// stop is at its end: "1.25" passes, "1.2.3" stops after "1.2" and fails.
bool is_number_text(const std::string& text) {
    if (text.empty()) return false;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

// Gives the new row's id, or nullopt for commands that only set or replace something. It must run
// inside the caller's transaction, because some branches write more than once.
std::optional<std::int64_t> run(Db& db, const Options& o) {
    const std::string& c = o.command;
    if (c == "present") {
        Present p;
        p.text = o.need("text");
        p.apple = o.number("apple").value_or(0);
        // card, rate and days stay empty when not given and are stored as NULL, unlike apple,
        // which falls back to 0.
        p.card = o.number("card");
        p.rate = o.number("rate");
        p.days = o.number("days");
        p.start_date = o.get("start");
        p.end_date = o.get("end");
        p.english = o.english;
        p.players = o.all("player");
        return add_present(db, p);
    }
    if (c == "news") {
        News n;
        n.month = o.need_number("month");
        n.day = o.need_number("day");
        n.title = o.need("title");
        n.picture = o.need("picture");
        n.english = o.english;
        n.players = o.all("player");
        // The picture is stored before the news row is checked; if add_news then throws, the
        // rollback removes the picture too. Without --file only the path is recorded.
        if (const auto file = o.get("file")) put_picture(db, n.picture, read_file(*file));
        return add_news(db, n);
    }
    if (c == "share") {
        Share s;
        s.picture = o.need("picture");
        s.start_date = o.get("start");
        s.end_date = o.get("end");
        s.tag = o.get("tag");
        s.english = o.english;
        if (const auto file = o.get("file")) put_picture(db, s.picture, read_file(*file));
        return add_share(db, s);
    }
    if (c == "picture") {
        put_picture(db, o.need("path"), read_file(o.need("file")));
        return std::nullopt;
    }
    if (c == "puzzle") {
        Puzzle p;
        p.hand = o.need("hand");
        p.field = o.need("field");
        p.skill = o.get("skill").value_or("[]");
        p.life = o.need_number("life");
        p.mana = o.need_number("mana");
        p.soul = o.number("soul").value_or(0);
        p.juwel = o.number("juwel").value_or(0);
        return add_puzzle(db, p);
    }
    if (c == "flag") {
        set_flag(db, o.need("player"), o.need("flag"), !o.off);
        return std::nullopt;
    }
    if (c == "season") {
        // The number is only checked here; the config row receives the text as typed.
        if (o.positional.size() != 1 || !to_int(o.positional[0], 1, INT32_MAX))
            throw std::invalid_argument("season takes one number from 1");
        set_config_value(db, "season", o.positional[0]);
        return std::nullopt;
    }
    if (c == "min-version") {
        // Either key may be given alone, and the other row is then left as it is. If the second
        // value is bad, the first write is rolled back.
        for (const char* key : {"android", "ios"}) {
            if (const auto v = o.get(key)) {
                if (!is_number_text(*v)) throw std::invalid_argument(std::string("--") + key + " must be a number");
                set_config_value(db, key, *v);
            }
        }
        return std::nullopt;
    }
    if (c == "battle-match") {
        // The order of the tests matters: is_int_list must accept the text before Value::parse
        // sees it, and the count comes last.
        if (o.positional.size() != 1 || !is_int_list(o.positional[0]) || Value::parse(o.positional[0]).size() != 24)
            throw std::invalid_argument("battle-match takes a JSON list of 24 integers");
        // Parsing and dumping again stores the list in one uniform spelling, whatever blanks the
        // operator typed.
        set_config_value(db, "battle_match", Value::parse(o.positional[0]).dump());
        return std::nullopt;
    }
    throw std::invalid_argument("unknown command " + c);
}

}  // namespace

int run_admin(const std::vector<std::string>& args, const std::string& db_file) {
    try {
        std::string file = db_file;
        // Parsing comes before the database is opened, so a faulty option list does not create a
        // database file. The copy in file is what --db may replace.
        const Options o = parse(args, file);
        Db db(file);
        // Follows the rule that the user of a Db holds its lock. The mutex belongs to this Db
        // object; a server in another process is kept apart by SQLite's own write lock.
        std::lock_guard<std::mutex> hold(db.lock());
        const auto id = db.transaction([&] { return run(db, o); });
        // Printed only after the transaction has returned, so an id on the output belongs to a
        // committed row.
        if (id) std::cout << *id << "\n";
        // The exit code is 0 for success, 2 for a bad argument or value and 1 for other failures,
        // such as a database error. invalid_argument must be caught first, as it is also a
        // std::exception.
        return 0;
    } catch (const std::invalid_argument& e) {
        std::cerr << "kolvex-web admin: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "kolvex-web admin: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace kolvex::web
