/*
 * Runs the real server program as a child process, so that tests can talk to it over loopback.
 * Construction makes a temporary folder, writes the settings file and starts the child, whose
 * chosen port is read from its standard output. The process id and port are set together and
 * cleared together, and they decide whether stopping has anything to do. Operator commands run as
 * separate short-lived processes on the same database.
 */
#include "support/Local_web_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/value.h"

extern char** environ;

namespace kolvex::test {

namespace {

// mkdtemp replaces the X characters in place, so the pattern holds the real folder name
// afterwards. An empty path means failure.
std::filesystem::path make_temp_dir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kolvex-web-test-XXXXXX";
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// Spawns argv with stdout to out_fd (or inherited when -1), stderr appended to err_file and
// KOLVEX_SETTINGS set. Gives the pid, or -1.
int spawn(const std::vector<std::string>& argv, int out_fd, const std::filesystem::path& err_file,
          const std::filesystem::path& settings) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made by dup2 does not inherit close-on-exec, so the child keeps its standard output
    // while the original descriptor closes.
    if (out_fd >= 0) posix_spawn_file_actions_adddup2(&actions, out_fd, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    std::vector<std::string> env;
    // An inherited setting is left out, so the child sees just the one added below.
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("KOLVEX_SETTINGS=", 0) != 0) env.emplace_back(*e);
    env.push_back("KOLVEX_SETTINGS=" + settings.string());
    // These pointers borrow from argv and env, so both must stay unchanged until the spawn
    // returns.
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

}  // namespace

std::filesystem::path Local_web_server::binary() { return std::filesystem::path(KOLVEX_BIN_DIR) / "kolvex-web"; }

Local_web_server::Local_web_server() {
    dir_ = make_temp_dir();
    if (dir_.empty()) return;
    db_ = dir_ / "web.sqlite";
    log_ = dir_ / "web.log";
    settings_file_ = dir_ / "settings.json";
    const Settings& s = Settings::current();
    Value file = Value::object();
    file["crypt_key"] = s.crypt_key;
    file["crypt_marker"] = s.crypt_marker;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // child reads it.
    std::ofstream(settings_file_) << file.dump();
    start();
}

Local_web_server::~Local_web_server() {
    stop();
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

bool Local_web_server::start() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    pid_ = spawn({binary().string(), "--port", "0", "--db", db_.string()}, fds[1], log_, settings_file_);
    // With the parent's write end closed, read reports end of file if the child exits early, and
    // the loop stops before its deadline.
    close(fds[1]);
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const std::string prefix = "listening on 127.0.0.1:";
    while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[256];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
        const auto at = out.find(prefix);
        const auto end = at == std::string::npos ? std::string::npos : out.find('\n', at);
        // Waits for the line's end, since a read may stop inside the number: 54 could be the start
        // of 54321.
        if (end != std::string::npos) {
            port_ = std::atoi(out.c_str() + at + prefix.size());
            break;
        }
    }
    close(fds[0]);
    if (port_ <= 0) {
        kill_hard();
        return false;
    }
    return true;
}

std::string Local_web_server::base_url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/kolvex/"; }

std::string Local_web_server::log_text() const {
    std::ifstream in(log_);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Settings Local_web_server::settings() const {
    Settings s = Settings::current();
    const std::string base = base_url();
    s.web_base = base;
    s.terms_page = "http://127.0.0.1:" + std::to_string(port_) + "/termsofservice.txt";
    s.rules_page = base + "rule_all.html";
    s.league_page = base + "board/menutop.html";
    s.seller_page = "http://127.0.0.1:" + std::to_string(port_) + "/tokusyo.txt";
    s.store_page_android = s.store_page_other = base + "store.html";
    return s;
}

void Local_web_server::install_settings() const { Settings::install(settings()); }

// Needs the database path but not a running server. Gives -1 when the command could not be spawned
// or was ended by a signal.
int Local_web_server::admin(const std::vector<std::string>& args, std::string* output) const {
    std::vector<std::string> argv = {binary().string(), "admin", "--db", db_.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    const auto out_file = dir_ / "admin.out";
    const int fd = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int pid = spawn(argv, fd, log_, settings_file_);
    if (fd >= 0) close(fd);
    if (pid < 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (output) {
        std::ifstream in(out_file);
        *output = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Local_web_server::kill_hard() {
    // The guard matters: kill with -1 would signal every process this user may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    port_ = 0;
}

void Local_web_server::stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // Up to 100 waits of 50 ms give the server about five seconds before it is killed.
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            port_ = 0;
            return;
        }
        usleep(50'000);
    }
    kill_hard();
}

// The port usually changes, so settings installed earlier have to be installed again.
bool Local_web_server::restart() {
    stop();
    return start();
}

}  // namespace kolvex::test
