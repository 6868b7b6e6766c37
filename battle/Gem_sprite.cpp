/*
 * Builds one side's Jewel view from stacked pictures and animates its changes on the Board_env
 * clock. The plain and awakened pictures each have a hidden twin, which change fades in with the
 * new Jewel before the main picture takes over its texture. Which pair is faded depends on
 * awakened, which reads the plain picture's opacity, so that opacity is state as well as looks.
 */
#include "battle/Gem_sprite.h"

#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "battle/Board_rules.h"
#include "battle/board_images.h"
#include "platform/clock/Juggler.h"
#include "utls/Big_number.h"
#include "utls/card_rules.h"

namespace kolvex {

namespace {
constexpr double plate_scale = 0.8;
constexpr double jewel_scale = 0.5;
constexpr double jewel_y = 10;
constexpr double cross_fade = 0.3;
constexpr double cost_x = -30, cost_y = -30;
constexpr double cost_plate_scale = 0.4;
constexpr double cost_scale = 0.7;
constexpr platform::Color grey = 0x666666;
}  // namespace

std::string Gem_sprite::jewel_name(int gem) { return card_rules::cell_text(Board_env::gem_row(gem), 1); }

Gem_sprite::Gem_sprite(int side) : player(side) {
    // The side's entries in B_d::gem and B_d::gem_level must be set before the view is made, as
    // the textures and the first cost come from them.
    const std::string jewel = jewel_name(B_d::gem()[static_cast<std::size_t>(side)]);
    plate_ = board_image("gem_back", 0, 0, plate_scale);
    gem_ = board_image(jewel, 0, jewel_y, jewel_scale);
    gem_->name = "gem";
    gem2_ = board_image(jewel, 0, jewel_y, jewel_scale);
    gem2_->name = "gem2";
    gem2_->visible = false;
    gem_awake_ = board_image(jewel + "_awake", 0, jewel_y, jewel_scale);
    gem_awake_->name = "gem_awake";
    gem_awake_->alpha = 0;
    gem_awake2_ = board_image(jewel + "_awake", 0, jewel_y, jewel_scale);
    gem_awake2_->name = "gem_awake2";
    gem_awake2_->visible = false;
    gem_effect_ = board_image(jewel + "_awake", 0, jewel_y, jewel_scale);
    gem_effect_->name = "gem_effect";
    gem_effect_->alpha = 0;
    black_ = board_image("gem_back", 0, 0, plate_scale);
    black_->name = "black";
    black_->color = platform::colors::black;
    black_->alpha = 0;
    cost_plate_ = board_image("back_mana_cost", cost_x, cost_y, cost_plate_scale);
    cost_plate_->color = grey;
    const std::size_t s = static_cast<std::size_t>(side);
    mana_cost = std::make_shared<Big_number>(
        board_rules::table_gem_cost(Board_env::gem_row(B_d::gem()[s]), B_d::gem_level()[s]), "white", true);
    mana_cost->name = "mana_cost";
    mana_cost->set_position(cost_x, cost_y);
    mana_cost->set_scale(cost_scale);

    // The cost plate and number are added after the black overlay, so they stack above it, with
    // the plate at the bottom.
    for (const auto& picture : {plate_, gem_, gem2_, gem_awake_, gem_awake2_, gem_effect_, black_, cost_plate_})
        add_child(picture);
    add_child(mana_cost);
    // This has to follow the last add_child, since it only reaches children already added.
    for (const auto& child : children())
        if (child != plate_) child->touchable = false;
}

platform::Image* Gem_sprite::image(const std::string& name) const {
    for (const auto& picture : {plate_, gem_, gem2_, gem_awake_, gem_awake2_, gem_effect_, black_, cost_plate_})
        if (picture->name == name) return picture.get();
    return nullptr;
}

bool Gem_sprite::awakened() const { return gem_->alpha == 0; }

void Gem_sprite::awake() {
    auto& clock = Board_env::clock();
    clock.remove_tweens(gem_awake_.get());
    platform::Image* plain = gem_.get();
    // The plain picture stays opaque under the fade and is cleared only when the awakened one is
    // complete, so awakened() still returns false for these 0.3 seconds.
    clock.tween(gem_awake_.get(), cross_fade).animate(gem_awake_->alpha, 1).on_complete([plain] { plain->alpha = 0; });
    effect();
}

void Gem_sprite::change(int n) {
    // The battle state takes the new Jewel at once, while the pictures catch up over the
    // cross-fade.
    B_d::gem()[static_cast<std::size_t>(player)] = n;
    const std::string jewel = jewel_name(n);
    auto& clock = Board_env::clock();
    if (awakened()) {
        gem_effect_->set_texture(board_texture(jewel));
        gem_awake2_->set_texture(board_texture(jewel + "_awake"));
        gem_awake2_->visible = true;
        gem_awake2_->alpha = 0;
        platform::Image* out = gem_awake_.get();
        platform::Image* in = gem_awake2_.get();
        clock.tween(out, cross_fade).animate(out->alpha, 0);
        // At the end the main picture takes the new texture at full opacity and the twin is hidden
        // again, ready for the next change. The name is captured by value because the callback
        // outlives this call.
        clock.tween(in, cross_fade).animate(in->alpha, 1).on_complete([out, in, jewel] {
            out->set_texture(board_texture(jewel + "_awake"));
            out->alpha = 1;
            in->visible = false;
        });
        return;
    }
    // The awakened picture is transparent in this branch, so it can change without a fade, and a
    // later awake shows the new Jewel.
    gem_awake_->set_texture(board_texture(jewel + "_awake"));
    gem_effect_->set_texture(board_texture(jewel));
    gem2_->set_texture(board_texture(jewel));
    gem2_->visible = true;
    gem2_->alpha = 0;
    platform::Image* out = gem_.get();
    platform::Image* in = gem2_.get();
    clock.tween(out, cross_fade).animate(out->alpha, 0);
    clock.tween(in, cross_fade).animate(in->alpha, 1).on_complete([out, in, jewel] {
        out->set_texture(board_texture(jewel));
        out->alpha = 1;
        in->visible = false;
    });
}

void Gem_sprite::effect() {
    auto& clock = Board_env::clock();
    platform::Image* pulse = gem_effect_.get();
    // Dropping a pulse still running lets the new one start cleanly from opacity 0.7 and scale
    // 0.5, without the old tween writing to the same picture.
    clock.remove_tweens(pulse);
    pulse->alpha = 0.7;
    pulse->set_scale(0.5);
    clock.tween(pulse, 1.0, platform::Transitions::ease_out)
        .animate(pulse->alpha, 0)
        .animate(pulse->scale_x, 2)
        .animate(pulse->scale_y, 2)
        .on_complete([pulse] {
            pulse->alpha = 0;
            pulse->set_scale(0);
        });
}

void Gem_sprite::set_cost(int n, const std::string& colour, bool pop) { mana_cost->set_number(n, colour, pop); }

}  // namespace kolvex
