#pragma once
// The room descriptor: the public text of every challenge the game creates, by which searchers
// judge it, and the search's choice among the open challenges. Pure functions of their inputs (the
// matchmaker passes the save values in), so bad descriptors from other players read safely: a
// missing field is empty, a field that is no number reads 0.
//
// A room password never travels in the descriptor: the service checks it at join and lists a room
// only to finders who give the same password, so a room descriptor carries the marker "room" in
// the password field.
#include <string>

#include "platform/value.h"

namespace kolvex::network {

constexpr int kProtocolVersion = 3200;     // int(match_ver x 1000)
constexpr int kNeverChosen = 10000;        // a weight at or above this is never joined
inline constexpr const char* kRoomField = "room";
inline constexpr const char* kNoRoomField = "nothing";

// 0 ranked with free accepted, 1 ranked only, 2 free with ranked accepted, 3 free only and every
// room battle.
int kind_code(const std::string& connect_type, bool both_battle);

struct Descriptor {
    std::string marker;
    std::string creator_id;
    long long rate = 0;
    double version = 0;
    std::string password;
    int kind = 3;  // any value other than 0, 1 and 2 reads 3
};

std::string make_descriptor(const std::string& creator_id, long long rate, bool room, int kind);
Descriptor read_descriptor(const std::string& message);

// The rate window of the local hour: 500 minus that hour's entry of "battle_match" (a missing or
// non-numeric entry counts 0).
long long rate_window(const Value& battle_match, int hour);

// One cell of the kinds and weights table: the kind the challenge would be played as and its
// weight; weight kNeverChosen for a skipped pair.
struct Judgement {
    std::string kind;
    long long weight = kNeverChosen;
};
Judgement judge(int own_code, int room_code, long long d);

struct Search {
    std::string connect_type;      // "rate", "free" or "friend"
    bool both_battle = false;
    std::string battle_password;   // a room battle's password
    std::string before_opponent;   // the last online opponent's id
    long long own_rate = 0;
    long long window = 500;
    Value league = Value::array(); // the league list
};

struct Choice {
    int index = -1;                // into the find reply's challenges; -1 none
    std::string kind;              // the kind the joined challenge is played as
};

// The choice among the find reply's challenges ([{id, message}] in the reply's order).
Choice choose_challenge(const Value& challenges, const Search& search);

}  // namespace kolvex::network
