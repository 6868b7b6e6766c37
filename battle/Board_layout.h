#pragma once
// The battle board's layout numbers, in one place. Coordinates are those of the 480x800 stage with
// y growing downwards; tables named *_moto are indexed by screen position (0 bottom, 1 top) and
// B_d::init turns them into tables indexed by side for the local side at the bottom.
// Read by B_d (set-up, prompts, mana slots, stamps) and by the board views.
#include <array>
#include <numbers>
#include <string_view>

namespace kolvex::board_layout {

inline constexpr double pi = std::numbers::pi;

struct Xy {
    double x;
    double y;
};

struct Xyr {
    int x;
    int y;
    double rotation;
};

struct Rect {
    int left;
    int top;
    int width;
    int height;
};

// ---- places (cells 0-2, avatar 3, Jewel 4) by screen position ------------------------------------
inline constexpr std::array<std::array<Xyr, 5>, 2> field_place_moto{{
    {{{135, 430, 0}, {240, 430, 0}, {345, 430, 0}, {240, 550, 0}, {70, 550, 0}}},
    {{{345, 290, pi}, {240, 290, pi}, {135, 290, pi}, {240, 170, 0}, {415, 170, 0}}},
}};

// Hand fan: [centre height, base angle]; cards lie on a circle of radius 1000 around (240, height).
inline constexpr std::array<Xy, 2> hand_place_moto{{{1700, 0}, {-980, pi}}};
inline constexpr std::array<Xy, 2> deck_place_moto{{{467, 530}, {17, 190}}};
inline constexpr std::array<Xy, 2> gem_place_moto{{{70, 550}, {415, 170}}};
// A touch is on a deck within this many pixels of its centre in x and in y.
inline constexpr int deck_touch_reach = 50;

// Touch rectangles of the cells, the avatar and the Jewel; edges count as inside.
inline constexpr std::array<std::array<Rect, 5>, 2> area_place_moto{{
    {{{66, 360, 120, 128}, {185, 360, 110, 128}, {296, 360, 120, 128}, {180, 490, 120, 120},
      {10, 490, 120, 120}}},
    {{{296, 231, 120, 128}, {185, 231, 110, 128}, {66, 231, 120, 128}, {180, 110, 120, 120},
      {355, 110, 120, 120}}},
}};

// Column highlights by screen column from the left: centre x, centre y, width, height.
inline constexpr std::array<std::array<int, 4>, 3> line_place{{
    {135, 360, 100, 240}, {240, 360, 100, 240}, {345, 360, 100, 240}}};
inline constexpr int line_touch_top = 240;
inline constexpr int line_touch_bottom = 480;

inline constexpr Xy turn_end_place{435, 360};
inline constexpr Rect turn_end_touch{385, 330, 100, 60};
inline constexpr double turn_end_scale = 0.4;
inline constexpr double turn_end_pressed_scale = 0.35;

// ---- layers of the board root, bottom first -------------------------------------------------------
struct Layer {
    std::string_view name;
    bool touchable;         // in every battle but a replay
    bool replay_touchable;  // in a replay
};

inline constexpr std::array<Layer, 18> layers{{
    {"back_ground", false, false},
    {"battle_message", false, false},
    {"mana_and_soul", false, false},
    {"selectable", true, false},
    {"gem", true, false},
    {"turn_end", true, true},
    {"field", true, true},
    {"deck", true, true},
    {"used", true, false},
    {"hand", true, true},
    {"now_using", false, true},
    {"effect", false, false},
    {"arrow", false, false},
    {"time", false, false},
    {"message", false, false},
    {"emotion", true, false},
    {"option", true, false},
    {"taizi", true, true},
}};

// ---- background ----------------------------------------------------------------------------------
inline constexpr int background_tiles = 5;  // 5 x 5 tiles
inline constexpr Xy background_tile_step{98, 178};
inline constexpr double cell_square_alpha = 0.2;
inline constexpr int cell_half = 50;  // cell squares and ground marks start at (x - 50, y - 50)
inline constexpr int ground_mark_layers = 6;
inline constexpr double ground_mark_alpha = 0.1;

// ---- mana and soul slots (K counts from 1) -----------------------------------------------------
inline constexpr int mana_slots = 15;
inline constexpr int soul_slots = 3;
inline constexpr double mana_scale = 0.6;
inline constexpr double soul_scale = 0.9;

// Mana slot K of the side drawn at the bottom (bottom true) or the top.
constexpr Xy mana_slot(bool bottom, int k_from_1) {
    const int k = k_from_1 - 1;
    if (bottom) return {330.0 + 28 * (k / 5), 500.0 + 28 * (k % 5)};
    return {150.0 - 28 * (k / 5), 220.0 - 28 * (k % 5)};
}

constexpr Xy soul_slot(bool bottom, int k_from_1) {
    const int k = k_from_1 - 1;
    if (bottom) return {150.0, 530.0 + 26.5 * k};
    return {335.0, 195.0 - 30.0 * k};
}

// ---- notices, prompts, counters -------------------------------------------------------------------
inline constexpr Xy reconnect_you{240, 492};
inline constexpr Xy reconnect_enemy{240, 229};
inline constexpr Xy reconnect_scale{0.6, 0.5};

inline constexpr Xy prompt_place{240, 360};
inline constexpr double prompt_scale = 0.45;
inline constexpr double prompt_max_width = 300;

inline constexpr Xy marigan_ato{360, 540};
inline constexpr Xy marigan_koukan{360, 570};
inline constexpr Xy marigan_number{368, 541};
inline constexpr Xy marigan_number_english{330, 570};
inline constexpr double marigan_scale = 0.5;

inline constexpr double board_message_y_local = 500;
inline constexpr double board_message_y_enemy = 230;

inline constexpr Xy used_pile{43, 359};
inline constexpr Xy used_pile_size{72, 98};

inline constexpr Xy arrow_rest{100, 100};
inline constexpr double arrow_high = 90;
inline constexpr double arrow_low = 70;

// Timer layer.
inline constexpr Xy timer_digits{40, 780};
// The last seconds pulse above the "残り" label, in the free corner left of the hand, so the big
// digit covers neither the label nor the cards.
inline constexpr Xy timer_digits_jump{50, 700};
inline constexpr double timer_jump_scale = 1.5;

// Deck counters: 30 px towards the board's middle and 50 px above the deck.
inline constexpr Xy deck_counter_offset{30, -50};

// ---- shout line ---------------------------------------------------------------------------------
inline constexpr int voice_letters = 11;
inline constexpr int voice_letters_english = 25;
inline constexpr int voice_centre_x = 255;
inline constexpr int voice_letter_gap = 34;
inline constexpr int voice_y_offset = 130;  // above / below the middle line y 360
inline constexpr double voice_letter_scale = 0.7;

// x of letter i (from 0) of a line of n letters: centred on 255 with 34 px between letters.
constexpr int voice_letter_x(int n, int i) {
    return voice_centre_x - (voice_letter_gap / 2) * (n - 1) + voice_letter_gap * i;
}

constexpr int voice_y(bool local) { return local ? 360 + voice_y_offset : 360 - voice_y_offset; }

// ---- stamps ----------------------------------------------------------------------------------------
inline constexpr Xy emotion_opener{475, 795};
inline constexpr std::array<double, 4> emotion_button_x{475, 395, 315, 235};
inline constexpr double emotion_mute_y = 731;
inline constexpr Xy emotion_bubble_local{270, 575};
inline constexpr Xy emotion_bubble_enemy{270, 195};

}  // namespace kolvex::board_layout
