#include <gtest/gtest.h>

#include "platform/value.h"

TEST(Value, CopyIsDeep) {
    kolvex::Value a = {1, {2, 3}, {{"k", "v"}}};
    kolvex::Value b = a;
    b[1][0] = 9;
    EXPECT_EQ(a[1][0], 2);
    EXPECT_EQ(b[1][0], 9);
}
