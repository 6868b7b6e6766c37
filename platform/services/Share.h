#pragma once
// The share sheet: a text with a link. `done` reports once whether the share went out; it arrives
// at the latest after the time-out, as a failure.
#include <functional>
#include <string>

namespace kolvex::platform {

class Share {
public:
    static constexpr int kTimeoutFrames = 60 * 50;

    virtual ~Share() = default;
    virtual bool available() const = 0;
    virtual void share(const std::string& text, const std::string& link, std::function<void(bool shared)> done) = 0;
};

}  // namespace kolvex::platform
