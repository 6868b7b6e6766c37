// The one file that includes the networking library (see WebSocket.h): plain TCP WebSockets with
// callbacks, a write queue per socket and the loop's timers. It is built as a module of its own
// and reached through its entry table (WebSocket_engine.h).
#include "platform/ws/WebSocket_engine.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <optional>
#include <type_traits>

namespace kolvex::platform::ws {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using error_code = beast::error_code;
namespace ssl = asio::ssl;

// Members are destroyed in reverse order, so the timers go before the io_context they refer to.
// The map has no lock: timers are added and cancelled on the thread that drives the loop.
struct Loop::Impl {
    asio::io_context io;
    std::uint64_t next_timer = 1;
    std::map<std::uint64_t, std::shared_ptr<asio::steady_timer>> timers;
};

namespace {

Loop::Impl* make_loop() { return new Loop::Impl(); }
void free_loop(Loop::Impl* impl) { delete impl; }

// Runs the handlers that are ready, without waiting, and returns how many ran. An io_context that
// runs out of work turns stopped and runs nothing more until restarted, so without restart() a
// timer added after an idle poll would never fire.
std::size_t poll_loop(Loop::Impl& impl) {
    const std::size_t n = impl.io.poll();
    if (impl.io.stopped()) impl.io.restart();
    return n;
}

// Blocks until stop_loop(). The work guard keeps run() from returning while nothing is pending,
// and restart() clears the stopped state so that the loop can be run or polled again.
void run_loop(Loop::Impl& impl) {
    auto guard = asio::make_work_guard(impl.io);
    impl.io.run();
    impl.io.restart();
}

void stop_loop(Loop::Impl& impl) { impl.io.stop(); }

// Runs fn from the loop after the delay, never inside this call, even for a delay of zero. The map
// keeps the timer alive, as destroying it would abort the wait. Ids count up from 1.
std::uint64_t loop_after(Loop::Impl& impl, std::chrono::milliseconds delay, std::function<void()> fn) {
    const std::uint64_t id = impl.next_timer++;
    auto timer = std::make_shared<asio::steady_timer>(impl.io, delay);
    impl.timers[id] = timer;
    timer->async_wait([&impl, id, fn = std::move(fn)](const error_code& ec) {
        if (ec) return;
        // Erased before fn runs, so fn may cancel its own id without effect, or set a new timer.
        impl.timers.erase(id);
        fn();
    });
    return id;
}

void loop_cancel(Loop::Impl& impl, std::uint64_t timer) {
    const auto it = impl.timers.find(timer);
    if (it == impl.timers.end()) return;
    it->second->cancel();
    impl.timers.erase(it);
}

}  // namespace

namespace {

struct Address {
    bool tls = false;
    std::string host, port, path;
};

// ws://host[:port]/path or wss://host[:port]/path.
bool parse_url(const std::string& url, Address& out) {
    std::string rest;
    if (url.rfind("ws://", 0) == 0) {
        rest = url.substr(5);
    } else if (url.rfind("wss://", 0) == 0) {
        rest = url.substr(6);
        out.tls = true;
    } else {
        return false;
    }
    const auto slash = rest.find('/');
    out.path = slash == std::string::npos ? "/" : rest.substr(slash);
    rest = rest.substr(0, slash);
    const auto colon = rest.rfind(':');
    const auto bracket = rest.rfind(']');
    // A colon inside brackets belongs to an IPv6 address, not to a port. In [a:b] the last colon
    // is at 2 and the bracket at 4, so the default port applies; in [a:b]:90 the last colon is at
    // 5, which gives host [a:b] and port 90.
    if (colon == std::string::npos || (bracket != std::string::npos && colon < bracket)) {
        out.host = rest;
        out.port = out.tls ? "443" : "80";
    } else {
        out.host = rest.substr(0, colon);
        out.port = rest.substr(colon + 1);
    }
    if (!out.host.empty() && out.host.front() == '[' && out.host.back() == ']') out.host = out.host.substr(1, out.host.size() - 2);
    return !out.host.empty() && !out.port.empty();
}

// Both forms have a tcp_stream as lowest layer, where deadlines and the raw socket are reached,
// while next_layer() is the TLS stream in one and the tcp_stream in the other. Session can
// therefore share nearly all its code between them.
template <bool Tls>
using Stream = std::conditional_t<Tls, websocket::stream<beast::ssl_stream<beast::tcp_stream>>,
                                  websocket::stream<beast::tcp_stream>>;

// One WebSocket, either side, over TCP or TLS. Lives while an operation is pending on it.
template <bool Tls>
class Session : public Socket, public std::enable_shared_from_this<Session<Tls>> {
public:
    Session(tcp::socket socket, std::shared_ptr<ssl::context>) requires(!Tls) : ws_(std::move(socket)) {}
    Session(tcp::socket socket, std::shared_ptr<ssl::context> ctx) requires(Tls)
        : ctx_(std::move(ctx)), ws_(std::move(socket), *ctx_) {}
    Session(asio::io_context& io, std::shared_ptr<ssl::context>) requires(!Tls) : ws_(io.get_executor()) {
        resolver_.emplace(io);
    }
    Session(asio::io_context& io, std::shared_ptr<ssl::context> ctx) requires(Tls)
        : ctx_(std::move(ctx)), ws_(io.get_executor(), *ctx_) {
        resolver_.emplace(io);
    }

