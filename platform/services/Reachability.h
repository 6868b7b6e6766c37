#pragma once
// The reachability probe of the game's web site: can a connection to its host be opened now?
// Each probe answers once on the main thread, at the latest after the time-out, as unreachable.
#include <functional>
#include <optional>
#include <string>

#include "platform/clock/Frame_rate.h"

namespace kolvex::platform {

class Reachability {
public:
    static constexpr int kTimeoutFrames = 10 * frames_per_second;

    struct Endpoint {
        std::string host;
        int port = 0;
    };

    virtual ~Reachability() = default;
    virtual void probe(const std::string& url, std::function<void(bool reachable)> answer) = 0;
    // Drops the answers of every probe still running (the caller has moved on).
    virtual void stop() = 0;

    // Host and port of an http(s) address (port 80 or 443 unless given; IPv6 in brackets);
    // nothing for any other address.
    static std::optional<Endpoint> endpoint(const std::string& url);
};

}  // namespace kolvex::platform
