#include "platform/services/Services.h"

#include "platform/services/DesktopAds.h"
#include "platform/services/DesktopAnalytics.h"
#include "platform/services/DesktopBrowser.h"
#include "platform/services/DesktopDeviceFacts.h"
#include "platform/services/DesktopMail.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/DesktopRatingPrompt.h"
#include "platform/services/DesktopReachability.h"
#include "platform/services/DesktopShare.h"

namespace kolvex::platform {

namespace {
thread_local Services* current_services = nullptr;
}

Services::Services() = default;

Services::~Services() {
    if (current_services == this) current_services = nullptr;
}

Services* Services::current() { return current_services; }
void Services::install(Services* services) { current_services = services; }

std::unique_ptr<Services> Services::desktop(const std::string& app_version) {
    auto s = std::make_unique<Services>();
    s->ads_ = std::make_unique<DesktopAds>(s->queue_);
    s->analytics_ = std::make_unique<DesktopAnalytics>();
    s->browser_ = std::make_unique<DesktopBrowser>();
    s->device_ = std::make_unique<DesktopDeviceFacts>(s->queue_, app_version);
    s->mail_ = std::make_unique<DesktopMail>();
    s->notifications_ = std::make_unique<DesktopNotifications>(s->queue_);
    s->rating_ = std::make_unique<DesktopRatingPrompt>();
    s->reachability_ = std::make_unique<DesktopReachability>(s->queue_);
    s->share_ = std::make_unique<DesktopShare>(s->queue_);
    return s;
}

}  // namespace kolvex::platform
