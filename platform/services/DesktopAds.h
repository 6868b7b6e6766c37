#pragma once
// Desktops have no rewarded-video service. Rather than pretend a video was watched (and pay for
// nothing), the service says it is not supported and never ready, so the shop greys its video
// button; a show asked anyway closes at once without reward.
#include "platform/services/Ads.h"
#include "platform/services/ServiceQueue.h"

namespace kolvex::platform {

class DesktopAds final : public Ads {
public:
    explicit DesktopAds(ServiceQueue& queue) : queue_(queue) {}
    bool supported() const override { return false; }
    void preload() override {}
    bool ready() const override { return false; }
    void show(Events events) override;

private:
    ServiceQueue& queue_;
};

}  // namespace kolvex::platform
