#pragma once
// A box of text in one font, size and colour: width x height, horizontal and vertical alignment,
// bold, extra leading, several lines (broken by TextLayout's Japanese rules and at "\n"). Text
// outside the box is cut off. The text is rendered into a texture only when the text or its
// format changed and the field is drawn (headless runs that never draw never render text). In a
// window the glyphs are rendered at the window's scale (in quarter steps, at most 4x), so a window
// resize renders again; the lines are always laid out at the stage size, so they never change.
#include <memory>
#include <string>

#include "platform/display/Color.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Texture.h"

namespace kolvex::platform {

class TextField : public DisplayObject {
public:
    enum class HAlign { left, center, right };
    enum class VAlign { top, center, bottom };

    TextField(double width, double height, std::string text = {}, std::string font = "yasashisa",
              double size = 12, Color color = colors::black, bool bold = false);

    const std::string& text() const { return text_; }
    void set_text(std::string text);
    const std::string& font() const { return font_; }
    void set_font(std::string family);
    double font_size() const { return size_; }
    void set_font_size(double size);
    Color color() const { return color_; }
    void set_color(Color color);
    bool bold() const { return bold_; }
    void set_bold(bool bold);
    HAlign h_align() const { return h_align_; }
    void set_h_align(HAlign a);
    VAlign v_align() const { return v_align_; }
    void set_v_align(VAlign a);
    double leading() const { return leading_; }
    void set_leading(double extra_pixels);
    double box_width() const { return w_; }
    double box_height() const { return h_; }
    void set_box_size(double width, double height);

    // The lines as laid out (lays out now if needed).
    const std::vector<std::string>& lines();
    // Where the text's ink box sits in the field (lays out now if needed).
    Rect text_bounds();
    // Times the texture was rebuilt: tests check that unchanged fields are not re-rendered.
    int render_count() const { return render_count_; }

    Rect local_bounds() const override { return {0, 0, w_, h_}; }
    DisplayObject* hit_test(Point local) override;
    void render(Painter& painter, const Matrix& to_screen, double alpha) override;
    void dispose() override;

private:
    void invalidate() { dirty_ = true; }
    void invalidate_layout() {
        laid_out_ = false;
        dirty_ = true;
    }
    void layout();
    void rebuild(double scale);
    std::string text_, font_;
    double size_;
    // How much too wide a line may be and still be drawn whole (narrowed), as a share of the box.
    static constexpr double kFitSlack = 0.1;
    Color color_;
    bool bold_;
    HAlign h_align_ = HAlign::left;
    VAlign v_align_ = VAlign::top;
    double leading_ = 0;
    double w_, h_;
    bool dirty_ = true;
    bool laid_out_ = false;
    std::vector<std::string> lines_;
    Rect text_bounds_;
    TexturePtr texture_;
    int render_count_ = 0;
    double rendered_scale_ = 1.0;
};

}  // namespace kolvex::platform
