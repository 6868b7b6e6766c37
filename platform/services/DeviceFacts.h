#pragma once
// Facts about the device and the application: the platform ("android", "ios" or "desktop"), the
// product model and OS version (asked asynchronously, as Android answers them), the screen
// resolution and the application's version number.
#include <functional>
#include <string>

#include "platform/clock/Frame_rate.h"

namespace kolvex::platform {

struct DeviceInfo {
    std::string model;
    std::string os_version;
};

class DeviceFacts {
public:
    static constexpr int kTimeoutFrames = 5 * frames_per_second;

    virtual ~DeviceFacts() = default;
    virtual std::string platform() const = 0;
    // Answers once, on a later frame; after the time-out with an empty model and OS version.
    virtual void request(std::function<void(const DeviceInfo&)> answer) = 0;
    // The screen's resolution in pixels; 0 by 0 when it cannot be read.
    virtual double screen_x() const = 0;
    virtual double screen_y() const = 0;
    virtual std::string app_version() const = 0;
};

}  // namespace kolvex::platform
