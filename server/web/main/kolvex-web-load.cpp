// kolvex-web-load: load and durability check of kolvex-web (used by bench/web-load.sh).
//   kolvex-web-load --port P [--clients N] [--seconds S] --acked FILE
//       N clients on loopback, each registering its own player and then posting, in turn, a
//       returning login, a save-summary upload and a battle record, for S seconds. Prints requests
//       per second; writes every write the server acknowledged to FILE.
//   kolvex-web-load --verify --db FILE --acked FILE
//       checks that every acknowledged write is in the database; prints the count lost, exit 1 if any.
// A request that fails (server gone, time-out) is retried by the next round; it is never counted
// as acknowledged.
#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/Settings.h"
#include "platform/http/UrlVariables.h"
#include "utls/Base645.h"

namespace {

using namespace kolvex;
// Fifty characters, the base that id_text divides by; changing their number means changing the 50
// there too.
constexpr std::string_view kAlphabet = "123456789QWERTYUPASDFGHJKLZXCVBNMqertuipadfghjkbnm";

// Writes n in base 50, last digit first, padded on the left with '1', which stands for zero:
// id_text(51, 4) gives "1122". Digits beyond the length are dropped, so n must stay below 50 to
// the power of length to keep results distinct.
std::string id_text(std::uint64_t n, int length) {
    std::string out(static_cast<std::size_t>(length), '1');
    for (int i = length - 1; i >= 0; --i, n /= 50) out[static_cast<std::size_t>(i)] = kAlphabet[n % 50];
    return out;
}

// What one client knows to be stored. Each thread fills its own object and load reads it only
// after joining the threads, so it needs no lock.
struct Acked {
    std::vector<std::string> accounts;
    std::map<std::string, long> money;  // highest acknowledged upload per account
    std::vector<std::string> replays;
    // Counts every acknowledged upload for the printed total, since money keeps just one figure
    // per account.
    long uploads = 0;
};

// Shared by all client threads, hence the atomics.
struct Totals {
    std::atomic<long> requests{0}, failures{0};
};

// The money is the third word, and verify finds it by skipping two. That works because the
// bracketed list before it has no spaces: "1500 [2,2,0,1] 7 ..." reads back as 7.
std::string summary(long money) {
    return "1500 [2,2,0,1] " + std::to_string(money) + " 0 [0,0,0,0,0,0,0,0,0,0,0,0] [0,0] [0,0] [0,0] 100 [0,0,0]";
}

// Runs one client until the deadline: it first repeats the registration until an account is
// confirmed, then does full rounds of login, upload and battle. The deadline is tested only
// between passes, so a round already begun is finished.
void client_run(int port, int index, std::uint64_t salt, std::chrono::steady_clock::time_point end, Totals& totals,
                Acked& acked) {
    const Settings& s = Settings::current();
    // The server must use the same key and marker, so both programs need matching settings.
    auto scramble = [&](const std::string& t) { return Base645::encrypts(t, s.crypt_key, s.crypt_marker); };
    httplib::Client http("127.0.0.1", port);
    http.set_connection_timeout(2, 0);
    http.set_read_timeout(5, 0);
    http.set_keep_alive(true);
    // Sends small requests at once instead of letting TCP hold them back to merge them, which
    // would distort the measured rate.
    http.set_tcp_nodelay(true);
    // The salt sets runs apart and the index sets clients apart. The largest salt gives 99,999,999
    // * 64 = 6,399,999,936 plus the index, well below the 15,625,000,000 values that six digits
    // hold.
    const std::string id = id_text(salt * 64 + static_cast<std::uint64_t>(index), 6);
    const std::string token = std::to_string(1'000'000 + index);
    // Returns nothing when the outcome is unknown or the status is not 200, and the decoded
    // variables otherwise. A refusal can still arrive as a decoded reply, so callers must look for
    // the variable that marks success.
    auto post = [&](const char* page, const httplib::Params& p) -> std::optional<platform::UrlVariables> {
        ++totals.requests;
        auto res = http.Post((std::string("/kolvex/") + page).c_str(), p);
        if (!res || res->status != 200) {
            // The counter is shared, so three messages are printed for the whole run, not three
            // per client.
            if (++totals.failures <= 3)
                std::cerr << page << ": " << (res ? "status " + std::to_string(res->status) : httplib::to_string(res.error()))
                          << "\n";
            std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the server may be restarting
            return std::nullopt;
        }
        return platform::UrlVariables::decode(res->body);
    };
    bool registered = false;
    long round = 0;
    // Each client numbers its battles from its own block of 100,000: client 2 starts at 200,000,
    // which id_text turns into "2B11". The blocks of the default 50 clients end at 5,000,000,
    // within the 6,250,000 values of four digits.
    std::uint64_t replay_n = static_cast<std::uint64_t>(index) * 100'000;
    while (std::chrono::steady_clock::now() < end) {
        if (!registered) {
            const auto r = post("login.php", {{"all", scramble(id + " 0 100 100 pass1234 " + token)}});
            if (r && r->has("player")) {
                registered = true;
                acked.accounts.push_back(id);
            } else if (r) {
                // Taken by an earlier run that lost the reply: log in as that account.
                const auto again = post("login.php", {{"all", scramble(id + " 1 100 100 abc " + token)}});
                // This works after a lost reply because the token depends only on the index and so
                // is the same on each attempt.
                if (again && again->has("player")) {
                    registered = true;
                    acked.accounts.push_back(id);
                }
            }
            if (!registered) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        // Rises even when a request fails, so each upload carries a higher amount than the one
        // before it. This lets verify compare amounts to tell whether an acknowledged upload
        // survived.
        ++round;
        // The reply is not examined; this login adds load but is not recorded as an acknowledged
        // write.
        post("login.php", {{"all", scramble(id + " " + std::to_string(round) + " 100 100 abc " + token)}});
        const auto up = post("upload.php", {{"all", scramble(summary(round))}, {"id", scramble(id)}, {"name", "load"}});
        if (up && up->get("result") && *up->get("result") == "ok") {
            acked.money[id] = round;
            ++acked.uploads;
        }
        // The number moves on whether or not the battle is acknowledged, so a record whose reply
        // was lost cannot be mistaken for a later one.
        const std::string name = "f" + id_text(replay_n++, 4);
        const auto b = post("battle.php", {{"type", "free"},        {"name", name},        {"phase", "[[],[],[2,0,0,0,0]]"},
                                           {"win", "0"},            {"seed", "42"},        {"p0_id", id},
                                           {"p0_chara", "0"},       {"p0_deck", "[0,2,2]"}, {"p0_jewel", "2"},
                                           {"p0_name", "load"},     {"p0_rate", "1500"},   {"p1_id", id},
                                           {"p1_chara", "1"},       {"p1_deck", "[0,2,2]"}, {"p1_jewel", "1"},
                                           {"p1_name", "load"},     {"p1_rate", "1500"}});
        if (b && b->get("result") && *b->get("result") == "ok") acked.replays.push_back(name);
    }
}

int load(int port, int clients, int seconds, const std::string& acked_file) {
    std::random_device rd;
    // The shift binds tighter than the xor, so two random values are mixed before the remainder
    // bounds the salt for the six-digit ids.
    const std::uint64_t salt = (static_cast<std::uint64_t>(rd()) << 8 ^ rd()) % 100'000'000ULL;
    Totals totals;
    // Sized before the threads start, because each holds a reference to its element and growing
    // the vector would move them.
    std::vector<Acked> acked(static_cast<std::size_t>(clients));
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i)
        threads.emplace_back(client_run, port, i, salt, end, std::ref(totals), std::ref(acked[static_cast<std::size_t>(i)]));
    for (auto& t : threads) t.join();
    // Measured after the joins, so the time spent finishing the last rounds counts in the rate.
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ofstream out(acked_file);
    long writes = 0;
    // Writes one record per line, in the form verify parses. An account with 40 uploads and 38
    // battles gives 40 lines (1 account, 1 upload, 38 replays) but adds 79 to the writes.
    for (const auto& a : acked) {
        for (const auto& id : a.accounts) out << "account " << id << "\n";
        for (const auto& [id, money] : a.money) out << "upload " << id << " " << money << "\n";
        for (const auto& name : a.replays) out << "replay " << name << "\n";
        writes += static_cast<long>(a.accounts.size() + a.replays.size());
        writes += a.uploads;
    }
    std::cout << "clients " << clients << ", " << took << " s, requests " << totals.requests << " ("
              << static_cast<long>(static_cast<double>(totals.requests) / took) << "/s), failed " << totals.failures
              << ", acknowledged writes " << writes << "\n";
    return 0;
}

// Returns 0 when every listed record is found and the database is intact, 1 when either check
// fails, and 2 when the database cannot be opened.
int verify(const std::string& db_file, const std::string& acked_file) {
    sqlite3* db = nullptr;
    // Without the create flag a mistyped path is an error rather than a new empty database. Write
    // access lets SQLite roll back a journal left by a killed server.
    if (sqlite3_open_v2(db_file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::cerr << "cannot open " << db_file << "\n";
        return 2;
    }
    sqlite3_stmt* account = nullptr;
    sqlite3_stmt* replay = nullptr;
    sqlite3_prepare_v2(db, "SELECT summary FROM account WHERE id = ?1", -1, &account, nullptr);
    sqlite3_prepare_v2(db, "SELECT 1 FROM replay WHERE name = ?1 AND type = 'free'", -1, &replay, nullptr);
    std::ifstream in(acked_file);
    std::string line;
    long checked = 0, lost = 0;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        std::string kind, key;
        long money = 0;
        // Account and replay lines have no third word; money then stays 0 and is not used.
        f >> kind >> key >> money;
        sqlite3_stmt* s = kind == "replay" ? replay : account;
        sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        bool ok = sqlite3_step(s) == SQLITE_ROW;
        if (ok && kind == "upload") {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            std::istringstream summary(text ? text : "");
            std::string rate, cards;
            // Stays -1 when the summary is null or empty, which is below any uploaded amount, so
            // the record counts as lost.
            long stored = -1;
            summary >> rate >> cards >> stored;
            ok = stored >= money;  // a later upload may have landed without its reply
        }
        // SQLite refuses new bindings on a statement that has been stepped but not reset, so this
        // must come before the next line is handled.
        sqlite3_reset(s);
        ++checked;
        if (!ok) {
            ++lost;
            std::cerr << "lost: " << line << "\n";
        }
    }
    sqlite3_finalize(account);
    sqlite3_finalize(replay);
    // SQLite answers with the single row "ok" when it finds no damage. If no row comes back, the
    // check fails without reading a column.
    const bool integrity = [&] {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
        const bool fine = sqlite3_step(s) == SQLITE_ROW &&
                          std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) == "ok";
        sqlite3_finalize(s);
        return fine;
    }();
    // Comes after every statement is finalized, since SQLite will not close a connection that
    // still has open ones.
    sqlite3_close(db);
    std::cout << "acknowledged records checked " << checked << ", lost " << lost << ", integrity "
              << (integrity ? "ok" : "FAILED") << "\n";
    return lost == 0 && integrity ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0, clients = 50, seconds = 20;
    bool check = false;
    std::string acked, db;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the following argument and advances the loop. At the end of the line it gives "",
        // which atoi turns into 0, so a number option without its value is rejected below.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--port") port = std::atoi(value().c_str());
        else if (a == "--clients") clients = std::atoi(value().c_str());
        else if (a == "--seconds") seconds = std::atoi(value().c_str());
        else if (a == "--acked") acked = value();
        else if (a == "--db") db = value();
        else if (a == "--verify") check = true;
        else {
            std::cerr << "unknown option " << a << "\n";
            return 2;
        }
    }
    if (acked.empty()) return 2;
    if (check) return verify(db, acked);
    if (port <= 0 || clients <= 0 || seconds <= 0) return 2;
    return load(port, clients, seconds, acked);
}
