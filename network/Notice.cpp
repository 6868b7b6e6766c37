/*
 * Builds the opponent-found notification in English or Japanese and posts it, doing nothing when
 * the service does not support notifications.
 */
#include "network/Notice.h"

#include <random>

#include "platform/services/Notifications.h"

namespace kolvex::network {

Notice::Text Notice::text(bool english, int id) {
    Text t;
    t.title = english ? "Found an opponent!" : "対戦相手が見つかりました！";
    t.body = english ? "Good luck and have a fun" : "これは強敵ですね";
    t.payload = Value{{"id", id}, {"type", "expanded-text"}};
    return t;
}

void Notice::message(platform::Notifications& service, bool english) {
    if (!service.supported()) return;
    thread_local std::mt19937 engine{std::random_device{}()};
    // The cast cuts off the fraction, so a draw of 0.4567 gives id 456.
    const int id = static_cast<int>(std::uniform_real_distribution<double>(0, 1)(engine) * 1000);
    const Text t = text(english, id);
    service.notify(t.title, t.body, t.payload.dump());
}

}  // namespace kolvex::network
