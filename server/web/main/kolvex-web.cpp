// kolvex-web: the local web server of the game.
//   kolvex-web [--port P] [--db FILE] [--host ADDR]   serve (port 0: a free one; loopback by default)
//   kolvex-web admin [--db FILE] COMMAND ...           the operator's command (server/web/Admin.h)
// The database defaults to $XDG_DATA_HOME/kolvex/web.sqlite (~/.local/share/kolvex/web.sqlite); the
// keys, the TLS files and the base path come from the settings file ($KOLVEX_SETTINGS as for the
// game). Prints "listening on HOST:P" once it accepts requests; SIGINT or SIGTERM stop it.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "core/Settings.h"
#include "platform/data_folder.h"
#include "platform/log/Log.h"
#include "server/web/Admin.h"
#include "server/web/Checks.h"
#include "server/web/Http_server.h"

namespace {

using namespace kolvex;

std::string default_db() {
    const std::filesystem::path dir = platform::data_folder().value_or(".");
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return (dir / "web.sqlite").string();
}

// The port and path of the web base address ("http://127.0.0.1:18080/kolvex/").
void split_base(const std::string& url, int& port, std::string& path) {
    const auto scheme = url.find("://");
    const auto host_at = scheme == std::string::npos ? 0 : scheme + 3;
    const auto slash = url.find('/', host_at);
    path = slash == std::string::npos ? "/" : url.substr(slash);
    if (path.back() != '/') path += '/';
    const std::string host = url.substr(host_at, slash == std::string::npos ? std::string::npos : slash - host_at);
    const auto colon = host.rfind(':');
    const bool https = url.rfind("https", 0) == 0;
    port = https ? 443 : 80;
    if (colon != std::string::npos && host.find(']', colon) == std::string::npos)
        port = static_cast<int>(web::to_int(host.substr(colon + 1), 1, 65535).value_or(port));
}

int usage() {
    std::cerr << "usage: kolvex-web [--port P] [--db FILE] [--host ADDR]\n"
                 "       kolvex-web admin [--db FILE] COMMAND ...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "admin") return web::run_admin({args.begin() + 1, args.end()}, default_db());

    const Settings& settings = Settings::current();
    web::Server_options options;
    split_base(settings.web_base, options.port, options.base_path);
    std::string db_file;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i + 1 >= args.size()) return usage();
        const std::string& a = args[i];
        const std::string& v = args[++i];
        if (a == "--port") {
            const auto port = web::to_int(v, 0, 65535);
            if (!port) return usage();
            options.port = static_cast<int>(*port);
        } else if (a == "--db") {
            db_file = v;
        } else if (a == "--host") {
            options.host = v;
        } else {
            return usage();
        }
    }
    if (db_file.empty()) db_file = default_db();
    options.tls_cert = settings.web_tls_cert;
    options.tls_key = settings.web_tls_key;
    const bool tls = !options.tls_cert.empty() && !options.tls_key.empty();
    if (!tls && !Settings::is_loopback_url("http://" + options.host + "/")) {
        std::cerr << "kolvex-web: serving outside loopback needs web_tls_cert and web_tls_key in the settings\n";
        return 2;
    }
    if (settings.crypt_key.empty() || settings.crypt_marker.empty()) {
        std::cerr << "kolvex-web: the settings have no scrambling key or marker\n";
        return 2;
    }
    options.pages = web::static_pages(settings, options.base_path);

    // SIGINT and SIGTERM are taken by a waiting thread, which stops the server cleanly.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    try {
        web::Db db(db_file);
        web::Web_service service(db, {settings.crypt_key, settings.crypt_marker});
        web::Http_server server(service, options);
        const int port = server.bind();
        if (port < 0) return 1;
        std::thread waiter([&] {
            int signal = 0;
            sigwait(&stop_signals, &signal);
            server.stop();
        });
        waiter.detach();
        std::cout << "listening on " << options.host << ":" << port << std::endl;
        const bool ok = server.run();
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        platform::Log::error("kolvex-web", e.what());
        return 1;
    }
}
