/*
 * Scrolls a long text by refilling a field with part of it: all_ is not added as a child and only
 * breaks the text into lines, and field_ shows those from top_ on. set_text and scroll_to change
 * top_ and end in show, which refills field_.
 */
#include "scenes/Scroll_text.h"

#include <algorithm>
#include <cmath>

namespace kolvex {

Scroll_text::Scroll_text(const Custom_text_format& format) {
    hit_ = std::make_shared<platform::Quad>(box, box, platform::colors::white);
    hit_->alpha = 0.001;  // takes the drags, draws nothing visible
    add_child(hit_);
    all_ = std::make_shared<platform::TextField>(box, 1e6, "", format.font, format.size);
    all_->set_leading(format.leading);
    field_ = std::make_shared<platform::TextField>(box, box - 2 * padding, "", format.font, format.size);
    field_->set_leading(format.leading);
    field_->set_position(0, padding);
    field_->touchable = false;
    add_child(field_);
    add_touch_listener([this](platform::TouchEvent& event) {
        const platform::Touch* t = event.get_touch(this);
        if (!t) return;
        if (t->phase == platform::TouchPhase::began) {
            drag_from_ = t->global_y;
            drag_top_ = top_;
        } else if (t->phase == platform::TouchPhase::moved) {
            // At size 20 and leading 3 a line is 32.2 units, so an upward drag of 70 gives 2.17
            // and scrolls 2 lines.
            const double line = field_->font_size() * 1.46 + field_->leading();
            scroll_to(drag_top_ + static_cast<int>(std::lround((drag_from_ - t->global_y) / line)));
        }
    });
}

void Scroll_text::set_text(const std::string& value) {
    text_ = value;
    all_->set_text(value);
    top_ = 0;
    show();
}

int Scroll_text::line_count() { return static_cast<int>(all_->lines().size()); }

void Scroll_text::scroll_to(int line) {
    // Scrolling ends with the last line at the top.
    const int last = std::max(0, line_count() - 1);
    top_ = std::clamp(line, 0, last);
    show();
}

void Scroll_text::show() {
    const auto& lines = all_->lines();
    std::string visible;
    for (std::size_t i = static_cast<std::size_t>(top_); i < lines.size(); ++i) {
        // The second test keeps the line break when the first shown line is empty.
        if (!visible.empty() || i > static_cast<std::size_t>(top_)) visible += "\n";
        visible += lines[i];
    }
    field_->set_text(visible);
}

}  // namespace kolvex
