/*
 * Sets up an HTTP or HTTPS server from the options and turns its requests into calls on the
 * service. The constructor picks the server kind, sets the limits and registers the routes, so
 * bind() and then run() are all that is left for the caller. A POST body is collected piece by
 * piece, decoded into a form and handed on with the page name; an empty optional from the service
 * becomes a 404. The handlers capture this object and use the service by reference, so both must
 * outlive the serving.
 */
#include "server/web/Http_server.h"

#include <httplib.h>

#include <regex>

#include "platform/http/UrlVariables.h"
#include "platform/log/Log.h"

namespace kolvex::web {

namespace {

// Puts a backslash before regex characters so that a configured path matches literally: "/a.b/"
// becomes "/a\.b/". Escaped parentheses also open no group, which keeps the page name in capture
// group 1 of the routes.
std::string regex_escape(const std::string& text) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(text, special, R"(\$&)");
}

Form form_of(const std::string& body) {
    const auto vars = platform::UrlVariables::decode(body);
    return Form(vars.all().begin(), vars.all().end());
}

}  // namespace

Http_server::Http_server(Web_service& service, Server_options options)
    : service_(service), options_(std::move(options)) {
    // One TLS path alone already selects the TLS server. A half-set pair then fails in bind()
    // instead of quietly serving plain HTTP.
    if (!options_.tls_cert.empty() || !options_.tls_key.empty())
        server_ = std::make_unique<httplib::SSLServer>(options_.tls_cert.c_str(), options_.tls_key.c_str());
    else
        server_ = std::make_unique<httplib::Server>();
    const int threads = options_.threads;
    // The library calls this when it starts listening and owns the pool it gets, hence the bare
    // new.
    server_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    // Two limits work together: up to 1 MiB a body is used, from there to 4 MiB it is read but
    // dropped by the POST handler, and beyond 4 MiB the library answers 413.
    server_->set_payload_max_length(4 * kMaxBody);
    server_->set_tcp_nodelay(true);
    // Address reuse lets a restarted server take its port back at once; the library's default also
    // shares the port with any other process (SO_REUSEPORT), which would split the requests
    // between two databases.
    server_->set_socket_options([](socket_t sock) {
        const int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server_->set_keep_alive_max_count(1000);
    server_->set_keep_alive_timeout(1);  // idle connections do not hold up a stop for long
    route();
}

// Defined here because the header only forward-declares httplib::Server, and unique_ptr needs the
// complete type to delete it.
Http_server::~Http_server() = default;

void Http_server::route() {
    const std::string base = regex_escape(options_.base_path);
    // The body is read here rather than by the library, whose own form parsing refuses bodies over
    // 8 KiB (a long battle's replay record is larger).
    server_->Post(base + R"(([a-z_]+\.php))",
                  [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
                      std::string body;
                      bool over = false;
                      read([&](const char* data, std::size_t length) {
                          // Once set, over stays set, so a small later piece is not appended after
                          // a gap. Returning true keeps reading, which drains the rest of the
                          // request from the connection.
                          if (body.size() + length > kMaxBody) over = true;
                          if (!over) body.append(data, length);
                          return true;
                      });
                      const std::string page = req.matches[1];
                      if (over) {
                          platform::Log::warning(page, "refused: request body over the cap");
                          // The page then sees an empty form and gives its own refusal reply, not
                          // an HTTP error.
                          body.clear();
                      }
                      const auto reply = service_.page(page, form_of(body));
                      if (!reply) {
                          res.status = 404;
                          return;
                      }
                      res.set_content(*reply, "text/plain; charset=utf-8");
                  });
    // Group 1 is the path without base and extension: "/kolvex/a/b.jpg" asks for "a/b".
    server_->Get(base + R"((.+)\.jpg)", [this](const httplib::Request& req, httplib::Response& res) {
        const auto picture = service_.picture(req.matches[1]);
        if (!picture) {
            res.status = 404;
            return;
        }
        res.set_content(*picture, "image/jpeg");
    });
    for (const auto& page : options_.pages) {
        server_->Get(regex_escape(page.path), [page](const httplib::Request&, httplib::Response& res) {
            res.set_content(page.body, page.content_type);
        });
    }
    server_->set_error_handler([](const httplib::Request& req, httplib::Response& res) {
        if (res.status == 413) platform::Log::warning("web", req.path + ": request body over the cap; refused");
    });
}

// With port 0 the system picks a free port, and the result is the only place the caller learns it.
int Http_server::bind() {
    if (!server_->is_valid()) {
        platform::Log::error("web", "the TLS certificate or key could not be loaded");
        return -1;
    }
    const int port = options_.port == 0 ? server_->bind_to_any_port(options_.host)
                                        : (server_->bind_to_port(options_.host, options_.port) ? options_.port : -1);
    if (port < 0)
        platform::Log::error("web", "cannot listen on " + options_.host + ":" + std::to_string(options_.port));
    return port;
}

bool Http_server::run() { return server_->listen_after_bind(); }

void Http_server::stop() { server_->stop(); }

}  // namespace kolvex::web
