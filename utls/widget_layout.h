#pragma once
// Layout rules of the simple widgets, kept apart from the display objects so they can be checked
// without a renderer: the window panel's tiles, the word button's label pictures and the label
// presets. New_window, New_button and New_label draw what these return.
#include <cstdint>
#include <string>
#include <vector>

namespace kolvex::widget_layout {

// One picture to place. (x, y) is the picture's centre unless the caller says otherwise.
struct Piece {
    std::string key;
    double x = 0;
    double y = 0;
    double scale = 1;
};

// Window panel: tiles prefix + column code + "_" + row code, top-left corners at (49 i, 49 j).
// Columns = width / 50 and rows = height / 50, cut to integers (so a panel under 50 has none).
std::vector<Piece> window_tiles(int width, int height, const std::string& prefix);

// Word button: the label pictures of the first matching rule, centred in the button's own space
// (background's top-left corner at (0, 0)). `second` empty means no second label.
std::vector<Piece> button_labels(const std::string& label, const std::string& second, const std::string& store,
                                 bool english);

// Text label presets 0 to 2; any other preset keeps the default renderer (`styled` false).
struct LabelStyle {
    bool styled = false;
    double size = 0;
    std::uint32_t colour = 0xFFFFFF;
    bool centred = false;
    int leading = 0;  // 0: the font's default
    std::uint32_t glow_colour = 0;
    int glow_blur = 0;
    int glow_strength = 0;
};
LabelStyle label_preset(int preset, double size);

}  // namespace kolvex::widget_layout
