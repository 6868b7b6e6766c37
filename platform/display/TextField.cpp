/*
 * Lays text out in stage pixels and draws it from a cached texture. Setters only mark what is
 * stale: a format change drops both the layout and the texture, a colour change just the texture.
 * render() calls rebuild() when the texture is stale or the scale differs, and rebuild() calls
 * layout() first if the lines are stale. lines() and text_bounds() can also trigger the layout,
 * without rendering. Both steps need a current Display_backend for fonts and hold its text lock
 * while they use them.
 */
#include "platform/display/TextField.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Display_backend.h"
#include "platform/display/Painter.h"
#include "platform/display/TextLayout.h"

namespace kolvex::platform {

TextField::TextField(double width, double height, std::string text, std::string font, double size, Color color,
                     bool bold)
    : text_(std::move(text)), font_(std::move(font)), size_(size), color_(color & 0xFFFFFF), bold_(bold), w_(width),
      h_(height) {}

namespace {
// True when the value changed (the field then lays out and renders again).
template <class T>
bool change(T& member, T value) {
    if (member == value) return false;
    member = std::move(value);
    return true;
}
}  // namespace

void TextField::set_text(std::string text) {
    // Setting the same text again costs one comparison, so callers may do it every frame without
    // causing a new layout.
    if (change(text_, std::move(text))) invalidate_layout();
}
void TextField::set_font(std::string family) {
    if (change(font_, std::move(family))) invalidate_layout();
}
void TextField::set_font_size(double size) {
    if (change(size_, size)) invalidate_layout();
}
void TextField::set_color(Color color) {
    // Colour does not affect line breaks or positions, so the layout is kept and only the pixels
    // are made again. The top byte is masked off on both sides of the comparison, so a value
    // differing only there counts as unchanged.
    if (change(color_, color & 0xFFFFFF)) invalidate();
}
void TextField::set_bold(bool bold) {
    if (change(bold_, bold)) invalidate_layout();
}
void TextField::set_h_align(HAlign a) {
    if (change(h_align_, a)) invalidate_layout();
}
void TextField::set_v_align(VAlign a) {
    if (change(v_align_, a)) invalidate_layout();
}
void TextField::set_leading(double extra) {
    if (change(leading_, extra)) invalidate_layout();
}

void TextField::set_box_size(double width, double height) {
    if (width == w_ && height == h_) return;
    w_ = width;
    h_ = height;
    invalidate_layout();
}

// The reference is to the field's own vector, which the next layout refills; copy the lines to
// keep them across a change.
const std::vector<std::string>& TextField::lines() {
    if (!laid_out_) layout();
    return lines_;
}

Rect TextField::text_bounds() {
    if (!laid_out_) layout();
    return text_bounds_;
}

void TextField::layout() {
    laid_out_ = true;
    lines_.clear();
    text_bounds_ = {};
    Display_backend* fonts = Display_backend::current();
    if (!fonts) return;
    auto lock = fonts->text_lock();
    Display_backend::Font* f = fonts->font(font_, static_cast<int>(std::lround(size_)), bold_);
    if (!f || text_.empty()) return;
    fonts->check_glyphs(f, font_, text_);
    // Widths are measured with the font at stage size, not at window scale, so the line breaks are
    // the same in every window.
    auto measure = [fonts, f](std::string_view s) { return fonts->text_width(f, std::string(s)); };
    // A line at most a tenth too wide stays whole and is drawn a little narrower (see rebuild).
    lines_ = TextLayout::break_lines(text_, w_, measure, {kFitSlack, true});
    // Leading goes between lines and not after the last: with a line skip of 20 and leading of 4,
    // three lines take 3 * 24 - 4 = 68.
    const double skip = fonts->line_skip(f) + leading_;
    double widest = 0;
    // An overwide line counts as the box width, because rebuild() squeezes it to that: a line of
    // 108 in a box of 100 gives 100.
    for (const auto& l : lines_) widest = std::max(widest, std::min(w_, measure(l)));
    const double total = lines_.empty() ? 0 : skip * static_cast<double>(lines_.size()) - leading_;
    double top = 0;
    // Text taller than the box gets a negative top. With a height of 60 and a total of 68,
    // centring gives -4 and cuts both ends, while bottom alignment gives -8 and cuts only the
    // start.
    if (v_align_ == VAlign::center) top = (h_ - total) / 2;
    if (v_align_ == VAlign::bottom) top = h_ - total;
    double left = 0;
    if (h_align_ == HAlign::center) left = (w_ - widest) / 2;
    if (h_align_ == HAlign::right) left = w_ - widest;
    text_bounds_ = {left, top, widest, total};
}

namespace {

// Pixel x of a row of `from` pixels squeezed into `to` (< from): the source span the pixel covers,
// averaged (colour weighted by coverage), so narrowed glyphs stay smooth.
std::uint32_t squeezed(const std::uint32_t* row, int from, int x, int to) {
    // Squeezing 11 pixels into 10 makes each target pixel cover 1.1 source pixels: pixel 0 takes
    // all of source 0 and a tenth of source 1.
    const double a = static_cast<double>(x) * from / to, b = static_cast<double>(x + 1) * from / to;
    double sa = 0, sr = 0, sg = 0, sb = 0, weight = 0;
    for (int i = static_cast<int>(a); i < from && i < b; ++i) {
        const double w = std::min<double>(i + 1, b) - std::max<double>(i, a);
        const std::uint32_t p = row[i];
        const double alpha = (p >> 24) * w;
        // Colour is summed in proportion to alpha, so transparent pixels at a glyph's edge do not
        // pull the colour towards black.
        sa += alpha;
        sr += ((p >> 16) & 0xff) * alpha;
        sg += ((p >> 8) & 0xff) * alpha;
        sb += (p & 0xff) * alpha;
        weight += w;
    }
    // Also keeps the divisions below from dividing by zero: alpha is averaged over the whole span,
    // colour only over its covered part.
    if (weight <= 0 || sa <= 0) return 0;
    const auto channel = [](double v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
    return channel(sa / weight) << 24 | channel(sr / sa) << 16 | channel(sg / sa) << 8 | channel(sb / sa);
}

}  // namespace

void TextField::rebuild(double scale) {
    // The state is updated before the early returns, so an empty field is not rebuilt at every
    // render; its null texture simply draws nothing.
    dirty_ = false;
    rendered_scale_ = scale;
    ++render_count_;
    texture_.reset();
    // Must come before the text lock is taken below, since layout() takes that lock itself.
    if (!laid_out_) layout();
    if (lines_.empty()) return;
    // Rounded up so that a fractional box loses no edge pixels, and at least 1 so that a tiny box
    // still has a texture.
    const int bw = std::max(1, static_cast<int>(std::ceil(w_ * scale)));
    const int bh = std::max(1, static_cast<int>(std::ceil(h_ * scale)));
    Display_backend* fonts = Display_backend::current();
    if (!fonts) return;
    auto target = TextureSource::blank(bw, bh);
    if (!target) return;
    auto lock = fonts->text_lock();
    // Two sizes of the same font: the stage-size one gives the line spacing that layout() used,
    // the scaled one draws the glyphs.
    Display_backend::Font* base = fonts->font(font_, static_cast<int>(std::lround(size_)), bold_);
    Display_backend::Font* f = fonts->font(font_, static_cast<int>(std::lround(size_ * scale)), bold_);
    if (!base || !f) return;
    const double skip = fonts->line_skip(base) + leading_;  // stage pixels, as laid out
    std::uint32_t* dst = target->pixels();
    Display_backend::Line_pixels glyphs;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string& line = lines_[i];
        if (line.empty()) continue;
        // Each line is placed from its stage position and rounded once, so errors do not add up.
        // With top 0, skip 15 and scale 1.25, lines start at 0, 19, 38 and 56.
        const int y0 = static_cast<int>(std::lround((text_bounds_.y + skip * static_cast<double>(i)) * scale));
        if (y0 >= bh) break;  // the rest is below the box: cut off
        if (!fonts->draw_line(f, line, color_, glyphs)) continue;
        // A line wider than the box (kept whole by the layout) is drawn narrower to fit it.
        const int drawn_w = std::min(glyphs.width, bw);
        // Each line is aligned on its own from its drawn width; text_bounds_ only supplies the
        // vertical position.
        double x0 = 0;
        if (h_align_ == HAlign::center) x0 = (w_ * scale - drawn_w) / 2;
        if (h_align_ == HAlign::right) x0 = w_ * scale - drawn_w;
        const int xi = static_cast<int>(std::lround(x0));
        // Lines are one colour: keep the stronger coverage where two lines' boxes overlap.
        for (int y = 0; y < glyphs.height; ++y) {
            const int ty = y0 + y;
            if (ty < 0 || ty >= bh) continue;
            const std::uint32_t* src_row = glyphs.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(glyphs.width);
            std::uint32_t* dst_row = dst + static_cast<std::size_t>(ty) * static_cast<std::size_t>(bw);
            for (int x = 0; x < drawn_w; ++x) {
                const int tx = xi + x;
                if (tx < 0 || tx >= bw) continue;
                const std::uint32_t p = drawn_w == glyphs.width ? src_row[x] : squeezed(src_row, glyphs.width, x, drawn_w);
                if ((p >> 24) > (dst_row[tx] >> 24)) dst_row[tx] = p;
            }
        }
    }
    target->touch();
    texture_ = Texture::from_source(std::move(target));
}

DisplayObject* TextField::hit_test(Point local) {
    if (!visible || !touchable) return nullptr;
    // The whole box is the touch target, including the empty space around the glyphs.
    return local_bounds().contains(local.x, local.y) ? this : nullptr;
}

void TextField::render(Painter& painter, const Matrix& to_screen, double alpha) {
    // Quarter steps: a window resized by a few pixels does not render the text again.
    const double scale = std::clamp(std::round(painter.content_scale() * 4) / 4, 1.0, 4.0);
    // A content scale of 1.3 becomes 1.25 and 1.4 becomes 1.5; anything under 1 renders at 1, and
    // anything over 4 at 4.
    if (dirty_ || scale != rendered_scale_) rebuild(scale);
    if (!texture_) return;
    // The quad has the box's stage size whatever the texture's resolution, so a higher scale adds
    // detail without changing the text's size.
    painter.draw_quad(texture_.get(), {0, 0, w_, h_}, to_screen,
                      {colors::white, colors::white, colors::white, colors::white}, alpha);
}

void TextField::dispose() {
    texture_.reset();
    DisplayObject::dispose();
}

}  // namespace kolvex::platform
