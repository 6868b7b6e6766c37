#pragma once
// The desktop's mail program, reached through a mailto: address.
#include "platform/services/Mail.h"

namespace kolvex::platform {

class DesktopMail final : public Mail {
public:
    bool available() const override { return true; }
    bool compose(const std::string& to, const std::string& subject, const std::string& body) override;
};

}  // namespace kolvex::platform
