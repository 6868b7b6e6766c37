#pragma once
// The backend client that talks to the game-backend service: JSON requests with ids over one
// WebSocket, replies matched by id, pushes by kind (see server/backend/Backend_service.h for the
// protocol). Driven by poll() once per frame on the device's thread; nothing runs elsewhere.
//
// While the link is down requests wait in order (at most queue_limit; the oldest is dropped with a
// log line) and go out, in that order, when it is up again. A request without a reply within
// reply_timeout of being made (queued time included) gets an error reply {"error": true, "reason":
// "timeout"}; a late reply is then dropped. A closed link is reopened reopen_delay after it closed.
// The service binds requests to an authenticated socket, so after a reopen the client first repeats
// the last successful authentication, then sends what waited. The API secret goes in a header of the upgrade request and is never logged.
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/BackendClient.h"

namespace kolvex::platform {

namespace ws {
class Loop;
class Socket;
}  // namespace ws

class WebSocketBackendClient : public BackendClient {
public:
    struct Options {
        std::chrono::milliseconds reply_timeout{5000};
        std::chrono::milliseconds reopen_delay{5000};
        std::size_t queue_limit = 1000;
        std::string tls_ca_file;  // wss: an extra trusted certificate ("" for the system's only)
    };
    using Clock = std::chrono::steady_clock;

    explicit WebSocketBackendClient(Options options);
    WebSocketBackendClient();
    ~WebSocketBackendClient() override;
    WebSocketBackendClient(const WebSocketBackendClient&) = delete;
    WebSocketBackendClient& operator=(const WebSocketBackendClient&) = delete;

    void connect() override;
    void poll() override;

    void authenticate(const std::string& user, const std::string& password, ReplyHandler handler) override;
    void register_account(const std::string& user, const std::string& password, const std::string& display_name,
                          ReplyHandler handler) override;
    void find_challenges(const std::string& access, const std::string& short_code, const std::string& password,
                         ReplyHandler handler) override;
    void create_challenge(const ChallengeRequest& request, ReplyHandler handler) override;
    void join_challenge(const std::string& challenge_id, const std::string& password, ReplyHandler handler) override;
    void withdraw_challenge(const std::string& challenge_id, ReplyHandler handler) override;
    void send_log_event(const LogEvent& event, ReplyHandler handler) override;

    bool available() const { return up_; }
    std::size_t queued() const { return queue_.size(); }

private:
    struct Pending {
        ReplyHandler handler;
        Clock::time_point deadline;
    };
    void request(Value body, ReplyHandler handler);
    void open_link();
    void opened(std::uint64_t generation);
    void closed(std::uint64_t generation, const std::string& reason);
    void received(const std::string& text);
    void report(bool up);
    void expire(Clock::time_point now);

    Options options_;
    std::unique_ptr<ws::Loop> loop_;
    std::string no_loop_;  // why there is no loop, when there is none
    std::shared_ptr<ws::Socket> socket_;
    std::uint64_t generation_ = 0;  // tells the current socket's callbacks from a replaced one's
    std::uint64_t next_id_ = 1;
    std::deque<std::string> queue_;       // frames waiting for the link, in order
    std::map<std::uint64_t, Pending> pending_;
    bool wanted_ = false;                 // connect() was called: keep the link open
    bool up_ = false;
    std::optional<bool> reported_;
    std::optional<Clock::time_point> reopen_at_;
    std::optional<Value> login_;          // the last authentication the service accepted
};

}  // namespace kolvex::platform
