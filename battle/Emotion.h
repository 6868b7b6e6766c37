#pragma once
// Emotion: a stamp bubble ("emotion_hukidasi" with the stamp's picture on it). Eight are made by
// B_d::init (four for each side); use_emotion shows one in the "used" layer. It stands on its
// bottom edge, so its position is where its foot is.
#include <string>

#include "platform/display/Sprite.h"

namespace kolvex {

class Emotion : public platform::Sprite {
public:
    explicit Emotion(const std::string& kind);
};

}  // namespace kolvex
