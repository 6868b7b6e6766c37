#include "utls/New_label.h"

#include <algorithm>
#include <cmath>

namespace kolvex {

namespace {
constexpr double kMeasureWidth = 2000;  // wide enough that only line breaks in the text break lines
}

std::shared_ptr<platform::TextField> New_label::make_field(const std::string& text, const std::string& font,
                                                           platform::Color colour) const {
    const double size = style_.size > 0 ? style_.size : 12;
    auto f = std::make_shared<platform::TextField>(kMeasureWidth, size * 2, text, font, size, colour);
    f->touchable = false;
    if (style_.centred) f->set_h_align(platform::TextField::HAlign::center);
    if (style_.leading) f->set_leading(style_.leading);
    return f;
}

New_label::New_label(const std::string& text, const std::string& font, double size, int preset)
    : style_(widget_layout::label_preset(preset, size)) {
    if (!style_.styled) style_.colour = platform::colors::black;
    field_ = make_field(text, font, style_.colour);
    // Fit the box to the text so the label measures what it shows.
    const int lines = std::max<int>(1, static_cast<int>(field_->lines().size()));
    const platform::Rect ink = field_->text_bounds();
    const double line_h = (style_.size > 0 ? style_.size : 12) * 1.5 + style_.leading;
    const double w = std::max(1.0, std::ceil(ink.width) + 4);
    const double h = std::max(line_h * lines, std::ceil(ink.y + ink.height) + 2);
    field_->set_box_size(w, h);

    if (style_.styled && style_.glow_blur > 0) {
        // The glow: copies of the text in the glow colour around it, strongest nearest the text.
        const double r = style_.glow_blur / 2.0;
        for (int k = 0; k < 8; ++k) {
            const double a = k * 3.14159265358979323846 / 4;
            for (double d : {r, r / 2}) {
                auto g = make_field(text, font, style_.glow_colour);
                g->set_box_size(w, h);
                g->x = std::cos(a) * d;
                g->y = std::sin(a) * d;
                g->alpha = d == r ? 0.5 : 0.9;
                add_child(g);
            }
        }
    }
    add_child(field_);
}

}  // namespace kolvex
