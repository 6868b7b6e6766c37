#pragma once
// Local_web_server: a real kolvex-web for tests. It starts build/bin/kolvex-web on a free loopback
// port with a fresh database in its own temporary folder, waits for its "listening on" line, and
// stops it when destroyed (the folder is removed with it). The child reads a settings file written
// from this process's settings (Settings::current()), so both sides scramble with the same key and
// marker.
//
//   kolvex::test::Local_web_server web;            // ASSERT_TRUE(web.running()) before use
//   web.install_settings();                        // the settings' web base (and pages) point at it;
//                                                  // call before the device starts, or set
//                                                  // S_d::domain(web.base_url()) directly
//   web.admin({"present", "--text", "x", "--apple", "5"});   // operator rows for later logins
//   web.kill_hard(); web.restart();                // a crash and a restart on the same database
//
// The server's log (its standard error) goes to log_file(); log_text() reads it back.
#include <filesystem>
#include <string>
#include <vector>

#include "core/Settings.h"

namespace kolvex::test {

class Local_web_server {
public:
    Local_web_server();
    ~Local_web_server();
    Local_web_server(const Local_web_server&) = delete;
    Local_web_server& operator=(const Local_web_server&) = delete;

    bool running() const { return pid_ > 0; }
    int port() const { return port_; }
    // "http://127.0.0.1:P/kolvex/": the game's web base address for this server.
    std::string base_url() const;
    const std::filesystem::path& db_file() const { return db_; }
    const std::filesystem::path& log_file() const { return log_; }
    std::string log_text() const;

    // This process's settings with the web base (and the browser pages) on this server.
    Settings settings() const;
    void install_settings() const;

    // Runs `kolvex-web admin --db <db> args...`; gives its exit code and, when asked, its output.
    int admin(const std::vector<std::string>& args, std::string* output = nullptr) const;

    // Stops the server with SIGKILL (no clean shutdown) and waits for it.
    void kill_hard();
    // Stops it with SIGTERM and waits.
    void stop();
    // Starts it again on the same database (on a new free port); true once it listens.
    bool restart();

    static std::filesystem::path binary();

private:
    bool start();

    std::filesystem::path dir_, db_, log_, settings_file_;
    int pid_ = -1;
    int port_ = 0;
};

}  // namespace kolvex::test
