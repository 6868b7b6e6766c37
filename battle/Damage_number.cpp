/*
 * Builds and animates the number that pops up over a hit or healed unit. Each call replaces the
 * previous picture and its animation, so one object can be reused.
 */
#include "battle/Damage_number.h"

#include "battle/Board_env.h"
#include "battle/Board_plans.h"
#include "battle/board_images.h"
#include "platform/clock/Juggler.h"

namespace kolvex {

namespace {
constexpr double plate_scale = 1.5;
constexpr double digit_y = -20;
constexpr double pop_scale = 0.8;
constexpr double pop_seconds = 0.4;
constexpr double hold_seconds = 1.0;
constexpr double fade_seconds = 0.18;
}  // namespace

// Stays invisible and lets touches through until the first number is shown.
Damage_number::Damage_number() {
    touchable = false;
    alpha = 0;
}

void Damage_number::damage(int amount, bool heal) {
    clear();
    const platform::TexturePtr sign = board_texture(heal ? "number_white_plus" : "number_white_minus");
    const board_plans::Damage_layout layout = board_plans::damage_layout(amount, heal, sign ? sign->width() : 0);
    shown = heal ? -amount : amount;
    shown_heal = heal;

    if (const platform::TexturePtr plate = board_texture(heal ? "heal" : "damage")) {
        const double w = plate->width() * plate_scale, h = plate->height() * plate_scale;
        // Half the scaled size is subtracted so that the plate is centred on the origin, the point
        // the pop grows from.
        add_texture(plate, -w / 2, -h / 2, plate_scale);
    }
    if (sign) add_texture(sign, layout.sign_x, layout.sign_y);
    for (const auto& [digit, x] : layout.digits)
        if (const auto glyph = board_texture("number_white_" + std::to_string(digit))) add_texture(glyph, x, digit_y);

    auto& clock = Board_env::clock();
    // Tweens of an earlier number must go first, or its pending fade would hide the new one.
    clock.remove_tweens(this);
    set_scale(0);
    alpha = 1;
    clock.tween(this, pop_seconds, platform::Transitions::ease_out_back)
        .animate(scale_x, pop_scale)
        .animate(scale_y, pop_scale);
    // The delay starts with the pop: grown by 0.4 s, held until 1.0 s, gone at 1.18 s.
    clock.tween(this, fade_seconds, platform::Transitions::ease_out).delay(hold_seconds).animate(alpha, 0);
}

}  // namespace kolvex