    void set_handlers(Handlers handlers) { handlers_ = std::move(handlers); }

    // Text sent before opening or after close() is dropped. A stream allows one async_write at a
    // time, so only the push that makes the queue one long starts writing: of two sends in a row,
    // the second finds size 2 and is written once the first one's handler has popped the front.
    void send(std::string text) override {
        if (!open_ || closing_) return;
        queue_.push_back(std::move(text));
        if (queue_.size() == 1) write_next();
    }

    void close() override {
        if (closed_ || closing_) return;
        closing_ = true;
        // Before opening there is no WebSocket to say goodbye on, so the TCP socket is closed
        // directly and the closed handler runs inside this very call.
        if (!open_) {
            error_code ignored;
            beast::get_lowest_layer(ws_).socket().close(ignored);
            finish("closed before opening");
            return;
        }
        if (!queue_.empty()) return;  // the close follows the last queued write
        start_close();
    }

    bool is_open() const override { return open_ && !closing_ && !closed_; }
    std::string peer() const override { return peer_; }

    // --- client side ---
    void start_client(const ClientOptions& options, const Address& address) {
        const std::string host = address.host, port = address.port;
        host_ = host;
        path_ = address.path;
        headers_ = options.headers;
        ws_.read_message_max(options.max_message);
        idle_ = options.idle_timeout;
        // One deadline for connecting and for the TLS handshake: it is not renewed between them,
        // and time spent resolving counts towards it. client_handshake() lifts it.
        beast::get_lowest_layer(ws_).expires_after(options.open_timeout);
        auto self = self_ptr();
        resolver_->async_resolve(host, port, [self](const error_code& ec, tcp::resolver::results_type results) {
            if (ec) return self->finish("resolve: " + ec.message());
            beast::get_lowest_layer(self->ws_).async_connect(
                results, [self](const error_code& ec2, const tcp::endpoint& ep) {
                    if (ec2) return self->finish("connect: " + ec2.message());
                    error_code ignored;
                    beast::get_lowest_layer(self->ws_).socket().set_option(tcp::no_delay(true), ignored);
                    self->peer_ = ep.address().to_string() + ":" + std::to_string(ep.port());
                    self->client_tls();
                });
        });
    }

    // --- server side ---
    void start_server(const ServerOptions& options, Listener::Accept accept, Listener::Opened opened) {
        error_code ec;
        const auto ep = beast::get_lowest_layer(ws_).socket().remote_endpoint(ec);
        if (!ec) peer_ = ep.address().to_string() + ":" + std::to_string(ep.port());
        ws_.read_message_max(options.max_message);
        idle_ = options.idle_timeout;
        // Covers the TLS handshake, the upgrade request and the answer to a refused one together,
        // so a client that connects and stays silent does not hold a session open.
        beast::get_lowest_layer(ws_).expires_after(options.handshake_timeout);
        auto self = self_ptr();
        auto read_request = [self, accept = std::move(accept), opened = std::move(opened)] {
            http::async_read(self->ws_.next_layer(), self->buffer_, self->request_,
                             [self, accept, opened](const error_code& ec2, std::size_t) {
                                 if (ec2) return self->finish("upgrade request: " + ec2.message());
                                 self->server_accept(accept, opened);
                             });
        };
        if constexpr (Tls) {
            ws_.next_layer().async_handshake(ssl::stream_base::server, [self, read_request](const error_code& ec2) {
                if (ec2) return self->finish("tls: " + ec2.message());
                read_request();
            });
        } else {
            read_request();
        }
    }

private:
    // Each pending handler captures this pointer, which keeps the session alive even when its user
    // lets go of it. shared_from_this() needs an existing shared_ptr, so a session is built with
    // make_shared and started afterwards, not in its constructor.
    std::shared_ptr<Session> self_ptr() { return this->shared_from_this(); }

