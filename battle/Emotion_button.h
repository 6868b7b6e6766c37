#pragma once
// Emotion_button: a stamp button ("emotion_waku" with the stamp's picture; in the tutorial the
// word "next" instead, since the opener serves as the tutorial's next button). Six are made by
// B_d::init; only the opener listens to touches (the battle screen attaches that).
#include <string>

#include "platform/display/Sprite.h"

namespace kolvex {

class Emotion_button : public platform::Sprite {
public:
    explicit Emotion_button(const std::string& kind);
};

}  // namespace kolvex
