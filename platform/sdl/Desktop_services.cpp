// The desktop forms of the phone services; the browser, mail, share and device facts use SDL, so
// the set is made here, in the display library.
#include "platform/services/Services.h"

#include "platform/services/DesktopAds.h"
#include "platform/services/DesktopAnalytics.h"
#include "platform/sdl/DesktopBrowser.h"
#include "platform/sdl/DesktopDeviceFacts.h"
#include "platform/sdl/DesktopMail.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/DesktopRatingPrompt.h"
#include "platform/services/DesktopReachability.h"
#include "platform/sdl/DesktopShare.h"

namespace kolvex::platform {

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
