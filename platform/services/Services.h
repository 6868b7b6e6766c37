#pragma once
// The phone services as one bundle: what the program entry creates at start-up and what scenes
// reach through Services::current(). Each service is a small interface; desktop() gives the
// nearest honest desktop forms, FakeServices (tests) gives recording fakes.
//
// Main thread only. poll() runs once per frame: it delivers the services' answers and counts
// their time-outs.
#include <memory>
#include <string>

#include "platform/services/Ads.h"
#include "platform/services/Analytics.h"
#include "platform/services/Browser.h"
#include "platform/services/DeviceFacts.h"
#include "platform/services/Mail.h"
#include "platform/services/Notifications.h"
#include "platform/services/RatingPrompt.h"
#include "platform/services/Reachability.h"
#include "platform/services/ServiceQueue.h"
#include "platform/services/Share.h"

namespace kolvex::platform {

class Services {
public:
    Services();
    virtual ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // The desktop forms; `app_version` is what device().app_version() reports. Made by the
    // display library (platform/sdl/Desktop_services.cpp): several of them use SDL.
    static std::unique_ptr<Services> desktop(const std::string& app_version);

    // The bundle of this thread (one thread is one device); nullptr before one is installed.
    static Services* current();
    static void install(Services* services);

    Ads& ads() { return *ads_; }
    Analytics& analytics() { return *analytics_; }
    Browser& browser() { return *browser_; }
    DeviceFacts& device() { return *device_; }
    Mail& mail() { return *mail_; }
    Notifications& notifications() { return *notifications_; }
    RatingPrompt& rating() { return *rating_; }
    Reachability& reachability() { return *reachability_; }
    Share& share() { return *share_; }
    ServiceQueue& queue() { return queue_; }

    void poll() { queue_.poll(); }

protected:
    // Declared first so it outlives every service that answers through it.
    ServiceQueue queue_;
    std::unique_ptr<Ads> ads_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<Browser> browser_;
    std::unique_ptr<DeviceFacts> device_;
    std::unique_ptr<Mail> mail_;
    std::unique_ptr<Notifications> notifications_;
    std::unique_ptr<RatingPrompt> rating_;
    std::unique_ptr<Reachability> reachability_;
    std::unique_ptr<Share> share_;
};

}  // namespace kolvex::platform
