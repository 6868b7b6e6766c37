#include <gtest/gtest.h>

#include "platform/value.h"

TEST(Value, CopyIsDeep) {
    kolvex::Value a = {1, {2, 3}, {{"k", "v"}}};
    kolvex::Value b = a;
    b[1][0] = 9;
    EXPECT_EQ(a[1][0], 2);
    EXPECT_EQ(b[1][0], 9);
}

TEST(Value, ReleaseEmptiesTheRecordInPlace) {
    kolvex::Value list = {1, {2, {3, "text"}}, {{"k", {4, 5}}}, nullptr};
    kolvex::release(list);
    EXPECT_TRUE(list.is_array());
    EXPECT_TRUE(list.empty());
    kolvex::Value fields = {{"a", {1, 2}}, {"b", {{"c", "d"}}}};
    kolvex::release(fields);
    EXPECT_TRUE(fields.is_object());
    EXPECT_TRUE(fields.empty());
    kolvex::Value scalar = "kept";
    kolvex::release(scalar);
    EXPECT_EQ(scalar, "kept");
}

// Input nested far deeper than any record (a hostile message): release walks only its first
// levels and leaves the rest to the value's own destructor, so neither overflows the call stack.
TEST(Value, ReleaseOfDeepNestingIsBounded) {
    kolvex::Value deep = kolvex::Value::array();
    for (int i = 0; i < 200000; ++i) {
        kolvex::Value outer = kolvex::Value::array();
        outer.push_back(std::move(deep));
        deep = std::move(outer);
    }
    kolvex::release(deep);
    EXPECT_TRUE(deep.empty());
}
