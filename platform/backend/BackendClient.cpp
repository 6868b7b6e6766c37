/*
 * Reads replies and builds script events: set_attribute() appends to the held event and returns
 * the request for chaining, and send() hands the event to the client. The request keeps a bare
 * pointer, so the client must outlive it.
 */
#include "platform/backend/BackendClient.h"

#include "platform/log/Log.h"

namespace kolvex::platform {

// A missing or non-boolean "error" counts as a failure, so an empty object {} is an error.
bool has_errors(const Value& reply) {
    if (!reply.is_object()) return true;
    const auto it = reply.find("error");
    return it == reply.end() || !it->is_boolean() || it->get<bool>();
}

const Value* LogEvent::attribute(const std::string& name) const {
    for (const auto& [n, v] : attributes)
        if (n == name) return &v;
    return nullptr;
}

LogEventRequest::LogEventRequest(BackendClient& client, std::string key) : client_(&client) {
    event_.key = std::move(key);
}

LogEventRequest& LogEventRequest::set_attribute(std::string name, Value value) {
    event_.attributes.emplace_back(std::move(name), std::move(value));
    return *this;
}

void LogEventRequest::send(BackendClient::ReplyHandler handler) {
    if (sent_) {
        Log::error("backend: the event \"" + event_.key + "\" was sent twice; the second send is dropped");
        return;
    }
    sent_ = true;
    client_->send_log_event(event_, std::move(handler));
}

}  // namespace kolvex::platform
