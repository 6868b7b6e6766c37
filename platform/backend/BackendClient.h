#pragma once
// The game-backend client as the game sees it: script events ("log events") with named attributes,
// each sent at most once, optionally with a reply handler. Replies and pushed messages arrive on the
// device's thread. The WebSocket implementation comes with the online play; tests use
// RecordingBackendClient.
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

class BackendClient {
public:
    using ReplyHandler = std::function<void(const Value& reply)>;
    virtual ~BackendClient() = default;

    // Sends one event; a handler that is empty means nobody waits for the reply.
    virtual void send_log_event(const LogEvent& event, ReplyHandler handler) = 0;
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