    // TLS: the server's name (SNI), then the certificate checked against the trusted ones and
    // against the host name or address.
    void client_tls() {
        if constexpr (Tls) {
            auto& tls = ws_.next_layer();
            SSL* ssl_handle = tls.native_handle();
            error_code ec;
            const auto ip = asio::ip::make_address(host_, ec);
            // When make_address() fails, host_ is a name: it is sent as SNI, so that the server
            // can choose its certificate, and set as the name that certificate must carry. SNI
            // does not allow IP literals, so an address is only set as the one to match.
            if (ec) {
                SSL_set_tlsext_host_name(ssl_handle, host_.c_str());
                SSL_set1_host(ssl_handle, host_.c_str());
            } else {
                X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl_handle), ip.to_string().c_str());
            }
            tls.set_verify_mode(ssl::verify_peer);
            auto self = self_ptr();
            tls.async_handshake(ssl::stream_base::client, [self](const error_code& ec2) {
                if (ec2) return self->finish("tls: " + ec2.message());
                self->client_handshake();
            });
        } else {
            client_handshake();
        }
    }

    void client_handshake() {
        // The WebSocket stream keeps its own timeouts from here on; the tcp_stream deadline, if
        // left in place, would still cut the connection after it opened.
        beast::get_lowest_layer(ws_).expires_never();
        websocket::stream_base::timeout t = websocket::stream_base::timeout::suggested(beast::role_type::client);
        t.idle_timeout = idle_;
        t.keep_alive_pings = true;
        ws_.set_option(t);
        auto headers = headers_;
        ws_.set_option(websocket::stream_base::decorator([headers](websocket::request_type& req) {
            for (const auto& [n, v] : headers) req.set(n, v);
        }));
        auto self = self_ptr();
        ws_.async_handshake(host_, path_, [self](const error_code& ec) {
            if (ec) return self->finish("handshake: " + ec.message());
            // Set before the handler runs, because send() drops text while open_ is false. Reading
            // starts once the handler has returned, so no message comes before it.
            self->open_ = true;
            if (self->handlers_.opened) self->handlers_.opened();
            self->read_next();
        });
    }

