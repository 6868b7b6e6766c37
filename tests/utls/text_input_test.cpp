// The single-line text input: allowed characters, the length limit in characters, erasing and
// the change notice.
#include <gtest/gtest.h>

#include "utls/Text_input.h"

namespace kolvex {
namespace {

TEST(TextInput, DropsCharactersOutsideTheSetAndStopsAtTheLimit) {
    Text_input input(5, "abc123");
    int changes = 0;
    input.on_change = [&] { ++changes; };
    input.type("aXb\n1!c23");
    EXPECT_EQ(input.text(), "ab1c2");
    EXPECT_EQ(changes, 1);
    input.type("3");
    EXPECT_EQ(input.text(), "ab1c2");
    EXPECT_EQ(changes, 1) << "no change, no notice";
}

TEST(TextInput, CountsAndErasesWholeCharacters) {
    Text_input input(3, "");
    input.type("あいうえ");
    EXPECT_EQ(input.text(), "あいう");
    input.backspace();
    EXPECT_EQ(input.text(), "あい");
    input.type("\t\x01" "z");
    EXPECT_EQ(input.text(), "あいz") << "control characters never enter";
    input.set_text("");
    input.backspace();
    EXPECT_EQ(input.text(), "");
}

}  // namespace
}  // namespace kolvex
