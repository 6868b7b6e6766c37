/*
 * Tests whether a site is reachable by opening a TCP connection and closing it again. probe takes
 * a ticket from the service queue and starts a thread, which posts its result back to that queue.
 * The result, the time-out and stop() compete to settle the ticket, so the caller hears at most
 * one answer.
 */
#include "platform/services/DesktopReachability.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/log/Log.h"

namespace kolvex::platform {

namespace {
constexpr int kConnectTimeoutMs = 5000;

bool try_address(const addrinfo* a, int timeout_ms) {
    // Non-blocking, so that connect returns at once and poll can limit the wait.
    const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) return false;
    bool ok = false;
    if (connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
        ok = true;
    } else if (errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, timeout_ms) == 1) {
            int error = 0;
            socklen_t length = sizeof error;
            // A failed connection also wakes poll, so the socket's own error tells success from
            // refusal.
            ok = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
        }
    }
    close(fd);
    return ok;
}
}  // namespace

bool DesktopReachability::connect_once(const Endpoint& endpoint, int timeout_ms) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(endpoint.port);
    if (getaddrinfo(endpoint.host.c_str(), port.c_str(), &hints, &found) != 0) return false;
    bool ok = false;
    // Stops at the first address that connects; `timeout_ms` applies to each address separately.
    for (const addrinfo* a = found; a && !ok; a = a->ai_next) ok = try_address(a, timeout_ms);
    freeaddrinfo(found);
    return ok;
}

DesktopReachability::~DesktopReachability() {
    stop();
    // The threads use the queue, and destroying a std::thread that was not joined ends the
    // program.
    for (auto& p : probes_) p.thread.join();
}

void DesktopReachability::probe(const std::string& url, std::function<void(bool)> answer) {
    // Shared because both the time-out and the thread's result need the same callback.
    auto shared_answer = std::make_shared<std::function<void(bool)>>(std::move(answer));
    const auto endpoint = Reachability::endpoint(url);
    if (!endpoint) {
        Log::warning(std::string("reachability") + ": " + "not an http(s) address: counted unreachable");
        queue_.post([shared_answer] {
            if (*shared_answer) (*shared_answer)(false);
        });
        return;
    }
    const ServiceQueue::Ticket ticket = queue_.await(kTimeoutFrames, [shared_answer] {
        Log::info(std::string("reachability") + ": " + "probe timed out: counted unreachable");
        if (*shared_answer) (*shared_answer)(false);
    });
    open_->push_back(ticket);
    // Finished probe threads are reaped here, so they do not pile up over a long run.
    for (auto it = probes_.begin(); it != probes_.end();) {
        if (it->done->load()) {
            it->thread.join();
            it = probes_.erase(it);
        } else {
            ++it;
        }
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    // The thread captures no `this`; its posted result reaches the ticket list through the shared
    // pointer.
    std::thread thread([&queue = queue_, open = open_, endpoint = *endpoint, ticket, shared_answer, done] {
        const bool reachable = connect_once(endpoint, kConnectTimeoutMs);
        queue.post([&queue, open, ticket, shared_answer, reachable] {
            open->erase(std::remove(open->begin(), open->end(), ticket), open->end());
            // settle fails if the probe has timed out or been stopped, and the late result is then
            // dropped.
            if (queue.settle(ticket) && *shared_answer) (*shared_answer)(reachable);
        });
        // Set last, so joining a thread marked done hardly waits.
        done->store(true);
    });
    probes_.push_back(Probe{std::move(thread), std::move(done)});
}

void DesktopReachability::stop() {
    for (const auto ticket : *open_) queue_.settle(ticket);
    open_->clear();
}

}  // namespace kolvex::platform
