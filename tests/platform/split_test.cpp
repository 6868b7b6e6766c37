// Cutting at a separator keeps empty pieces: the table parser counts columns by them.
#include <gtest/gtest.h>

#include "platform/split.h"

namespace kolvex::platform {
namespace {

TEST(Split, KeepsEveryPieceEmptyOnesIncluded) {
    using V = std::vector<std::string>;
    EXPECT_EQ(split("", ','), V{""});
    EXPECT_EQ(split("a,,b,", ','), (V{"a", "", "b", ""}));
    EXPECT_EQ(split(",", ','), (V{"", ""}));
    EXPECT_EQ(split("no separator", ','), V{"no separator"});
    const std::string text = "1.2.3";
    const auto views = split_views(text, '.');
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(views[2].data(), text.data() + 4);  // views into the caller's text
}

}  // namespace
}  // namespace kolvex::platform
