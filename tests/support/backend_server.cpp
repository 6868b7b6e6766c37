/*
 * Runs the backend program as a child process and learns its port from what the child prints.
 * start() writes a settings file, forks, and reads the child's stdout through a pipe until the
 * first line is complete. The port found there is stored, and both endpoint() and the next start()
 * build on it. stop() and kill() differ in the signal alone, and both wait for the child in end().
 */
#include "support/backend_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>

#include "core/Settings.h"

namespace kolvex::test {

namespace {
// The installation defaults: the service and the clients under test read the same ones.
const std::string kApiKey = Settings{}.backend_api_key();
const std::string kApiSecret = Settings{}.backend_api_secret;
}  // namespace

Backend_server::Backend_server() {
    std::random_device rd;
    // The process id and a random number keep parallel test runs, and several servers in one
    // process, in separate folders.
    dir_ = std::filesystem::temp_directory_path() / ("kolvex-backend-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
    db_ = dir_ / "backend.sqlite3";
    settings_ = dir_ / "settings.json";
}

Backend_server::~Backend_server() {
    stop();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

std::string Backend_server::endpoint() const {
    if (!tls_cert.empty()) return "wss://" + tls_host + ":" + std::to_string(port_) + "/kolvex/" + kApiKey;
    return "ws://127.0.0.1:" + std::to_string(port_) + "/kolvex/" + kApiKey;
}

std::string Backend_server::api_secret() const { return kApiSecret; }

bool Backend_server::start() {
    stop();
    {
        std::ofstream out(settings_);
        // port_ is 0 until a start has succeeded, so the first file names port 0, and later ones
        // carry the endpoint with the known port.
        out << "{\"backend_endpoint\": \"" << (port_ ? endpoint() : "ws://127.0.0.1:0/kolvex/" + kApiKey)
            << "\", \"backend_api_secret\": \"" << kApiSecret << "\", \"backend_disconnect_grace_ms\": \"" << grace_ms
            << "\", \"backend_tls_cert\": \"" << tls_cert << "\", \"backend_tls_key\": \"" << tls_key << "\"}\n";
    }
    int pipe_fd[2];
    if (pipe(pipe_fd) != 0) return false;
    const std::string program = std::string(KOLVEX_BIN_DIR) + "/kolvex-backend";
    const std::string port_text = std::to_string(port_);
    // These strings are built before the fork, so the child merely passes on ready pointers.
    const std::string db_text = db_.string();
    const std::string settings_text = settings_.string();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipe_fd[1], STDOUT_FILENO);
        close(pipe_fd[0]);
        close(pipe_fd[1]);
        setenv("KOLVEX_SETTINGS", settings_text.c_str(), 1);
        execl(program.c_str(), program.c_str(), "--port", port_text.c_str(), "--db", db_text.c_str(),
              static_cast<char*>(nullptr));
        // Reached when execl fails. _exit skips the exit handlers and stdio buffers copied from
        // the test process.
        _exit(127);
    }
    // With the parent's write end closed, read() returns 0 once the child has exited, which ends
    // the loop below early.
    close(pipe_fd[1]);
    if (pid < 0) {
        close(pipe_fd[0]);
        return false;
    }
    pid_ = pid;
    // Read the first line within a few seconds.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{pipe_fd[0], POLLIN, 0};
        // Waiting in 100 ms slices lets the loop check the deadline even when the child prints
        // nothing.
        if (::poll(&p, 1, 100) <= 0) continue;
        char buf[256];
        const ssize_t n = read(pipe_fd[0], buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, static_cast<std::size_t>(n));
    }
    close(pipe_fd[0]);
    const std::string prefix = "listening on 127.0.0.1:";
    const auto at = line.find(prefix);
    if (at == std::string::npos) {
        kill();
        return false;
    }
    port_ = static_cast<std::uint16_t>(std::atoi(line.c_str() + at + prefix.size()));
    return true;
}

void Backend_server::end(int signal) {
    // The guard matters beyond saving a call: kill() with pid -1 would signal every process the
    // user may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, signal);
    int status = 0;
    // Waiting reaps the child, so it is gone before a restart takes the same port and database.
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

void Backend_server::stop() { end(SIGTERM); }
void Backend_server::kill() { end(SIGKILL); }

}  // namespace kolvex::test
