#pragma once
// The CPU opponent's worker module. Its entry runs on the worker thread, reads requests from the
// channel "toChild" and answers on "toMain"; it shares nothing else with the main program.
//
// Requests ([kind, ...]): kind 0 [0, CPU side, CPU Jewel, skill table, card table] sets up a
// battle and gets no answer; kinds 1 and 2 each get exactly one action-log entry. Until the
// planner is in, every answer is the CPU side's turn end [2, side, 0, 0, 0], which is always
// legal. Unknown or malformed messages are logged and dropped without an answer.
#include <optional>

#include "platform/value.h"
#include "platform/worker/WorkerScope.h"

namespace kolvex {

class WorkerTest {
public:
    // The module's entry: loops until "toChild" is closed or a stop is requested.
    static void run(platform::WorkerScope& scope);

    // One request; the answer to send, if any. Used by run() and by tests.
    std::optional<Value> handle(const Value& message);

    int player() const { return _player; }
    int gem() const { return _gem; }

private:
    bool set_up(const Value& message);

    bool ready_ = false;  // a kind 0 has been accepted
    int _player = 0;
    int _enemy = 0;
    int _gem = 0;
    Value skill_data = Value::array();
    Value card_data = Value::array();
};

}  // namespace kolvex
