/*
 * Builds a unit's layers and pictures once, then reuses them for every redraw. A change of values
 * goes through change_status to the kind's redraw(), for which place_icons arranges the icon
 * layer; shown_icons reads that layer back. In still mode the constructor stops before building
 * anything, so the methods that touch pictures first check that these exist.
 */
#include "battle/Field_sprite.h"

#include <array>

#include "battle/Board_env.h"
#include "battle/Damage_number.h"
#include "battle/Flow_motion.h"
#include "battle/board_images.h"
#include "platform/clock/Juggler.h"
#include "platform/display/Recycling_allocator.h"
#include "utls/Center_number.h"

namespace kolvex {

namespace {
constexpr int status_count = 10;
constexpr platform::Color plate_grey = 0x666666;
constexpr double plate_scale = 0.3;
constexpr double number_scale = 0.6;
// Offsets from the unit's origin: attack stands at (-30, 30) and health at (30, 30), each number
// at the same point as its plate.
constexpr double number_x = 30, number_y = 30;
// Pictures a unit registers: its two plates, its icons and its shield, and up to six of its kind's.
constexpr std::size_t registered_images = 2 + status_count + 1 + 6;

// The pictures every unit makes, kept per thread (see board_images.h).
struct Unit_pictures {
    Kept_board_texture attack{"back_attack"}, health{"back_health"}, shield{"shield"};
    std::array<Kept_board_texture, status_count> status{
        Kept_board_texture{"status_1"}, Kept_board_texture{"status_2"}, Kept_board_texture{"status_3"},
        Kept_board_texture{"status_4"}, Kept_board_texture{"status_5"}, Kept_board_texture{"status_6"},
        Kept_board_texture{"status_7"}, Kept_board_texture{"status_8"}, Kept_board_texture{"status_9"},
        Kept_board_texture{"status_10"}};
};
Unit_pictures& unit_pictures() {
    // Built on a thread's first call and then shared by all units made on that thread.
    thread_local Unit_pictures kept;
    return kept;
}

std::shared_ptr<New_Sprite> layer(const char* name) {
    auto s = platform::make_recycled<New_Sprite>();
    s->name = name;
    return s;
}

// Whether `layer` already holds exactly these icons of `status`, marked, in their slots (what
// place_icons would leave).
bool icons_in_place(const std::vector<int>& icons, const platform::Sprite& layer,
                    const std::vector<std::shared_ptr<platform::Image>>& status) {
    // Walks the wanted icons and the layer's children in step; slot counts the children matched so
    // far. Icons {3, 3, 11, 5} match only a layer holding icon 3 in slot 0 and icon 5 in slot 1.
    const auto& shown = layer.children();
    std::size_t slot = 0;
    for (const int n : icons) {
        if (n < 1 || n > status_count) continue;
        const auto& icon = status[static_cast<std::size_t>(n - 1)];
        // A repeated number is shown once: the first time it took its slot.
        bool earlier = false;
        // Only the slots already matched need searching, as they hold exactly the icons accepted
        // so far.
        for (std::size_t k = 0; k < slot; ++k) earlier = earlier || shown[k] == icon;
        if (earlier) continue;
        if (slot >= shown.size() || shown[slot] != icon || !icon->effect ||
            icon->x != unit_rules::icon_x(static_cast<int>(slot)) || icon->y != unit_rules::icon_y)
            return false;
        ++slot;
    }
    // Children left over mean the layer still shows an icon that is no longer wanted.
    if (slot != shown.size()) return false;
    // Every icon not in the layer carries no shown mark.
    int marked = 0;
    // The icons in the slots were all found marked, so an equal total proves that no other icon
    // is.
    for (const auto& icon : status) marked += icon->effect ? 1 : 0;
    return marked == static_cast<int>(slot);
}
}  // namespace

Field_sprite::Field_sprite() {
    // Has to precede all building: main_ staying null is what makes shown() false.
    if (Flow_motion::still()) return;  // nothing is shown: the values are the whole unit
    image_A.reserve(registered_images);
    sprite_A.reserve(4);
    status_.reserve(status_count);
    main_ = layer("main");
    back_ = layer("back");
    effect_ = layer("effect");
    shield_layer_ = layer("shield");
    // Children are drawn in the order they are added, so this list is also the stacking order,
    // back to front.
    for (const auto& l : {main_, back_, effect_, shield_layer_}) {
        add_child(l);
        sprite_A.push_back(l);
    }
    effect_->touchable = false;
    shield_layer_->touchable = false;

    Unit_pictures& pictures = unit_pictures();
    attack_plate_ = board_image(pictures.attack, -number_x, number_y, plate_scale);
    attack_plate_->name = "attack";
    health_plate_ = board_image(pictures.health, number_x, number_y, plate_scale);
    health_plate_->name = "health";
    for (const auto& plate : {attack_plate_, health_plate_}) {
        plate->color = plate_grey;
        back_->add_child(plate);
        image_A.push_back(plate);
    }
    attack_text = platform::make_recycled<Center_number>(3, "asset_manager_2");
    health_text = platform::make_recycled<Center_number>(30, "asset_manager_2");
    attack_text->set_position(-number_x, number_y);
    health_text->set_position(number_x, number_y);
    attack_text->set_scale(number_scale);
    health_text->set_scale(number_scale);
    // Added after the plates so that the numbers are drawn over them.
    back_->add_child(attack_text);
    back_->add_child(health_text);

    // The icons get no parent here; place_icons puts them into the layer when needed. Their order
    // in status_ matters, since icon n is looked up at index n - 1.
    for (Kept_board_texture& status_picture : pictures.status) {
        auto icon = board_image(status_picture);
        icon->touchable = false;
        status_.push_back(icon);
        image_A.push_back(icon);
    }

    shield_ = board_image(pictures.shield);
    // Invisible at rest; add_shield raises the alpha and its tween brings it back to 0.
    shield_->alpha = 0;
    shield_->touchable = false;
    shield_layer_->add_child(shield_);
    image_A.push_back(shield_);
    damage_text = platform::make_recycled<Damage_number>();
    shield_layer_->add_child(damage_text);
}

Field_sprite::~Field_sprite() = default;

// A unit with nothing to redraw returns before the delay is looked at, so no call is scheduled for
// it. A delayed call redraws from the values the unit has when it fires, not from those at the
// time of asking.
void Field_sprite::change_status(double delay) {
    if (!shown() && !redraws_unshown()) return;
    if (delay != 0) {
        Board_env::clock().delayed_call(this, delay, [this] { change_status(0); });
        return;
    }
    redraw();
}

// Rebuilds the layer only when it differs from what is wanted. Numbers outside 1 to 10 are skipped
// without using up a slot, so {0, 2, 2, 7} puts icon 2 in slot 0 and icon 7 in slot 1.
void Field_sprite::place_icons(const std::vector<int>& icons) {
    if (!effect_) return;
    if (icons_in_place(icons, *effect_, status_)) return;  // the same icons already stand in their slots
    effect_->remove_children();
    // All marks must be cleared before placing, because the loop below takes a set mark to mean
    // "already placed"; an icon left marked from the last redraw would be dropped.
    for (const auto& icon : status_) icon->effect = false;
    int slot = 0;
    for (int n : icons) {
        if (n < 1 || n > status_count) continue;
        auto& icon = status_[static_cast<std::size_t>(n - 1)];
        if (icon->effect) continue;  // shown once
        icon->setting(unit_rules::icon_x(slot), unit_rules::icon_y);
        icon->effect = true;
        effect_->add_child(icon);
        ++slot;
    }
}

// Recovers each number from the picture's position in status_: a child found at index 4 is icon 5.
std::vector<int> Field_sprite::shown_icons() const {
    std::vector<int> numbers;
    if (!effect_) return numbers;
    for (const auto& child : effect_->children())
        for (std::size_t i = 0; i < status_.size(); ++i)
            if (status_[i] == child) numbers.push_back(static_cast<int>(i) + 1);
    return numbers;
}

void Field_sprite::add_shield() {
    if (!shield_) return;
    auto& clock = Board_env::clock();
    // A second hit within 0.4 s restarts the pop; without this the earlier tween would go on
    // writing the same scale and alpha.
    clock.remove_tweens(shield_.get());
    shield_->alpha = 1;
    shield_->set_scale(0.5);
    clock.tween(shield_.get(), 0.4).animate(shield_->scale_x, 0.8).animate(shield_->scale_y, 0.8).animate(shield_->alpha, 0);
}

}  // namespace kolvex
