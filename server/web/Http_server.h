#pragma once
// The HTTP side of the web server: POSTs of the pages below the base path go to Web_service, GETs
// of "<base><path>.jpg" to its pictures, and the browser pages to their built-in texts. Request
// bodies are capped; anything else gets 404. Requests run on a pool of threads; the service
// serialises them on the database.
#include <memory>
#include <string>
#include <vector>

#include "server/web/Static_pages.h"
#include "server/web/Web_service.h"

namespace httplib {
class Server;
}

namespace kolvex::web {

struct Server_options {
    std::string host = "127.0.0.1";
    int port = 18080;  // 0: a free port
    std::string base_path = "/kolvex/";
    std::string tls_cert, tls_key;  // PEM files; both empty: plain HTTP
    std::vector<Static_page> pages;
    int threads = 64;  // one per kept-alive connection served at once
};

class Http_server {
public:
    static constexpr std::size_t kMaxBody = 1024 * 1024;

    Http_server(Web_service& service, Server_options options);
    ~Http_server();
    Http_server(const Http_server&) = delete;
    Http_server& operator=(const Http_server&) = delete;

    // Binds the address; gives the port, or -1 (logged) when it cannot.
    int bind();
    // Serves until stop() (from any thread). Call after bind().
    bool run();
    void stop();

private:
    void route();

    Web_service& service_;
    Server_options options_;
    std::unique_ptr<httplib::Server> server_;
};

}  // namespace kolvex::web
