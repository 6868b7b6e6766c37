#include "platform/services/DesktopRatingPrompt.h"

#include "platform/Log.h"

namespace kolvex::platform {

void DesktopRatingPrompt::request() { Log::info("rating", "no store-rating prompt on this platform"); }

}  // namespace kolvex::platform
