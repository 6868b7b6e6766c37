#pragma once
// The game-backend client as the game sees it: accounts, public two-player challenges, pushes and
// script events ("log events") with named attributes, each sent at most once, optionally with a
// reply handler. Replies, pushes and availability reports arrive on the device's thread, from
// poll(), which the owner calls once per frame. WebSocketBackendClient speaks to the service; tests
// use RecordingBackendClient.
//
// A reply is an object with "error" (false, or true with a "reason"); has_errors() reads it. A
// request the service does not answer within the client's time-out comes back as an error reply.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/value.h"

namespace kolvex::platform {

// One script event: its key and its attributes in the order they were set. An attribute is a text,
// or null when the game had no value for it (a challenge id after the match was cleared).
struct LogEvent {
    std::string key;
    std::vector<std::pair<std::string, Value>> attributes;

    const Value* attribute(const std::string& name) const;
};

// True unless the reply is an object whose "error" is false.
bool has_errors(const Value& reply);

// A new public two-player challenge.
struct ChallengeRequest {
    std::string access = "PUBLIC";
    std::string short_code;         // "rate" or "friend"
    std::string message;            // the room descriptor
    std::string password;           // a room password: checked by the service at join, kept hashed,
                                    // and shown only to finders who give the same password
    int min_players = 2;
    int max_players = 2;
    bool auto_start = true;         // starts (and pushes the start to the creator) when full
    int expiry_minutes = 30;        // an open challenge lapses then
    int end_minutes = 120;          // the relay stops then
};

class BackendClient {
public:
    using ReplyHandler = std::function<void(const Value& reply)>;
    using PushHandler = std::function<void(const Value& push)>;
    using AvailabilityCallback = std::function<void(bool available)>;
    virtual ~BackendClient() = default;

    // Link set-up. The callback hears every change between up and down, never the same value
    // twice; a first attempt that fails reports down. connect() while a link is opening replaces
    // that attempt; while it is up it does nothing. Once asked, the client reopens a closed link by
    // itself after its reopen delay.
    void set_availability_callback(AvailabilityCallback callback) { availability_ = std::move(callback); }
    void set_endpoint(std::string url) { endpoint_ = std::move(url); }
    void set_api_secret(std::string secret) { api_secret_ = std::move(secret); }
    virtual void connect() = 0;
    // Delivers what has arrived and what has timed out; called once per frame.
    virtual void poll() = 0;

    // Requests. While the link is down they wait in order and go out when it is up again.
    virtual void authenticate(const std::string& user, const std::string& password, ReplyHandler handler) = 0;
    virtual void register_account(const std::string& user, const std::string& password,
                                  const std::string& display_name, ReplyHandler handler) = 0;
    // Reply "challenges": [{id, message}], open ones the caller may join, oldest first.
    virtual void find_challenges(const std::string& access, const std::string& short_code,
                                 const std::string& password, ReplyHandler handler) = 0;
    // Reply "challenge_id".
    virtual void create_challenge(const ChallengeRequest& request, ReplyHandler handler) = 0;
    // Reply "joined": true only for the one player that got the second place.
    virtual void join_challenge(const std::string& challenge_id, const std::string& password, ReplyHandler handler) = 0;
    virtual void withdraw_challenge(const std::string& challenge_id, ReplyHandler handler) = 0;
    // Sends one event; a handler that is empty means nobody waits for the reply.
    virtual void send_log_event(const LogEvent& event, ReplyHandler handler) = 0;

    // One handler per push kind; a new one replaces the old. The started push holds
    // "challenge_id"; the script message push holds "data" with the relayed text in "mess".
    void set_challenge_started_handler(PushHandler handler) { started_ = std::move(handler); }
    void set_script_message_handler(PushHandler handler) { script_ = std::move(handler); }

protected:
    // What the set-up calls above hand over, for every kind of client alike.
    std::string endpoint_, api_secret_;
    AvailabilityCallback availability_;
    PushHandler started_, script_;
};

// A log-event request under construction (the request builder's form of one event).
class LogEventRequest {
public:
    LogEventRequest(BackendClient& client, std::string key);
    LogEventRequest& set_attribute(std::string name, Value value);
    void send(BackendClient::ReplyHandler handler = {});
    const LogEvent& event() const { return event_; }

private:
    BackendClient* client_;
    LogEvent event_;
    bool sent_ = false;
};

// Builds requests for one client; held with the client in S_d (gs_request).
class BackendRequestBuilder {
public:
    explicit BackendRequestBuilder(BackendClient& client) : client_(&client) {}
    LogEventRequest log_event(std::string key) const { return LogEventRequest(*client_, std::move(key)); }
    BackendClient& client() const { return *client_; }

private:
    BackendClient* client_;
};

}  // namespace kolvex::platform
