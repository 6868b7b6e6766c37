#pragma once
// Plain records (log entries, stack entries, snapshots, messages, save values, table rows) are
// values: null, bool, integer, real, text, list or object. Copying one is a deep copy, which is what
// the worker channels and the save record rely on.
#include <nlohmann/json.hpp>

namespace kolvex {

using Value = nlohmann::json;

}  // namespace kolvex
