#pragma once
// The desktop's facts: the machine's product name where the system publishes it (else the CPU
// architecture), the kernel's name and release, the primary display's resolution.
#include "platform/services/DeviceFacts.h"
#include "platform/services/ServiceQueue.h"

namespace kolvex::platform {

class DesktopDeviceFacts final : public DeviceFacts {
public:
    DesktopDeviceFacts(ServiceQueue& queue, std::string app_version)
        : queue_(queue), app_version_(std::move(app_version)) {}
    std::string platform() const override { return "desktop"; }
    void request(std::function<void(const DeviceInfo&)> answer) override;
    double screen_x() const override;
    double screen_y() const override;
    std::string app_version() const override { return app_version_; }

    static DeviceInfo read_local();

private:
    ServiceQueue& queue_;
    std::string app_version_;
};

}  // namespace kolvex::platform
