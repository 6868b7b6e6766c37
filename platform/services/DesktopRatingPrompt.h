#pragma once
// Desktops have no store-rating prompt: not supported; a request is only logged.
#include "platform/services/RatingPrompt.h"

namespace kolvex::platform {

class DesktopRatingPrompt final : public RatingPrompt {
public:
    bool supported() const override { return false; }
    void request() override;
};

}  // namespace kolvex::platform
