#pragma once
// Delivery of service answers on the main thread. Services never call back from inside the call
// that asked (a caller that sets its input lock after asking must not be answered first), and every
// awaited answer has a time-out, counted in frames, that takes the caller's failure path, so no
// caller waits for ever.
//
// Main thread, but for post(), which any thread may call (a probe thread hands its answer back);
// poll() runs once per frame (the program entry calls it from the frame loop).
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace kolvex::platform {

class ServiceQueue {
public:
    using Ticket = unsigned long;

    // Runs `fn` on the main thread at the next poll. Any thread.
    void post(std::function<void()> fn);

    // Opens an awaited answer. Unless settle() is called for it within `timeout_frames` polls,
    // `on_timeout` runs at the poll that reaches the time-out.
    Ticket await(int timeout_frames, std::function<void()> on_timeout);

    // Closes an awaited answer; true when it was still open (the caller may then deliver), false
    // when it had already timed out or been settled (a late answer is dropped).
    bool settle(Ticket ticket);

    bool pending(Ticket ticket) const { return awaited_.count(ticket) != 0; }

    // One frame: runs what was posted before this call, then counts down the awaited answers.
    void poll();

private:
    struct Awaited {
        int frames_left;
        std::function<void()> on_timeout;
    };
    std::mutex posted_mutex_;
    std::vector<std::function<void()>> posted_;
    std::map<Ticket, Awaited> awaited_;
    Ticket next_ = 1;
};

}  // namespace kolvex::platform
