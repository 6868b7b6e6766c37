#pragma once
// A small WebSocket layer: text messages over TCP (ws://) or TLS (wss://), client and server side, driven by
// an event loop that its owner runs or polls. Everything network-facing of the game's backend link
// and of the local backend service goes through this header; its one implementation file is the only
// place that includes the networking library (it compiles slowly, so nothing else should).
//
// Threading: a Loop and every socket and listener made on it belong to the thread that polls or
// runs the loop; every handler is called from poll() or run() on that thread, never from another.
// Messages on one socket are delivered and sent in order. A closed handler is called exactly once
// per socket (also when the connection never opened), after which the socket sends nothing.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kolvex::platform::ws {

class Loop {
public:
    Loop();
    ~Loop();
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    // Runs the handlers that are ready, without waiting; returns how many ran.
    std::size_t poll();
    // Runs handlers until stop() (from a handler or another thread).
    void run();
    void stop();

    // Calls fn once after the delay (from poll/run); cancel() with the returned id stops it.
    std::uint64_t after(std::chrono::milliseconds delay, std::function<void()> fn);
    void cancel(std::uint64_t timer);

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    Impl* impl_;  // made and freed by the implementation module
};

// One open (or opening) WebSocket.
class Socket {
public:
    virtual ~Socket() = default;
    // Queues one text message; ignored once the socket is closing.
    virtual void send(std::string text) = 0;
    // Starts a clean close; the closed handler follows.
    virtual void close() = 0;
    virtual bool is_open() const = 0;
    // The peer's address, for log lines.
    virtual std::string peer() const = 0;
};

struct Handlers {
    std::function<void()> opened;                        // client side: the handshake succeeded
    std::function<void(std::string text)> message;      // one whole text message
    std::function<void(const std::string& reason)> closed;
};

struct ClientOptions {
    std::string url;                                              // ws:// or wss://host:port/path
    // wss: the server's certificate must chain to the system's trusted ones or to this file (a
    // LAN's or a test's own), and name the host (or its address).
    std::string tls_ca_file;
    std::vector<std::pair<std::string, std::string>> headers;     // sent with the upgrade request
    std::size_t max_message = 1024 * 1024;                        // longer messages close the link
    std::chrono::milliseconds open_timeout = std::chrono::seconds(10);
    std::chrono::milliseconds idle_timeout = std::chrono::seconds(20);  // pings keep a live link open
};

// Opens a client socket. Errors (bad address, refused, handshake failure) arrive as closed().
std::shared_ptr<Socket> connect(Loop& loop, ClientOptions options, Handlers handlers);

// What the server may look at before it accepts an upgrade request.
struct UpgradeRequest {
    std::string target;                                           // path and query
    std::vector<std::pair<std::string, std::string>> headers;
    std::string header(const std::string& name) const;            // case-insensitive; "" when absent
};

struct ServerOptions {
    // Both set: the listener speaks TLS only (PEM certificate chain and private key).
    std::string tls_cert_file, tls_key_file;
    std::size_t max_message = 64 * 1024;
    std::chrono::milliseconds handshake_timeout = std::chrono::seconds(10);
    std::chrono::milliseconds idle_timeout = std::chrono::seconds(60);
};

class Listener {
public:
    // Decides on an upgrade request; false answers 403 and closes.
    using Accept = std::function<bool(const UpgradeRequest&)>;
    // Called for each accepted socket; returns its handlers (opened is not called on this side).
    using Opened = std::function<Handlers(const std::shared_ptr<Socket>&)>;

    // Listens on address:port (port 0 picks a free one). nullptr and *error on failure.
    static std::unique_ptr<Listener> listen(Loop& loop, const std::string& address, std::uint16_t port,
                                            ServerOptions options, Accept accept, Opened opened,
                                            std::string* error);
    virtual ~Listener() = default;
    virtual std::uint16_t port() const = 0;
    // Stops accepting; open sockets stay open.
    virtual void stop() = 0;
};

}  // namespace kolvex::platform::ws
