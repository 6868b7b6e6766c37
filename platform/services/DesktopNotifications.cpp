/*
 * Answers authorisation requests with true through the service queue and writes notifications to
 * the log.
 */
#include "platform/services/DesktopNotifications.h"

#include "platform/log/Log.h"

namespace kolvex::platform {

void DesktopNotifications::authorise(std::function<void(bool)> answer) {
    queue_.post([answer = std::move(answer)] {
        if (answer) answer(true);
    });
}

void DesktopNotifications::notify(const std::string& title, const std::string& body, const std::string& payload) {
    // An empty payload leaves out the brackets as well.
    Log::info(std::string("notification") + ": " + title + " / " + body + (payload.empty() ? "" : " [" + payload + "]"));
}

}  // namespace kolvex::platform
