#pragma once
// The system browser through SDL_OpenURL.
#include "platform/services/Browser.h"

namespace kolvex::platform {

class DesktopBrowser final : public Browser {
public:
    bool open(const std::string& url) override;
};

}  // namespace kolvex::platform
