#pragma once
// The board's named pictures (the root's image list, B_d::total_sprite()->image_A) asked by their
// family and numbers instead of a composed name: the highlights, the shout letters, the mana and
// soul slots are looked up many times a turn. find() answers exactly what s_image gives for the
// composed name (null without a board, or for a name the board has not registered); an answer is
// kept per thread until the list's contents change (Named_list::stamp), so a kept answer is always
// held by the list. The pointer is valid while the board keeps the picture: use it at once.
// Main thread of the device (the board's thread) only.
#include <string>

#include "platform/display/Image.h"

namespace kolvex::board_pictures {

enum class Family : unsigned char {
    selectable,       // "selectable_S_P": side S 0-1, place P 0-5 (4 the Jewel, 5 the awakening mark)
    effecting,        // "effecting_S_P": side S 0-1, place P 0-4
    line_selectable,  // "line_selectable_C": line C 0-2
    voice,            // "voice_I": shout letter I 0-24
    mana,             // "mana_S_K": side S, slot K 1-15
    mana_case,        // "mana_case_S_K"
    soul,             // "soul_S_K": side S, slot K 1-3
    deck,             // "deck_S": side S's draw pile
    arrow,            // "arrow"
    turnend_selectable,  // "turnend_selectable"
};

// The picture of `family` with numbers `a` (and `b`), as s_image(composed name) answers.
platform::Image* find(Family family, int a = 0, int b = 0);

// The composed name, as the board registered it ("selectable_1_3").
std::string name(Family family, int a = 0, int b = 0);

}  // namespace kolvex::board_pictures
