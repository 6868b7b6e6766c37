/*
 * Writes each reported screen name to the log as an information line.
 */
#include "platform/services/DesktopAnalytics.h"

#include "platform/log/Log.h"

namespace kolvex::platform {

void DesktopAnalytics::screen_view(const std::string& name) { Log::info(std::string("analytics") + ": " + "screen " + name); }

}  // namespace kolvex::platform
