#pragma once
// The display object named `name` under `root` (root itself included), depth first; nullptr when
// there is none.
#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/display/Sprite.h"

namespace kolvex::test {

inline platform::DisplayObject* find_named(platform::DisplayObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name == name) return root;
    if (auto* s = dynamic_cast<platform::Sprite*>(root))
        for (const auto& c : s->children())
            if (auto* hit = find_named(c.get(), name)) return hit;
    return nullptr;
}

}  // namespace kolvex::test
