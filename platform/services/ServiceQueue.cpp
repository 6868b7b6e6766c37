/*
 * Keeps two kinds of work: posted functions, guarded by a mutex, and awaited answers, counted down
 * on the main thread without one. Each poll runs the first kind before it counts the second.
 */
#include "platform/services/ServiceQueue.h"

#include <utility>

namespace kolvex::platform {

void ServiceQueue::post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard lock(posted_mutex_);
    posted_.push_back(std::move(fn));
}

ServiceQueue::Ticket ServiceQueue::await(int timeout_frames, std::function<void()> on_timeout) {
    const Ticket ticket = next_++;
    awaited_[ticket] = Awaited{timeout_frames < 1 ? 1 : timeout_frames, std::move(on_timeout)};
    return ticket;
}

bool ServiceQueue::settle(Ticket ticket) { return awaited_.erase(ticket) != 0; }

void ServiceQueue::poll() {
    // Callbacks may post or await again: those belong to the next frame.
    std::vector<std::function<void()>> now;
    {
        std::lock_guard lock(posted_mutex_);
        now.swap(posted_);
    }
    // The lock is already released here, so a callback can call post() without deadlocking.
    for (auto& fn : now) fn();

    std::vector<std::function<void()>> expired;
    for (auto it = awaited_.begin(); it != awaited_.end();) {
        if (--it->second.frames_left <= 0) {
            expired.push_back(std::move(it->second.on_timeout));
            it = awaited_.erase(it);
        } else {
            ++it;
        }
    }
    // Time-outs run after the walk, because a callback may change awaited_ through await() or
    // settle().
    for (auto& fn : expired) {
        if (fn) fn();
    }
}

}  // namespace kolvex::platform
