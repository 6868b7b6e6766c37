/*
 * Hands a share request to the platform's services and passes the answer to the options screen;
 * with no services present, tweet reports failure before it returns.
 */
#include "scenes/Gov.h"

#include "core/Settings.h"
#include "platform/services/Services.h"
#include "scenes/Optioning.h"

namespace kolvex {

Gov::Gov(Optioning& o) : option(o) {}

Gov::~Gov() { *alive_ = false; }

bool Gov::check() const {
    platform::Services* services = platform::Services::current();
    return services && services->share().available();
}

void Gov::tweet() {
    platform::Services* services = platform::Services::current();
    if (!services) {
        option.tweet_end(false);
        return;
    }
    const std::string link = Settings::current().store_page_other;
    // The answer may come after this object is destroyed, so the callback checks the shared flag
    // before it uses the screen pointer.
    std::weak_ptr<bool> alive = alive_;
    Optioning* screen = &option;
    services->share().share("お手軽ＴＣＧ！ココからダウンロード!\n" + link, link, [alive, screen](bool shared) {
        if (auto a = alive.lock(); a && *a) screen->tweet_end(shared);
    });
}

}  // namespace kolvex
