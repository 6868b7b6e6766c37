#pragma once
// A backend client for tests: records every event sent, in order, with whether a reply handler came
// with it, and can answer a recorded event later.
#include <vector>

#include "platform/backend/BackendClient.h"

namespace kolvex::platform {

class RecordingBackendClient : public BackendClient {
public:
    struct Sent {
        LogEvent event;
        ReplyHandler handler;  // empty when sent without one
    };

    void send_log_event(const LogEvent& event, ReplyHandler handler) override;

    const std::vector<Sent>& sent() const { return sent_; }
    void clear() { sent_.clear(); }
    // Calls the handler of event i with the reply; false when it has none.
    bool reply(std::size_t i, const Value& reply);

private:
    std::vector<Sent> sent_;
};

}  // namespace kolvex::platform
