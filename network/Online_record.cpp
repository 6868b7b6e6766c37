/*
 * Turns a finished battle into its records: a short replay id, the new rates, the upload to the
 * web server and an entry in the saved replay list. post_records() ties the helpers together,
 * reading the battle from B_d and the saved lists from S_d. The id and rates are computed first
 * because both the upload and the local entry use them. The local entry is saved without waiting
 * for the upload's outcome.
 */
#include "network/Online_record.h"

#include <array>
#include <ctime>

#include "battle/B_d.h"
#include "core/NumberText.h"
#include "core/S_d.h"
#include "core/WebServer.h"
#include "utls/Base645.h"

namespace kolvex::network {

namespace {

// A missing character, or an id shorter than the index, counts as 0, just like the alphabet's
// first character.
long long position(const std::string& alphabet, const std::string& id, std::size_t i) {
    if (i >= id.size()) return 0;
    const std::size_t at = alphabet.find(id[i]);
    return at == std::string::npos ? 0 : static_cast<long long>(at);
}

}  // namespace

// Adds 100 times the seed to the place values of both ids' first four characters, then writes four
// digits of the sum in the alphabet's base, leaving out the lowest. With the alphabet
// "0123456789", seed 12, ids "1111" and "2222" and type "rate", the sum is 1200 + 3333 = 4533 and
// the result "r0453". Swapping the ids changes nothing, since their positions are added.
std::string replay_id(const std::string& connect_type, const std::string& id0, const std::string& id1, int seed,
                      const std::string& alphabet) {
    const long long base = static_cast<long long>(alphabet.size());
    std::string out = connect_type == "rate" ? "r" : connect_type == "free" ? "f" : "k";
    // An empty alphabet would mean a division by zero below, and a single character can form no
    // digits, so a fixed ending is used.
    if (base < 2) return out + "1111";
    long long n = 100LL * seed;
    long long weight = 1;
    for (std::size_t i = 0; i < 4; ++i, weight *= base) n += (position(alphabet, id0, i) + position(alphabet, id1, i)) * weight;
    for (int k = 4; k >= 1; --k) {
        long long p = 1;
        for (int j = 0; j < k; ++j) p *= base;
        out += alphabet[static_cast<std::size_t>((n / p) % base)];
    }
    return out;
}

// The winner uploads, and side 0 does after a draw, so two devices that agree on the loser send
// one copy. With loser 1, side 0 gets true and side 1 false.
bool uploads(int loser, int own_side) { return loser == -1 ? own_side == 0 : loser == 1 - own_side; }

platform::HttpClient::Fields replay_fields(const std::string& name, int loser, const std::array<int, 2>& rates) {
    // Entries whose first element is 13 are left out of the uploaded log; the battle's own log
    // stays as it is.
    Value log = Value::array();
    for (const Value& e : B_d::phase())
        if (!(e.is_array() && !e.empty() && e[0] == 13)) log.push_back(e);
    // The "win" field names the winning side, or 2 for a draw: loser 0 gives 1 and loser 1 gives
    // 0.
    platform::HttpClient::Fields f = {
        {"type", S_d::connect_type()},
        {"name", name},
        {"phase", log.dump()},
        {"win", std::to_string(loser == -1 ? 2 : 1 - loser)},
        {"seed", std::to_string(B_d::seed())},
        {"finish_type", B_d::finish_type()},
        {"room", S_d::connect_type() == "friend" ? S_d::friend_room() : std::string("none")},
        {"network_catch", B_d::network_catch().dump()},
    };
    for (std::size_t s = 0; s < 2; ++s) {
        const std::string p = s == 0 ? "p0_" : "p1_";
        f.emplace_back(p + "id", B_d::player_id()[s]);
        f.emplace_back(p + "chara", std::to_string(B_d::character()[s]));
        f.emplace_back(p + "deck", Value(B_d::moto_deck()[s]).dump());
        f.emplace_back(p + "jewel", std::to_string(B_d::moto_gem()[s]));
        f.emplace_back(p + "name", B_d::name()[s]);
        f.emplace_back(p + "rate", std::to_string(rates[s]));
        f.emplace_back(p + "time", std::to_string(B_d::time_use()[s]));
        f.emplace_back(p + "device", B_d::device()[s]);
    }
    return f;
}

// The newest entry goes first. Once ten are stored, the last unlocked one among the first ten
// makes room; if all ten are locked, the list comes back unchanged and the new entry is not kept.
Value add_replay_entry(const Value& list, const Value& locked, const Value& entry) {
    Value out = list.is_array() ? list : Value::array();
    auto is_locked = [&](const Value& e) {
        // The locked list holds replay ids, compared with element 1 of an entry, where
        // post_records() puts the id.
        if (!locked.is_array() || !e.is_array() || e.size() < 2) return false;
        for (const Value& id : locked)
            if (id == e[1]) return true;
        return false;
    };
    if (out.size() >= 10) {
        bool dropped = false;
        for (std::size_t i = std::min<std::size_t>(out.size(), 10); i-- > 0;)
            if (!is_locked(out[i])) {
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
                dropped = true;
                break;
            }
        if (!dropped) return out;
    }
    out.insert(out.begin(), entry);
    return out;
}

// Only the minute is padded: month 3, day 7, 9 hours and 5 minutes give "3/7 9:05".
std::string replay_date(int month, int day, int hour, int minute) {
    return std::to_string(month) + "/" + std::to_string(day) + " " + std::to_string(hour) + ":" +
           (minute < 10 ? "0" : "") + std::to_string(minute);
}

std::string replay_date_now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_mon counts from 0, hence the added 1.
    return replay_date(local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
}

std::array<int, 2> rates_after(const std::string& connect_type, int loser, const std::array<int, 2>& start) {
    std::array<int, 2> rates = start;
    // Draws and unrated matches leave both rates as they were.
    if (connect_type != "rate" || (loser != 0 && loser != 1)) return rates;
    const auto l = static_cast<std::size_t>(loser);
    const auto w = 1 - l;
    // Both changes are computed from the starting rates, so the winner's new rate does not affect
    // the loser's change.
    rates[w] += S_d::rate_calc(start[w], start[l])[0];
    rates[l] += S_d::rate_calc(start[l], start[w])[1];
    return rates;
}

Records post_records(int loser, const std::string& key, const std::string& marker, const std::string& date,
                     std::function<void(bool stored)> posted) {
    Records r;
    const int P = B_d::player();
    const std::string kind = S_d::connect_type();
    r.replay = replay_id(kind, B_d::player_id()[0], B_d::player_id()[1], B_d::seed(), S_d::random_str());
    r.rates = rates_after(kind, loser, B_d::rate());
    // On the device that does not upload, posted is never called, so a caller must not wait for it
    // there.
    if (uploads(loser, P)) {
        r.uploader = true;
        WebServer::post(
            "battle.php", replay_fields(r.replay, loser, r.rates),
            [posted](const platform::UrlVariables&) {
                if (posted) posted(true);
            },
            [posted](const std::string&) {
                if (posted) posted(false);
            });
        if (kind == "rate") {
            const Value season = S_d::load_data("season");
            const std::string all = B_d::player_id()[0] + " " + std::to_string(r.rates[0]) + " " + B_d::player_id()[1] +
                                    " " + std::to_string(r.rates[1]) + " " +
                                    std::to_string(season.is_null() ? 1 : NumberText::value_to_int(season));
            WebServer::post("set_ranking.php", {{"all", Base645::encrypts(all, key, marker)},
                                                {"name_1", B_d::name()[0]},
                                                {"name_2", B_d::name()[1]}});
        }
    }
    const std::string word = loser == -1 ? "引分" : loser == P ? "敗北" : "勝利";
    // The result word is seen from the own side, and the name is the opponent's, at index 1 - P.
    r.entry = Value::array({kind, r.replay, word, B_d::name()[static_cast<std::size_t>(1 - P)], date});
    const Value list = add_replay_entry(S_d::load_data("replay"), S_d::load_data("replay_save"), r.entry);
    S_d::save_data({{"replay", list}});
    r.list_entries = list.size();
    return r;
}

}  // namespace kolvex::network
