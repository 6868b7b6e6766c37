/*
 * Keeps one runtime pointer per thread; make_current() returns the one it replaces, so a caller
 * can restore it.
 */
#include "platform/app/Runtime.h"

namespace kolvex::platform {

namespace {
thread_local Runtime* current_runtime = nullptr;
}

Runtime* Runtime::current() { return current_runtime; }

Runtime* Runtime::make_current(Runtime* runtime) {
    Runtime* before = current_runtime;
    current_runtime = runtime;
    return before;
}

}  // namespace kolvex::platform
