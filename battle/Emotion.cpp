#include "battle/Emotion.h"

#include "battle/Board_env.h"
#include "battle/Emotion_button.h"
#include "battle/board_images.h"

namespace kolvex {

namespace {
constexpr double stamp_scale = 0.8;
constexpr double picture_rise = 10;
}  // namespace

Emotion::Emotion(const std::string& kind) {
    name = kind;
    add_child(board_image("emotion_hukidasi"));
    add_child(board_image("emotion_" + kind, 0, -picture_rise));
    set_scale(stamp_scale);
    pivot_y = local_bounds().y + local_bounds().height;  // stands on its bottom edge
    touchable = false;
}

Emotion_button::Emotion_button(const std::string& kind) {
    name = "button_" + kind;
    if (Board_env::tutorial()) {
        add_child(board_image("w_next", 0, 0, stamp_scale));
    } else {
        add_child(board_image("emotion_waku"));
        add_child(board_image("emotion_" + kind));
    }
    set_scale(stamp_scale);  // the pictures are centred, so the pivot is already the middle
}

}  // namespace kolvex
