#pragma once
// Analytics screen views: every screen reports its name when it opens.
#include <string>

namespace kolvex::platform {

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void screen_view(const std::string& name) = 0;
};

}  // namespace kolvex::platform
