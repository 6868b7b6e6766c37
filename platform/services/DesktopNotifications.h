#pragma once
// On desktops a notification is a log line: a modal message box would stop the frame loop, and
// with it the online battle the notification is about. Authorisation is granted (nothing leaves
// the program).
#include "platform/services/Notifications.h"
#include "platform/services/ServiceQueue.h"

namespace kolvex::platform {

class DesktopNotifications final : public Notifications {
public:
    explicit DesktopNotifications(ServiceQueue& queue) : queue_(queue) {}
    bool supported() const override { return true; }
    void authorise(std::function<void(bool)> answer) override;
    void notify(const std::string& title, const std::string& body, const std::string& payload) override;

private:
    ServiceQueue& queue_;
};

}  // namespace kolvex::platform
