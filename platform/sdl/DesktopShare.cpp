/*
 * Copies the text and link to the clipboard, logs the outcome, and posts that same outcome to the
 * service queue for the callback.
 */
#include "platform/sdl/DesktopShare.h"

#include <SDL.h>

#include "platform/log/Log.h"

namespace kolvex::platform {

void DesktopShare::share(const std::string& text, const std::string& link, std::function<void(bool)> done) {
    std::string whole = text;
    // The blank goes only between two non-empty parts, so an empty text leaves just the link.
    if (!link.empty()) whole += (whole.empty() ? "" : " ") + link;
    const bool copied = SDL_SetClipboardText(whole.c_str()) == 0;
    if (copied) {
        Log::info(std::string("share") + ": " + "text and link copied to the clipboard");
    } else {
        Log::warning(std::string("share") + ": " + std::string("could not copy to the clipboard: ") + SDL_GetError());
    }
    queue_.post([done = std::move(done), copied] {
        if (done) done(copied);
    });
}

}  // namespace kolvex::platform
