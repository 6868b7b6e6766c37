#pragma once
// Notice: the opponent-found notification, posted when an online match is ready while the app is
// in the background so that the player comes back (the battle is only built in the foreground).
// The service itself is set up once at start-up and kept in S_d::notice().
#include <string>

#include "platform/value.h"

namespace kolvex::platform {
class Notifications;
}

namespace kolvex::network {

class Notice {
public:
    // The notification's texts and payload for a drawn id (0 to 999).
    struct Text {
        std::string title, body;
        Value payload;
    };
    static Text text(bool english, int id);
    // Posts one notification, when the service supports them; the id comes from the platform's
    // random numbers.
    static void message(platform::Notifications& service, bool english);
};

}  // namespace kolvex::network
