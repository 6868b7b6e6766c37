// kolvex-backend [--port P] [--db FILE]: the local stand-in of the game-backend service on loopback,
// over TLS when the settings name a certificate and key.
// The port defaults to the one of the backend endpoint in the settings; 0 picks a free one. The
// database defaults to backend.sqlite3 in the user's data folder. Prints "listening on 127.0.0.1:P"
// once it accepts connections.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "core/Settings.h"
#include "platform/data_folder.h"
#include "platform/log/Log.h"
#include "platform/ws/WebSocket.h"
#include "server/backend/Backend_service.h"
#include "server/backend/Backend_store.h"

namespace {

int port_of(const std::string& url) {
    const auto scheme = url.find("://");
    std::string rest = scheme == std::string::npos ? url : url.substr(scheme + 3);
    rest = rest.substr(0, rest.find('/'));
    const auto colon = rest.rfind(':');
    if (colon == std::string::npos) return url.rfind("wss", 0) == 0 ? 443 : 80;
    return std::atoi(rest.c_str() + colon + 1);
}

std::string default_database() {
    const auto folder = kolvex::platform::data_folder();
    if (!folder) return "backend.sqlite3";
    std::error_code ec;
    // This form reports through ec instead of throwing, and ec is not read: if the folder cannot
    // be made, opening the database in it fails and Backend_store throws with the file name.
    std::filesystem::create_directories(*folder, ec);
    return (*folder / "backend.sqlite3").string();
}

int usage() {
    std::fprintf(stderr, "usage: kolvex-backend [--port P] [--db FILE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using kolvex::platform::Log;
    try {
        const kolvex::Settings& settings = kolvex::Settings::current();
        int port = port_of(settings.backend_endpoint);
        std::string db;
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            // A flag given last, with no value after it, fails this test and ends in usage().
            if (arg == "--port" && i + 1 < argc) {
                char* end = nullptr;
                const long p = std::strtol(argv[++i], &end, 10);
                // The parse must stop at the end of the text, so "80x" is refused and not read as
                // 80. The range keeps the later cast to 16 bits from wrapping.
                if (!end || *end || p < 0 || p > 65535) return usage();
                port = static_cast<int>(p);
            } else if (arg == "--db" && i + 1 < argc) {
                db = argv[++i];
            } else {
                return usage();
            }
        }
        if (db.empty()) db = default_database();
        kolvex::backend::Backend_service::Options options;
        options.api_key = settings.backend_api_key();
        options.api_secret = settings.backend_api_secret;
        const long grace = std::strtol(settings.backend_disconnect_grace_ms.c_str(), nullptr, 10);
        // Text without a leading number parses as 0 and a negative value is raised to 0, so the
        // default in Options does not apply here.
        options.grace = std::chrono::milliseconds(grace > 0 ? grace : 0);

        // The order of these declarations matters: the service refers to the loop and the store,
        // and the listener's callbacks refer to the service, so each must be destroyed before what
        // it uses.
        kolvex::backend::Backend_store store(db);
        kolvex::platform::ws::Loop loop;
        kolvex::backend::Backend_service service(loop, store, options);
        std::string error;
        kolvex::platform::ws::ServerOptions server_options;
        server_options.tls_cert_file = settings.backend_tls_cert;
        server_options.tls_key_file = settings.backend_tls_key;
        const auto listener = kolvex::platform::ws::Listener::listen(
            loop, "127.0.0.1", static_cast<std::uint16_t>(port), server_options,
            [&service](const kolvex::platform::ws::UpgradeRequest& r) { return service.accept(r); },
            [&service](const std::shared_ptr<kolvex::platform::ws::Socket>& s) { return service.open(s); }, &error);
        if (!listener) {
            Log::error("kolvex-backend", "cannot listen on port " + std::to_string(port) + ": " + error);
            return 1;
        }
        // With port 0 only the listener knows the port that was picked. The flush is needed
        // because piped output is buffered and loop.run() blocks, so a waiting parent process
        // would not see the line.
        std::printf("listening on 127.0.0.1:%u\n", static_cast<unsigned>(listener->port()));
        std::fflush(stdout);
        loop.run();
        return 0;
    } catch (const std::exception& e) {
        Log::error("kolvex-backend", e.what());
        return 1;
    }
}
