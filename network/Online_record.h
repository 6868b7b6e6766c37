#pragma once
// The records an online battle leaves: the replay id both devices compute, the replay record the
// winning device (side 0 on a draw) posts as "battle.php", the ranking record of a ranked battle
// ("set_ranking.php"), and the replay list entry each device keeps in the save record.
#include <array>
#include <functional>
#include <string>

#include "platform/http/HttpClient.h"
#include "platform/value.h"

namespace kolvex::network {

// Kind letter ("r" ranked, "f" free, "k" any other) and four characters of the id alphabet, from
// both account ids and the seed.
std::string replay_id(const std::string& connect_type, const std::string& id0, const std::string& id1, int seed,
                      const std::string& alphabet);

// Whether this device uploads: its side won, or side 0 on a draw (loser -1).
bool uploads(int loser, int own_side);

// The replay record of the battle in B_d that ended with `loser` (-1 a draw); rates the ratings to
// store per side.
platform::HttpClient::Fields replay_fields(const std::string& name, int loser, const std::array<int, 2>& rates);

// The replay list after a new entry: in front while fewer than ten; with ten, the oldest entry whose
// id is not locked in `locked` makes room; with all ten locked, unchanged.
Value add_replay_entry(const Value& list, const Value& locked, const Value& entry);

// "month/day hour:minute" with two-digit minutes.
std::string replay_date(int month, int day, int hour, int minute);
// The device's local time in that form.
std::string replay_date_now();

// Both sides' ratings after the battle: a ranked battle with a winner moves both by rate_calc; a
// draw and the other kinds keep the start ratings.
std::array<int, 2> rates_after(const std::string& connect_type, int loser, const std::array<int, 2>& start);

// What one device leaves when the online battle in B_d has ended with `loser` (-1 a draw).
struct Records {
    std::string replay;       // the replay id
    bool uploader = false;    // this device posted the records
    std::array<int, 2> rates{};
    Value entry;              // the replay list entry stored (or offered, when all ten are locked)
    std::size_t list_entries = 0;
};

// The records of the battle's end: the uploader (the winner, side 0 on a draw) posts "battle.php"
// and, after a ranked battle, "set_ranking.php" (the ranking record scrambled with key and marker);
// every device stores its replay list entry dated `date`. `posted` runs once the battle record's
// post has finished (true when the server took it), only on the uploader. No reply is needed for
// the local results.
Records post_records(int loser, const std::string& key, const std::string& marker, const std::string& date,
                     std::function<void(bool stored)> posted = {});

}  // namespace kolvex::network
