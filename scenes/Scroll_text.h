#pragma once
// Scroll_text: a scrolling text view 400 by 400 units with 10 units of empty space above and below
// the text. Dragging up or down scrolls by whole lines; replacing the text goes back to the top.
// Font, size and leading come from the text format given at construction.
#include <memory>
#include <string>

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace kolvex {

class Scroll_text : public platform::Sprite {
public:
    struct Custom_text_format {
        std::string font = "yasashisa";
        double size = 20;
        double leading = 3;
    };
    static constexpr double box = 400;
    static constexpr double padding = 10;

    explicit Scroll_text(const Custom_text_format& format);

    const std::string& text() const { return text_; }
    void set_text(const std::string& value);
    // Shows the text from line `line` on (clamped to the lines there are).
    void scroll_to(int line);
    int top_line() const { return top_; }
    int line_count();

private:
    void show();
    std::string text_;
    int top_ = 0;
    double drag_from_ = 0;
    int drag_top_ = 0;
    std::shared_ptr<platform::Quad> hit_;
    std::shared_ptr<platform::TextField> all_;    // lays the whole text out
    std::shared_ptr<platform::TextField> field_;  // the visible part
};

}  // namespace kolvex
