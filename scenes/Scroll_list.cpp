/*
 * Scrolls by changing content->y, which runs from 0 down to negative values: a drag sets it from
 * the position at touch-down, and update then bounds it and hides partly shown rows.
 */
#include "scenes/Scroll_list.h"

#include <algorithm>

namespace kolvex {

Scroll_list::Scroll_list(double view_width, double view_height_) : view_height(view_height_) {
    hit_ = std::make_shared<platform::Quad>(view_width, view_height, platform::colors::white);
    hit_->alpha = 0.001;  // takes drags between rows, draws nothing visible
    add_child(hit_);
    add_child(content);
    add_touch_listener([this](platform::TouchEvent& event) {
        const platform::Touch* t = event.get_touch(this);
        if (!t) return;
        if (t->phase == platform::TouchPhase::began) {
            drag_from_ = t->global_y;
            drag_start_ = content->y;
        } else if (t->phase == platform::TouchPhase::moved) {
            // Screen distance is divided by the list's own scale: at 0.5, a 30 unit drag moves the
            // content 60.
            const double s = scale_y > 0 ? scale_y : 1;
            content->y = drag_start_ + (t->global_y - drag_from_) / s;
            update();
        }
    });
}

void Scroll_list::update() {
    double bottom = 0;
    for (const auto& row : content->children()) bottom = std::max(bottom, row->y + row->height());
    // View 400 with rows down to 1000 allows -600 to 0; rows down to 300 allow only 0.
    content->y = std::clamp(content->y, std::min(0.0, view_height - bottom), 0.0);
    const double top = -content->y;
    for (const auto& row : content->children())
        row->visible = row->y >= top - 1 && row->y + row->height() <= top + view_height + 1;
}

}  // namespace kolvex
