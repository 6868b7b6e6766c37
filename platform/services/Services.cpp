/*
 * Holds each thread's installed bundle as a non-owning pointer, which a bundle clears when it is
 * destroyed while current.
 */
#include "platform/services/Services.h"

namespace kolvex::platform {

namespace {
thread_local Services* current_services = nullptr;
}

Services::Services() = default;

Services::~Services() {
    if (current_services == this) current_services = nullptr;
}

Services* Services::current() { return current_services; }
void Services::install(Services* services) { current_services = services; }

}  // namespace kolvex::platform
