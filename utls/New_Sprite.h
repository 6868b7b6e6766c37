#pragma once
// New_Sprite: the container every scene and most views are built on. It keeps typed registries of
// named children so scene code can find a child again by the name it gave it. Registries are
// append-only lists in registration order: the owner sets the child's name and pushes it; the
// container never pushes or removes by itself. Registering and showing are independent (a child
// may be registered and not on the tree, or shown inside another container). Lookups compare
// names exactly; the earliest registered entry wins; a missing name gives null.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/MeshBatch.h"
#include "platform/display/Quad.h"
#include "platform/display/Recycling_allocator.h"  // views are made through make_recycled
#include "platform/display/Sprite.h"
#include "utls/Named_list.h"

namespace kolvex {

class New_Sprite;
class Menu_button;
class New_button;
class New_window;
class Right_number;

class New_Sprite : public platform::Sprite {
public:
    New_Sprite() = default;

    double touch_time = 0;  // seconds: last touch-down on a list screen (tap versus long press)
    int confirm_number = 0;  // the item a confirmation window waits for
    int confirm_type = 0;    // the kind of purchase it waits for
    std::shared_ptr<Right_number> number_money;  // the top bar's gold counter, or null
    std::shared_ptr<Right_number> number_apple;  // the top bar's crystal counter, or null

    std::vector<std::shared_ptr<New_Sprite>> sprite_A;
    std::vector<std::shared_ptr<Menu_button>> menu_button_A;
    std::vector<std::shared_ptr<New_button>> button_A;
    std::vector<std::shared_ptr<platform::MeshBatch>> mesh_A;
    std::vector<std::shared_ptr<New_window>> window_A;
    // Pictures are looked up by name many times a frame on the board: indexed (same answers).
    Named_list<platform::Image> image_A;
    std::vector<std::shared_ptr<platform::Quad>> quad_A;
    std::vector<std::shared_ptr<Right_number>> right_number_A;

    std::shared_ptr<New_Sprite> s_sprite(std::string_view name) const;
    std::shared_ptr<Menu_button> s_menu_button(std::string_view name) const;
    std::shared_ptr<New_button> s_button(std::string_view name) const;
    std::shared_ptr<platform::MeshBatch> s_mesh(std::string_view name) const;
    std::shared_ptr<New_window> s_window(std::string_view name) const;
    std::shared_ptr<platform::Image> s_image(std::string_view name) const;
    std::shared_ptr<platform::Quad> s_quad(std::string_view name) const;
    std::shared_ptr<Right_number> s_right_number(std::string_view name) const;
};

}  // namespace kolvex
