#pragma once
// The container: an ordered list of children drawn back to front (index 0 first). Adding a child
// that has another parent moves it. Every scene and most views are built on it.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace kolvex::platform {

class Sprite : public DisplayObject {
public:
    Sprite() { is_container_ = true; }
    ~Sprite() override;

    // Appends (on top); returns the child. A null child is ignored.
    DisplayObjectPtr add_child(DisplayObjectPtr child);
    // Inserts at `index` (clamped to 0..num_children()).
    DisplayObjectPtr add_child_at(DisplayObjectPtr child, int index);
    // Removes a child of this container (disposing it when asked); null or a stranger is ignored.
    void remove_child(DisplayObject* child, bool dispose = false);
    void remove_child_at(int index, bool dispose = false);
    // Removes every child (disposing them when asked).
    void remove_children(bool dispose = false);

    int num_children() const { return static_cast<int>(children_.size()); }
    // Null when out of range.
    DisplayObjectPtr child_at(int index) const;
    // -1 when not a child.
    int child_index(const DisplayObject* child) const;
    void set_child_index(DisplayObject* child, int index);
    void swap_children(DisplayObject* a, DisplayObject* b);
    bool contains(const DisplayObject* object) const;  // itself or a descendant
    // The first child with that exact name, or null.
    DisplayObjectPtr get_child_by_name(std::string_view child_name) const;
    const std::vector<DisplayObjectPtr>& children() const { return children_; }

    Rect local_bounds() const override;
    Rect bounds_in(const DisplayObject* space) const override;
    DisplayObject* hit_test(Point local) override;
    void notify_stage(bool added) override;
    void dispose() override;
    void render(Painter& painter, const Matrix& to_screen, double alpha) override;

private:
    std::vector<DisplayObjectPtr> children_;
};

}  // namespace kolvex::platform
