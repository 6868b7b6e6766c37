/*
 * Builds the title screen's pictures from the "asset_manager" store: tiled window frames and
 * labelled buttons. Both widgets are positioned by their middle, a window through its pivot and a
 * button by laying its pictures around (0, 0). The dark and normal states of a button change its
 * tint and its touchability together, so a greyed button takes no touch.
 */
#include "scenes/Top_widgets.h"

#include "platform/display/AssetStore.h"
#include "utls/Toolkit.h"

namespace kolvex {

namespace {

constexpr double kTileStep = 48.5;
constexpr double kFrameScale = 0.8;
constexpr platform::Color kDark = 0x999999;

// Gives "0" for the first tile, "2" for the last and "1" between them. The first test wins, so a
// single tile (n = 1) is "0".
std::string tile_kind(int i, int n) { return i == 0 ? "0" : (i == n - 1 ? "2" : "1"); }

struct Label {
    std::string name;
    double scale;
};

// The label pictures of a button name, top to bottom.
std::vector<Label> labels_for(const std::string& name, bool english) {
    // A scale of 0 marks a label that is created but hidden: in English only "w_p4" is seen.
    if (name == "touroku") return english ? std::vector<Label>{{"w_p3", 0}, {"w_p4", 0.5}}
                                          : std::vector<Label>{{"w_p3", 0.45}, {"w_p4", 0.45}};
    if (name == "read") return {{"w_p1", 0.45}, {"w_p2", 0.45}};
    if (name == "w_data_move" && english) return {{"w_data_move", 0.45}, {"w_data", 0.45}};
    if (name == "w_mail") return {{"w_mail", 0.45}, {"w_support", 0.45}};
    return {{name, 0.5}};
}

}  // namespace

std::shared_ptr<platform::Image> top_image(const std::string& name) {
    platform::AssetStore* store = Toolkit::store("asset_manager");
    return std::make_shared<platform::Image>(store ? store->texture(name) : nullptr);
}

std::shared_ptr<platform::Image> add_text(platform::Sprite& parent, const std::string& picture, double x, double y,
                                          double scale) {
    auto img = top_image(picture);
    img->set_center();
    img->setting(x, y, scale);
    img->touchable = false;
    parent.add_child(img);
    return img;
}

New_window_top::New_window_top(int width, int height) : frame_(std::make_shared<platform::MeshBatch>()) {
    // Integer division drops the remainder: 560 gives 11 columns, just as 550 does.
    const int columns = width / 50, rows = height / 50;
    if (platform::AssetStore* store = Toolkit::store("asset_manager"))
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r)
                frame_->add_texture(store->texture("com1_window_" + tile_kind(c, columns) + "_" + tile_kind(r, rows)),
                                    kTileStep * c, kTileStep * r);
    frame_->set_scale(kFrameScale);
    frame_->touchable = false;
    add_child(frame_);
    // The last tile counts with its full 50 px, the others with the step: 11 columns give (48.5 *
    // 10 + 50) * 0.8 = 428. The size follows from the counts alone, so the layout holds even
    // without a store.
    frame_w_ = columns > 0 ? (kTileStep * (columns - 1) + 50) * kFrameScale : 0;
    frame_h_ = rows > 0 ? (kTileStep * (rows - 1) + 50) * kFrameScale : 0;
    pivot_x = frame_w_ / 2;
    pivot_y = frame_h_ / 2;
}

New_button_top::New_button_top(const std::string& button_name, bool big) {
    name = button_name;
    back_ = top_image(big ? "data_move" : "button1");
    back_->scale_x = big ? 0.7 : 0.8;
    back_->scale_y = big ? 0.6 : 0.8;
    back_->x = -back_->width() / 2;
    back_->y = -back_->height() / 2;
    add_child(back_);
    const auto parts = labels_for(button_name, Toolkit::english());
    int shown = 0;
    // Visible labels are counted beforehand because the vertical centring needs the total.
    for (const auto& p : parts) shown += p.scale > 0 ? 1 : 0;
    int k = 0;
    for (const auto& p : parts) {
        auto label = top_image(p.name);
        label->touchable = false;
        label->set_center();
        label->set_scale(p.scale);
        label->visible = p.scale > 0;
        if (label->visible) {
            // Rows are 24 px apart around the middle: two visible labels sit at -12 and 12, a
            // single one at 0. Hidden labels do not advance k and so leave no gap.
            label->y = (k - (shown - 1) / 2.0) * 24;
            ++k;
        }
        labels_.push_back(label);
        add_child(label);
    }
}

void New_button_top::tint(platform::Color colour) {
    back_->color = colour;
    for (auto& l : labels_) l->color = colour;
}

void New_button_top::to_dark() {
    dark_ = true;
    touchable = false;
    tint(kDark);
}

void New_button_top::to_normal() {
    dark_ = false;
    touchable = true;
    tint(platform::colors::white);
}

}  // namespace kolvex
