// The one file that includes the networking library (see WebSocket.h): plain TCP WebSockets with
// callbacks, a write queue per socket and the loop's timers.
#include "platform/ws/WebSocket.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <optional>

namespace kolvex::platform::ws {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using error_code = beast::error_code;

struct Loop::Impl {
    asio::io_context io;
    std::uint64_t next_timer = 1;
    std::map<std::uint64_t, std::shared_ptr<asio::steady_timer>> timers;
};

Loop::Loop() : impl_(std::make_unique<Impl>()) {}
Loop::~Loop() = default;

std::size_t Loop::poll() {
    const std::size_t n = impl_->io.poll();
    if (impl_->io.stopped()) impl_->io.restart();
    return n;
}

void Loop::run() {
    auto guard = asio::make_work_guard(impl_->io);
    impl_->io.run();
    impl_->io.restart();
}

void Loop::stop() { impl_->io.stop(); }

std::uint64_t Loop::after(std::chrono::milliseconds delay, std::function<void()> fn) {
    const std::uint64_t id = impl_->next_timer++;
    auto timer = std::make_shared<asio::steady_timer>(impl_->io, delay);
    impl_->timers[id] = timer;
    timer->async_wait([this, id, fn = std::move(fn)](const error_code& ec) {
        if (ec) return;
        impl_->timers.erase(id);
        fn();
    });
    return id;
}

void Loop::cancel(std::uint64_t timer) {
    const auto it = impl_->timers.find(timer);
    if (it == impl_->timers.end()) return;
    it->second->cancel();
    impl_->timers.erase(it);
}

std::string UpgradeRequest::header(const std::string& name) const {
    const auto same = [](const std::string& a, const std::string& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    for (const auto& [n, v] : headers)
        if (same(n, name)) return v;
    return {};
}

namespace {

// One WebSocket, either side. Lives while an operation is pending on it.
class Session : public Socket, public std::enable_shared_from_this<Session> {
public:
    explicit Session(tcp::socket socket) : ws_(std::move(socket)) {}
    explicit Session(asio::io_context& io) : ws_(io.get_executor()) { resolver_.emplace(io); }

    void set_handlers(Handlers handlers) { handlers_ = std::move(handlers); }

    void send(std::string text) override {
        if (!open_ || closing_) return;
        queue_.push_back(std::move(text));
        if (queue_.size() == 1) write_next();
    }

    void close() override {
        if (closed_ || closing_) return;
        closing_ = true;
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
    void start_client(const ClientOptions& options) {
        std::string host, port, path;
        if (!parse_url(options.url, host, port, path)) {
            defer_finish("unsupported address (ws://host:port/path expected)");
            return;
        }
        host_ = host;
        path_ = path;
        headers_ = options.headers;
        ws_.read_message_max(options.max_message);
        idle_ = options.idle_timeout;
        beast::get_lowest_layer(ws_).expires_after(options.open_timeout);
        auto self = shared_from_this();
        resolver_->async_resolve(host, port, [self](const error_code& ec, tcp::resolver::results_type results) {
            if (ec) return self->finish("resolve: " + ec.message());
            beast::get_lowest_layer(self->ws_).async_connect(
                results, [self](const error_code& ec2, const tcp::endpoint& ep) {
                    if (ec2) return self->finish("connect: " + ec2.message());
                    error_code ignored;
                    beast::get_lowest_layer(self->ws_).socket().set_option(tcp::no_delay(true), ignored);
                    self->peer_ = ep.address().to_string() + ":" + std::to_string(ep.port());
                    self->client_handshake();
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
        beast::get_lowest_layer(ws_).expires_after(options.handshake_timeout);
        auto self = shared_from_this();
        http::async_read(beast::get_lowest_layer(ws_), buffer_, request_,
                         [self, accept = std::move(accept), opened = std::move(opened)](const error_code& ec2, std::size_t) {
                             if (ec2) return self->finish("upgrade request: " + ec2.message());
                             self->server_accept(accept, opened);
                         });
    }

private:
    static bool parse_url(const std::string& url, std::string& host, std::string& port, std::string& path) {
        const std::string scheme = "ws://";
        if (url.rfind(scheme, 0) != 0) return false;
        std::string rest = url.substr(scheme.size());
        const auto slash = rest.find('/');
        path = slash == std::string::npos ? "/" : rest.substr(slash);
        rest = rest.substr(0, slash);
        const auto colon = rest.rfind(':');
        if (colon == std::string::npos) {
            host = rest;
            port = "80";
        } else {
            host = rest.substr(0, colon);
            port = rest.substr(colon + 1);
        }
        if (!host.empty() && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
        return !host.empty() && !port.empty();
    }

    void client_handshake() {
        beast::get_lowest_layer(ws_).expires_never();
        websocket::stream_base::timeout t = websocket::stream_base::timeout::suggested(beast::role_type::client);
        t.idle_timeout = idle_;
        t.keep_alive_pings = true;
        ws_.set_option(t);
        auto headers = headers_;
        ws_.set_option(websocket::stream_base::decorator([headers](websocket::request_type& req) {
            for (const auto& [n, v] : headers) req.set(n, v);
        }));
        auto self = shared_from_this();
        ws_.async_handshake(host_, path_, [self](const error_code& ec) {
            if (ec) return self->finish("handshake: " + ec.message());
            self->open_ = true;
            if (self->handlers_.opened) self->handlers_.opened();
            self->read_next();
        });
    }

    void server_accept(const Listener::Accept& accept, const Listener::Opened& opened) {
        UpgradeRequest up;
        up.target = std::string(request_.target());
        for (const auto& field : request_) up.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        auto self = shared_from_this();
        if (!websocket::is_upgrade(request_) || !accept(up)) {
            auto res = std::make_shared<http::response<http::string_body>>(http::status::forbidden, request_.version());
            res->set(http::field::content_type, "text/plain");
            res->body() = "refused\n";
            res->prepare_payload();
            http::async_write(beast::get_lowest_layer(ws_), *res, [self, res](const error_code&, std::size_t) {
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
            self->open_ = true;
            self->set_handlers(opened(self));
            self->read_next();
        });
    }

    void read_next() {
        auto self = shared_from_this();
        ws_.async_read(read_buffer_, [self](const error_code& ec, std::size_t) {
            if (ec) return self->finish(ec == websocket::error::closed ? "closed by peer" : "read: " + ec.message());
            std::string text = beast::buffers_to_string(self->read_buffer_.data());
            self->read_buffer_.consume(self->read_buffer_.size());
            if (!self->closed_ && self->handlers_.message) self->handlers_.message(std::move(text));
            if (!self->closed_) self->read_next();
        });
    }

    void write_next() {
        auto self = shared_from_this();
        ws_.text(true);
        ws_.async_write(asio::buffer(queue_.front()), [self](const error_code& ec, std::size_t) {
            if (ec) return self->finish("write: " + ec.message());
            self->queue_.pop_front();
            if (!self->queue_.empty()) return self->write_next();
            if (self->closing_) self->start_close();
        });
    }

    void start_close() {
        auto self = shared_from_this();
        ws_.async_close(websocket::close_code::normal, [self](const error_code&) { self->finish("closed"); });
    }

    void defer_finish(std::string reason) {
        auto self = shared_from_this();
        asio::post(ws_.get_executor(), [self, reason = std::move(reason)] { self->finish(reason); });
    }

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

    websocket::stream<beast::tcp_stream> ws_;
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
        const auto addr = asio::ip::make_address(address, ec);
        if (!ec) acceptor_.open(tcp::endpoint(addr, port).protocol(), ec);
        if (!ec) acceptor_.set_option(asio::socket_base::reuse_address(true), ec);
        if (!ec) acceptor_.bind(tcp::endpoint(addr, port), ec);
        if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
        if (ec) {
            if (error) *error = ec.message();
            return false;
        }
        port_ = acceptor_.local_endpoint().port();
        accept_next();
        return true;
    }

    std::uint16_t port() const override { return port_; }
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
                std::make_shared<Session>(std::move(socket))->start_server(options_, accept_, opened_);
            }
            accept_next();
        });
    }

    asio::io_context& io_;
    tcp::acceptor acceptor_;
    ServerOptions options_;
    Accept accept_;
    Opened opened_;
    std::uint16_t port_ = 0;
};

}  // namespace

std::shared_ptr<Socket> connect(Loop& loop, ClientOptions options, Handlers handlers) {
    auto session = std::make_shared<Session>(loop.impl().io);
    session->set_handlers(std::move(handlers));
    session->start_client(options);
    return session;
}

std::unique_ptr<Listener> Listener::listen(Loop& loop, const std::string& address, std::uint16_t port,
                                           ServerOptions options, Accept accept, Opened opened, std::string* error) {
    auto listener = std::make_unique<TcpListener>(loop, options, std::move(accept), std::move(opened));
    if (!listener->open(address, port, error)) return nullptr;
    return listener;
}

}  // namespace kolvex::platform::ws
