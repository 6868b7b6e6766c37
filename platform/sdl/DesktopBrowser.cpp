/*
 * Passes an address to the system browser only after acceptable has approved it; a refusal or an
 * SDL failure is logged and answered with false.
 */
#include "platform/sdl/DesktopBrowser.h"

#include <SDL.h>

#include "platform/log/Log.h"

namespace kolvex::platform {

bool DesktopBrowser::open(const std::string& url) {
    if (!acceptable(url)) {
        Log::warning(std::string("browser") + ": " + "refused to open an address that is not http or https");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::warning(std::string("browser") + ": " + std::string("could not open the browser: ") + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace kolvex::platform
