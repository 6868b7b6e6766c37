#pragma once
// Local notifications: the player's authorisation, then one notification with title, body and
// payload (an opponent found while the game is in the background). The authorisation answer
// arrives once, at the latest after the time-out, as "not granted".
#include <functional>
#include <string>

#include "platform/clock/Frame_rate.h"

namespace kolvex::platform {

class Notifications {
public:
    static constexpr int kAuthoriseTimeoutFrames = 60 * frames_per_second;

    virtual ~Notifications() = default;
    virtual bool supported() const = 0;
    virtual void authorise(std::function<void(bool granted)> answer) = 0;
    virtual void notify(const std::string& title, const std::string& body, const std::string& payload) = 0;
};

}  // namespace kolvex::platform
