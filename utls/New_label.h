#pragma once
// New_label: a fixed text in an embedded font with one of three looks (preset 0: white on a
// black glow, free size; 1 and 2: black, centred, size 30, on a white glow, leading 14 or 12).
// Any other preset draws the plain text. The glow is drawn as outline copies of the text behind
// it. The label's box fits its text; its position is the box's top-left corner.
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "utls/widget_layout.h"

namespace kolvex {

class New_label : public platform::Sprite {
public:
    New_label(const std::string& text, const std::string& font, double size, int preset = 0);

    const widget_layout::LabelStyle& style() const { return style_; }
    const std::shared_ptr<platform::TextField>& field() const { return field_; }

private:
    std::shared_ptr<platform::TextField> make_field(const std::string& text, const std::string& font,
                                                    platform::Color colour) const;
    widget_layout::LabelStyle style_;
    std::shared_ptr<platform::TextField> field_;
};

}  // namespace kolvex
