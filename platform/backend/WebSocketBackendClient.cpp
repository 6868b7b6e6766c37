/*
 * Carries backend requests as JSON frames over one WebSocket link and matches replies to handlers
 * by id. request() numbers each frame, files its handler with a deadline and sends it, or queues
 * it while the link is down. poll() drives everything: it runs the socket callbacks, times out old
 * requests and reopens a lost link. Each link attempt has a generation number, and callbacks from
 * an earlier attempt are ignored. After a successful authenticate() the login is kept and sent
 * again whenever a link opens.
 */
#include "platform/backend/WebSocketBackendClient.h"

#include <exception>
#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "platform/ws/WebSocket.h"

namespace kolvex::platform {

WebSocketBackendClient::WebSocketBackendClient(Options options) : options_(options) {
    // Without the WebSocket layer (a broken installation) the client stays offline: every attempt
    // to link fails through the link-down path, with the reason in the log.
    try {
        loop_ = std::make_unique<ws::Loop>();
    } catch (const std::exception& e) {
        no_loop_ = e.what();
        Log::error("backend client", no_loop_);
    }
}
WebSocketBackendClient::WebSocketBackendClient() : WebSocketBackendClient(Options{}) {}

WebSocketBackendClient::~WebSocketBackendClient() {
    // Must come before the close and the last poll, since both may fire callbacks that hold this
    // pointer; with the number changed they return without effect. Handlers still pending are
    // dropped uncalled.
    ++generation_;  // no callback reaches this object any more
    if (socket_) socket_->close();
    socket_.reset();
    if (loop_) loop_->poll();
}

void WebSocketBackendClient::connect() {
    // Set even when the link is already up: closed() schedules a reopening only once this is true.
    wanted_ = true;
    if (up_) return;
    open_link();
}

void WebSocketBackendClient::open_link() {
    reopen_at_.reset();
    // The number is raised before the old socket is closed, so that socket's closed callback no
    // longer matches and cannot tear down the new attempt.
    const std::uint64_t generation = ++generation_;
    if (socket_) socket_->close();  // an attempt still opening is replaced
    if (!loop_) {
        // Goes through the ordinary link-down path, so the owner hears of the failure and another
        // attempt is scheduled after the reopen delay.
        closed(generation, no_loop_);
        return;
    }
    ws::ClientOptions options;
    options.url = endpoint_;
    options.headers = {{"X-Api-Secret", api_secret_}};
    options.tls_ca_file = options_.tls_ca_file;
    ws::Handlers h;
    h.opened = [this, generation] { opened(generation); };
    h.message = [this, generation](std::string text) {
        if (generation == generation_) received(text);
    };
    h.closed = [this, generation](const std::string& reason) { closed(generation, reason); };
    socket_ = ws::connect(*loop_, options, std::move(h));
}

void WebSocketBackendClient::opened(std::uint64_t generation) {
    if (generation != generation_) return;
    // Set before anything else here, so requests made from the availability callback are sent
    // directly instead of being queued.
    up_ = true;
    // The login goes out ahead of the queue, so the service sees it before the requests that
    // waited. It takes a fresh id with no pending entry, so its reply finds no handler and is
    // dropped in received().
    if (login_) {
        Value again = *login_;
        again["id"] = next_id_++;
        socket_->send(again.dump(-1, ' ', false, Value::error_handler_t::replace));
    }
    auto waiting = std::move(queue_);
    queue_.clear();
    for (auto& frame : waiting) socket_->send(std::move(frame));
    // Reported last, so a request made by the callback follows the queued ones and order is kept.
    report(true);
}

// Requests already sent keep their pending entries when the link drops; they end through expire()
// with a timeout error unless a reply comes first.
void WebSocketBackendClient::closed(std::uint64_t generation, const std::string& reason) {
    if (generation != generation_) return;
    Log::info("backend client", "link down: " + reason);
    up_ = false;
    socket_.reset();
    if (wanted_) reopen_at_ = Clock::now() + options_.reopen_delay;
    report(false);
}

void WebSocketBackendClient::report(bool up) {
    if (reported_ == up) return;
    reported_ = up;
    if (availability_) availability_(up);
}

// The loop runs first, so a reply that has already arrived reaches its handler before expire() can
// time it out.
void WebSocketBackendClient::poll() {
    if (loop_) loop_->poll();
    const auto now = Clock::now();
    expire(now);
    if (reopen_at_ && now >= *reopen_at_ && wanted_ && !up_) open_link();
}

void WebSocketBackendClient::expire(Clock::time_point now) {
    // Handlers are collected first and called after the loop, because one may send a new request,
    // and that inserts into pending_ while it would still be iterated.
    std::vector<ReplyHandler> late;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->second.deadline <= now) {
            late.push_back(std::move(it->second.handler));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // A timed-out request that never left stays queued: the service may still act on it, as it
    // would on one whose reply was lost.
    for (auto& handler : late) handler(Value{{"error", true}, {"reason", "timeout"}});
}

void WebSocketBackendClient::received(const std::string& text) {
    const Value message = Value::parse(text, nullptr, false);
    if (message.is_discarded() || !message.is_object()) {
        Log::warning("backend client", "a frame from the service that is no JSON object; ignored");
        return;
    }
    // Pushes are told apart from replies by their "push" field and are finished here, so an "id"
    // in a push is never looked up.
    if (const auto push = message.find("push"); push != message.end()) {
        const PushHandler& handler = *push == "challenge_started" ? started_ : *push == "script_message" ? script_ : PushHandler{};
        if (handler) {
            auto copy = handler;  // the handler may replace itself
            copy(message);
        } else if (*push != "challenge_started" && *push != "script_message") {
            Log::warning("backend client", "an unknown push; ignored");
        }
        return;
    }
    const auto id = message.find("id");
    if (id == message.end() || !id->is_number_unsigned()) {
        if (has_errors(message)) Log::warning("backend client", "the service refused a frame: " + message.value("reason", std::string("?")));
        return;
    }
    const auto it = pending_.find(id->get<std::uint64_t>());
    if (it == pending_.end()) return;  // timed out already, or sent without a handler
    auto handler = std::move(it->second.handler);
    // The entry is removed before the handler runs, so each handler is called at most once and may
    // itself send requests.
    pending_.erase(it);
    handler(message);
}

void WebSocketBackendClient::request(Value body, ReplyHandler handler) {
    const std::uint64_t id = next_id_++;
    body["id"] = id;
    // The deadline counts from this call, not from the sending, so time spent in the queue uses up
    // the reply time-out.
    if (handler) pending_[id] = Pending{std::move(handler), Clock::now() + options_.reply_timeout};
    // Invalid UTF-8 in a field is replaced; the default error handling would throw here.
    std::string frame = body.dump(-1, ' ', false, Value::error_handler_t::replace);
    if (up_ && socket_) {
        socket_->send(std::move(frame));
        return;
    }
    // Only the frame is dropped. Its handler stays in pending_ and gets the timeout error when the
    // deadline passes.
    if (queue_.size() >= options_.queue_limit) {
        Log::warning("backend client", "too many requests wait for the link; the oldest is dropped");
        queue_.pop_front();
    }
    queue_.push_back(std::move(frame));
}

void WebSocketBackendClient::authenticate(const std::string& user, const std::string& password, ReplyHandler handler) {
    Value body{{"op", "authenticate"}, {"user", user}, {"password", password}};
    // The captured body has no id, since request() adds that to its own copy. It becomes the
    // stored login only after the service accepts it, so a refused attempt leaves the earlier
    // login in place.
    request(body, [this, body, handler = std::move(handler)](const Value& reply) {
        if (!has_errors(reply)) login_ = body;
        if (handler) handler(reply);
    });
}

void WebSocketBackendClient::register_account(const std::string& user, const std::string& password,
                                              const std::string& display_name, ReplyHandler handler) {
    request(Value{{"op", "register"}, {"user", user}, {"password", password}, {"display_name", display_name}},
            std::move(handler));
}

void WebSocketBackendClient::find_challenges(const std::string& access, const std::string& short_code,
                                             const std::string& password, ReplyHandler handler) {
    request(Value{{"op", "find"}, {"access", access}, {"short_code", short_code}, {"password", password}},
            std::move(handler));
}

void WebSocketBackendClient::create_challenge(const ChallengeRequest& r, ReplyHandler handler) {
    // The service takes milliseconds: the default 30 minutes become 1,800,000 and 120 become
    // 7,200,000. The 64-bit constant widens the product, which in a 32-bit int would overflow from
    // 35,792 minutes on.
    constexpr std::int64_t minute = 60 * 1000;
    request(Value{{"op", "create"},
                  {"access", r.access},
                  {"short_code", r.short_code},
                  {"message", r.message},
                  {"password", r.password},
                  {"min_players", r.min_players},
                  {"max_players", r.max_players},
                  {"auto_start", r.auto_start},
                  {"expiry_ms", r.expiry_minutes * minute},
                  {"end_ms", r.end_minutes * minute}},
            std::move(handler));
}

void WebSocketBackendClient::join_challenge(const std::string& challenge_id, const std::string& password,
                                            ReplyHandler handler) {
    request(Value{{"op", "join"}, {"challenge_id", challenge_id}, {"password", password}}, std::move(handler));
}

void WebSocketBackendClient::withdraw_challenge(const std::string& challenge_id, ReplyHandler handler) {
    request(Value{{"op", "withdraw"}, {"challenge_id", challenge_id}}, std::move(handler));
}

void WebSocketBackendClient::send_log_event(const LogEvent& event, ReplyHandler handler) {
    Value attributes = Value::object();
    // The list becomes a JSON object, so a name set twice keeps its last value.
    for (const auto& [name, value] : event.attributes) attributes[name] = value;
    request(Value{{"op", "log_event"}, {"key", event.key}, {"attributes", attributes}}, std::move(handler));
}

}  // namespace kolvex::platform
