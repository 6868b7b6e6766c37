#pragma once
// Probes with a plain TCP connection to the site's host and port, on a short-lived thread per
// probe so the frame loop never waits for name lookup or connection.
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/services/Reachability.h"
#include "platform/services/ServiceQueue.h"

namespace kolvex::platform {

class DesktopReachability final : public Reachability {
public:
    explicit DesktopReachability(ServiceQueue& queue) : queue_(queue) {}
    ~DesktopReachability() override;
    void probe(const std::string& url, std::function<void(bool)> answer) override;
    void stop() override;

    // Blocking: can a TCP connection be opened within `timeout_ms`? Runs on the probe thread.
    static bool connect_once(const Endpoint& endpoint, int timeout_ms);

private:
    struct Probe {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    ServiceQueue& queue_;
    // Tickets of probes still awaited; shared with the answers posted back, which may run after a
    // stop() (they then find their ticket settled and stay silent).
    std::shared_ptr<std::vector<ServiceQueue::Ticket>> open_ = std::make_shared<std::vector<ServiceQueue::Ticket>>();
    std::vector<Probe> probes_;
};

}  // namespace kolvex::platform
