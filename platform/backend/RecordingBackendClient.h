#pragma once
// A backend client for tests: records every event and request sent, in order, with its handler,
// and lets the test answer them, report the link going up or down and deliver pushes, all at the
// moment it chooses (no network, no clock).
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/BackendClient.h"

namespace kolvex::platform {

class RecordingBackendClient : public BackendClient {
public:
    struct Sent {
        LogEvent event;
        ReplyHandler handler;  // empty when sent without one
    };
    // A request other than a log event: its operation ("authenticate", "register", "find",
    // "create", "join", "withdraw") and its fields as the service would receive them.
    struct Request {
        std::string op;
        Value fields;
        ReplyHandler handler;
    };

    void connect() override { ++connects_; }
    void poll() override {}

    void authenticate(const std::string& user, const std::string& password, ReplyHandler handler) override;
    void register_account(const std::string& user, const std::string& password, const std::string& display_name,
                          ReplyHandler handler) override;
    void find_challenges(const std::string& access, const std::string& short_code, const std::string& password,
                         ReplyHandler handler) override;
    void create_challenge(const ChallengeRequest& request, ReplyHandler handler) override;
    void join_challenge(const std::string& challenge_id, const std::string& password, ReplyHandler handler) override;
    void withdraw_challenge(const std::string& challenge_id, ReplyHandler handler) override;
    void send_log_event(const LogEvent& event, ReplyHandler handler) override;

    const std::vector<Sent>& sent() const { return sent_; }
    const std::vector<Request>& requests() const { return requests_; }
    void clear() {
        sent_.clear();
        requests_.clear();
    }
    // Calls the handler of event i with the reply; false when it has none.
    bool reply(std::size_t i, const Value& reply);
    // Answers request i ({"error": false} merged with the extra fields, or an error reply).
    bool answer(std::size_t i, bool ok, const Value& extra = Value::object());
    // Index of the last request of that operation, if any.
    std::optional<std::size_t> last(const std::string& op) const;

    // Reports the link as up or down (to the availability callback, only on a change).
    void set_available(bool up);
    void push_started(const std::string& challenge_id);
    void push_script_message(const std::string& mess);

    const std::string& endpoint() const { return endpoint_; }
    const std::string& api_secret() const { return api_secret_; }
    int connects() const { return connects_; }

private:
    void record(std::string op, Value fields, ReplyHandler handler);

    std::vector<Sent> sent_;
    std::vector<Request> requests_;
    int connects_ = 0;
    std::optional<bool> up_;
};

}  // namespace kolvex::platform
