/*
 * Lays out a tiled panel once and keeps it, so that reset() can drop what the owner added without
 * building the tiles again.
 */
#include "utls/New_window.h"

#include "platform/display/AssetStore.h"
#include "utls/Toolkit.h"
#include "utls/widget_layout.h"

namespace kolvex {

New_window::New_window(int width, int height, const std::string& store, bool /*flag*/, const std::string& prefix)
    : panel_(std::make_shared<platform::MeshBatch>()) {
    panel_->batchable = true;
    if (platform::AssetStore* s = Toolkit::store(store)) {
        for (const auto& tile : widget_layout::window_tiles(width, height, prefix))
            panel_->add_texture(s->texture(tile.key), tile.x, tile.y);
    }
    panel_->set_scale(0.8);
    add_child(panel_);
    // Measured after the scale is set, so the pivot is the centre of the panel as shown.
    const platform::Rect b = panel_->bounds();
    pivot_x = b.width / 2;
    pivot_y = b.height / 2;
}

void New_window::reset() {
    remove_children();
    add_child(panel_);
}

}  // namespace kolvex
