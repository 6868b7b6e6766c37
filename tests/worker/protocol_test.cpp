// The planner's message protocol: which requests are answered, how often, and with what when the
// request is malformed.
#include <gtest/gtest.h>

#include "worker/Main.h"

namespace kolvex::worker {
namespace {

TEST(Protocol, Placeholder) {
    Main m;
    EXPECT_FALSE(m.handle(Value::array({7})));
}

}  // namespace
}  // namespace kolvex::worker
