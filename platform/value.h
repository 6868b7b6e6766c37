#pragma once
// Plain records (log entries, stack entries, snapshots, messages, save values, table rows) are
// values: null, bool, integer, real, text, list or object. Copying one is a deep copy, which is what
// the worker channels and the save record rely on.
#include <nlohmann/json.hpp>

namespace kolvex {

using Value = nlohmann::json;

// Empties the lists and objects of `v` in place (v keeps its kind, now empty), freeing their
// contents at once. The value type's own destructor first moves every element of a non-empty list
// or object onto a heap-allocated work list (so that input nested without bound cannot exhaust the
// call stack); the records a battle builds and drops thousands of times are shallow, and emptying
// them first skips that allocation. Levels below `depth` are left to the destructor as before.
void release(Value& v, int depth = 8) noexcept;

}  // namespace kolvex
