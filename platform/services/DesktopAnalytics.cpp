#include "platform/services/DesktopAnalytics.h"

#include "platform/Log.h"

namespace kolvex::platform {

void DesktopAnalytics::screen_view(const std::string& name) { Log::info("analytics", "screen " + name); }

}  // namespace kolvex::platform
