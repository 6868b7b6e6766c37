#pragma once
// Starts the local backend service (build/bin/kolvex-backend) as a child process on a free
// loopback port, for tests that need a real service.
//
//   kolvex::test::Backend_server server;           // nothing runs yet
//   server.grace_ms = 0;                            // optional: the disconnect notice's grace
//   ASSERT_TRUE(server.start());                    // waits for "listening on 127.0.0.1:P"
//   client.set_endpoint(server.endpoint());         // ws://127.0.0.1:P/kolvex/<API key>
//   client.set_api_secret(server.api_secret());
//   server.kill();  server.restart();               // kill -9, then the same port and database
//
// Every server gets its own temporary folder (database and settings file, removed with the
// object). settings_file() names a settings file with the endpoint, for $KOLVEX_SETTINGS of a
// program under test. The destructor stops the child. Not thread-safe; one object per server.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace kolvex::test {

class Backend_server {
public:
    Backend_server();
    ~Backend_server();
    Backend_server(const Backend_server&) = delete;
    Backend_server& operator=(const Backend_server&) = delete;

    int grace_ms = 10000;  // read at start()
    // Both set: the service speaks wss only, with this PEM certificate chain and key; endpoint()
    // then gives the wss address for the given host ("localhost" or "127.0.0.1").
    std::string tls_cert, tls_key, tls_host = "localhost";

    // Starts on a free port (or, after a first start, on the same port); false when the program
    // is missing or did not report within a few seconds.
    bool start();
    bool restart() { return start(); }
    void stop();  // SIGTERM and wait
    void kill();  // SIGKILL and wait
    bool running() const { return pid_ > 0; }

    std::uint16_t port() const { return port_; }
    std::string endpoint() const;
    std::string api_secret() const;
    const std::filesystem::path& database() const { return db_; }
    const std::filesystem::path& settings_file() const { return settings_; }

private:
    void end(int signal);
    std::filesystem::path dir_, db_, settings_;
    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace kolvex::test
