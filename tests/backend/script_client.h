#pragma once
// A scripted client of the backend service for tests: raw JSON requests over one WebSocket, every
// received frame kept in arrival order (replies and pushes alike), so a test can check ordering.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/value.h"
#include "platform/ws/WebSocket.h"

namespace kolvex::test {

class Script_client {
public:
    using ms = std::chrono::milliseconds;

    // Opens the socket and waits for the handshake; false when it closed instead.
    bool open(const std::string& endpoint, const std::string& secret) {
        platform::ws::ClientOptions o;
        o.url = endpoint;
        o.headers = {{"X-Api-Secret", secret}};
        platform::ws::Handlers h;
        h.opened = [this] { opened_ = true; };
        h.message = [this](std::string text) { frames.push_back(Value::parse(text, nullptr, false)); };
        h.closed = [this](const std::string&) { closed_ = true; };
        socket_ = platform::ws::connect(loop_, o, h);
        return wait_until([this] { return opened_ || closed_; }) && opened_;
    }
    bool closed() const { return closed_; }
    void close() {
        socket_->close();
        wait_until([this] { return closed_; });
    }

    // Sends a request with the next id and returns that id.
    int send(Value request) {
        request["id"] = next_id_;
        socket_->send(request.dump());
        return next_id_++;
    }
    void send_raw(const std::string& text) { socket_->send(text); }
    // Sends and waits for the reply (null after the time limit).
    Value call(Value request, ms limit = ms(3000)) {
        const int id = send(std::move(request));
        return reply(id, limit);
    }
    Value reply(int id, ms limit = ms(3000)) {
        Value found;
        wait_until([&] {
            for (const auto& f : frames)
                if (f.is_object() && f.value("id", -1) == id) {
                    found = f;
                    return true;
                }
            return false;
        }, limit);
        return found;
    }
    // Index in frames of the reply to id, or of the first push of that kind; -1 when none.
    int index_of_reply(int id) const {
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (frames[i].is_object() && frames[i].value("id", -1) == id) return static_cast<int>(i);
        return -1;
    }
    // The relayed texts received so far, in order.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& f : frames)
            if (f.is_object() && f.value("push", "") == "script_message") out.push_back(f["data"].value("mess", ""));
        return out;
    }
    int pushes(const std::string& kind) const {
        int n = 0;
        for (const auto& f : frames) n += f.is_object() && f.value("push", "") == kind;
        return n;
    }

    // Polls until the condition holds or the limit passes.
    bool wait_until(const std::function<bool()>& done, ms limit = ms(3000)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            if (loop_.poll() == 0) std::this_thread::sleep_for(ms(1));
        }
        return true;
    }
    // Polls for a while (to see that nothing more arrives).
    void idle(ms time) {
        wait_until([] { return false; }, time);
    }

    std::vector<Value> frames;

private:
    platform::ws::Loop loop_;
    std::shared_ptr<platform::ws::Socket> socket_;
    bool opened_ = false;
    bool closed_ = false;
    int next_id_ = 1;
};

}  // namespace kolvex::test
