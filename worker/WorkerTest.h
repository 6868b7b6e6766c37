#pragma once
// The CPU opponent's worker module. Its entry runs on the worker thread, reads requests from the
// channel "toChild" and answers on "toMain"; it shares nothing else with the main program. The
// planner itself is worker::Main (worker/Main.h), one object for the life of the worker.
//
// Requests ([kind, ...]): kind 0 [0, CPU side, CPU Jewel, skill table, card table] sets up a
// battle and gets no answer; kinds 1 and 2 each get exactly one action-log entry (a malformed one
// the safe default: a turn end, or "no choice" for an effect target). Unknown messages, and plans
// that come before any set-up, are logged and dropped without an answer.
#include <memory>
#include <optional>

#include "platform/value.h"
#include "platform/worker/WorkerScope.h"
#include "worker/Main.h"

namespace kolvex {

class WorkerTest {
public:
    WorkerTest();

    // The module's entry: loops until "toChild" is closed or a stop is requested.
    static void run(platform::WorkerScope& scope);

    // One request; the answer to send, if any. Used by tests and by the in-process controller.
    std::optional<Value> handle(const Value& message) { return main_->handle(message); }

    int player() const { return main_->_player; }
    int gem() const { return main_->_gem; }
    worker::Main& planner() { return *main_; }

private:
    std::unique_ptr<worker::Main> main_;  // large: kept off the caller's stack
};

}  // namespace kolvex
