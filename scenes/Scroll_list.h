#pragma once
// Scroll_list: a vertical scroll container of rows, `view_height` units tall. Rows go into
// `content`; a drag anywhere on the list (also one that starts on a row's button) moves the content
// within its bounds. Rows that do not lie wholly inside the view are hidden, as there is no clip.
// Untouchable while a row animates (the owner sets `touchable`).
#include <memory>

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"

namespace kolvex {

class Scroll_list : public platform::Sprite {
public:
    Scroll_list(double view_width, double view_height);

    // Content height: the lowest row bottom; the content never scrolls past it.
    void update();
    double scroll_y() const { return -content->y; }

    std::shared_ptr<platform::Sprite> content = std::make_shared<platform::Sprite>();
    const double view_height;

private:
    double drag_from_ = 0;
    double drag_start_ = 0;
    std::shared_ptr<platform::Quad> hit_;
};

}  // namespace kolvex
