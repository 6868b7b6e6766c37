#pragma once
// On desktops screen views go to the log only: nothing leaves the machine.
#include "platform/services/Analytics.h"

namespace kolvex::platform {

class DesktopAnalytics final : public Analytics {
public:
    void screen_view(const std::string& name) override;
};

}  // namespace kolvex::platform
