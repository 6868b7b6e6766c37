/*
 * Answers by-name lookups over a sprite's registries of named children. Seven of the eight lookups
 * walk a plain vector through one shared template, while pictures go to the indexed list, which
 * gives the same first-match answer. Nothing here changes a registry, and a miss comes back as a
 * null pointer.
 */
#include "utls/New_Sprite.h"

#include "utls/Menu_button.h"
#include "utls/New_button.h"
#include "utls/New_window.h"
#include "utls/Right_number.h"

namespace kolvex {

namespace {

// Names of one registry often share their length and their opening ("selectable_0_1",
// "selectable_0_2", ...): the last letter tells most of them apart before the full comparison.
template <class T>
std::shared_ptr<T> first_named(const std::vector<std::shared_ptr<T>>& list, std::string_view name) {
    const std::size_t n = name.size();
    // An empty name has no last letter to read, so it gets its own walk.
    if (n == 0) {
        for (const auto& item : list)
            if (item && item->name.empty()) return item;
        return nullptr;
    }
    const char last = name[n - 1];
    for (const auto& item : list) {
        if (!item) continue;
        const std::string& own = item->name;
        // The length test comes first, so own[n - 1] is in range. For "selectable_0_2" against
        // "selectable_0_1" the lengths agree at 14 but the last letters differ, so the full
        // comparison is skipped.
        if (own.size() == n && own[n - 1] == last && std::string_view(own) == name) return item;
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<New_Sprite> New_Sprite::s_sprite(std::string_view name) const { return first_named(sprite_A, name); }
std::shared_ptr<Menu_button> New_Sprite::s_menu_button(std::string_view name) const {
    return first_named(menu_button_A, name);
}
std::shared_ptr<New_button> New_Sprite::s_button(std::string_view name) const { return first_named(button_A, name); }
std::shared_ptr<platform::MeshBatch> New_Sprite::s_mesh(std::string_view name) const {
    return first_named(mesh_A, name);
}
std::shared_ptr<New_window> New_Sprite::s_window(std::string_view name) const { return first_named(window_A, name); }
std::shared_ptr<platform::Image> New_Sprite::s_image(std::string_view name) const { return image_A.find(name); }
std::shared_ptr<platform::Quad> New_Sprite::s_quad(std::string_view name) const { return first_named(quad_A, name); }
std::shared_ptr<Right_number> New_Sprite::s_right_number(std::string_view name) const {
    return first_named(right_number_A, name);
}

}  // namespace kolvex
