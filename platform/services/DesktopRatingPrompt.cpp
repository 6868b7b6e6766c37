/*
 * Handles a rating request by writing one log line, nothing else.
 */
#include "platform/services/DesktopRatingPrompt.h"

#include "platform/log/Log.h"

namespace kolvex::platform {

void DesktopRatingPrompt::request() { Log::info(std::string("rating") + ": " + "no store-rating prompt on this platform"); }

}  // namespace kolvex::platform
