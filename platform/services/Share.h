#pragma once
// The share sheet: a text with a link. `done` reports once whether the share went out; it arrives
// at the latest after the time-out, as a failure.
#include <functional>
#include <string>

#include "platform/clock/Frame_rate.h"

namespace kolvex::platform {

class Share {
public:
    static constexpr int kTimeoutFrames = 60 * frames_per_second;

    virtual ~Share() = default;
    virtual bool available() const = 0;
    virtual void share(const std::string& text, const std::string& link, std::function<void(bool shared)> done) = 0;
};

}  // namespace kolvex::platform
