/*
 * Holds the one process-wide backend pointer in an atomic, so threads may read it during an
 * install; nothing here deletes it.
 */
#include "platform/display/Display_backend.h"

#include <atomic>

namespace kolvex::platform {

namespace {
std::atomic<Display_backend*> installed{nullptr};
}

Display_backend* Display_backend::current() { return installed.load(); }

void Display_backend::install(Display_backend* backend) { installed.store(backend); }

}  // namespace kolvex::platform
