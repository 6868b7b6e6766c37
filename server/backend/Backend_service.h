#pragma once
// The backend service's protocol: accounts, two-player challenges, the message relay and the
// disconnect notice, over WebSocket text frames of JSON.
//
// Requests carry an "id" (echoed in the reply) and an "op":
//   authenticate {user, password}; register {user, password, display_name};
//   find {access, short_code, password?} -> {challenges: [{id, message}]};
//   create {access, short_code, message, password?, min_players, max_players, expiry_ms, end_ms}
//     -> {challenge_id}  (expiry and end are delays from now);
//   join {challenge_id, password?} -> {joined};  withdraw {challenge_id};
//   log_event {key, attributes}: "message_opponent", "challenge_set", "challenge_win", "challenge_delete".
// Every reply holds "error" (false, or true with a "reason"). Pushes carry "push" instead of "id":
//   {push: "challenge_started", challenge_id}, {push: "script_message", data: {mess}}.
// Everything but authenticate and register needs an authenticated socket. A frame that is not a
// JSON object, an unknown op or a request about a challenge the caller is not in gets an error reply
// and a log line; a frame over the size limit closes the socket.
//
// Ordering: one loop thread and one write queue per socket, so a reply is on the wire before any
// push that its request enabled (create before the start push, join before the first relayed text).
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/value.h"
#include "platform/ws/WebSocket.h"
#include "server/backend/Backend_store.h"

namespace kolvex::backend {

class Backend_service {
public:
    struct Options {
        std::string api_key;                  // the last path segment clients must ask for
        std::string api_secret;               // the X-Api-Secret header clients must send
        std::chrono::milliseconds grace{10000};
    };
    using Clock = std::function<std::int64_t()>;  // milliseconds

    Backend_service(platform::ws::Loop& loop, Backend_store& store, Options options, Clock clock = {});

    // The listener's two hooks.
    bool accept(const platform::ws::UpgradeRequest& request) const;
    platform::ws::Handlers open(const std::shared_ptr<platform::ws::Socket>& socket);

private:
    struct Link {
        std::uint64_t id = 0;
        std::shared_ptr<platform::ws::Socket> socket;
        std::string user;  // "" until authenticated
    };
    struct Room {  // a started challenge, as the relay needs it
        std::string creator, joiner;
        std::int64_t ends_ms = 0;
        bool creator_watch = false, joiner_watch = false;
        bool finished = false;
    };
    struct Away {  // a participant whose link ended, inside the grace
        std::uint64_t timer = 0;
        std::deque<std::string> held;  // pushes kept for its reconnect
    };

    void on_message(std::uint64_t link, const std::string& text);
    void on_closed(std::uint64_t link);
    Value handle(Link& link, const Value& request);
    Value log_event(Link& link, const Value& request);
    Value relay(const std::string& user, const std::string& text);
    void push(const std::string& user, const Value& message);
    void away_over(const std::string& user);
    Room* room_of(const std::string& id, const std::string& user);

    platform::ws::Loop& loop_;
    Backend_store& store_;
    Options options_;
    Clock clock_;
    std::uint64_t next_link_ = 1;
    std::unordered_map<std::uint64_t, Link> links_;
    std::unordered_map<std::string, std::uint64_t> online_;  // user -> its current link
    std::unordered_map<std::string, Room> rooms_;
    std::map<std::string, Away> away_;
    std::vector<std::function<void()>> after_;  // pushes to send once the current reply is out
};

}  // namespace kolvex::backend
