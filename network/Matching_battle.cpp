/*
 * Finds an online partner, settles side, seed and kind with them, and then feeds their messages
 * into the running battle. S_d::battle_mode() decides which replies and messages count: start()
 * turns -1 into 0 for the search, a created challenge sets 1, a joined one 11, the handshake turns
 * these into 2 and 12, and 20 is the running battle. Client replies lead from step to step, while
 * frame() counts down the waits and falls back to a new search when one runs out. In the battle,
 * the peer's lists and log tails are written into the host's action log.
 */
#include "network/Matching_battle.h"

#include <charconv>

#include "core/S_d.h"
#include "platform/Log.h"
#include "platform/backend/BackendClient.h"

namespace kolvex::network {

namespace {

// Gives an empty text when the stored room id is not a string, so chat_message() can compare it
// with a message's first field in every case.
std::string room_text() {
    const Value& room = S_d::room_id();
    return room.is_string() ? room.get<std::string>() : std::string();
}

// Reads the default type, because S_d::connect_type() may already hold the kind of a found
// challenge.
bool is_room() { return S_d::connect_type_default() == "friend"; }

// The whole text must be one number: "12" gives 12, while "12x", an empty text or a value too
// large for long long gives nothing.
std::optional<long long> integer(const std::string& text) {
    long long v = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

}  // namespace

// Both references are kept and the callbacks capture this, so host and client must outlive the
// matchmaker, and it must outlive its pending replies.
Matching_battle::Matching_battle(Host& host, platform::BackendClient& client) : host_(host), client_(client) {}

void Matching_battle::start() {
    // Only two states act here: -1 begins a fresh search and forgets which once-only messages were
    // seen, and 20 resumes a battle, where the next supervised frame pings whatever the count was.
    const int state = S_d::battle_mode();
    if (state == -1) {
        S_d::battle_mode(0);
        now_waiting_ = false;
        once_A_.clear();
        searching_room();
    } else if (state == 20) {
        host_.clear_own_link_down();
        watch_.ping_next_frame();
        host_.resend();
    }
}

void Matching_battle::searching_room() {
    S_d::add_trace("searching_room");
    game_enemy_ready_ = false;
    // Retries come through here too, so the type goes back to the default: found_room() may have
    // replaced it with the kind of a challenge that could not be joined.
    S_d::connect_type(S_d::connect_type_default());
    const bool room = is_room();
    client_.find_challenges("PUBLIC", room ? "friend" : "rate", room ? S_d::battle_password() : std::string(),
                            [this](const Value& reply) { found_room(reply); });
}

void Matching_battle::found_room(const Value& reply) {
    if (S_d::battle_mode() != 0) return;  // cancelled or failed meanwhile
    if (platform::has_errors(reply)) {
        host_.network_error();
        return;
    }
    const Value challenges = reply.contains("challenges") ? reply["challenges"] : Value::array();
    Search s = host_.search_values();
    s.connect_type = S_d::connect_type();
    const Choice c = choose_challenge(challenges, s);
    if (c.index >= 0) {
        const std::string id = challenges[static_cast<std::size_t>(c.index)]["id"].get<std::string>();
        S_d::add_trace("found_room " + id);
        S_d::connect_type(c.kind);
        S_d::room_id(id);
        client_.join_challenge(id, is_room() ? S_d::battle_password() : std::string(),
                               [this](const Value& r) { joining_room(r); });
        return;
    }
    // No listed challenge suited, so this player becomes the host and describes the own challenge
    // for others to choose.
    const bool room = is_room();
    platform::ChallengeRequest request;
    request.short_code = room ? "friend" : "rate";
    request.password = room ? S_d::battle_password() : std::string();
    request.message = make_descriptor(host_.own_record().player_id, s.own_rate, room,
                                      room ? 3 : kind_code(S_d::connect_type(), S_d::both_battle()));
    client_.create_challenge(request, [this](const Value& r) { create_room(r); });
}

void Matching_battle::create_room(const Value& reply) {
    if (S_d::battle_mode() != 0) return;
    if (platform::has_errors(reply) || !reply.contains("challenge_id") || !reply["challenge_id"].is_string()) {
        S_d::add_trace("fail_create_room");
        // State 0 stays, so frame() searches again when the wait runs out. The count must fall
        // below zero: 60 takes 61 frames.
        wait_count_ = kCreateRetryFrames;
        join_wait_ = true;
        return;
    }
    const std::string id = reply["challenge_id"].get<std::string>();
    S_d::add_trace("created_room " + id);
    S_d::room_id(id);
    now_waiting_ = true;
    // A jitter of 0 to 120 gives a patience of 900 to 1020 frames, so two hosts that began
    // together seldom withdraw together.
    host_wait_ = kHostPatienceFrames + host_.random_below(kHostJitterFrames + 1);
    S_d::battle_mode(1);
    host_.cancel_ok();
    S_d::exe(false);
    client_.set_challenge_started_handler([this](const Value& push) { match_start(push); });
}

void Matching_battle::joining_room(const Value& reply) {
    if (S_d::battle_mode() != 0) return;
    const bool joined = !platform::has_errors(reply) && reply.contains("joined") && reply["joined"] == true;
    if (!joined) {
        S_d::add_trace("cant_joined_search");
        searching_room();
        return;
    }
    S_d::add_trace("joined");
    // If no readable check1 arrives before this runs out, frame() drops the room and searches
    // again.
    wait_count_ = kJoinWaitFrames;
    join_wait_ = true;
    client_.set_script_message_handler([this](const Value& push) { chat_message(push); });
    S_d::battle_mode(11);
}

void Matching_battle::start_watch() {
    watch_.start();
    watching_ = true;
}

void Matching_battle::match_start(const Value& push) {
    if (S_d::battle_mode() <= 0 || !now_waiting_) return;
    if (!push.contains("challenge_id") || push["challenge_id"] != S_d::room_id()) return;
    // Clearing the flag makes a repeated push for the same challenge fall out above and stops the
    // host wait in frame().
    now_waiting_ = false;
    S_d::exe(true);
    client_.set_script_message_handler([this](const Value& p) { chat_message(p); });
    start_watch();
    host_.challenge_set();
    own_ = host_.own_record();
    // The host draws side and seed for both players; the guest answers with the other side and the
    // same seed. The tail "null" says that check1 names no kind.
    own_.side = host_.random_below(2);
    own_.seed = host_.random_below(10000);
    own_.tail = "null";
    host_.send_message(join_fields(handshake_fields("check1", own_)));
}

// True the first time a kind is asked for since start() began the search. Asking uses the kind up,
// so a test placed before the call leaves it open for a later message.
bool Matching_battle::once(const std::string& kind) {
    return once_A_.insert(kind).second;
}

void Matching_battle::refuse(const std::string& why) {
    ++refused_;
    platform::Log::warning("opponent message refused: " + why);
}

void Matching_battle::handshake_done(const Handshake& own, const Handshake& peer) {
    S_d::before_opponent(peer.player_id);
    // The host takes over the kind that check2 brought, while the guest arrives here with "null"
    // and keeps its own.
    if (peer.tail != "null") S_d::connect_type(peer.tail);
    host_.set_battle_data(own, peer);
    host_.waiting_opponent();
}

void Matching_battle::chat_message(const Value& push) {
    if (!push.is_object() || !push.contains("data") || !push["data"].is_object()) return;
    const Value& data = push["data"];
    if (!data.contains("mess") || !data["mess"].is_string()) return;
    const std::string& text = data["mess"].get_ref<const std::string&>();
    if (text.size() > kMaxMessage) return refuse("message too long");
    const std::vector<std::string> f = split_message(text);
    const int state = S_d::battle_mode();
    if (state <= 0 || f.size() < 2 || f[0] != room_text()) return;
    // Each message that names the current challenge restarts the silence count, even if its fields
    // are refused below.
    watch_.heard();
    const std::string& kind = f[1];
    if (kind == "check1") {
        if (state != 11) return;
        const auto peer = read_handshake(f, host_.card_count());
        if (!peer) return refuse("check1 does not read");
        // Leaving state 11 makes a second check1 fall out, and ending the join wait below keeps
        // frame() from dropping the agreed match.
        S_d::battle_mode(12);
        host_.challenge_set();
        start_watch();
        join_wait_ = false;
        own_ = host_.own_record();
        own_.side = 1 - peer->side;
        own_.seed = peer->seed;
        own_.tail = S_d::connect_type();
        host_.send_message(join_fields(handshake_fields("check2", own_)));
        Handshake host_values = *peer;
        host_values.tail = "null";  // the guest keeps its own kind
        handshake_done(own_, host_values);
    } else if (kind == "check2") {
        if (state != 1) return;
        const auto peer = read_handshake(f, host_.card_count());
        if (!peer || peer->tail == "null") return refuse("check2 does not read");
        // The answer must mirror check1: if the host sent side 0 and seed 4321, only side 1 with
        // seed 4321 passes.
        if (peer->side != 1 - own_.side || peer->seed != own_.seed) return refuse("check2 disagrees on side or seed");
        S_d::battle_mode(2);
        handshake_done(own_, *peer);
    } else if (kind == "ready") {
        if (state == 20 || !once(kind)) return;
        // Either player may be ready first, so an early message is remembered in the flag until
        // the own screen is ready.
        if (host_.game_ready()) host_.start_net_battle();
        else game_enemy_ready_ = true;
    } else if (kind == "marigan") {
        if (state != 20 || f.size() < 3 || !once(kind)) return;
        take_marigan(f[2]);
    } else if (kind == "execution" || kind == "execution2") {
        if (state != 20) return;
        take_execution(f, kind == "execution");
    } else if (kind == "emotion") {
        if (state != 20 || f.size() < 3) return;
        const auto stamp = integer(f[2]);
        if (!stamp || *stamp < 0 || *stamp > 4) return refuse("stamp out of range");
        host_.got_emotion(static_cast<int>(*stamp));
    } else if (kind == "surrender") {
        if (!once(kind) || host_.battle_ended()) return;
        host_.peer_surrender();
    } else if (kind == "disconnect") {
        if (host_.battle_ended() || !once(kind)) return;
        const Value& log = host_.action_log();
        // A disconnect counts as a surrender only once the log has grown past the two mulligan
        // entries.
        if (!log.is_array() || log.size() <= 2) return;
        host_.peer_surrender();
    }
}

// Entry 0 of the log belongs to side 0 and entry 1 to side 1, whichever list arrives first.
void Matching_battle::take_marigan(const std::string& field) {
    const std::optional<Value> list = read_list(field);
    if (!list) return refuse("mulligan list does not read");
    Value& log = host_.action_log();
    if (!log.is_array()) log = Value::array();
    const int side = own_.side;
    if (log.empty()) {
        // Side 0 holds its own place with a null, so the log becomes [null, list]; for side 1 the
        // peer's list simply becomes entry 0.
        if (side == 0) {
            log.push_back(nullptr);
            log.push_back(*list);
        } else {
            log.push_back(*list);
        }
        return;
    }
    const std::size_t peer_entry = side == 0 ? 1 : 0;
    while (log.size() <= peer_entry) log.push_back(nullptr);
    // A filled or already executed entry must not change, so a second list is refused.
    if (!log[peer_entry].is_null() || host_.executed() > peer_entry) return refuse("mulligan list already taken");
    log[peer_entry] = *list;
    if (!host_.surrender_enable()) host_.marigan_decide_2();
}

void Matching_battle::take_execution(const std::vector<std::string>& f, bool move) {
    if (f.size() < 4) return refuse("log tail without length");
    const std::optional<Value> tail = read_tail(f[2]);
    const auto n = integer(f[3]);
    if (!tail || !n) return refuse("log tail does not read");
    if (tail->size() <= 2) return;  // an empty log or only the mulligan lists
    Value& log = host_.action_log();
    if (move) {
        const auto used = f.size() > 4 ? integer(f[4]) : std::optional<long long>(0);
        Value caught = tail->back();
        // Keeps the peer's last entry, the length it reported, the own length before the merge and
        // whether the battle was waiting. A time outside 0 to 2500 is passed on as 0, so 2600
        // becomes 0.
        caught = Value::array({caught, *n, log.is_array() ? log.size() : 0, host_.waiting_for_peer() ? 1 : 0});
        host_.network_catch(caught, used && *used >= 0 && *used <= 2500 ? *used : 0);
    }
    const Merge m = merge_tail(log, host_.executed(), *tail, *n);
    if (m == Merge::refused) return refuse("log tail contradicts the executed log");
    // Only a merge that replaced or appended entries wakes a battle waiting for the peer.
    if ((m == Merge::replaced || m == Merge::appended) && host_.waiting_for_peer()) host_.execute_message();
}

// Tail and full length become the fields 2 and 3 that take_execution() reads. A log that is no
// array counts as length 0.
void Matching_battle::check_send() {
    const Value& log = host_.action_log();
    host_.send_message(std::string("execution2") + kSeparator + log_tail(log) + kSeparator +
                       std::to_string(log.is_array() ? log.size() : 0) + kSeparator);
}

void Matching_battle::frame() {
    // One counter serves both the pause after a failed create and the guest's wait for check1.
    if (join_wait_ && --wait_count_ < 0) {
        join_wait_ = false;
        S_d::room_id("");
        // An online match that ended meanwhile (cancel, lost link) does not search again.
        if (S_d::battle_mode() == 0 || S_d::battle_mode() == 11) {
            S_d::battle_mode(0);
            searching_room();
        }
    }
    if (S_d::battle_mode() == 1 && now_waiting_ && --host_wait_ < 0) {
        // The id is copied because the withdrawal needs it and the stored one is cleared right
        // after.
        const Value room = S_d::room_id();
        if (room.is_string()) client_.withdraw_challenge(room.get<std::string>(), {});
        now_waiting_ = false;
        S_d::room_id("");
        S_d::battle_mode(0);
        searching_room();
    }
    // The counters stand still while the own link is down, so that time is not held against the
    // opponent.
    if (!watching_ || S_d::battle_mode() != 20 || host_.battle_ended() || host_.own_link_down()) return;
    const Link_watch::Step step = watch_.frame(host_.active(), host_.opponent_gone());
    if (step.ping) check_send();
    if (step.back) {
        host_.opponent_gone(false);
        host_.resend();
    } else if (step.gone) {
        host_.opponent_gone(true);
    }
}

}  // namespace kolvex::network
