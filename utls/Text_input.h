#pragma once
// Text_input: a single-line text input: a background picture, the text in an embedded font, a
// maximum length in characters and a set of allowed characters. A touch on it takes the keyboard
// focus (one input per device holds it); typed characters outside the set are dropped and the text
// stops at its maximum; every change calls on_change. Leaving the stage gives the focus up.
// Main thread only; typed text arrives through the application's text handler.
#include <functional>
#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace kolvex {

class Text_input : public platform::Sprite {
public:
    // `allowed` empty: any character but control characters. The background comes from `store`.
    Text_input(int max_length, std::string allowed, double font_size = 18, const std::string& store = "asset_manager",
               const std::string& background = "name1_back");
    ~Text_input() override;

    const std::string& text() const { return text_; }
    // Sets the text as typed (filtered and cut); calls on_change when it changed.
    void set_text(const std::string& text);
    // Applies keyboard input to the end of the text.
    void type(const std::string& utf8);
    void backspace();

    void focus();
    void blur();
    bool focused() const;

    int max_length() const { return max_length_; }
    // A password input shows one dot per character, never the text.
    void set_masked(bool masked);
    std::function<void()> on_change;

private:
    void show();
    std::string filtered(const std::string& utf8) const;

    int max_length_;
    std::string allowed_;
    std::string text_;
    bool masked_ = false;
    std::shared_ptr<platform::Image> back_;
    std::shared_ptr<platform::TextField> field_;
};

}  // namespace kolvex
