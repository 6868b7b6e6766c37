/*
 * Stores what a caller sends instead of transmitting it, and plays the service's part when a test
 * asks. Log events go into one list and are answered through reply(); the other requests pass
 * through record() into a second list and are answered through answer(), so an index is valid for
 * one list only. Handlers run inside the test's own call, before it returns.
 */
#include "platform/backend/RecordingBackendClient.h"

namespace kolvex::platform {

void RecordingBackendClient::record(std::string op, Value fields, ReplyHandler handler) {
    requests_.push_back(Request{std::move(op), std::move(fields), std::move(handler)});
}

void RecordingBackendClient::authenticate(const std::string& user, const std::string& password, ReplyHandler handler) {
    record("authenticate", Value{{"user", user}, {"password", password}}, std::move(handler));
}

void RecordingBackendClient::register_account(const std::string& user, const std::string& password,
                                              const std::string& display_name, ReplyHandler handler) {
    record("register", Value{{"user", user}, {"password", password}, {"display_name", display_name}}, std::move(handler));
}

void RecordingBackendClient::find_challenges(const std::string& access, const std::string& short_code,
                                             const std::string& password, ReplyHandler handler) {
    record("find", Value{{"access", access}, {"short_code", short_code}, {"password", password}}, std::move(handler));
}

void RecordingBackendClient::create_challenge(const ChallengeRequest& r, ReplyHandler handler) {
    record("create",
           Value{{"access", r.access}, {"short_code", r.short_code}, {"message", r.message}, {"password", r.password},
                 {"min_players", r.min_players}, {"max_players", r.max_players}, {"auto_start", r.auto_start},
                 {"expiry_minutes", r.expiry_minutes}, {"end_minutes", r.end_minutes}},
           std::move(handler));
}

void RecordingBackendClient::join_challenge(const std::string& challenge_id, const std::string& password,
                                            ReplyHandler handler) {
    record("join", Value{{"challenge_id", challenge_id}, {"password", password}}, std::move(handler));
}

void RecordingBackendClient::withdraw_challenge(const std::string& challenge_id, ReplyHandler handler) {
    record("withdraw", Value{{"challenge_id", challenge_id}}, std::move(handler));
}

void RecordingBackendClient::send_log_event(const LogEvent& event, ReplyHandler handler) {
    sent_.push_back(Sent{event, std::move(handler)});
}

// The handler stays stored after the call, so the same event can be answered more than once. An
// index past the end gives false, like an event sent without a handler.
bool RecordingBackendClient::reply(std::size_t i, const Value& reply) {
    if (i >= sent_.size() || !sent_[i].handler) return false;
    auto handler = sent_[i].handler;  // the handler may send (and grow the list)
    handler(reply);
    return true;
}

// With ok true and extra {"joined": true} the handler gets {"error": false, "joined": true}; with
// ok false it starts from {"error": true, "reason": "refused"}.
bool RecordingBackendClient::answer(std::size_t i, bool ok, const Value& extra) {
    if (i >= requests_.size() || !requests_[i].handler) return false;
    Value reply = ok ? Value{{"error", false}} : Value{{"error", true}, {"reason", "refused"}};
    // Extra fields are written last, so they replace the defaults: an extra "reason" takes the
    // place of "refused".
    for (auto it = extra.begin(); it != extra.end(); ++it) reply[it.key()] = it.value();
    auto handler = requests_[i].handler;  // the handler may send (and grow the list)
    handler(reply);
    return true;
}

std::optional<std::size_t> RecordingBackendClient::last(const std::string& op) const {
    // Counts down from the end; the test comes before the decrement, so i never wraps inside the
    // body and an empty list skips the loop.
    for (std::size_t i = requests_.size(); i-- > 0;)
        if (requests_[i].op == op) return i;
    return std::nullopt;
}

void RecordingBackendClient::set_available(bool up) {
    // up_ starts without a value, which equals neither true nor false, so the first report gets
    // through even when it says down.
    if (up_ == up) return;
    up_ = up;
    if (availability_) availability_(up);
}

void RecordingBackendClient::push_started(const std::string& challenge_id) {
    if (started_) started_(Value{{"push", "challenge_started"}, {"challenge_id", challenge_id}});
}

void RecordingBackendClient::push_script_message(const std::string& mess) {
    if (script_) script_(Value{{"push", "script_message"}, {"data", Value{{"mess", mess}}}});
}

}  // namespace kolvex::platform
