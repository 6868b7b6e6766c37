#include "platform/value.h"

// The value type is header-only; this unit keeps one instantiation of it in the platform library
// so the heavy template code is compiled once for every program that links it.
template class nlohmann::basic_json<>;
