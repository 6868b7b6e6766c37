/*
 * Answers a show request by logging it and posting only the closed callback to the service queue.
 */
#include "platform/services/DesktopAds.h"

#include "platform/log/Log.h"

namespace kolvex::platform {

void DesktopAds::show(Events events) {
    Log::info(std::string("ads") + ": " + "no rewarded video on this platform: closed without reward");
    queue_.post([closed = std::move(events.closed)] {
        if (closed) closed();
    });
}

}  // namespace kolvex::platform
