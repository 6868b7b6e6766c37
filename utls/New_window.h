#pragma once
// New_window: a tiled panel (dialogs, list backgrounds). Its first child is one batch of
// 50-px tiles scaled 0.8; the window's pivot is the centre of the scaled panel, so its position
// is its centre. What the owner adds sits above the panel.
#include <memory>
#include <string>

#include "platform/display/MeshBatch.h"
#include "platform/display/Sprite.h"

namespace kolvex {

class New_window : public platform::Sprite {
public:
    // `flag` has no effect; callers pass false to reach the prefix.
    New_window(int width, int height, const std::string& store = "asset_manager_1", bool flag = false,
               const std::string& prefix = "com_window_");

    // Removes every child and puts the panel back (the pivot stays as it was).
    void reset();

    const std::shared_ptr<platform::MeshBatch>& panel() const { return panel_; }

private:
    std::shared_ptr<platform::MeshBatch> panel_;
};

}  // namespace kolvex
