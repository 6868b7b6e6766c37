// The four script events the game sends to the backend service: opponent messages through its relay
// and the life of a match's challenge. Nothing is queued, retried or acknowledged here.
#include "core/S_d.h"
#include "platform/backend/BackendClient.h"
#include "platform/log/Log.h"

namespace kolvex {

namespace {

// The request builder, or nullptr (and a log line) before the home start has created it.
const platform::BackendRequestBuilder* builder(const char* event) {
    const auto& request = S_d::gs_request();
    if (!request) platform::Log::warning(std::string("backend: no client yet; \"") + event + "\" not sent");
    return request.get();
}

void ignore_reply(const Value&) {}

}  // namespace

void S_d::send_message(const std::string& payload) {
    const auto* request = builder("message_opponent");
    if (!request) return;
    const Value& room = room_id();
    const std::string room_text = room.is_string() ? room.get<std::string>() : std::string("null");
    request->log_event("message_opponent").set_attribute("str", room_text + "_*_" + payload).send();
}

void S_d::challenge_set() {
    const auto* request = builder("challenge_set");
    if (!request) return;
    request->log_event("challenge_set")
        .set_attribute("challenge_id", room_id())
        .set_attribute("player_id", load_data("id"))
        .send(ignore_reply);
}

void S_d::challenge_win() {
    const auto* request = builder("challenge_win");
    if (!request) return;
    request->log_event("challenge_win").set_attribute("challenge_id", room_id()).send(ignore_reply);
}

void S_d::challenge_delete() {
    const auto* request = builder("challenge_delete");
    if (!request) return;
    request->log_event("challenge_delete").set_attribute("challenge_id", room_id()).send(ignore_reply);
}

}  // namespace kolvex
