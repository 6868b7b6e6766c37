#pragma once
// Text_input: a single-line text input on the background "name_back" (scale 0.8). It takes at most
// `max_chars` characters (whole UTF-8 characters; longer input is cut), in font "yasashisa". A tap
// on it gives it the focus: the application's typed text then goes to it (the backspace key deletes
// the last character) until another input takes the focus or this one goes. Every change of the text,
// typed or set, runs on_change.
#include <functional>
#include <memory>
#include <string>

#include "platform/display/TextField.h"
#include "platform/display/Sprite.h"

namespace kolvex {

class Text_input : public platform::Sprite {
public:
    Text_input(int max_chars, double font_size);
    ~Text_input() override;

    const std::string& text() const { return text_; }
    // Replaces the text (cut to max_chars); runs on_change when it differs.
    void set_text(const std::string& value);
    // Typed input: appends `typed` (cut at max_chars) or, with `erase`, deletes the last character.
    void type(const std::string& typed, bool erase = false);
    // Takes the focus of the application's typed text.
    void focus();
    bool focused() const;

    std::function<void()> on_change;
    const int max_chars;

private:
    std::string text_;
    std::shared_ptr<platform::TextField> field_;
};

}  // namespace kolvex
