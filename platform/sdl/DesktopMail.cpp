/*
 * Turns the message into a mailto address and lets SDL open it; true means the request was
 * accepted, not that a mail was sent.
 */
#include "platform/sdl/DesktopMail.h"

#include <SDL.h>

#include "platform/log/Log.h"

namespace kolvex::platform {

bool DesktopMail::compose(const std::string& to, const std::string& subject, const std::string& body) {
    if (SDL_OpenURL(mailto(to, subject, body).c_str()) != 0) {
        Log::warning(std::string("mail") + ": " + std::string("could not open the mail program: ") + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace kolvex::platform
