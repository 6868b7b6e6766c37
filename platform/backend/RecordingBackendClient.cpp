#include "platform/backend/RecordingBackendClient.h"

namespace kolvex::platform {

void RecordingBackendClient::send_log_event(const LogEvent& event, ReplyHandler handler) {
    sent_.push_back(Sent{event, std::move(handler)});
}

bool RecordingBackendClient::reply(std::size_t i, const Value& reply) {
    if (i >= sent_.size() || !sent_[i].handler) return false;
    sent_[i].handler(reply);
    return true;
}

}  // namespace kolvex::platform