    void server_accept(const Listener::Accept& accept, const Listener::Opened& opened) {
        UpgradeRequest up;
        up.target = std::string(request_.target());
        for (const auto& field : request_) up.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        auto self = self_ptr();
        if (!websocket::is_upgrade(request_) || !accept(up)) {
            // The write only refers to the response, so its handler holds the shared pointer until
            // it is done. prepare_payload() sets the content length from the body, here 8 bytes.
            auto res = std::make_shared<http::response<http::string_body>>(http::status::forbidden, request_.version());
            res->set(http::field::content_type, "text/plain");
            res->body() = "refused\n";
            res->prepare_payload();
            http::async_write(ws_.next_layer(), *res, [self, res](const error_code&, std::size_t) {
                error_code ignored;
                beast::get_lowest_layer(self->ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
                self->finish("upgrade refused");
            });
            return;
        }
        beast::get_lowest_layer(ws_).expires_never();
        websocket::stream_base::timeout t = websocket::stream_base::timeout::suggested(beast::role_type::server);
        t.idle_timeout = idle_;
        t.keep_alive_pings = true;
        ws_.set_option(t);
        ws_.async_accept(request_, [self, opened](const error_code& ec) {
            if (ec) return self->finish("accept: " + ec.message());
            // Comes first so that the opened callback can already send on the socket it is given.
            // The handlers it returns are in place before the first read.
            self->open_ = true;
            self->set_handlers(opened(self));
            self->read_next();
        });
    }

    // Keeps one read pending at a time and posts the next after the message handler returns, so
    // messages are delivered one by one and in order. While close() waits for queued writes,
    // closing_ is set but closed_ is not, and incoming messages are still delivered.
    void read_next() {
        auto self = self_ptr();
        ws_.async_read(read_buffer_, [self](const error_code& ec, std::size_t) {
            if (ec) return self->finish(ec == websocket::error::closed ? "closed by peer" : "read: " + ec.message());
            std::string text = beast::buffers_to_string(self->read_buffer_.data());
            self->read_buffer_.consume(self->read_buffer_.size());
            if (!self->closed_ && self->handlers_.message) self->handlers_.message(std::move(text));
            if (!self->closed_) self->read_next();
        });
    }

    // The buffer refers to the string at the front of the queue without copying it. push_back on a
    // deque leaves that string in place, so send() may add more during the write.
    void write_next() {
        auto self = self_ptr();
        ws_.text(true);
        ws_.async_write(asio::buffer(queue_.front()), [self](const error_code& ec, std::size_t) {
            if (ec) return self->finish("write: " + ec.message());
            self->queue_.pop_front();
            if (!self->queue_.empty()) return self->write_next();
            if (self->closing_) self->start_close();
        });
    }

    // A read may still be pending; whichever of the two ends first gives the reason, as finish()
    // acts once.
    void start_close() {
        auto self = self_ptr();
        ws_.async_close(websocket::close_code::normal, [self](const error_code&) { self->finish("closed"); });
    }

    // Ends the session once, whichever operation gets here first. Closing the socket aborts what
    // is pending, and later calls return at the first line. The handlers are dropped before closed
    // is called, which releases what they captured, such as a pointer to this same socket that
    // would keep it alive.
    void finish(const std::string& reason) {
        if (closed_) return;
        closed_ = true;
        open_ = false;
        queue_.clear();
        error_code ignored;
        beast::get_lowest_layer(ws_).socket().close(ignored);
        auto closed = std::move(handlers_.closed);
        handlers_ = {};
        if (closed) closed(reason);
    }

    std::shared_ptr<ssl::context> ctx_;  // before ws_, which keeps a reference
    Stream<Tls> ws_;
    std::optional<tcp::resolver> resolver_;
    beast::flat_buffer buffer_;
    beast::flat_buffer read_buffer_;
    http::request<http::string_body> request_;
    Handlers handlers_;
    std::deque<std::string> queue_;
    std::vector<std::pair<std::string, std::string>> headers_;
    std::string host_, path_, peer_;
    std::chrono::milliseconds idle_{0};
    bool open_ = false;
    bool closing_ = false;
    bool closed_ = false;
};

class TcpListener : public Listener {
public:
    TcpListener(Loop& loop, ServerOptions options, Accept accept, Opened opened)
        : io_(loop.impl().io), acceptor_(io_), options_(options), accept_(std::move(accept)), opened_(std::move(opened)) {}

    bool open(const std::string& address, std::uint16_t port, std::string* error) {
        error_code ec;
        // Either file name turns TLS on, so giving just one fails on loading the other instead of
        // falling back to plain TCP.
        if (!options_.tls_cert_file.empty() || !options_.tls_key_file.empty()) {
            ctx_ = std::make_shared<ssl::context>(ssl::context::tls_server);
            ctx_->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                              ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
            ctx_->use_certificate_chain_file(options_.tls_cert_file, ec);
            if (!ec) ctx_->use_private_key_file(options_.tls_key_file, ssl::context::pem, ec);
            if (ec) {
                if (error) *error = "TLS certificate or key: " + ec.message();
                return false;
            }
        }
        // Each step runs only when those before it succeeded, so ec keeps the first error.
        // reuse_address must come before bind() to allow binding while connections of an earlier
        // run still linger.
        const auto addr = asio::ip::make_address(address, ec);
        if (!ec) acceptor_.open(tcp::endpoint(addr, port).protocol(), ec);
        if (!ec) acceptor_.set_option(asio::socket_base::reuse_address(true), ec);
        if (!ec) acceptor_.bind(tcp::endpoint(addr, port), ec);
        if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
        if (ec) {
            if (error) *error = ec.message();
            return false;
        }
        // Read back because port 0 lets the system pick a free one.
        port_ = acceptor_.local_endpoint().port();
        accept_next();
        return true;
    }

