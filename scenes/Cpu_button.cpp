/*
 * Draws an opponent's or the puzzle's button into one batch, around a face centred at (100, 100),
 * which becomes the pivot. The lock and the stars are worked out once, in the constructor, so a
 * later change to the wins needs a new button.
 */
#include "scenes/Cpu_button.h"

#include <string>

#include "scenes/Battling_art.h"
#include "scenes/Battling_rules.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

constexpr platform::Color locked_tint = 0x333333;
constexpr platform::Color solved_tint = 0x999999;
constexpr double face_size = 200;
constexpr double star_gap = 40;

}  // namespace

Cpu_button::Cpu_button(int number_, const Value& wins, bool solved) : number(number_) {
    const double cx = face_size / 2;
    if (number < 0) {
        // A solved puzzle only looks greyer; it stays open and its touch state is not changed.
        const platform::Color tint = solved ? solved_tint : platform::colors::white;
        battling::add_centred(*this, "tumemasu", cx, cx, face_size / 120, tint);
        battling::add_centred(*this, "name_plate_1", cx, 205, 1, tint);
        battling::add_centred(*this, "w_tumemasu", cx, 205, 1.2, tint);
        battling::add_centred(*this, "emotion_bikkuri", cx + 70, 10, 1.5, tint);
        open = true;
    } else {
        open = battling::cpu_open(number, wins);
        const platform::Color tint = open ? platform::colors::white : locked_tint;
        // Opponent numbers start at 0 but their faces at 1, so opponent 0 shows "fa_1_circle".
        battling::add_centred(*this, "fa_" + std::to_string(number + 1) + "_circle", cx, cx, 1, tint);
        battling::add_centred(*this, "name_plate", cx, 205, 1, tint);
        battling::add_centred(*this, "w_cpu_name_" + std::to_string(number), cx, 205, Toolkit::english() ? 1.4 : 1.2, tint);
        if (open) {
            stars = battling::wins_of(wins, number);
            // Centres the row on the face: two stars stand at x 80 and 120, three at 60, 100 and
            // 140.
            for (int i = 0; i < stars; ++i)
                battling::add_centred(*this, "star", cx + (i - (stars - 1) / 2.0) * star_gap, 262, 0.8);
        } else {
            alpha = 0.9;
            touchable = false;
        }
    }
    pivot_x = cx;
    pivot_y = cx;
}

}  // namespace kolvex
