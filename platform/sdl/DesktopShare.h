#pragma once
// Desktops have no share sheet; the nearest honest thing is to put the text and its link on the
// clipboard, ready to paste, and report success only when that worked.
#include "platform/services/ServiceQueue.h"
#include "platform/services/Share.h"

namespace kolvex::platform {

class DesktopShare final : public Share {
public:
    explicit DesktopShare(ServiceQueue& queue) : queue_(queue) {}
    bool available() const override { return true; }
    void share(const std::string& text, const std::string& link, std::function<void(bool)> done) override;

private:
    ServiceQueue& queue_;
};

}  // namespace kolvex::platform