    std::uint16_t port() const override { return port_; }
    // Ends accepting only; sessions already started hold themselves and go on.
    void stop() override {
        error_code ignored;
        acceptor_.close(ignored);
    }

private:
    void accept_next() {
        acceptor_.async_accept(io_, [this](const error_code& ec, tcp::socket socket) {
            if (ec == asio::error::operation_aborted || !acceptor_.is_open()) return;
            if (!ec) {
                error_code ignored;
                socket.set_option(tcp::no_delay(true), ignored);
                if (ctx_)
                    std::make_shared<Session<true>>(std::move(socket), ctx_)->start_server(options_, accept_, opened_);
                else
                    std::make_shared<Session<false>>(std::move(socket), nullptr)->start_server(options_, accept_, opened_);
            }
            accept_next();
        });
    }

    asio::io_context& io_;
    tcp::acceptor acceptor_;
    ServerOptions options_;
    Accept accept_;
    Opened opened_;
    std::shared_ptr<ssl::context> ctx_;  // set when the listener speaks TLS
    std::uint16_t port_ = 0;
};

}  // namespace

namespace {

template <bool Tls>
std::shared_ptr<Socket> start_client(Loop& loop, const ClientOptions& options, const Address& address,
                                     std::shared_ptr<ssl::context> ctx, Handlers handlers) {
    auto session = std::make_shared<Session<Tls>>(loop.impl().io, std::move(ctx));
    session->set_handlers(std::move(handlers));
    session->start_client(options, address);
    return session;
}

// A session that never opens, for an address it cannot use: its closed handler runs from the loop.
std::shared_ptr<Socket> refuse(Loop& loop, Handlers handlers, std::string reason) {
    auto session = std::make_shared<Session<false>>(loop.impl().io, nullptr);
    // The closed handler is kept out of the session, so the session's own close() reports to
    // nobody and the user hears the real reason, once. Posting the call lets the caller receive
    // the socket first.
    auto closed = std::move(handlers.closed);
    asio::post(loop.impl().io, [session, closed = std::move(closed), reason = std::move(reason)] {
        session->close();
        if (closed) closed(reason);
    });
    return session;
}

std::shared_ptr<Socket> connect_client(Loop& loop, ClientOptions options, Handlers handlers) {
    Address address;
    if (!parse_url(options.url, address)) return refuse(loop, std::move(handlers), "unsupported address (ws:// or wss:// expected)");
    if (!address.tls) return start_client<false>(loop, options, address, nullptr, std::move(handlers));
    auto ctx = std::make_shared<ssl::context>(ssl::context::tls_client);
    error_code ec;
    ctx->set_default_verify_paths(ec);
    if (!options.tls_ca_file.empty()) ctx->load_verify_file(options.tls_ca_file, ec);
    if (ec) return refuse(loop, std::move(handlers), "TLS trust file: " + ec.message());
    return start_client<true>(loop, options, address, std::move(ctx), std::move(handlers));
}

std::unique_ptr<Listener> listen_on(Loop& loop, const std::string& address, std::uint16_t port, ServerOptions options,
                                    Listener::Accept accept, Listener::Opened opened, std::string* error) {
    auto listener = std::make_unique<TcpListener>(loop, options, std::move(accept), std::move(opened));
    if (!listener->open(address, port, error)) return nullptr;
    return listener;
}

}  // namespace

}  // namespace kolvex::platform::ws

// The plain C name lets the entry be looked up without C++ mangling, and the visibility attribute
// keeps it exported when symbols are hidden by default. The table is filled by position: run_loop
// and stop_loop have the same signature, so swapping them would compile unnoticed. The pointer is
// to a static and is not to be freed.
extern "C" __attribute__((visibility("default"))) const kolvex::platform::ws::Engine* kolvex_ws_engine() {
    using namespace kolvex::platform::ws;
    static const Engine engine{make_loop, free_loop, poll_loop, run_loop, stop_loop, loop_after, loop_cancel,
                               connect_client, listen_on};
    return &engine;
}
