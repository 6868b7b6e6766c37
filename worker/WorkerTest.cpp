/*
 * Feeds requests from a channel, one at a time, to a planner local to run(); instances instead own
 * a planner built without channels, for direct calls.
 */
#include "worker/WorkerTest.h"

#include <string>

#include "platform/log/Log.h"

namespace kolvex {

WorkerTest::WorkerTest() : main_(std::make_unique<worker::Main>()) {}

void WorkerTest::run(platform::WorkerScope& scope) {
    auto to_child = scope.shared_property("toChild");
    auto to_main = scope.shared_property("toMain");
    if (!to_child || !to_main) {
        platform::Log::error("WorkerTest: started without its channels \"toChild\" and \"toMain\"");
        return;
    }
    auto planner = std::make_unique<worker::Main>(to_child, to_main);
    // The stop flag is read only between messages, so a request already in handle() finishes
    // first.
    while (!scope.stop_requested()) {
        std::optional<Value> message = to_child->receive();
        if (!message) break;  // closed: the program is ending
        planner->handle(*message);
    }
}

}  // namespace kolvex
